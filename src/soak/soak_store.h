#pragma once
// The progress store of a soak world: the game's SQLite store, killed and reopened now and then.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/sqlite_preference_store.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace hw {

/// Told of every integer write with the value stored before it and the value written.
using IntWriteObserver = std::function<void(std::string_view key, std::int32_t before, std::int32_t after)>;
/// Told of every write with the value stored before it and the value written, each with its type.
using WriteObserver =
    std::function<void(std::string_view key, const PreferenceValue& before, const PreferenceValue& after)>;

/// A fault planted in the store to prove that the soak's books catch it.
enum class SoakFault {
    kNone,
    kDoublePayment,  ///< every 5000-coin payment is paid twice (two writes)
    kRepeatReward,   ///< the one-time reward flags read as never paid, so a reward pays again
    kSlowerRecord,   ///< every best time written is written again 20 ms slower: a record gets worse
    kStrayRecord,    ///< every coin change also counts a finish of parking level 1, away from any finish
    kShortGhost,     ///< every ghost written loses its last two poses: it reaches the finish early
    kTrialPays,      ///< a course's second and later finishes (time trials) also pay 100 coins
};

/// A preference store on an SQLite file in its own folder that can be "killed" in the middle of a
/// write: the game's connection is closed, a child process opens the file and rewrites every key
/// with the value the game wrote, one transaction after another, and is killed (SIGKILL) at a
/// random moment inside that work; then the file is checked with SQLite's integrity check, opened
/// again as the game would open it on its next start and compared key by key with what the game
/// had written, and play goes on with it. The game sees no difference; a kill that loses or
/// damages anything is reported. Main thread only; `log` must outlive the store.
class SoakStore final : public PreferenceStore {
public:
    /// Opens a fresh store file in `folder` (created if missing; an older store file there is
    /// removed first). `ok()` tells whether it could be opened.
    SoakStore(std::filesystem::path folder, Log& log);
    ~SoakStore() override;
    SoakStore(const SoakStore&) = delete;
    SoakStore& operator=(const SoakStore&) = delete;

    /// False when the store file could not be opened; `error()` says why.
    bool ok() const { return inner_ != nullptr; }
    /// Why the store is not usable, or why the latest kill failed; "" when all is well.
    const std::string& error() const { return error_; }

    std::int32_t get_int(std::string_view key) const override;
    void set_int(std::string_view key, std::int32_t value) override;
    std::string get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    /// One transaction of the file's store; integer writes are then told to the observer in order.
    bool set_many(const std::vector<PreferenceWrite>& writes) override;

    /// Calls `observer` after every integer write (the store already holds the new value).
    void observe_ints(IntWriteObserver observer) { observer_ = std::move(observer); }
    /// Calls `observer` after every write, integer or text (the store already holds the new value).
    void observe_writes(WriteObserver observer) { write_observer_ = std::move(observer); }
    /// Plants `fault` in the store from now on.
    void plant(SoakFault fault) { fault_ = fault; }
    /// Kills a writer of the store `delay_ms` milliseconds into its writing and reopens the store
    /// as described above. Returns false (with `error()` saying what was lost or damaged) when the
    /// reopened store does not hold exactly what was written or the file fails its integrity check.
    bool kill_and_reopen(double delay_ms = 2.0);
    /// Kills survived so far.
    int kills() const { return kills_; }
    /// Writes the killed writers had finished when they were killed, over all kills.
    std::uint64_t writes_before_kills() const { return writes_before_kills_; }
    /// The file in use now.
    std::filesystem::path file() const;

private:
    std::filesystem::path folder_;
    Log& log_;
    std::unique_ptr<SqlitePreferenceStore> inner_;
    void tell(std::string_view key, const PreferenceValue& before, const PreferenceValue& after);
    void write_planted(std::string_view key, std::int32_t value);

    IntWriteObserver observer_;
    WriteObserver write_observer_;
    SoakFault fault_ = SoakFault::kNone;
    std::string error_;
    int kills_ = 0;
    std::uint64_t writes_before_kills_ = 0;
};

}  // namespace hw
