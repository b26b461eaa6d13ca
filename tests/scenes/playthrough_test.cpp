// The built app playing the bundled route: it plays through, earns what the route earns, prints
// the same bytes on two fresh stores, continues on a store that holds a first run's progress, and
// a run killed in the middle keeps every store write it had traced.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "progress/progress_keys.h"
#include "records/record_book.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

/// The segments of the bundled route, one per scene helper's part of the game.
const std::vector<std::string> kRouteSegments = {
    "10-start.txt",       "15-mission-by-hand.txt", "20-missions.txt",
    "30-garage-shop.txt", "40-new-car.txt",         "50-to-parking.txt",
    "60-parking.txt",     "70-music-on-foot.txt",   "80-touch.txt"};

// What one launch of the app left behind. An exit_status of -1 means that no normal exit was seen:
// the pipe could not be made or a signal ended the child. killed is set only when run_app itself
// sent the SIGKILL, so a crash of the app leaves it false.
struct AppRun {
    int exit_status = -1;
    bool killed = false;
    std::string out;
    double wall_seconds = 0.0;
};

/// Runs the app with `args`, standard input read from `input` ("": /dev/null); with
/// `kill_after_store_writes` > 0 it is killed with SIGKILL as soon as that many "trace: store"
/// lines have been read from it, its output pipe shrunk so that it cannot run far ahead of the
/// reader. Standard error is left alone.
AppRun run_app(const std::vector<std::string>& args, int kill_after_store_writes = 0,
               const fs::path& input = {}) {
    AppRun run;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return run;
    // With a small pipe the child soon blocks on writing until the parent has read, so few store
    // writes can follow the counted line before the kill lands. A default-sized pipe could take in
    // much more of the run first.
    if (kill_after_store_writes > 0) fcntl(pipe_ends[0], F_SETPIPE_SZ, 4096);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const std::string input_path = input.empty() ? std::string("/dev/null") : input.string();
        const int input_file = open(input_path.c_str(), O_RDONLY);
        if (input_file >= 0) dup2(input_file, STDIN_FILENO);
        dup2(pipe_ends[1], STDOUT_FILENO);
        // Once standard output is duplicated, both original ends are closed, so the child's
        // standard output is what keeps the pipe open for writing and its exit gives the parent an
        // end of file.
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::vector<char*> argv;
        std::string app = HARVELWIND_APP;
        argv.push_back(app.data());
        // execv takes pointers to writable characters, so the arguments are copied. The pointers
        // in argv stay valid because neither copies nor app is changed after they are taken.
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        execv(app.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // inherited from the test process, which exit would run and flush a second time here.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never report the end of the output and
    // the loop below would hang.
    close(pipe_ends[1]);
    int store_lines = 0;
    // Holds the tail of a line split across two reads, so that a "trace: store" line is counted
    // once and only when its newline has arrived.
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        run.out.append(buffer, static_cast<std::size_t>(got));
        // After the kill the loop goes on reading, without counting, until the pipe is empty.
        // Lines the child had already written thus still reach run.out, where the kill test needs
        // them.
        if (kill_after_store_writes <= 0 || run.killed) continue;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            if (pending.compare(0, 13, "trace: store ") == 0 && ++store_lines == kill_after_store_writes) {
                // The signal is sent from inside the line scan, at the exact line that makes up
                // the count; the break then leaves the rest of pending unscanned, as nothing more
                // has to be counted.
                kill(child, SIGKILL);
                run.killed = true;
                break;
            }
    }
    close(pipe_ends[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit. It
    // also reaps the child, so none is left as a zombie.
    waitpid(child, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

// Splits at newlines and drops them. A last line without a newline is still returned, and an empty
// text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The value after "<label>: " in the run's last progress summary.
std::string summary_value(const AppRun& run, const std::string& label) {
    std::string value;
    // Later matches overwrite earlier ones, so the last summary wins, and a label that is not
    // found gives "". The value starts after three spaces, the label and ": ": for "coins" that is
    // 5 + 5 = 10 characters in. Narrated changes such as "   coins 0 -> 50 (50)" do not match, for
    // want of the colon.
    for (const std::string& line : lines_of(run.out))
        if (line.rfind("   " + label + ": ", 0) == 0) value = line.substr(label.size() + 5);
    return value;
}

/// A folder of its own for one test's stores: named after the test and the process, as several
/// checkouts may run the suite on one machine at once.
struct StoreFolder {
    // Must be made inside a running test, since current_test_info() is null outside one. Clearing
    // first removes what an aborted run with the same process number may have left, so each store
    // in it starts out absent.
    StoreFolder() {
        root =
            fs::path(::testing::TempDir()) /
            ("playthrough-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // A store opened from this folder has to be closed first. The tests get that order by
    // declaring the folder before the store, as locals are destroyed in reverse.
    ~StoreFolder() { fs::remove_all(root); }
    fs::path root;
};

// A failed open is reported here but does not stop the test, because gtest's ASSERT macros cannot
// be used in a function that returns a value. The caller gets a null pointer and has to assert on
// it before use. The log is declared before the store at each call, so it outlives it.
std::unique_ptr<SqlitePreferenceStore> reopen(const fs::path& path, Log& log) {
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::open(path, log);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
}

class BundledRoute : public ::testing::Test {
protected:
    void SetUp() override {
        // All the missing names are gathered before failing, so one run reports the whole list.
        // The fatal failure in SetUp keeps the test body from running.
        std::string missing;
        for (const std::string& segment : kRouteSegments)
            if (!fs::exists(fs::path(HARVELWIND_CONTENT_DIR) / "playthrough" / segment))
                missing += " " + segment;
        ASSERT_TRUE(missing.empty()) << "the bundled route lacks" << missing;
    }
};

TEST_F(BundledRoute, PlaysThroughEarningWhatTheRouteEarnsTheSameOnEveryFreshStore) {
    StoreFolder folder;
    const fs::path store = folder.root / "progress.db";
    const AppRun fresh = run_app({"play", "--fresh"});
    const AppRun first = run_app({"play", "--prefs", store.string()});
    std::printf("bundled route: %.2f s and %.2f s of wall time\n", fresh.wall_seconds, first.wall_seconds);
    // The exit status is checked before the summary is parsed, since std::stoi throws on the ""
    // that a missing summary would give. The message shows the last 3000 characters at most: 3500
    // characters start at 500, and the size test keeps the unsigned subtraction from wrapping on
    // shorter output.
    ASSERT_EQ(first.exit_status, 0) << first.out.substr(first.out.size() > 3000 ? first.out.size() - 3000
                                                                                : 0);
    EXPECT_EQ(fresh.exit_status, 0);
    EXPECT_TRUE(fresh.out == first.out) << "two runs on fresh stores printed different transcripts";

    EXPECT_GT(std::stoi(summary_value(first, "coins")), 0);
    EXPECT_EQ(summary_value(first, "selected car"), "1");
    // Both rewards stand on one summary line, so the value after the first label runs on through
    // the second one.
    EXPECT_EQ(summary_value(first, "rating reward paid"), "yes, social reward paid: yes");
    // Builds the exact text "1 (complete), 2 (complete)" and so on up to 10, so a mission that is
    // missing, unfinished or out of order fails the comparison.
    std::string every_mission;
    for (int mission = 1; mission <= 10; ++mission)
        every_mission += (mission > 1 ? ", " : "") + std::to_string(mission) + " (complete)";
    EXPECT_EQ(summary_value(first, "unlocked levels"), every_mission)
        << "every stage of every mission played";
    EXPECT_EQ(summary_value(first, "open parking levels"), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
        << "every parking level played, each opening the next";

    // The same facts are now read from the store file after the app has exited, which shows that
    // the summary was not merely printed from memory.
    Log log;
    auto prefs = reopen(store, log);
    ASSERT_TRUE(prefs);
    EXPECT_GT(progress::coins(*prefs), 0);
    EXPECT_EQ(progress::selected_car(*prefs), 1);
    EXPECT_TRUE(progress::is_owned(*prefs, 1));
    EXPECT_TRUE(progress::is_unlocked(*prefs, progress::level_key(1)));
    EXPECT_TRUE(progress::is_parking_open(*prefs, 2));
    EXPECT_TRUE(progress::int_flag(*prefs, progress::kRatingRewardKey));
    EXPECT_TRUE(progress::int_flag(*prefs, progress::kSocialRewardKey));
    EXPECT_EQ(std::to_string(progress::coins(*prefs)), summary_value(first, "coins"));
    for (const records::CourseId course : records::all_courses()) {
        const records::CourseRecord record = records::read_record(*prefs, course);
        EXPECT_GT(record.best_ms, 0) << "the route recorded no time for " << records::course_name(course);
        EXPECT_GT(record.coins, 0) << records::course_name(course);
    }

    // The narration's coin lines are one unbroken chain from 0 to the stored balance.
    long balance = 0;
    int changes = 0;
    for (const std::string& line : lines_of(first.out)) {
        long before = 0;
        long after = 0;
        long change = 0;
        // Only a line on which all three numbers parse is a coin change. A line such as "   coins
        // 500 -> 300 (-200)" gives 500, 300 and -200, and the checks below then want a running
        // balance of 500 and a difference of -200.
        if (std::sscanf(line.c_str(), "   coins %ld -> %ld (%ld)", &before, &after, &change) != 3) continue;
        EXPECT_EQ(before, balance) << line;
        EXPECT_EQ(after - before, change) << line;
        balance = after;
        ++changes;
    }
    EXPECT_GE(changes, 8) << "pick-ups, finishes, rewards, the purchase and the parking payouts";
    EXPECT_EQ(balance, progress::coins(*prefs));
}

TEST_F(BundledRoute, ASecondRunOnTheSameStoreKeepsTheFirstRunsProgress) {
    StoreFolder folder;
    const fs::path store = folder.root / "progress.db";
    ASSERT_EQ(run_app({"play", "--quiet", "--prefs", store.string()}).exit_status, 0);
    Log log;
    // A snapshot of the store after the first run. The inner block closes that store before the
    // app is started on the same file again.
    std::map<std::string, PreferenceValue> before;
    {
        auto prefs = reopen(store, log);
        ASSERT_TRUE(prefs);
        for (const PreferenceEntry& entry : prefs->entries())
            before[entry.key] = entry.value;
    }
    const AppRun second = run_app({"play", "--quiet", "--prefs", store.string()});
    EXPECT_EQ(second.exit_status, 0) << second.out;
    auto prefs = reopen(store, log);
    ASSERT_TRUE(prefs);
    // The balance may grow in the second run but must not end lower than it began.
    EXPECT_GE(progress::coins(*prefs), std::get<std::int32_t>(before[std::string(progress::kCoinsKey)]));
    for (const auto& [key, value] : before) {
        // Unlocks are recognised by their value and not by a list of keys, so whatever the first
        // run unlocked is covered.
        if (const std::string* text = std::get_if<std::string>(&value);
            text && *text == progress::kUnlockValue) {
            EXPECT_EQ(prefs->get_string(key), progress::kUnlockValue) << key;
        }
        // The car entries must be unchanged. The selected-car key is left out, so ending the
        // second run in another car would not fail the test.
        if (key.rfind("Car", 0) == 0 && key != progress::kSelectedCarKey) {
            EXPECT_EQ(prefs->get_int(key), std::get<std::int32_t>(value)) << key;
        }
    }
    EXPECT_TRUE(progress::int_flag(*prefs, progress::kRatingRewardKey));
    EXPECT_TRUE(progress::int_flag(*prefs, progress::kSocialRewardKey));
}

TEST_F(BundledRoute, ARunKilledInTheMiddleKeepsEveryWriteItTraced) {
    // Killed on the map right after the first unlock and right after the second one
    // (the 13th and the 20th store write of the bundled route on a fresh store).
    for (const int writes : {13, 20}) {
        SCOPED_TRACE(writes);
        StoreFolder folder;
        const fs::path store = folder.root / "progress.db";
        const AppRun killed = run_app({"play", "--trace", "--prefs", store.string()}, writes);
        ASSERT_TRUE(killed.killed) << "the run ended before it had traced that many store writes";
        // A run that got as far as its closing "-- played " line would prove nothing about a kill
        // in the middle.
        ASSERT_EQ(killed.out.find("-- played "), std::string::npos)
            << "the run had ended before it was killed";
        // Each key with its traced values in the order they were written, so back() is the newest
        // one and the others are the older values the store must not fall back to.
        std::map<std::string, std::vector<std::string>> traced;
        for (const std::string& line : lines_of(killed.out)) {
            if (line.rfind("trace: store ", 0) != 0) continue;
            // The prefix "trace: store " is 13 characters long. In "trace: store K = 5" the
            // separator is found at 14, so the key is the one character from 13 and the value
            // starts at 17.
            const std::size_t equals = line.find(" = ", 13);
            ASSERT_NE(equals, std::string::npos) << line;
            traced[line.substr(13, equals - 13)].push_back(line.substr(equals + 3));
        }
        ASSERT_GE(traced.size(), 1u);
        Log log;
        auto prefs = reopen(store, log);
        ASSERT_TRUE(prefs);
        // A line is printed only after its write returned, so every key holds its last traced value.
        // The kill may land between one more write and its line: that key then holds a value newer
        // than all it was traced with, never an older one or none (a lost write would bring one back).
        int written_after_the_last_line = 0;
        for (const auto& [key, values] : traced) {
            SCOPED_TRACE(key);
            // A traced text stands in quotes and a number does not, so the first character tells
            // which getter to use. The stored value is then written the same way and the two can
            // be compared as strings.
            const std::string stored = !values.back().empty() && values.back().front() == '"'
                                           ? "\"" + prefs->get_string(key) + "\""
                                           : std::to_string(prefs->get_int(key));
            if (stored == values.back()) continue;
            ++written_after_the_last_line;
            const bool text = stored.front() == '"';
            EXPECT_NE(stored, text ? "\"\"" : "0") << "the key lost its traced value " << values.back();
            // If a key was traced with 100 and then 250, a stored 400 is the write in flight and
            // is counted, while a stored 100 means that the 250 was lost.
            EXPECT_EQ(std::find(values.begin(), values.end(), stored), values.end())
                << "holds " << stored << ", an older value than its last traced " << values.back();
        }
        // The count is taken over all keys, since the app can have at most one write finished
        // whose line is not yet printed.
        EXPECT_LE(written_after_the_last_line, 1) << "only the write in flight at the kill may be untraced";
    }
}

TEST(PlaythroughApp, AFailingCommandNamesItsFileAndLineThenTheSummaryWithStatusOne) {
    StoreFolder folder;
    const fs::path route = folder.root / "route.txt";
    // The failing command is on the third line, after a comment and a command that succeeds, so
    // the expected ":3:" shows that comment lines count too.
    std::ofstream(route)
        << "# a short route\nsay \"on the start screen\"\nwait-until scene nowhere --timeout 0.5\n";
    const AppRun run = run_app({"play", "--fresh", "--scene", "start", "--playthrough", route.string()});
    EXPECT_EQ(run.exit_status, 1);
    const std::vector<std::string> lines = lines_of(run.out);
    const std::string expected = "playthrough: " + route.string() +
                                 ":3: wait-until: scene nowhere did not hold within 0.5 s (scene \"start\")";
    const auto failure = std::find(lines.begin(), lines.end(), expected);
    ASSERT_NE(failure, lines.end()) << run.out;
    // Searching from the failure onward proves the order: the summary is printed after the
    // message.
    ASSERT_NE(std::find(failure, lines.end(), "-- progress store"), lines.end());
    // This search stops at the failure and returns it when nothing is found, so the say line must
    // have come before it.
    EXPECT_NE(std::find(lines.begin(), failure, "## on the start screen"), failure);
}

TEST(PlaythroughApp, ABadStartOrRouteEndsWithStatusTwoBeforePlaying) {
    StoreFolder folder;
    // The folder exists and is not empty but holds no *.txt file, which is the case the message
    // below reports.
    std::ofstream(folder.root / "notes.md") << "not a route\n";
    EXPECT_EQ(run_app({"play", "--fresh", "--scene", "no such scene"}).exit_status, 2);
    const AppRun empty = run_app({"play", "--fresh", "--playthrough", folder.root.string()});
    EXPECT_EQ(empty.exit_status, 2);
    EXPECT_EQ(empty.out.rfind("playthrough: no playthrough files (*.txt) in ", 0), 0u) << empty.out;
}

TEST(PlaythroughApp, TheConsoleReadsOnPastARefusedCommandUntilQuitAndItsStatusTellsOfTheFailure) {
    StoreFolder folder;
    const fs::path commands = folder.root / "commands.txt";
    // "hold W" lacks its seconds and is refused, "wait 0.5" shows that reading goes on, and "say
    // never" stands after quit and so must not be echoed.
    std::ofstream(commands) << "look\nhold W\nwait 0.5\nquit\nsay never\n";
    // The 0 turns the kill off; it is passed only to reach the input parameter after it.
    const AppRun run = run_app({"play", "--fresh", "--scene", "start", "--console"}, 0, commands);
    EXPECT_EQ(run.exit_status, 1);
    const std::vector<std::string> lines = lines_of(run.out);
    const auto echoed = [&](const std::string& command) {
        return std::find(lines.begin(), lines.end(), "> " + command) != lines.end();
    };
    EXPECT_TRUE(echoed("look"));
    EXPECT_TRUE(echoed("wait 0.5"));
    EXPECT_TRUE(echoed("quit"));
    EXPECT_FALSE(echoed("say never"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "hold: expected INPUTS SECONDS [VALUE], got \"hold W\""),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-- progress store"), lines.end());
}

}  // namespace
}  // namespace hw
