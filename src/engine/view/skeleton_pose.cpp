/*
 * Turns the playing animation states into one matrix per joint for moving a mesh's vertices.
 * samples_of() matches each state to a clip through clip_for() and gives it a time and weight;
 * pose() then reads every usable channel with sample(), blends the results per joint with the rest
 * placement and chains them from parent to child. Translation, rotation and scale are weighted
 * separately, because a clip may drive only some of them.
 */
#include "engine/view/skeleton_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/animation.h"

namespace hw::view {

namespace {

struct Placement {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

Placement rest_of(const Joint& joint) {
    Placement p;
    p.translation = glm::vec3(joint.translation[0], joint.translation[1], joint.translation[2]);
    // The joint stores x, y, z, w, whereas glm's constructor takes w first.
    p.rotation =
        glm::normalize(glm::quat(joint.rotation[3], joint.rotation[0], joint.rotation[1], joint.rotation[2]));
    p.scale = glm::vec3(joint.scale[0], joint.scale[1], joint.scale[2]);
    return p;
}

/// The channel's value at `time`, `width` floats into `out`.
void sample(const ClipChannel& channel, float time, int width, float* out) {
    // The channel needs at least one key, which pose() checks before calling, and `width` values
    // for each key. Times outside the keys hold the first or last value.
    const auto& t = channel.times;
    std::size_t k = 0;
    float f = 0.0f;
    if (time <= t.front()) {
        k = 0;
    } else if (time >= t.back()) {
        k = t.size() - 1;
    } else {
        // Finds the last key at or before `time`: with keys at 0, 0.5 and 1, time 0.6 gives k = 1
        // and f = 0.2.
        k = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin()) - 1;
        const float span = t[k + 1] - t[k];
        f = channel.step || span <= 0.0f ? 0.0f : (time - t[k]) / span;
    }
    const float* a = &channel.values[k * static_cast<std::size_t>(width)];
    // The last key has no successor, so it is paired with itself to avoid reading past the values.
    const float* b = k + 1 < t.size() ? &channel.values[(k + 1) * static_cast<std::size_t>(width)] : a;
    if (width == 4) {
        const glm::quat qa(a[3], a[0], a[1], a[2]), qb(b[3], b[0], b[1], b[2]);
        const glm::quat q = glm::normalize(glm::slerp(qa, qb, f));
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    for (int c = 0; c < width; ++c)
        out[c] = a[c] + (b[c] - a[c]) * f;
}

}  // namespace

// An exact name wins at once. Otherwise the longest clip name followed by '_' is taken, so
// "run_fast_left" prefers "run_fast" to "run". A non-empty name that matches nothing falls back to
// "walk", and -1 means that failed too.
int clip_for(const Skeleton& skeleton, std::string_view name) {
    int best = -1;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < skeleton.clips.size(); ++i) {
        const std::string& clip = skeleton.clips[i].name;
        if (clip == name) return static_cast<int>(i);
        if (!clip.empty() && name.size() > clip.size() && name.substr(0, clip.size()) == clip &&
            name[clip.size()] == '_' && clip.size() > best_length) {
            best = static_cast<int>(i);
            best_length = clip.size();
        }
    }
    // The test against "walk" ends the recursion when the skeleton has no such clip.
    if (best < 0 && !name.empty() && name != "walk") return clip_for(skeleton, "walk");
    return best;
}

std::vector<ClipSample> samples_of(const Skeleton& skeleton, const Animation& animation) {
    std::vector<ClipSample> out;
    for (const auto& state : animation.states()) {
        // Written as a negated comparison so that a NaN weight is skipped as well.
        if (state == nullptr || !state->enabled() || !(state->weight() > 0.0f)) continue;
        const int clip = clip_for(skeleton, state->name());
        if (clip < 0) continue;
        const float length = skeleton.clips[static_cast<std::size_t>(clip)].length;
        // Normalised time becomes clip seconds: 0.25 of a 1.2 s clip is 0.3 s.
        out.push_back(ClipSample{clip, state->normalized_time() * length, state->weight()});
    }
    return out;
}

// Samples with a bad clip index, a time or weight that is not finite, or no positive weight are
// ignored; with no samples left, the result is the rest pose.
std::vector<glm::mat4> pose(const Skeleton& skeleton, std::span<const ClipSample> samples) {
    const std::size_t count = skeleton.joints.size();
    std::vector<Placement> blended(count);
    std::vector<float> total(count, 0.0f);
    std::vector<glm::vec3> t_sum(count, glm::vec3(0.0f)), s_sum(count, glm::vec3(0.0f));
    std::vector<glm::vec4> q_sum(count, glm::vec4(0.0f));
    std::vector<float> tw(count, 0.0f), qw(count, 0.0f), sw(count, 0.0f);
    for (std::size_t j = 0; j < count; ++j)
        blended[j] = rest_of(skeleton.joints[j]);
    for (const ClipSample& s : samples) {
        if (s.clip < 0 || static_cast<std::size_t>(s.clip) >= skeleton.clips.size() ||
            !std::isfinite(s.time) || !(s.weight > 0.0f) || !std::isfinite(s.weight))
            continue;
        for (const ClipChannel& channel : skeleton.clips[static_cast<std::size_t>(s.clip)].channels) {
            if (channel.joint < 0 || static_cast<std::size_t>(channel.joint) >= count ||
                channel.times.empty())
                continue;
            const auto j = static_cast<std::size_t>(channel.joint);
            float v[4];
            if (channel.path == ClipChannel::Path::kRotation) {
                sample(channel, s.time, 4, v);
                glm::vec4 q(v[0], v[1], v[2], v[3]);
                // q and -q are the same rotation, so the sign nearer the running sum is used;
                // otherwise two similar poses could cancel out.
                if (glm::dot(q, q_sum[j]) < 0.0f) q = -q;
                q_sum[j] += q * s.weight;
                qw[j] += s.weight;
            } else {
                sample(channel, s.time, 3, v);
                (channel.path == ClipChannel::Path::kTranslation ? t_sum[j] : s_sum[j]) +=
                    glm::vec3(v[0], v[1], v[2]) * s.weight;
                (channel.path == ClipChannel::Path::kTranslation ? tw[j] : sw[j]) += s.weight;
            }
        }
    }
    // A channel blended with less than full weight mixes with the rest placement for the rest.
    for (std::size_t j = 0; j < count; ++j) {
        Placement& p = blended[j];
        const Placement rest = rest_of(skeleton.joints[j]);
        // A total weight of 0.25 takes 0.75 of the rest value, while a total of 2 is divided by 2,
        // so the result is a weighted average either way.
        if (tw[j] > 0.0f)
            p.translation =
                (t_sum[j] + rest.translation * std::max(0.0f, 1.0f - tw[j])) / std::max(tw[j], 1.0f);
        if (sw[j] > 0.0f)
            p.scale = (s_sum[j] + rest.scale * std::max(0.0f, 1.0f - sw[j])) / std::max(sw[j], 1.0f);
        if (qw[j] > 0.0f) {
            glm::vec4 r(rest.rotation.x, rest.rotation.y, rest.rotation.z, rest.rotation.w);
            if (glm::dot(r, q_sum[j]) < 0.0f) r = -r;
            const glm::vec4 q = q_sum[j] + r * std::max(0.0f, 1.0f - qw[j]);
            // If opposing rotations cancel to almost nothing, there is no direction to normalise
            // and the joint keeps its rest rotation.
            if (glm::dot(q, q) > 1e-12f) p.rotation = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
        }
    }
    std::vector<glm::mat4> global(count), out(count);
    for (std::size_t j = 0; j < count; ++j) {
        const Joint& joint = skeleton.joints[j];
        const Placement& p = blended[j];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.translation) * glm::mat4_cast(p.rotation) *
                                glm::scale(glm::mat4(1.0f), p.scale);
        // A parent has to come before its children, since its global matrix must already be
        // computed. Joints without such a parent start from their own root matrix.
        const glm::mat4 above = joint.parent >= 0 && static_cast<std::size_t>(joint.parent) < j
                                    ? global[static_cast<std::size_t>(joint.parent)]
                                    : glm::make_mat4(joint.root.data());
        global[j] = above * local;
        // The inverse bind matrix first takes a vertex from the bind pose into the joint's frame,
        // then the global matrix carries it to the new pose.
        out[j] = global[j] * glm::make_mat4(joint.inverse_bind.data());
    }
    return out;
}

}  // namespace hw::view
