// Gradient evaluation: linear blends between sorted keys.

#include "platform/render/gradient.h"

#include <algorithm>

namespace hw {

namespace {

// NaN fails the comparison too, so it is refused along with times outside 0 to 1.
bool valid_time(float time) {
    return time >= 0.0f && time <= 1.0f;
}

/// Index of the first key after `t` in keys sorted by time (keys.size() when none).
template <class Key>
std::size_t first_after(const std::vector<Key>& keys, float t) {
    // upper_bound looks for a key strictly later than t, so a key exactly at t counts as passed:
    // with keys at 0, 0.5 and 1, t = 0.5 gives index 2.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float at, const Key& key) { return at < key.time; });
    return static_cast<std::size_t>(it - keys.begin());
}

/// Blend factor between two neighbouring keys at `t`.
float fraction(float from, float to, float t) {
    // Keys at 0.25 and 0.75 with t = 0.5 give 0.5. The 1.0 branch keeps equal times from dividing
    // by zero.
    return to > from ? (t - from) / (to - from) : 1.0f;
}

}  // namespace

// Both lists are checked in full before a member changes, so a refused call leaves the previous
// keys in force.
bool Gradient::set_keys(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys) {
    for (const auto& key : color_keys)
        if (!valid_time(key.time) || is_nan(key.color.r) || is_nan(key.color.g) || is_nan(key.color.b))
            return false;
    for (const auto& key : alpha_keys)
        if (!valid_time(key.time) || is_nan(key.alpha)) return false;
    // The sort must be stable: keys sharing a time keep the order given, which makes a hard step.
    // With A then B at 0.5, the blend runs towards A just before 0.5 and starts from B at 0.5.
    std::stable_sort(color_keys.begin(), color_keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alpha_keys.begin(), alpha_keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    color_keys_ = std::move(color_keys);
    alpha_keys_ = std::move(alpha_keys);
    return true;
}

// Colour and alpha are looked up separately, since their keys may sit at different times. Before
// the first key or from the last one on, the end key's value holds.
Color Gradient::evaluate(float t) const {
    t = clamp01(t);
    Color result = Color::kWhite;
    if (!color_keys_.empty()) {
        std::size_t next = first_after(color_keys_, t);
        if (next == 0) {
            result = color_keys_.front().color;
        } else if (next == color_keys_.size()) {
            result = color_keys_.back().color;
        } else {
            const auto& a = color_keys_[next - 1];
            const auto& b = color_keys_[next];
            result = lerp(a.color, b.color, fraction(a.time, b.time, t));
        }
    }
    // Opacity comes from the alpha keys alone; whatever alpha the colour keys carried is
    // overwritten, and without alpha keys the result is opaque.
    result.a = 1.0f;
    if (!alpha_keys_.empty()) {
        std::size_t next = first_after(alpha_keys_, t);
        if (next == 0) {
            result.a = alpha_keys_.front().alpha;
        } else if (next == alpha_keys_.size()) {
            result.a = alpha_keys_.back().alpha;
        } else {
            const auto& a = alpha_keys_[next - 1];
            const auto& b = alpha_keys_[next];
            result.a = lerp(a.alpha, b.alpha, fraction(a.time, b.time, t));
        }
    }
    return result;
}

}  // namespace hw
