// `harvelwind records`: the table of a store file printed without playing, and a missing file.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store_test_support.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "records/record_book.h"
#include "records_command.h"

namespace hw {
namespace {

struct Printed {
    int status;
    std::string out;
    std::string err;
};

// Adds no store path of its own; a test that needs one passes --prefs itself.
Printed run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = records_cli(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(RecordsCommand, PrintsEveryCourseFromTheStoreFile) {
    test::ScratchDir dir;
    const auto file = dir / "progress.db";
    {
        // The inner block closes the store before the command opens the same file. The log is
        // declared first so that it outlives the store using it.
        test::CapturedLog log;
        auto opened = SqlitePreferenceStore::open(file, log.log);
        ASSERT_TRUE(opened.store) << opened.error;
        // The time is in milliseconds: 43580 is printed as 43.58 s. The 500 appears in the last
        // column, after a count of 1.
        records::record_finish(*opened.store, {false, 1, 1}, {43580, {10000}, 500, false, ""});
    }
    const Printed printed = run({"--prefs", file.string()});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("m1s1  Mission 1 stage 1   43.58 s    1    500\n"), std::string::npos)
        << printed.out;
    // A course without a finish still has its row, with dashes for the missing values and a count
    // of 0.
    EXPECT_NE(printed.out.find("p10   Parking 10          -          0    -\n"), std::string::npos)
        << printed.out;
    EXPECT_EQ(std::count(printed.out.begin(), printed.out.end(), '\n'), 41);
}

// Unlike `prefs list`, this command succeeds without a file: the notice goes to the error stream
// and the table has as many lines as with a filled store.
TEST(RecordsCommand, AMissingStoreIsAnEmptyTableAndIsNotCreated) {
    test::ScratchDir dir;
    const auto file = dir / "none.db";
    const Printed printed = run({"--prefs", file.string()});
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.err.find("no progress store at"), std::string::npos);
    EXPECT_EQ(std::count(printed.out.begin(), printed.out.end(), '\n'), 41);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(run({"--bogus"}).status, 2);
}

}  // namespace
}  // namespace hw
