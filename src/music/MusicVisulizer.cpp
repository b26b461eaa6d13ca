// The visualizer's frame and its colour conversion.

#include "music/MusicVisulizer.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/math/vector3.h"

namespace hw {

namespace {

/// Brings `x` into 0..1 as repeated subtraction of 1 while above 1 and then addition of 1 while
/// below 0 would (so exactly 1 stays 1 and 2 becomes 1), without looping on huge values.
float wrap01(float x) {
    // A NaN would pass both loops and clamp_to unchanged, and converting it to the integer sector
    // would be undefined.
    if (!std::isfinite(x)) return 0.0f;
    constexpr float kStepped = 64.0f;
    // 100.25 - 101 + 1 gives 0.25 and a whole 100 gives 1, as the loop would; from 2^24 up,
    // subtracting 1 can leave a float unchanged, so the loop alone might never end.
    if (x > kStepped) x = x - std::ceil(x) + 1.0f;
    if (x < -kStepped) x = x - std::floor(x);
    while (x > 1.0f)
        x -= 1.0f;
    while (x < 0.0f)
        x += 1.0f;
    return x;
}

float clamp_to(float x, float low, float high) {
    return x < low ? low : (x > high ? high : x);
}

}  // namespace

Color MusicVisulizer::HSVtoRGB(float hue, float saturation, float value, float alpha) {
    hue = wrap01(hue);
    saturation = wrap01(saturation);
    value = wrap01(value);
    const float capped = saturation < 0.999f ? saturation : 0.999f;
    if (capped < 0.001f) return Color{value, value, value, 1.0f};
    // Staying below 1 keeps the product under 6, so sector runs from 0 to 5 and the default case
    // handles only 5.
    const float h6 = clamp_to(hue, 0.001f, 0.999f) * 6.0f;
    const int sector = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(sector);
    const float bright = clamp_to(value, 0.001f, 0.999f);
    // As f grows, q falls from bright towards p and t rises the other way, so neighbouring sectors
    // join without a jump.
    const float p = bright * (1.0f - capped);
    const float q = bright * (1.0f - f * capped);
    const float t = bright * (1.0f - (1.0f - f) * capped);
    switch (sector) {
        case 0:
            return Color{bright, t, p, alpha};
        case 1:
            return Color{q, bright, p, alpha};
        case 2:
            return Color{p, bright, t, alpha};
        case 3:
            return Color{p, q, bright, alpha};
        case 4:
            return Color{t, p, bright, alpha};
        default:
            return Color{bright, p, q, alpha};
    }
}

void MusicVisulizer::update() {
    visualize();
    variation = colorSlider->value();
    s = sValueSlider->value();
    v = vValueSlider->value();
}

void MusicVisulizer::visualize() {
    AudioSource* source = game_object().get_component<AudioSource>();
    if (!source) throw MissingReference("no AudioSource on the visualizer's object");
    source->get_spectrum_data(spectrum_, 0, FftWindow::kTriangle);
    h = spectrum_[kLevelBin] * speed;
    bg->set_color(HSVtoRGB(variation, s, v - 0.03f, 1.0f));
    // The circles' hues lie on opposite sides of h: with h 0.1 and variation 0.3 they are -0.2,
    // wrapped to 0.8, and 0.4.
    bigCircle->set_color(HSVtoRGB(h - variation, s, v, 1.0f));
    smallCircle->set_color(HSVtoRGB(h + variation, s, v, 1.0f));
    // With size 1 and h 0.1 the big circle becomes 1.2 by 0.6 and the small one 0.6 by 1.4.
    bigCircleTransform->set_local_scale(Vector3{size + 2.0f * h, size - 4.0f * h, 1.0f});
    smallCircleTransform->set_local_scale(Vector3{size - 4.0f * h, size + 4.0f * h, 1.0f});
}

}  // namespace hw
