// A store killed in the middle of writing keeps every write that had returned, and the file stays sound.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/sqlite_preference_store.h"
#include "preference_store_test_support.h"

namespace hw {
namespace {

using test::CapturedLog;
using test::ScratchDir;

// Forks a child that writes rising numbers to one SQLite store and reports each over a pipe after
// its write calls return. The parent collects reports for a random 5 to 60 ms, kills and reaps the
// child, empties the pipe, then reopens the store and compares it with the reports. Both crash
// tests follow that order on one file through 20 rounds, so later rounds start from what earlier
// kills left behind. The last test forks nothing and checks set_many across a normal close and
// reopen.
constexpr int kRounds = 20;
// Round r starts at r * 1,000,000, so round 3 starts at 3,000,000. Ranges stay apart as long as a
// child writes under a million numbers before its kill, and 20 rounds still fit in an int32.
constexpr std::int32_t kKeysPerRound = 1'000'000;

std::string key_of(std::int32_t n) {
    return "k" + std::to_string(n);
}

/// Child body: writes "k<n>" = n and "counter" = n for n = first, first + 1, ... and reports each n
/// through `report` once both writes have returned. Never returns.
[[noreturn]] void write_forever(const std::filesystem::path& file, std::int32_t first, int report) {
    Log quiet;
    auto opened = SqlitePreferenceStore::open(file, quiet);
    // _exit skips the exit handlers and stdio buffers copied from the test process by fork. The
    // code, 2 here, turns up in the parent's failure message.
    if (!opened.store) ::_exit(2);
    for (std::int32_t n = first;; ++n) {
        // The numbered key goes first, so a kill between the two calls leaves k<n> stored and the
        // counter still at n - 1.
        opened.store->set_int(key_of(n), n);
        opened.store->set_int("counter", n);
        // Four bytes are far below the size up to which pipe writes are atomic, so the parent
        // never receives half a number.
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
}

/// Reads whatever is in the pipe into `bytes`, waiting at most until `deadline`; false at end of file.
bool drain(int fd, std::string& bytes, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watch{fd, POLLIN, 0};
        // A negative timeout would make poll wait without limit, so a deadline passed 3 ms ago is
        // clamped from -3 to 0, which still picks up bytes already waiting.
        if (::poll(&watch, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file needs every write end closed, which is why the parent closes its own copy
        // right after the fork. A read error ends the loop the same way.
        if (n <= 0) return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

TEST(PreferenceStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    // The seed is random per run and traced, so a failure shows which sequence of delays led to
    // it.
    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(5, 60);

    // Kept across rounds, so each reopen also rechecks numbers that survived earlier kills.
    std::vector<std::int32_t> acknowledged;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Control never comes back from this call, so the child runs none of the parent's
            // checks below.
            write_forever(file, round * kKeysPerRound, fds[1]);
        }
        ::close(fds[1]);
        std::string bytes;
        const auto kill_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(random));
        // True means the deadline came with the child still holding the pipe; false means it had
        // already ended by itself.
        const bool open_pipe = drain(fds[0], bytes, kill_at);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reports sent just before the kill are still in the pipe and count as acknowledged. With
        // the child reaped, drain reaches end of file and returns false.
        while (drain(fds[0], bytes, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(open_pipe && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, exit status "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        const std::size_t count = bytes.size() / sizeof(std::int32_t);
        for (std::size_t i = 0; i < count; ++i) {
            std::int32_t n = 0;
            std::memcpy(&n, bytes.data() + i * sizeof n, sizeof n);
            acknowledged.push_back(n);
        }

        CapturedLog log;
        {
            // The enclosing braces close the store first, so the log check covers closing too and
            // the integrity check sees a file this test no longer holds open.
            auto reopened = SqlitePreferenceStore::open(file, log.log);
            ASSERT_TRUE(reopened.store) << reopened.error;
            for (const std::int32_t n : acknowledged) {
                ASSERT_EQ(reopened.store->get_int(key_of(n)), n)
                    << "acknowledged write of " << key_of(n) << " lost";
            }
            // Without a report this round, the counter may have jumped: last could be 2,000,450
            // while the counter already holds 3,000,000.
            if (count > 0) {
                const std::int32_t last = acknowledged.back();
                const std::int32_t counter = reopened.store->get_int("counter");
                // After a report of 41 the child may have stored 42 and died before reporting it.
                // 43 is out of reach, because it starts only after 42 is reported.
                EXPECT_TRUE(counter == last || counter == last + 1)
                    << "counter " << counter << " after " << last;
            }
        }
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(store_integrity_problem(file), "");
    }
    // Guards against an empty pass, since a round killed before its first report checks no new
    // key.
    EXPECT_GT(acknowledged.size(), 0u) << "no write was ever acknowledged before the kill";
}

/// Child body: writes a record of three keys (best, splits, count) holding n, n and n as one
/// set_many for n = first, first + 1, ..., reporting each n once its write has returned. Never returns.
[[noreturn]] void write_records_forever(const std::filesystem::path& file, std::int32_t first, int report) {
    Log quiet;
    auto opened = SqlitePreferenceStore::open(file, quiet);
    if (!opened.store) ::_exit(2);
    for (std::int32_t n = first;; ++n) {
        // The long string ends in n, so the parent can match it against the two integers and spot
        // a mix of two records.
        const bool durable =
            opened.store->set_many({{"record.best", n},
                                    {"record.splits", std::string(1000, 'a') + std::to_string(n)},
                                    {"record.count", n}});
        if (!durable) ::_exit(4);
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
    }
}

TEST(PreferenceStoreCrash, KilledBatchWriteLeavesTheOldRecordOrTheNewOneWhole) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(5, 60);

    std::int32_t last_acknowledged = 0;
    std::int32_t last_seen = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Starting at 1 keeps 0 free to mean that no record was ever stored, because an absent
            // integer reads as 0.
            write_records_forever(file, round * kKeysPerRound + 1, fds[1]);
        }
        ::close(fds[1]);
        std::string bytes;
        const bool open_pipe = drain(
            fds[0], bytes, std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (drain(fds[0], bytes, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
        }
        ::close(fds[0]);
        ASSERT_TRUE(open_pipe && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, exit status "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        const std::int32_t before_round = last_acknowledged;
        const bool acknowledged = bytes.size() >= sizeof(std::int32_t);
        // Numbers only rise, so the last four bytes hold the newest one: with 5, 6 and 7 reported,
        // the copy starts at offset 8 of 12.
        if (acknowledged)
            std::memcpy(&last_acknowledged, bytes.data() + bytes.size() - sizeof(std::int32_t),
                        sizeof last_acknowledged);

        CapturedLog log;
        auto reopened = SqlitePreferenceStore::open(file, log.log);
        ASSERT_TRUE(reopened.store) << reopened.error;
        const std::int32_t best = reopened.store->get_int("record.best");
        EXPECT_EQ(reopened.store->get_int("record.count"), best) << "a torn record";
        EXPECT_EQ(reopened.store->get_string("record.splits"),
                  best == 0 ? std::string() : std::string(1000, 'a') + std::to_string(best))
            << "a torn record";
        const std::int32_t kept = acknowledged ? last_acknowledged : last_seen;
        // If round 3 reported up to 3,000,007, the record may be that or 3,000,008. If it reported
        // nothing, the record is either the one seen after round 2 or the first of this round,
        // 3,000,001.
        const std::int32_t next = acknowledged ? last_acknowledged + 1 : round * kKeysPerRound + 1;
        EXPECT_TRUE(best == kept || best == next)
            << "record " << best << " after " << kept << " (acknowledged before the round: " << before_round
            << ")";
        // Taken from the store and not from the reports, since a record can be stored without
        // having been reported.
        last_seen = best;
        reopened.store.reset();
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(store_integrity_problem(file), "");
    }
    EXPECT_GT(last_acknowledged, 0) << "no record was ever acknowledged before the kill";
}

TEST(PreferenceStoreBatch, ManyKeysAreReadBackAfterReopenWithTheirTypes) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    CapturedLog log;
    {
        auto opened = SqlitePreferenceStore::open(file, log.log);
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->set_string("record.m1s1.best", "old");
        EXPECT_TRUE(opened.store->set_many(
            {{"record.m1s1.best", 4358}, {"record.m1s1.splits", std::string("1020 2040")}}));
        // An empty batch counts as a success.
        EXPECT_TRUE(opened.store->set_many({}));
        EXPECT_EQ(opened.store->get_int("record.m1s1.best"), 4358);
    }
    auto reopened = SqlitePreferenceStore::open(file, log.log);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->get_int("record.m1s1.best"), 4358);
    // The key held a string before the batch made it an integer; the old text must not come back
    // after reopening.
    EXPECT_EQ(reopened.store->get_string("record.m1s1.best"), "");
    EXPECT_EQ(reopened.store->get_string("record.m1s1.splits"), "1020 2040");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace hw
