// `harvelwind prefs list|get|set`, run through its functions against scratch store files.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store_test_support.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "prefs_command.h"

namespace hw {
namespace {

/// What one run of the command printed and returned.
struct Outcome {
    // The tests expect 0 for success, 1 for a refused request or a store that cannot be read, 2
    // for bad arguments and 3 for a value that was not saved.
    int status;
    std::string out;
    std::string err;
};

/// A scratch folder with a store path in it; runs the command against that path.
struct PrefsCommand : ::testing::Test {
    // Takes the arguments by value, so the appended option never reaches the caller's table row.
    // The path is read at call time, so a test may point it elsewhere between runs.
    Outcome invoke(std::vector<std::string> args) {
        args.push_back("--prefs");
        args.push_back(path.string());
        return invoke_raw(args);
    }
    // Passes the arguments exactly as given, which the parser tests need: an empty list stays
    // empty. Each run gets its own streams, so no output carries over to the next one.
    static Outcome invoke_raw(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = prefs_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
    /// The store's content as a second program would read it.
    std::vector<PreferenceEntry> on_disk() {
        // Opens the file anew after the command has returned, so only what reached the file is
        // seen. A failed open is recorded as a test failure and yields an empty list, because
        // ASSERT macros cannot be used in a function that returns a value.
        test::CapturedLog log;
        auto opened = SqlitePreferenceStore::open(path, log.log);
        if (!opened.store) {
            ADD_FAILURE() << opened.error;
            return {};
        }
        return opened.store->entries();
    }

    // Must stay declared before the path, whose initialiser uses it; members are initialised in
    // declaration order.
    test::ScratchDir dir;
    std::filesystem::path path = dir / "progress.db";
};

// The steps share one store and run in order, so the gets and the final list depend on the sets
// before them.
TEST_F(PrefsCommand, SetThenListAndGet) {
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    // Without a flag, a value becomes an integer only if it is a whole number within 32 bits and
    // has no plus sign: -2147483648 just fits, while 2147483648 is one too large and stays text,
    // as do 1.5 and +3. The list is in byte order, which puts capitals before small letters, so
    // "Parking 1" precedes "big".
    const std::vector<Step> steps = {
        {{"set", "AllScore", "1500"}, 0, "AllScore = 1500\n"},
        {{"set", "Level1", "On"}, 0, "Level1 = \"On\"\n"},
        {{"set", "lockAll", "1", "--text"}, 0, "lockAll = \"1\"\n"},
        {{"set", "CarID", "-2", "--int"}, 0, "CarID = -2\n"},
        {{"set", "big", "2147483648"}, 0, "big = \"2147483648\"\n"},
        {{"set", "small", "-2147483648"}, 0, "small = -2147483648\n"},
        {{"set", "half", "1.5"}, 0, "half = \"1.5\"\n"},
        {{"set", "plus", "+3"}, 0, "plus = \"+3\"\n"},
        {{"set", "Parking 1", "say \"on\""}, 0, "\"Parking 1\" = \"say \\\"on\\\"\"\n"},
        {{"get", "AllScore"}, 0, "1500\n"},
        {{"get", "lockAll"}, 0, "\"1\"\n"},
        {{"get", "Parking 1"}, 0, "\"say \\\"on\\\"\"\n"},
        {{"list"},
         0,
         "AllScore = 1500\nCarID = -2\nLevel1 = \"On\"\n\"Parking 1\" = \"say \\\"on\\\"\"\n"
         "big = \"2147483648\"\nhalf = \"1.5\"\nlockAll = \"1\"\nplus = \"+3\"\nsmall = -2147483648\n"},
    };
    for (const Step& step : steps) {
        std::string label;
        for (const std::string& arg : step.args)
            label += arg + " ";
        const Outcome r = invoke(step.args);
        EXPECT_EQ(r.status, step.status) << label << ": " << r.err;
        EXPECT_EQ(r.out, step.out) << label;
    }
    const std::vector<PreferenceEntry> expected = {{"AllScore", 1500}, {"Level1", std::string("On")}};
    std::vector<PreferenceEntry> disk = on_disk();
    // The comparison is order-sensitive and covers just these two keys, one integer and one text;
    // the rest are dropped first.
    std::erase_if(disk, [](const PreferenceEntry& e) { return e.key != "AllScore" && e.key != "Level1"; });
    EXPECT_EQ(disk, expected) << "a set is in the file when the command returns";
}

// The key holds a quote and a complete SQL statement. Spliced into a query it would end the string
// and drop the table; bound as data it is just an odd name.
TEST_F(PrefsCommand, KeysAreDataNotSql) {
    const std::string key = "x'); DROP TABLE preferences; --";
    ASSERT_EQ(invoke({"set", key, "7"}).status, 0);
    ASSERT_EQ(invoke({"set", "AllScore", "1"}).status, 0);
    const Outcome got = invoke({"get", key});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "7\n");
    // Two rows, the odd key and AllScore: the table survived, and the second set did not have to
    // start a new one.
    EXPECT_EQ(on_disk().size(), 2u);
}

// The store first gets a known value, so that a refused set would have something to damage.
TEST_F(PrefsCommand, RefusedRequestsExitOneAndChangeNothing) {
    ASSERT_EQ(invoke({"set", "AllScore", "10"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string err_part;
    };
    // The --int flag turns the fallback to text into an error: 99999999999 is beyond 32 bits and
    // would otherwise be stored as text.
    const std::vector<Case> cases = {
        {{"get", "Nope"}, "no key \"Nope\""},
        {{"set", "AllScore", "ten", "--int"}, "--int needs a whole number"},
        {{"set", "AllScore", "99999999999", "--int"}, "--int needs a whole number"},
        {{"set", "AllScore", "", "--int"}, "--int needs a whole number"},
        {{"set", "", "1"}, "the key is empty"},
        {{"get", ""}, "the key is empty"},
    };
    for (const Case& c : cases) {
        const Outcome r = invoke(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
    }
    // Comparing the whole content catches both a changed AllScore and a stray row under the empty
    // key.
    EXPECT_EQ(on_disk(), (std::vector<PreferenceEntry>{{"AllScore", 10}}));
}

// Without --text the second set reads "1" as an integer and so changes the type. That is allowed,
// hence status 0, but reported on the error stream.
TEST_F(PrefsCommand, TypeChangeOfAHeldKeyIsWarned) {
    ASSERT_EQ(invoke({"set", "lockAll", "1", "--text"}).status, 0);
    const Outcome r = invoke({"set", "lockAll", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("lockAll held a text and now holds an integer (use --text"), std::string::npos)
        << r.err;
    // Integer over integer gives no warning, which also shows that the earlier set really replaced
    // the text.
    const Outcome same = invoke({"set", "lockAll", "2"});
    EXPECT_EQ(same.err, "");
}

TEST_F(PrefsCommand, MissingFileIsReportedByListAndGetAndCreatedBySet) {
    for (const char* action : {"list", "get"}) {
        std::vector<std::string> args = {action};
        // Without a key, get would fail in the argument parser with status 2 and never look for
        // the file.
        if (std::string(action) == "get") args.push_back("AllScore");
        const Outcome r = invoke(args);
        EXPECT_EQ(r.status, 1) << action;
        EXPECT_NE(r.err.find("no progress store at"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << action << " must not create the store";
    }
    // The parent folder does not exist either, so set has to create it along with the store.
    path = dir / "new folder" / "progress.db";
    EXPECT_EQ(invoke({"set", "CarID", "1"}).status, 0);
    EXPECT_EQ(on_disk(), (std::vector<PreferenceEntry>{{"CarID", 1}}));
}

TEST_F(PrefsCommand, UnusableFileIsNeverOverwritten) {
    const std::string junk = "this is not a database, it is a note the player left here\n";
    test::write_bytes(path, junk);
    // Naming the type of the first element lets the other two be plain brace lists.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"get", "AllScore"}, {"set", "AllScore", "5"}}) {
        const Outcome r = invoke(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("[error] preference store"), std::string::npos) << r.err;
        // Checked after each command, so a failure names the one that touched the file.
        EXPECT_EQ(test::read_bytes(path), junk) << args[0];
    }
}

// On a disk that takes no more bytes, `set` says the value was not saved and exits 3, while `get`
// and `list` read the store and exit 0 (here and on a read-only file).
TEST_F(PrefsCommand, SetOnAFullDiskExitsThreeWhileGetAndListStillRead) {
    test::CapturedLog log;
    // This connection stays open through the child's run: SQLite removes the -wal file when the
    // last connection closes, and its size is needed below.
    auto held = SqlitePreferenceStore::open(path, log.log);
    ASSERT_TRUE(held.store) << held.error;
    held.store->set_int("AllScore", 10);
    const std::uintmax_t journal = std::filesystem::file_size(path.string() + "-wal");
    // The size limit and the ignored signal apply to a whole process, so they are confined to a
    // child. It reports by string, with an empty one meaning success, since a failed expectation
    // there would not reach the parent's test result.
    const std::string failure = test::run_in_child([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        // No file may grow past the journal's current length, so appending another change fails.
        // With SIGXFSZ ignored the write returns an error instead of killing the process.
        const rlimit full{journal, journal};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return "cannot limit file sizes";
        const Outcome set = invoke({"set", "AllScore", "5"});
        if (set.status != 3) return "set exited " + std::to_string(set.status) + ": " + set.err;
        if (set.err.find("AllScore was not saved") == std::string::npos) return "set said: " + set.err;
        if (set.out.find("AllScore = 5") != std::string::npos) return "set printed the value as stored";
        const Outcome get = invoke({"get", "AllScore"});
        // The value from before the failed set must still be there: 10, not 5.
        if (get.status != 0 || get.out != "10\n") return "get on a full disk: " + get.out + get.err;
        const Outcome list = invoke({"list"});
        if (list.status != 0 || list.out != "AllScore = 10\n") return "list on a full disk: " + list.out;
        return {};
    });
    EXPECT_EQ(failure, "");
    // Closing the last connection lets SQLite move the journal's content into the main file, so
    // the value is there before that file becomes read-only.
    held.store.reset();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    if (::access(path.c_str(), W_OK) == 0) return;  // root writes read-only files: nothing more to see
    const Outcome get = invoke({"get", "AllScore"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "10\n");
    EXPECT_EQ(invoke({"list"}).status, 0);
    // A read-only file gives the same status as a full disk: the request was valid but could not
    // be saved.
    EXPECT_EQ(invoke({"set", "AllScore", "5"}).status, 3);
}

// Uses the raw form because an appended --prefs would change what the parser sees, above all for
// the empty argument list.
TEST_F(PrefsCommand, BadArgumentsPrintUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string err_part;
    };
    const std::vector<Case> cases = {
        {{}, "A subcommand is required"},
        {{"remove", "AllScore"}, "subcommand is required"},
        {{"get"}, "key is required"},
        {{"set", "AllScore"}, "value is required"},
        {{"set", "AllScore", "1", "--int", "--text"}, "excludes"},
        {{"list", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        const Outcome r = invoke_raw(c.args);
        EXPECT_EQ(r.status, 2) << c.err_part;
        EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << "the usage comes with the error: " << r.err;
    }
    // Help that was asked for is a success and goes to the output stream, whereas usage after a
    // mistake goes to the error stream.
    const Outcome help = invoke_raw({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("list"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace hw
