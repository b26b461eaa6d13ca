#pragma once
// A skeleton's pose from its clips: the joint matrices a skinned mesh is drawn with.

#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/view/mesh_data.h"

namespace hw {
class Animation;
}

namespace hw::view {

/// One clip's share of a pose: which clip, where in it (seconds) and how much it shows.
struct ClipSample {
    int clip = 0;
    float time = 0.0f;
    float weight = 1.0f;
};

/// The index of the clip of `skeleton` that plays for a clip named `name`: the clip of that name,
/// else the one whose name begins the wanted one ("walk" for "walk_strafe_left_45"), else "walk"
/// for any other moving clip ("shimmy_left"); -1 when none.
int clip_for(const Skeleton& skeleton, std::string_view name);

/// The samples the model's legacy animation component shows now: every playing state with weight,
/// each at the same share of its clip as of the state's own length.
std::vector<ClipSample> samples_of(const Skeleton& skeleton, const Animation& animation);

/// Joint matrices (model frame, bind pose to posed) for the blend of `samples`: each joint's
/// translation, rotation and scale mixed by the samples' weights (the rest placement where they
/// add up to nothing), then chained from parent to child and times the inverse bind matrix.
/// Out-of-range clip indices and non-finite samples are skipped.
std::vector<glm::mat4> pose(const Skeleton& skeleton, std::span<const ClipSample> samples);

}  // namespace hw::view
