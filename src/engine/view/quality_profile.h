#pragma once
// What each graphics quality level costs and shows.

namespace hw::view {

/// The renderer's settings for one quality level (or one rung of the adaptive ladder below it).
struct QualityProfile {
    float resolution_scale = 1.0f;  ///< 3D view drawn at this share of the window's pixels, then scaled up
    int msaa_samples = 0;           ///< multisampling of the 3D view (0: none)
    int shadow_size = 0;            ///< shadow map side in texels (0: no shadows)
    int shadow_taps = 0;            ///< shadow filter taps (1: the 2 x 2 filter, 4: four, soft)
    float shadow_distance = 0.0f;   ///< metres from the camera that receive shadows
    float draw_distance = 1000.0f;  ///< metres; nothing farther is drawn, fog fades toward it
    /// Level of detail: an object whose bounding radius over its distance from the eye is below
    /// this is not drawn (a 3 m lamp post at 0.01 vanishes beyond 300 m, well inside the fog).
    float min_view_size = 0.0f;
    /// Shadow casters with a bounding radius below this many metres cast no shadow.
    float min_caster_radius = 0.0f;
};

/// The profile of level `level` out of `level_count` (the game's four levels are Low, Medium,
/// High and Very High; other counts are spread over the same range, one level counts as High).
inline QualityProfile quality_profile(int level, int level_count) {
    static constexpr QualityProfile kProfiles[4] = {
        {0.5f, 0, 0, 0, 0.0f, 180.0f, 0.018f, 0.0f},
        {1.0f, 0, 0, 0, 0.0f, 300.0f, 0.010f, 0.0f},
        {1.0f, 0, 1024, 4, 40.0f, 600.0f, 0.006f, 0.3f},
        {1.0f, 4, 2048, 4, 80.0f, 1000.0f, 0.003f, 0.0f},
    };
    if (level_count <= 1) return kProfiles[2];
    if (level < 0) level = 0;
    if (level >= level_count) level = level_count - 1;
    const int index = (level * 3 * 2 + (level_count - 1)) / (2 * (level_count - 1));
    return kProfiles[index < 0 ? 0 : (index > 3 ? 3 : index)];
}

}  // namespace hw::view
