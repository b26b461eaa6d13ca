// The progress summary's open parking levels after every level was bought at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "harness/progress_summary.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

TEST(ProgressSummary, BuyingEveryParkingLevelShowsAllTenOpen) {
    struct Case {
        const char* what;
        const char* bought;  ///< the "lockAll" text, or nullptr for none stored
        const char* line;
    };
    const std::vector<Case> cases = {
        {"bought", "1", "   open parking levels: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
        {"a value that does not count", "On", "   open parking levels: 1, 3"},
        {"nothing bought", nullptr, "   open parking levels: 1, 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore store;
        progress::unlock(store, progress::parking_key(3));
        if (c.bought) store.set_string(progress::kAllParkingBoughtKey, c.bought);
        const std::vector<std::string> lines = progress_summary(store);
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[5], c.line);
    }
}

}  // namespace
}  // namespace hw
