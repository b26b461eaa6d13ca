#pragma once
// The console: the commands a person (or a playthrough file) gives the headless game.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/held_inputs.h"
#include "harness/narrator.h"
#include "harness/realtime_pacer.h"
#include "harness/transcript.h"
#include "platform/world.h"

namespace hw {

/// Longest a command may play, seconds of real play (wait, hold, --timeout).
inline constexpr double kLongestCommandSeconds = 3600.0;
/// Longest a gesture (drag, pinch, mouse-drag) may take, seconds.
inline constexpr double kLongestGestureSeconds = 60.0;
/// Most fingers a drag may use.
inline constexpr int kMostFingers = 5;
/// Most wheel notches one `wheel` may turn, either way.
inline constexpr double kMostWheelNotches = 100.0;

/// A number read from a command, or why not: "SECONDS must be a number from 0 to 3600".
std::optional<double> parse_number_in(const std::string& text, double lowest, double highest);

/// The arguments a console command takes as `help` writes them ("INPUTS SECONDS [VALUE]"); "" for
/// none or an unknown command.
std::string_view command_usage(std::string_view name);

/// How the console plays.
struct ConsoleOptions {
    float frame = 1.0f / 60.0f;      ///< real seconds per frame (> 0)
    float default_timeout = 120.0f;  ///< seconds wait-until, drive and drive-course wait at most
    float reach_distance = 4.0f;     ///< metres from a drive target (on the ground) that count as there
    bool realtime = false;           ///< pace frames to the wall clock
    bool echo = true;                ///< print each command as "> command" (else only keep it)
    /// The session ends once this many seconds have been played (`--seconds`): the command playing
    /// then stops as if the game quit, and later commands do not run.
    std::optional<double> seconds_to_play;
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

class Console;

/// One console command: its name, the arguments and the line `help` shows for it, the check of
/// its words (words[0] is the name; "" when they would run, else why not, without playing) and
/// its run (only after a passing check). A row of Console::commands().
struct ConsoleCommand {
    std::string_view name;
    std::string_view usage;    ///< the arguments as help writes them ("INPUTS SECONDS [VALUE]")
    std::string_view summary;  ///< what help says it does
    std::string (*check)(const Console& console, const std::vector<std::string>& words) = nullptr;
    CommandResult (*run)(Console& console, const std::vector<std::string>& words) = nullptr;
};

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

    /// Lets go of every input the console holds (the session is ending).
    void let_go();
    /// Lets `look` tell pending narration first; the narrator must outlive the console.
    void set_narrator(Narrator* narrator) { narrator_ = narrator; }
    /// Real seconds played through this console so far.
    double played_seconds() const { return static_cast<double>(frames_played_) * options_.frame; }
    /// True once ConsoleOptions::seconds_to_play have been played.
    bool out_of_time() const {
        return options_.seconds_to_play && played_seconds() >= *options_.seconds_to_play - 1e-9;
    }
    /// One line per command, for `help`.
    static std::vector<std::string> help_lines();
    /// Every command, in the order help lists them.
    static const std::vector<ConsoleCommand>& commands();

private:
    enum class PlayEnd { kDone, kTimeout, kQuit };

    PlayEnd play(double seconds, const std::function<bool()>& done,
                 const std::function<void()>& before_frame = {});
    CommandResult ended_by_quit() const;
    /// True when no more frames may be played: the game asked to quit or the time is up.
    bool session_over() const { return world_.quit_requested() || out_of_time(); }
    /// Plays one frame, after `before` queued its input; false when the game asked to quit.
    bool step_frame(const std::function<void()>& before = {});
    /// The table's rows, in help's order: looking (help ... click), holding inputs (hold, press,
    /// release), playing on (wait ... drive-course), the fingers, the mouse and the sliders
    /// (tap ... slide), scripting (if ... quit). The input rows are console_hands.cpp's.
    static std::span<const ConsoleCommand> looking_commands();
    static std::span<const ConsoleCommand> held_input_commands();
    static std::span<const ConsoleCommand> playing_commands();
    static std::span<const ConsoleCommand> pointer_commands();
    static std::span<const ConsoleCommand> scripting_commands();
    CommandResult run_look(bool everything);
    CommandResult run_map(const std::vector<std::string>& words);
    CommandResult run_click(const std::string& target);
    CommandResult run_hold(const std::vector<std::string>& words);
    CommandResult run_press(const std::vector<std::string>& words);
    CommandResult run_release(const std::vector<std::string>& words);
    CommandResult run_tap(const std::vector<std::string>& words);
    CommandResult run_drag(const std::vector<std::string>& words);
    CommandResult run_pinch(const std::vector<std::string>& words);
    CommandResult run_mouse(const std::vector<std::string>& words);
    CommandResult run_mouse_drag(const std::vector<std::string>& words);
    CommandResult run_wheel(const std::vector<std::string>& words);
    CommandResult run_slide(const std::vector<std::string>& words);
    /// The screen the commands' points are on: the main camera's, else the input settings'.
    Vector2 screen_size() const;
    /// Where a tap on PATH lands: the middle of its interface rectangle, or its place on the main
    /// camera's screen; nothing (with `error` set) when it has neither or is off the screen.
    std::optional<Vector2> screen_point_of(const std::string& path, std::string& error) const;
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
    Hands hands_;
};

}  // namespace hw
