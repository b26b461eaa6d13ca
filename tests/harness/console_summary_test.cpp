// The progress summary printed at the end of every play session, read from the store's keys.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "harness/progress_summary.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

// One store and the summary expected of it. The whole list is compared, so a line added, dropped
// or moved in the summary fails the case.
struct SummaryCase {
    const char* what;
    std::function<void(PreferenceStore&)> fill;
    std::vector<std::string> lines;
};

TEST(ConsoleSummary, TellsCoinsCarsLevelsWithStagesParkingAndRewards) {
    namespace p = progress;
    const std::vector<SummaryCase> cases = {
        {"a fresh store",
         [](PreferenceStore&) {},
         {"-- progress store", "   coins: 0", "   selected car: 0", "   owned cars: none",
          "   unlocked levels: none", "   open parking levels: 1",
          "   rating reward paid: no, social reward paid: no"}},
        {"a played store",
         [](PreferenceStore& s) {
             s.set_int(p::kCoinsKey, 9500);
             p::select_car(s, 1);
             p::mark_owned(s, 1);
             p::mark_owned(s, 3);
             p::unlock(s, p::level_key(1));
             // Level 1 ends up with two stage keys and is shown by the further one, "1
             // (complete)"; level 2 holds only the third and reads "2 (stage 3)".
             p::unlock(s, p::stage_key(1, p::MissionStage::kThird));
             p::unlock(s, p::stage_key(1, p::MissionStage::kComplete));
             p::unlock(s, p::level_key(2));
             p::unlock(s, p::stage_key(2, p::MissionStage::kThird));
             p::unlock(s, p::level_key(3));
             p::unlock(s, p::level_key(12));
             // A stage without its level key: level 4 must stay out of the unlocked levels.
             p::unlock(s, p::stage_key(4, p::MissionStage::kComplete));
             // Parking level 1 is never stored, yet this case and the fresh store both list it as
             // open.
             p::unlock(s, p::parking_key(2));
             p::unlock(s, p::parking_key(10));
             p::set_int_flag(s, p::kRatingRewardKey, true);
         },
         {"-- progress store", "   coins: 9500", "   selected car: 1", "   owned cars: 1, 3",
          "   unlocked levels: 1 (complete), 2 (stage 3), 3, 12", "   open parking levels: 1, 2, 10",
          "   rating reward paid: yes, social reward paid: no"}},
        {"values that do not count",
         [](PreferenceStore& s) {
             // Near misses, each of which must read as unset: ownership stored as 1, "on" in lower
             // case, a number under a level key, and 2 for a flag.
             s.set_int(p::ownership_key(2), 1);
             s.set_string(p::level_key(5), "on");
             s.set_int(p::level_key(6), 1);
             s.set_int(p::kSocialRewardKey, 2);
             // The highest car number still counts: the "31" expected below is kSummaryMaxCar, so
             // the scan over the cars includes its upper end.
             s.set_int(p::ownership_key(kSummaryMaxCar), p::kOwnedValue);
         },
         {"-- progress store", "   coins: 0", "   selected car: 0", "   owned cars: 31",
          "   unlocked levels: none", "   open parking levels: 1",
          "   rating reward paid: no, social reward paid: no"}},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore store;
        c.fill(store);
        EXPECT_EQ(progress_summary(store), c.lines);
    }
}

}  // namespace
}  // namespace hw
