// The progress store of a soak world: the game's SQLite store, killed and reopened now and then.

#include "soak/soak_store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/prefs/preference_listing.h"
#include "progress/progress_keys.h"
#include "records/ghost_track.h"
#include "records/record_book.h"

namespace hw {

namespace {

std::filesystem::path generation_file(const std::filesystem::path& folder, int generation) {
    return folder / ("progress-" + std::to_string(generation) + ".db");
}

// Removes the database together with SQLite's side files, because a leftover journal or
// write-ahead log could be applied to a new database of the same name. Files that do not exist are
// no error.
void remove_store_files(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

/// The first key whose value differs between `want` and `got` (both sorted by key), or "".
std::string first_difference(const std::vector<PreferenceEntry>& want,
                             const std::vector<PreferenceEntry>& got) {
    // Walks both sorted lists in step. With a and c wanted and a, b, c found, the second step sees
    // b before c and reports that b appeared.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < want.size() || j < got.size()) {
        if (j >= got.size() || (i < want.size() && want[i].key < got[j].key))
            return "key " + format_preference_key(want[i].key) + " was lost (it held " +
                   format_preference_value(want[i].value) + ")";
        if (i >= want.size() || got[j].key < want[i].key)
            return "key " + format_preference_key(got[j].key) + " appeared with " +
                   format_preference_value(got[j].value);
        // The keys are equal here, so only the values are left to compare.
        if (!(want[i].value == got[j].value))
            return "key " + format_preference_key(want[i].key) + " holds " +
                   format_preference_value(got[j].value) + " instead of " +
                   format_preference_value(want[i].value);
        ++i;
        ++j;
    }
    return "";
}

}  // namespace

// Starts from an empty store by deleting what an earlier run left at the same path. If opening
// fails, `inner_` stays null and `error_` says why; reads then give 0 or empty text and writes do
// nothing.
SoakStore::SoakStore(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = generation_file(folder_, 0);
    remove_store_files(file);
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::open(file, log_);
    if (opened.store)
        inner_ = std::move(opened.store);
    else
        error_ = "cannot open the store " + file.string() + ": " + opened.error;
}

SoakStore::~SoakStore() {
    if (inner_) {
        // The path is copied first because it belongs to the store, which must be closed before
        // its files are deleted.
        const std::filesystem::path file = inner_->path();
        inner_.reset();
        remove_store_files(file);
    }
}

std::filesystem::path SoakStore::file() const {
    return inner_ ? inner_->path() : std::filesystem::path();
}

std::int32_t SoakStore::get_int(std::string_view key) const {
    if (!inner_) return 0;
    // The planted fault hides the two reward marks from readers only; the stored values stay as
    // they are.
    if (fault_ == SoakFault::kRepeatReward &&
        (key == progress::kRatingRewardKey || key == progress::kSocialRewardKey))
        return 0;
    return inner_->get_int(key);
}

void SoakStore::tell(std::string_view key, const PreferenceValue& before, const PreferenceValue& after) {
    if (write_observer_) write_observer_(key, before, after);
}

// Reads the old value, writes, then tells both observers, so they are called with the new value
// already stored. Planted faults come last and are reported as further writes.
void SoakStore::set_int(std::string_view key, std::int32_t value) {
    if (!inner_) return;
    const std::int32_t before = inner_->get_int(key);
    inner_->set_int(key, value);
    if (observer_) observer_(key, before, value);
    tell(key, PreferenceValue(before), PreferenceValue(value));
    constexpr std::int32_t kPaidTwice = 5000;
    // Only a rise of exactly this amount triggers it: coins going from 1200 to 6200 are then
    // written again as 11200, reported as a second change from 6200.
    if (fault_ == SoakFault::kDoublePayment && key == progress::kCoinsKey && value - before == kPaidTwice) {
        const std::int32_t twice = value + kPaidTwice;
        inner_->set_int(key, twice);
        if (observer_) observer_(key, value, twice);
        tell(key, PreferenceValue(value), PreferenceValue(twice));
    }
    if (fault_ == SoakFault::kStrayRecord && key == progress::kCoinsKey) {
        const std::string stray = records::record_key({true, 1, 0}, "finishes");
        write_planted(stray, inner_->get_int(stray) + 1);
    }
}

// Writes straight to `inner_` rather than through `set_int`, so a planted write cannot set off
// another one, while both observers still hear of it. The caller must have checked that `inner_`
// is set.
void SoakStore::write_planted(std::string_view key, std::int32_t value) {
    const std::int32_t before = inner_->get_int(key);
    inner_->set_int(key, value);
    if (observer_) observer_(key, before, value);
    tell(key, PreferenceValue(before), PreferenceValue(value));
}

std::string SoakStore::get_string(std::string_view key) const {
    return inner_ ? inner_->get_string(key) : std::string();
}

// `observer_` takes integers only, so text changes reach just the write observer.
void SoakStore::set_string(std::string_view key, std::string_view value) {
    if (!inner_) return;
    const std::string before = inner_->get_string(key);
    inner_->set_string(key, value);
    tell(key, PreferenceValue(before), PreferenceValue(std::string(value)));
}

bool SoakStore::set_many(const std::vector<PreferenceWrite>& given) {
    if (!inner_) return false;
    // A copy, because the ghost fault below edits the values before they are stored.
    std::vector<PreferenceWrite> writes = given;
    if (fault_ == SoakFault::kShortGhost)
        for (PreferenceWrite& write : writes)
            if (write.key.ends_with(".ghost") && write.key.starts_with(records::kRecordPrefix))
                if (const auto* text = std::get_if<std::string>(&write.value)) {
                    std::string why;
                    // Text that does not decode, or a ghost of two poses or fewer, is left alone,
                    // so at least one pose remains: 10 poses become 8.
                    if (std::optional<GhostTrack> ghost = decode_ghost(*text, why);
                        ghost && ghost->poses.size() > 2) {
                        ghost->poses.resize(ghost->poses.size() - 2);
                        write.value = encode_ghost(*ghost);
                    }
                }
    // All old values are read before the batch is written. Each is read as the type of its new
    // value, which is why the `std::get` below cannot throw.
    std::vector<PreferenceValue> before;
    for (const PreferenceWrite& write : writes)
        before.push_back(std::holds_alternative<std::int32_t>(write.value)
                             ? PreferenceValue(inner_->get_int(write.key))
                             : PreferenceValue(inner_->get_string(write.key)));
    // Observers are told of the writes whatever this returns; the result is only passed on to the
    // caller.
    const bool durable = inner_->set_many(writes);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const auto* number = std::get_if<std::int32_t>(&writes[i].value);
        if (observer_ && number) observer_(writes[i].key, std::get<std::int32_t>(before[i]), *number);
        tell(writes[i].key, before[i], writes[i].value);
    }
    // Runs after the genuine writes were reported, so observers see planted ones as later changes.
    // A best of 3000 becomes 3020; a finish count of 2 adds 100 coins, while a count of 1 adds
    // none.
    for (const PreferenceWrite& write : writes) {
        const auto* number = std::get_if<std::int32_t>(&write.value);
        if (!number || !write.key.starts_with(records::kRecordPrefix)) continue;
        if (fault_ == SoakFault::kSlowerRecord && write.key.ends_with(".best"))
            write_planted(write.key, *number + 20);
        if (fault_ == SoakFault::kTrialPays && write.key.ends_with(".finishes") && *number > 1)
            write_planted(progress::kCoinsKey, inner_->get_int(progress::kCoinsKey) + 100);
    }
    return durable;
}

namespace {

/// Child body: opens the store at `file` as a second program would and writes `entries` into it
/// again and again, one transaction each, reporting every finished write with one byte on
/// `report`. Never returns.
[[noreturn]] void rewrite_forever(const std::filesystem::path& file,
                                  const std::vector<PreferenceEntry>& entries, int report) {
    Log quiet;
    auto opened = SqlitePreferenceStore::open(file, quiet);
    // `_exit` skips the exit handlers and stream buffers inherited from the parent. The codes 2, 3
    // and 4 tell the failures apart in the parent's message.
    if (!opened.store) ::_exit(2);
    const char done = 1;
    for (;;) {
        for (const PreferenceEntry& entry : entries) {
            if (const auto* number = std::get_if<std::int32_t>(&entry.value))
                opened.store->set_int(entry.key, *number);
            else
                opened.store->set_string(entry.key, std::get<std::string>(entry.value));
            // The byte goes out only once the store has nothing unsaved, so each byte stands for a
            // write the store reports as saved.
            if (!opened.store->unsaved_keys().empty()) ::_exit(3);
            if (::write(report, &done, 1) != 1) ::_exit(4);
        }
        // Without entries the child only naps until it is killed, instead of spinning.
        if (entries.empty()) ::usleep(100);
    }
}

}  // namespace

// Closes the store, lets a child process rewrite the same values, kills it midway and reopens the
// file. Since the child changes no value, any difference from `written` afterwards is damage.
// Returns false with `error_` set on any failure.
bool SoakStore::kill_and_reopen(double delay_ms) {
    if (!inner_) return false;
    const std::filesystem::path file = inner_->path();
    const std::vector<PreferenceEntry> written = inner_->entries();
    // Must be closed before the fork, as an SQLite connection may not be carried into a child
    // process.
    inner_.reset();
    // Gives up on this kill but tries to leave a usable store; `inner_` ends up null if that
    // reopening fails too.
    const auto reopen_as_before = [&](std::string why) {
        error_ = std::move(why);
        SqlitePreferenceStore::OpenResult again = SqlitePreferenceStore::open(file, log_);
        inner_ = std::move(again.store);
        return false;
    };

    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return reopen_as_before("kill: cannot make a pipe for the writer");
    // Flushes pending output so that the child does not inherit a copy of it.
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    if (writer < 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return reopen_as_before("kill: cannot start the writer process");
    }
    if (writer == 0) {
        ::close(pipe_ends[0]);
        rewrite_forever(file, written, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    // A negative delay counts as zero. With a very short one the writer may die before its first
    // write.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(delay_ms, 0.0)));
    ::kill(writer, SIGKILL);
    int status = 0;
    // Waits again when a signal interrupts the call; the child must be gone before the file is
    // checked.
    while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
    }
    char buffer[4096];
    ssize_t got = 0;
    // The pipe keeps its bytes after the writer dies. Reading ends because no write end is open
    // any more, the parent having closed its own.
    while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        writes_before_kills_ += static_cast<std::uint64_t>(got);
    ::close(pipe_ends[0]);
    // A writer that exited by itself was not killed in the middle of its work, so the round does
    // not count as a kill.
    if (!WIFSIGNALED(status))
        return reopen_as_before("kill: the writer stopped on its own (exit status " +
                                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");

    if (std::string problem = store_integrity_problem(file); !problem.empty())
        return reopen_as_before("after a kill: " + problem);
    SqlitePreferenceStore::OpenResult reopened = SqlitePreferenceStore::open(file, log_);
    if (!reopened.store) {
        error_ = "after a kill the store does not open again: " + reopened.error;
        return false;
    }
    inner_ = std::move(reopened.store);
    // On a difference the reopened store stays in use, but the kill is not counted.
    if (std::string lost = first_difference(written, inner_->entries()); !lost.empty()) {
        error_ = "after a kill: " + lost;
        return false;
    }
    ++kills_;
    return true;
}

}  // namespace hw
