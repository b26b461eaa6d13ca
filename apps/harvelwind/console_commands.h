#pragma once
// The console: the commands a person (or a playthrough file) gives the headless game.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "narrator.h"
#include "platform/world.h"
#include "realtime_pacer.h"
#include "transcript.h"

namespace hw {

/// How the console plays.
struct ConsoleOptions {
    float frame = 1.0f / 60.0f;      ///< real seconds per frame (> 0)
    float default_timeout = 120.0f;  ///< seconds wait-until, drive and drive-course wait at most
    float reach_distance = 4.0f;     ///< metres from a drive target (on the ground) that count as there
    bool realtime = false;           ///< pace frames to the wall clock
    bool echo = true;                ///< print each command as "> command" (else only keep it)
};

/// Outcome of one command.
struct CommandResult {
    bool ok = true;     ///< false: the command failed; `error` says why
    bool quit = false;  ///< the session should end (`quit`, or the game asked to quit)
    std::string error;  ///< one line, starting with the command's name
};

/// A condition of wait-until, if and unless.
struct Condition {
    enum class Kind { kScene, kActive, kInactive, kCoinsAtLeast, kCourse };
    Kind kind = Kind::kScene;
    std::string argument;  ///< scene name, object path, or "open"/"done" for a course
    std::int32_t coins = 0;
    std::string text;  ///< as written ("scene garage")
};

/// Reads the condition at words[at], words[at + 1]; sets `error` when there is none.
std::optional<Condition> parse_condition(const std::vector<std::string>& words, std::size_t at,
                                         std::string& error);
/// True when `condition` holds in `world` now.
bool condition_holds(const Condition& condition, World& world);

/// Runs console commands against one world. The game advances only while a command plays
/// (wait, hold, wait-until, drive, drive-course, and one frame after a click), in frames of
/// ConsoleOptions::frame real seconds. Output goes to the transcript. Owned by the play session
/// or a test; `world` and `transcript` must outlive it.
class Console {
public:
    Console(World& world, Transcript& transcript, ConsoleOptions options = {});

    /// Parses one line, and unless it is blank or a comment, echoes it and runs it.
    CommandResult run_line(std::string_view line);
    /// Checks one line without running it: "" when it would run, else why not.
    std::string check_line(std::string_view line) const;
    /// Runs one command given as words (words[0] is the command).
    CommandResult run(const std::vector<std::string>& words);
    /// Checks one command given as words: "" when it would run, else why not.
    std::string check(const std::vector<std::string>& words) const;

    /// Lets `look` tell pending narration first; the narrator must outlive the console.
    void set_narrator(Narrator* narrator) { narrator_ = narrator; }
    /// Real seconds played through this console so far.
    double played_seconds() const { return static_cast<double>(frames_played_) * options_.frame; }
    /// One line per command, for `help`.
    static std::vector<std::string> help_lines();

private:
    enum class PlayEnd { kDone, kTimeout, kQuit };

    PlayEnd play(double seconds, const std::function<bool()>& done,
                 const std::function<void()>& before_frame = {});
    CommandResult ended_by_quit() const;
    CommandResult run_look();
    CommandResult run_click(const std::string& target);
    CommandResult run_hold(const std::vector<std::string>& words);
    CommandResult run_wait_until(const std::vector<std::string>& words);
    CommandResult run_drive(const std::vector<std::string>& words);
    CommandResult run_drive_course(const std::vector<std::string>& words);
    CommandResult run_conditional(const std::vector<std::string>& words);
    GameObject* player_car() const;

    World& world_;
    Transcript& transcript_;
    ConsoleOptions options_;
    RealtimePacer pacer_;
    Narrator* narrator_ = nullptr;
    std::uint64_t frames_played_ = 0;
};

}  // namespace hw
