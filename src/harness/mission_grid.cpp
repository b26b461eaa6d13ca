// The mission grid and the parking series as the progress store holds them.

#include "harness/mission_grid.h"

#include <array>

#include "levels/gizmozes.h"
#include "levels/levels.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

/// The level whose unlock shows `object` through the scene's level markers (the `gizmozes`
/// script), 0 when none does. The marker walk stops after level 4 and after level 12 when those
/// are locked, so a later level counts as locked then too.
int level_showing(const gizmozes& markers, const GameObject& object) {
    const std::array<const ObjectRef*, 20> shown = {
        &markers.g1,  &markers.g2,  &markers.g3,  &markers.g4,  &markers.g5,  &markers.g6,  &markers.g7,
        &markers.g8,  &markers.g9,  &markers.g10, &markers.g11, &markers.g12, &markers.g13, &markers.g14,
        &markers.g15, &markers.g16, &markers.g17, &markers.g18, &markers.g19, &markers.g20};
    for (int level = 1; level <= 20; ++level)
        for (const GameObject* above = &object; above; above = above->parent())
            if (shown[level - 1]->get() == above) return level;
    return 0;
}

/// True when the level markers' walk reaches and shows `level`.
bool marker_shown(const PreferenceStore& prefs, int level) {
    if (!progress::is_unlocked(prefs, progress::level_key(level))) return false;
    if (level > 4 && !progress::is_unlocked(prefs, progress::level_key(4))) return false;
    if (level > 12 && !progress::is_unlocked(prefs, progress::level_key(12))) return false;
    return true;
}

const gizmozes* scene_markers(World& world) {
    for (GameObject* root : world.scene_roots())
        if (root)
            for (gizmozes* markers : root->get_components_in_children<gizmozes>())
                return markers;
    return nullptr;
}

/// The stage-1 object of mission `n` (1..10) as the scene's mission grid (`levels`) names it, or
/// nullptr.
const GameObject* first_stage_object(World& world, int n) {
    for (GameObject* root : world.scene_roots())
        if (root)
            for (levels* grid : root->get_components_in_children<levels>()) {
                const std::array<const ObjectRef*, 10> first = {&grid->m1, &grid->m2, &grid->m3, &grid->m4,
                                                                &grid->m5, &grid->m6, &grid->m7, &grid->m8,
                                                                &grid->m9, &grid->m10};
                return n >= 1 && n <= 10 ? first[n - 1]->get() : nullptr;
            }
    return nullptr;
}

void append(std::string& list, int number) {
    list += (list.empty() ? "" : ", ") + std::to_string(number);
}

}  // namespace

std::vector<std::string> mission_grid_lines(World& world) {
    const PreferenceStore& prefs = world.prefs();
    const gizmozes* markers = scene_markers(world);
    std::vector<std::string> lines;
    lines.push_back("   missions (keys Level<n>, Level<n>l2, Level<n>l3):");
    for (int n = progress::kFirstLevel; n <= progress::kLastMissionLevel; ++n) {
        std::string state;
        if (progress::is_unlocked(prefs, progress::stage_key(n, progress::MissionStage::kComplete)))
            state = "complete";
        else if (progress::is_unlocked(prefs, progress::stage_key(n, progress::MissionStage::kThird)))
            state = "stage 3 open (stages 1 and 2 done)";
        else if (progress::is_unlocked(prefs, progress::level_key(n)))
            state = "stage 2 open (stage 1 done)";
        else
            state = "stage 1 open";
        if (markers && state == "stage 1 open")
            if (const GameObject* stage = first_stage_object(world, n))
                if (const int level = level_showing(*markers, *stage);
                    level > 0 && !marker_shown(prefs, level))
                    state = "locked (opens with level " + std::to_string(level) + ")";
        lines.push_back("   mission " + std::to_string(n) + ": " + state);
    }
    std::string unlocked;
    for (int level = progress::kFirstLevel; level <= progress::kLastLevel; ++level)
        if (progress::is_unlocked(prefs, progress::level_key(level))) append(unlocked, level);
    lines.push_back("   levels unlocked: " + (unlocked.empty() ? std::string("none") : unlocked));
    std::string open;
    std::string locked;
    for (int level = progress::kFirstParkingLevel; level <= progress::kLastParkingLevel; ++level)
        append(progress::is_parking_open(prefs, level) ? open : locked, level);
    lines.push_back("   parking levels open: " + (open.empty() ? std::string("none") : open) +
                    "; locked: " + (locked.empty() ? std::string("none") : locked) +
                    (progress::text_flag(prefs, progress::kAllParkingBoughtKey) ? " (all bought)" : ""));
    return lines;
}

}  // namespace hw
