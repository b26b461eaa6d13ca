// The mission grid and the parking series as the progress store holds them.

#include "harness/mission_grid.h"

#include <array>
#include <string>
#include <vector>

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

/// The levels still locked that the level markers' walk needs before it shows `level`'s marker,
/// in order; none when the walk reaches and shows it. The walk stops after level 4 and after
/// level 12 when those are locked.
std::vector<int> levels_missing_for(const PreferenceStore& prefs, int level) {
    std::vector<int> needed;
    for (const int gate : {4, 12})
        if (level > gate) needed.push_back(gate);
    needed.push_back(level);
    std::vector<int> missing;
    for (const int key : needed)
        if (!progress::is_unlocked(prefs, progress::level_key(key))) missing.push_back(key);
    return missing;
}

/// "level 4", "levels 4 and 5", "levels 4, 12 and 13".
std::string levels_text(const std::vector<int>& levels) {
    std::string text = levels.size() == 1 ? "level " : "levels ";
    for (std::size_t i = 0; i < levels.size(); ++i)
        text += (i == 0 ? "" : i + 1 == levels.size() ? " and " : ", ") + std::to_string(levels[i]);
    return text;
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
        std::string done;
        if (progress::is_unlocked(prefs, progress::stage_key(n, progress::MissionStage::kComplete))) {
            state = "complete";
            done = "all stages done";
        } else if (progress::is_unlocked(prefs, progress::stage_key(n, progress::MissionStage::kThird))) {
            state = "stage 3 open (stages 1 and 2 done)";
            done = "stages 1 and 2 done";
        } else if (progress::is_unlocked(prefs, progress::level_key(n))) {
            state = "stage 2 open (stage 1 done)";
            done = "stage 1 done";
        } else {
            state = "stage 1 open";
        }
        // The map shows no object of a mission whose marker stays hidden, whatever the store holds.
        if (markers)
            if (const GameObject* stage = first_stage_object(world, n))
                if (const int level = level_showing(*markers, *stage); level > 0)
                    if (const std::vector<int> missing = levels_missing_for(prefs, level); !missing.empty())
                        state = "locked (opens with " + levels_text(missing) +
                                (done.empty() ? "" : "; " + done) + ")";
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
