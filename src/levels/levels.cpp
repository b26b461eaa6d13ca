/*
 * Turns stored mission progress into the objects the mission grid shows. start() reads the
 * preferences pass by pass and hands each mission whose key is set to show_stages(), which reaches
 * that mission's three objects through tables of member pointers. A later pass overwrites an
 * earlier one, so the order of the loops matters.
 */
#include "levels/levels.h"

#include <cstddef>

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

// The three tables share one index, so all must keep mission order and equal length; show_stages()
// checks only this one's size.
constexpr ObjectRef levels::*kStage1[] = {&levels::m1, &levels::m2, &levels::m3, &levels::m4, &levels::m5,
                                          &levels::m6, &levels::m7, &levels::m8, &levels::m9, &levels::m10};
constexpr ObjectRef levels::*kStage2[] = {&levels::m1l2, &levels::m2l2, &levels::m3l2, &levels::m4l2,
                                          &levels::m5l2, &levels::m6l2, &levels::m7l2, &levels::m8l2,
                                          &levels::m9l2, &levels::m10l2};
constexpr ObjectRef levels::*kStage3[] = {&levels::m1l3, &levels::m2l3, &levels::m3l3, &levels::m4l3,
                                          &levels::m5l3, &levels::m6l3, &levels::m7l3, &levels::m8l3,
                                          &levels::m9l3, &levels::m10l3};

}  // namespace

void levels::start() {
    const PreferenceStore& prefs = world().prefs();
    for (int i = progress::kFirstLevel; i <= progress::kLastMissionLevel; ++i)
        if (progress::is_unlocked(prefs, progress::level_key(i))) show_stages(i, false, true, false);
    for (int i = progress::kFirstLevel; i <= progress::kLastMissionLevel; ++i)
        if (progress::is_unlocked(prefs, progress::stage_key(i, progress::MissionStage::kThird)))
            show_stages(i, false, false, true);
    // Must stay last: it clears the stage 3 object that the second pass switched on.
    for (int i = progress::kFirstLevel; i <= progress::kLastMissionLevel; ++i)
        if (progress::is_unlocked(prefs, progress::stage_key(i, progress::MissionStage::kComplete)))
            show_stages(i, false, false, false);
}

void levels::show_stages(int mission, bool first, bool second, bool third) {
    const auto at = static_cast<std::size_t>(mission - progress::kFirstLevel);
    // A mission below kFirstLevel wraps to a huge unsigned index, so this one test rejects both
    // ends.
    if (at >= std::size(kStage1)) return;
    (this->*kStage1[at])->set_active(first);
    (this->*kStage2[at])->set_active(second);
    (this->*kStage3[at])->set_active(third);
}

}  // namespace hw
