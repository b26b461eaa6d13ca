#pragma once
// What each graphics quality level costs and shows.

namespace hw::view {

/// The renderer's settings for one quality level.
struct QualityProfile {
    float resolution_scale = 1.0f;  ///< 3D view drawn at this share of the window's pixels, then scaled up
    int msaa_samples = 0;           ///< multisampling of the 3D view (0: none)
    int shadow_size = 0;            ///< shadow map side in texels (0: no shadows)
    int shadow_taps = 0;            ///< shadow filter taps (1 hard, 4 soft)
    float shadow_distance = 0.0f;   ///< metres from the camera that receive shadows
    float draw_distance = 1000.0f;  ///< metres; nothing farther is drawn, fog fades toward it
};

/// The profile of level `level` out of `level_count` (the game's four levels are Low, Medium,
/// High and Very High; other counts are spread over the same range, one level counts as High).
inline QualityProfile quality_profile(int level, int level_count) {
    static constexpr QualityProfile kProfiles[4] = {
        {0.5f, 0, 0, 0, 0.0f, 150.0f},
        {0.75f, 0, 0, 0, 0.0f, 300.0f},
        {1.0f, 0, 1024, 1, 80.0f, 600.0f},
        {1.0f, 4, 2048, 4, 120.0f, 1000.0f},
    };
    if (level_count <= 1) return kProfiles[2];
    if (level < 0) level = 0;
    if (level >= level_count) level = level_count - 1;
    const int index = (level * 3 * 2 + (level_count - 1)) / (2 * (level_count - 1));
    return kProfiles[index < 0 ? 0 : (index > 3 ? 3 : index)];
}

}  // namespace hw::view
