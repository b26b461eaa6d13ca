// The console: the commands a person (or a playthrough file) gives the headless game.

#include "harness/console_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "engine/input/input_service.h"
#include "engine/ui/ui_service.h"
#include "harness/car_driver.h"
#include "harness/command_line_parse.h"
#include "harness/course_objects.h"
#include "harness/heads_up.h"
#include "harness/interface_view.h"
#include "harness/mission_grid.h"
#include "harness/player_actions.h"
#include "harness/progress_summary.h"
#include "harness/text_map.h"
#include "platform/ui/rect_transform.h"
#include "progress/progress_keys.h"
#include "records/record_book.h"
#include "records/time_trial.h"

namespace hw {

namespace {

using Words = std::vector<std::string>;

// Matches the whole name and gives nullptr for an unknown one. The pointer stays valid for the
// rest of the program, since it points into the static table that commands() builds once.
const ConsoleCommand* find_command(std::string_view name) {
    for (const ConsoleCommand& command : Console::commands())
        if (command.name == name) return &command;
    return nullptr;
}

std::string command_names() {
    std::string names;
    for (const ConsoleCommand& command : Console::commands())
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

/// "NAME: expected USAGE, got \"LINE\"" for the command words[0], which is one of the table's.
std::string expected(const Words& words) {
    const std::string_view usage = find_command(words[0])->usage;
    return words[0] + ": expected " + (usage.empty() ? std::string("no arguments") : std::string(usage)) +
           ", got \"" + join_command_line(words) + "\"";
}

// words[0] is the command's own name, so a command without arguments has exactly one word.
std::string check_no_arguments(const Console&, const Words& words) {
    return words.size() == 1 ? "" : expected(words);
}

std::string check_one_argument(const Console&, const Words& words) {
    return words.size() == 2 ? "" : expected(words);
}

// Used by the check functions and again by the run functions. The second use dereferences the
// result untested, which holds because run() has already had the same text accepted by check().
std::optional<double> parse_seconds(const std::string& text) {
    return parse_number_in(text, 0.0, kLongestCommandSeconds);
}

// For wait the argument is called SECONDS, so the unit is left out: "SECONDS must be a number from
// 0 to ...". For an option it is added: "--timeout must be a number of seconds from 0 to ...".
std::string seconds_error(std::string_view command, std::string_view what, const std::string& text) {
    return std::string(command) + ": " + std::string(what) + " must be a number" +
           (what == "SECONDS" ? std::string() : std::string(" of seconds")) + " from 0 to " +
           format_number(kLongestCommandSeconds) + ", got \"" + text + "\"";
}

// Accepts a whole decimal number with an optional sign. Empty text is refused first because
// strtoll would stop at its start, which is also its end, and it would pass as 0.
std::optional<std::int32_t> parse_int(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The end test refuses trailing text, as in 12x. A number too long for long long comes back as
    // that type's limit, which lies outside the 32-bit range and is refused too.
    if (end != text.c_str() + text.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

/// Reads `--name VALUE` pairs from words[at..]; only names in `allowed`. Returns "" or the error.
std::string parse_options(const std::vector<std::string>& words, std::size_t at,
                          std::initializer_list<std::string_view> allowed,
                          std::map<std::string, std::string>& out) {
    // Refuses a name that is not allowed, has no value after it or was given before. The word
    // after a name is taken as its value whatever it looks like: in --until --legs the path is
    // "--legs".
    for (std::size_t i = at; i < words.size(); i += 2) {
        const std::string& option = words[i];
        if (std::find(allowed.begin(), allowed.end(), option) == allowed.end() || i + 1 >= words.size() ||
            out.count(option))
            return expected(words);
        out[option] = words[i + 1];
    }
    // The two time options are checked here for all commands that allow them. Other values, such
    // as the number after --legs, are left to the command's own check.
    for (const char* name : {"--timeout", "--for"})
        if (auto seconds = out.find(name); seconds != out.end() && !parse_seconds(seconds->second))
            return seconds_error(words[0], name, seconds->second);
    // The drive commands look at --for first, so with both given the timeout would be dropped
    // without a word.
    if (out.count("--timeout") && out.count("--for"))
        return words[0] + ": --timeout and --for cannot be used together";
    return "";
}

// An object switched off through a parent counts as gone too. The drive commands rely on this test
// before they use the target's position, because a target may vanish in the frame just played.
bool gone(const ObjectRef& target) {
    GameObject* object = target.get();
    return !object || object->removal_pending() || !object->active_in_hierarchy();
}

/// The button a tap on the middle of `button` would reach instead of it: the topmost active,
/// interactable button drawn later whose rectangle holds that point; nullptr when the tap reaches
/// `button` itself (or it has no rectangle to tap).
Button* covering_button(const UiService& ui, const Button& button) {
    const RectTransform* rect = button.game_object().get_component<RectTransform>();
    if (!rect) return nullptr;
    const ScreenRect area = rect->screen_rect();
    if (area.width <= 0.0f || area.height <= 0.0f) return nullptr;
    // A button at x 100 with width 40 is tapped at x 120; the height is halved in the same way.
    const Vector2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    Button* top = nullptr;
    // Later in draw order means painted on top, so the last match wins. The button itself takes
    // part in the search: when it is the last match, the buttons below it do not count as covers.
    for (Button* other : ui.buttons_in_draw_order()) {
        // A hidden or disabled button does not catch the tap here, so one lying on top is passed
        // over.
        if (!other->interactable() || !other->game_object().active_in_hierarchy()) continue;
        const RectTransform* other_rect = other->game_object().get_component<RectTransform>();
        if (other_rect && other_rect->contains(middle)) top = other;
    }
    return top == &button ? nullptr : top;
}

}  // namespace

// An unknown name gives an empty view, the same as a known command without arguments, so the
// result does not tell the two apart.
std::string_view command_usage(std::string_view name) {
    const ConsoleCommand* command = find_command(name);
    return command ? command->usage : std::string_view();
}

// Both bounds are allowed values, and the text must be used up to its end, so 5s is refused.
std::optional<double> parse_number_in(const std::string& text, double lowest, double highest) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN would slip through both range comparisons, which
    // are false for it, so the finite test is needed besides them.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Uses exactly two words, the kind at `at` and its argument after it. Callers pass 1 and so know
// that options or an inner command begin at word 3. On failure `error` holds the reason; on
// success it is left as it was.
std::optional<Condition> parse_condition(const std::vector<std::string>& words, std::size_t at,
                                         std::string& error) {
    static constexpr std::string_view kKinds =
        "scene NAME, active PATH, inactive PATH, coins-at-least N or course open|done";
    if (at + 1 >= words.size()) {
        error = "expected a condition (" + std::string(kKinds) + ")";
        return std::nullopt;
    }
    Condition condition;
    const std::string& kind = words[at];
    condition.argument = words[at + 1];
    // Joined again with quotes where needed, so that a failed wait-until can show the condition as
    // it could be typed.
    condition.text = join_command_line({kind, condition.argument});
    if (kind == "scene") {
        condition.kind = Condition::Kind::kScene;
    } else if (kind == "active") {
        condition.kind = Condition::Kind::kActive;
    } else if (kind == "inactive") {
        condition.kind = Condition::Kind::kInactive;
    } else if (kind == "coins-at-least") {
        condition.kind = Condition::Kind::kCoinsAtLeast;
        std::optional<std::int32_t> coins = parse_int(condition.argument);
        if (!coins) {
            error = "coins-at-least needs a whole number from -2147483648 to 2147483647, got \"" +
                    condition.argument + "\"";
            return std::nullopt;
        }
        condition.coins = *coins;
    } else if (kind == "course") {
        condition.kind = Condition::Kind::kCourse;
        // condition_holds only compares the argument with "done" and would take any other word for
        // open, so other words must be stopped here.
        if (condition.argument != "open" && condition.argument != "done") {
            error = "course needs open or done, got \"" + condition.argument + "\"";
            return std::nullopt;
        }
    } else {
        error = "unknown condition \"" + kind + "\" (" + std::string(kKinds) + ")";
        return std::nullopt;
    }
    return condition;
}

// Looks at the world as it is now and changes nothing, so it can be asked before each frame. The
// condition must come from parse_condition, which has checked its argument.
bool condition_holds(const Condition& condition, World& world) {
    switch (condition.kind) {
        case Condition::Kind::kScene:
            return world.scene_name() == condition.argument;
        case Condition::Kind::kActive:
            return world.find(condition.argument) != nullptr;
        case Condition::Kind::kInactive:
            // A path that names no object at all also counts as inactive, so a mistyped path makes
            // this condition hold at once.
            return world.find(condition.argument) == nullptr;
        case Condition::Kind::kCoinsAtLeast:
            return progress::coins(world.prefs()) >= condition.coins;
        case Condition::Kind::kCourse:
            // Compares two truth values. With no trigger left the left side is true and matches
            // done; with one left it is false and matches open.
            return active_course(world).empty() == (condition.argument == "done");
    }
    return false;
}

// The pacer gets the same frame length that step_frame and play hand to World::step, so waiting
// and game time use one measure.
Console::Console(World& world, Transcript& transcript, ConsoleOptions options)
    : world_(world), transcript_(transcript), options_(options), pacer_(options.frame, options.realtime) {}

std::vector<std::string> Console::help_lines() {
    std::vector<std::string> lines;
    for (const ConsoleCommand& command : commands()) {
        std::string head =
            std::string(command.name) + (command.usage.empty() ? "" : " ") + std::string(command.usage);
        // Short heads are padded so the summaries line up; a longer head is kept whole and pushes
        // its summary to the right.
        if (head.size() < 40) head.resize(40, ' ');
        // The three leading blanks are part of a contract: the help command looks for the name at
        // offset 3 of these lines, so a change of the indent must be made there too.
        lines.push_back("   " + head + " " + std::string(command.summary));
    }
    return lines;
}

// Finds mistakes without running anything. A blank or comment-only line gives no words, which
// check accepts, so the result is "".
std::string Console::check_line(std::string_view line) const {
    CommandLine parsed = parse_command_line(line);
    if (!parsed.ok()) return parsed.error;
    return check(parsed.words);
}

CommandResult Console::run_line(std::string_view line) {
    CommandLine parsed = parse_command_line(line);
    // A line that cannot be split returns before the echo, since it has no words to join. A blank
    // or comment-only line also leaves no echo and succeeds.
    if (!parsed.ok()) return {false, false, parsed.error};
    if (parsed.words.empty()) return {};
    // The echo is built from the words, not from the typed text: extra blanks and comments are
    // gone, so wait   5 # rest is echoed as > wait 5.
    const std::string echo = "> " + join_command_line(parsed.words);
    if (options_.echo)
        transcript_.line(echo);
    else
        transcript_.record(echo);
    return run(parsed.words);
}

// Tests the form of the command and its arguments. What depends on the state of the game, such as
// whether a button exists, is left to the run functions.
std::string Console::check(const std::vector<std::string>& words) const {
    if (words.empty()) return "";
    const ConsoleCommand* command = find_command(words[0]);
    if (!command) return "unknown command \"" + words[0] + "\" (one of " + command_names() + ")";
    return command->check(*this, words);
}

CommandResult Console::run(const std::vector<std::string>& words) {
    if (words.empty()) return {};
    // Checked again even if the caller used check_line, because run_conditional also comes here
    // with its inner words. The run functions dereference parsed values without testing them and
    // depend on this step.
    if (std::string problem = check(words); !problem.empty()) return {false, false, problem};
    // Comes after the check, so a malformed command is still reported as an error once the session
    // is over.
    if (session_over()) return ended_by_quit();
    return find_command(words[0])->run(*this, words);
}

// The entries' lambdas stand inside a member function, which lets them use Console's private
// members. The array is static because the returned span only points to it.
std::span<const ConsoleCommand> Console::looking_commands() {
    static const ConsoleCommand kLooking[] = {
        {"help", "[COMMAND]", "lists the commands, or tells what one does",
         [](const Console&, const Words& words) -> std::string {
             if (words.size() > 2) return expected(words);
             if (words.size() == 2 && !find_command(words[1]))
                 return "help: unknown command \"" + words[1] + "\"";
             return "";
         },
         [](Console& console, const Words& words) -> CommandResult {
             // The blank after the name is compared too, so help wait looks for "wait " and does
             // not match wait-until. A name without usage still has that blank, from the padding
             // in help_lines.
             for (const std::string& line : help_lines())
                 if (words.size() == 1 || line.compare(3, words[1].size() + 1, words[1] + " ") == 0)
                     console.transcript_.line(line);
             return {};
         }},
        {"look", "",
         "tells the scene, time scale, coins, held inputs, the heads-up line, shown panels, active buttons "
         "and labels",
         check_no_arguments, [](Console& console, const Words&) { return console.run_look(true); }},
        {"status", "",
         "tells the heads-up line: position, heading, speed, health, lives, mission, clock, next trigger",
         check_no_arguments, [](Console& console, const Words&) { return console.run_look(false); }},
        {"map", "[RADIUS]",
         "draws the scene around the player from above, north up (RADIUS 10..2000 m, default 100)",
         [](const Console&, const Words& words) -> std::string {
             // The radius is only tested here; run_map parses it once more with the same bounds,
             // so the two calls must stay alike.
             if (words.size() > 2) return expected(words);
             if (words.size() == 2 && !parse_number_in(words[1], kMapMinRadius, kMapMaxRadius))
                 return "map: RADIUS must be a number of metres from " + format_number(kMapMinRadius) +
                        " to " + format_number(kMapMaxRadius) + ", got \"" + words[1] + "\"";
             return "";
         },
         [](Console& console, const Words& words) { return console.run_map(words); }},
        {"missions", "", "tells the mission grid and the parking levels as the progress store holds them",
         check_no_arguments,
         [](Console& console, const Words&) -> CommandResult {
             for (const std::string& line : mission_grid_lines(console.world_))
                 console.transcript_.line(line);
             return {};
         }},
        {"click", "PATH-OR-LABEL", "clicks the active, interactable button with that path or exact label",
         check_one_argument,
         [](Console& console, const Words& words) { return console.run_click(words[1]); }},
    };
    return kLooking;
}

std::span<const ConsoleCommand> Console::playing_commands() {
    static const ConsoleCommand kPlaying[] = {
        {"wait", "SECONDS", "plays that long (0..3600 s)",
         [](const Console&, const Words& words) -> std::string {
             if (words.size() != 2) return expected(words);
             if (!parse_seconds(words[1])) return seconds_error("wait", "SECONDS", words[1]);
             return "";
         },
         [](Console& console, const Words& words) -> CommandResult {
             // The condition given to play is false throughout, so the full time is played.
             // Running out of time is the normal end here and not a failure; only the end of the
             // session is told apart.
             if (console.play(*parse_seconds(words[1]), [] { return false; }) == PlayEnd::kQuit)
                 return console.ended_by_quit();
             return {};
         }},
        {"wait-until", "CONDITION [--timeout SECONDS]",
         "plays until the condition holds: scene NAME, active PATH, inactive PATH, coins-at-least N or "
         "course open|done (a mission trigger is left / none is) (timeout 120 s, at most 3600)",
         [](const Console&, const Words& words) -> std::string {
             std::string error;
             // The condition takes words 1 and 2, which is why the options are read from word 3
             // on. run_wait_until splits the words at the same places.
             if (!parse_condition(words, 1, error)) return "wait-until: " + error;
             std::map<std::string, std::string> options;
             return parse_options(words, 3, {"--timeout"}, options);
         },
         [](Console& console, const Words& words) { return console.run_wait_until(words); }},
        {"drive", "PATH [--timeout SECONDS]",
         "the autopilot drives the player's car to the object until it is reached, switched off or "
         "removed (--for SECONDS instead of --timeout: at most that long, then stops without failing)",
         [](const Console&, const Words& words) -> std::string {
             // The rfind call tests for a leading "--". It catches drive --timeout 5, where the
             // path was forgotten and "--timeout" would otherwise be taken for it.
             if (words.size() < 2 || words[1].rfind("--", 0) == 0) return expected(words);
             std::map<std::string, std::string> options;
             return parse_options(words, 2, {"--timeout", "--for"}, options);
         },
         [](Console& console, const Words& words) { return console.run_drive(words); }},
        {"drive-course", "[--until PATH] [--legs N] [--timeout SECONDS]",
         "the autopilot drives from mission trigger to mission trigger until PATH is active, N triggers "
         "are passed, or none is left (--for SECONDS instead of --timeout: at most that long, without "
         "failing)",
         [](const Console&, const Words& words) -> std::string {
             std::map<std::string, std::string> options;
             std::string error =
                 parse_options(words, 1, {"--until", "--legs", "--timeout", "--for"}, options);
             if (error.empty() && options.count("--legs")) {
                 const std::optional<std::int32_t> legs = parse_int(options["--legs"]);
                 // 0 is refused because run_drive_course uses 0 to mean that no number of legs was
                 // given.
                 if (!legs || *legs < 1 || *legs > 1000)
                     error = "drive-course: --legs needs a whole number from 1 to 1000, got \"" +
                             options["--legs"] + "\"";
             }
             return error;
         },
         [](Console& console, const Words& words) { return console.run_drive_course(words); }},
    };
    return kPlaying;
}

std::span<const ConsoleCommand> Console::scripting_commands() {
    // Shared by if and unless. The inner command is checked whether or not the condition holds
    // now, so a mistake in it shows up before it is needed. Nested conditions work because check
    // comes back here for the inner words.
    static const auto check_conditional = [](const Console& console, const Words& words) -> std::string {
        std::string error;
        if (!parse_condition(words, 1, error)) return words[0] + ": " + error;
        // The condition has already claimed words 1 and 2, so a fourth word is the least that
        // makes an inner command.
        if (words.size() < 4) return expected(words);
        std::string inner = console.check(Words(words.begin() + 3, words.end()));
        return inner.empty() ? "" : words[0] + ": " + inner;
    };
    static const ConsoleCommand kScripting[] = {
        {"if", "CONDITION COMMAND ...", "runs the command when the condition holds now", check_conditional,
         [](Console& console, const Words& words) { return console.run_conditional(words); }},
        {"unless", "CONDITION COMMAND ...", "runs the command when the condition does not hold now",
         check_conditional,
         [](Console& console, const Words& words) { return console.run_conditional(words); }},
        {"say", "TEXT", "adds a narration line",
         [](const Console&, const Words& words) -> std::string {
             return words.size() >= 2 ? "" : expected(words);
         },
         [](Console& console, const Words& words) -> CommandResult {
             // Words are joined with single blanks, so say a   b tells "## a b". Quoting the text
             // keeps its own blanks.
             std::string text;
             for (std::size_t i = 1; i < words.size(); ++i)
                 text += (i > 1 ? " " : "") + words[i];
             console.transcript_.line("## " + text);
             return {};
         }},
        {"store", "", "tells the progress summary", check_no_arguments,
         [](Console& console, const Words&) -> CommandResult {
             for (const std::string& line : progress_summary(console.world_.prefs()))
                 console.transcript_.line(line);
             return {};
         }},
        {"records", "",
         "tells the best time, finishes and coins paid of every mission stage and parking level",
         check_no_arguments,
         [](Console& console, const Words&) -> CommandResult {
             for (const std::string& line : records::records_table(console.world_.prefs()))
                 console.transcript_.line(line);
             return {};
         }},
        {"trial", "COURSE",
         "plays a finished mission stage (m1s1 .. m10s3) or an open parking level (p1 .. p10) as a time "
         "trial that pays and unlocks nothing (its scene is loaded in the frame played)",
         [](const Console&, const Words& words) -> std::string {
             // Tests only the form of the course name. Whether the course may be played depends on
             // the game's state and is answered by start_trial when the command runs.
             if (words.size() != 2) return expected(words);
             if (!records::parse_course(words[1]))
                 return "trial: COURSE must be m1s1 .. m10s3 or p1 .. p10, got \"" + words[1] + "\"";
             return "";
         },
         [](Console& console, const Words& words) -> CommandResult {
             std::string why;
             if (!records::start_trial(console.world_, *records::parse_course(words[1]), why))
                 return {false, false, "trial: " + why};
             // One frame, as a click plays: the course's scene is loaded before the next command.
             if (console.play(console.options_.frame, [] { return false; }) == PlayEnd::kQuit)
                 return console.ended_by_quit();
             return {};
         }},
        {"save", "FILE", "writes the transcript so far to FILE", check_one_argument,
         [](Console& console, const Words& words) -> CommandResult {
             std::string error;
             if (!console.transcript_.save(words[1], error)) return {false, false, "save: " + error};
             return {};
         }},
        {"quit", "", "ends the session", check_no_arguments,
         [](Console&, const Words&) -> CommandResult {
             // Gives the same result as ended_by_quit, so a caller treats this command and a
             // session ended by the game alike.
             return {true, true, ""};
         }},
    };
    return kScripting;
}

// Joins the parts once, on the first call; their order is the order help shows. Some entries'
// functions come back here through find_command, so none of them may be called while the list is
// being built.
const std::vector<ConsoleCommand>& Console::commands() {
    static const std::vector<ConsoleCommand> kAll = [] {
        std::vector<ConsoleCommand> all;
        for (std::span<const ConsoleCommand> part :
             {looking_commands(), held_input_commands(), playing_commands(), pointer_commands(),
              scripting_commands()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return kAll;
}

// Plays at most one frame and tells whether the session goes on. `before` may be empty; it runs
// ahead of the step so that inputs it sets count in this very frame. The session is tested again
// afterwards because the step may have ended it.
bool Console::step_frame(const std::function<void()>& before) {
    if (session_over()) return false;
    if (before) before();
    pacer_.wait();
    world_.step(options_.frame);
    ++frames_played_;
    return !session_over();
}

// Releases the inputs the console's hands hold; in a world without an input service it does
// nothing.
void Console::let_go() {
    if (InputService* input = input_service(world_)) hands_.release_all(*input);
}

// Plays frames until `done` holds, the session ends or the time is used up, and tells which. The
// clock is a count of fixed frames, so the result does not depend on how fast the machine runs
// them.
Console::PlayEnd Console::play(double seconds, const std::function<bool()>& done,
                               const std::function<void()>& before_frame) {
    // Rounds to whole frames, which absorbs small division errors: with frames of 0.02 s, 1 s is
    // 50 frames and 0.005 s is none.
    const auto limit = static_cast<std::uint64_t>(std::llround(seconds / options_.frame));
    for (std::uint64_t frame = 0;; ++frame) {
        // Asked before the first frame and after the last one. A condition that already holds
        // plays nothing, one that comes true in the final frame still counts as done, and with 0
        // seconds it is tested once.
        if (done()) return PlayEnd::kDone;
        if (session_over()) return PlayEnd::kQuit;
        if (frame >= limit) return PlayEnd::kTimeout;
        // `done` was false just above in the same pass, and no frame has been played since. The
        // steering of run_drive relies on that when it uses its target.
        if (before_frame) before_frame();
        pacer_.wait();
        world_.step(options_.frame);
        ++frames_played_;
    }
}

// A session that is over is a success that asks the caller to stop, with no error text.
CommandResult Console::ended_by_quit() const {
    return {true, true, ""};
}

// Serves two commands: look passes true for the whole view, status passes false for the heads-up
// lines alone.
CommandResult Console::run_look(bool everything) {
    // The narrator goes first, so any lines it adds stand before the view they lead up to.
    if (narrator_) narrator_->catch_up(world_);
    if (everything) {
        transcript_.line("   scene \"" + world_.scene_name() + "\" (build index " +
                         std::to_string(world_.scene_index()) + "), time scale " +
                         format_number(world_.time_scale()) + ", coins " +
                         std::to_string(progress::coins(world_.prefs())));
        if (!hands_.empty()) transcript_.line("   holding " + hands_.describe());
    }
    // Both commands show these lines. Without a player only status says so, since it would
    // otherwise print nothing; look goes on to the panels, buttons and labels.
    if (std::optional<HeadsUp> heads_up = read_heads_up(world_)) {
        for (const std::string& line : heads_up_lines(*heads_up))
            transcript_.line(line);
    } else if (!everything) {
        transcript_.line("   no player car or character in \"" + world_.scene_name() + "\"");
    }
    if (!everything) return {};
    for (const std::string& path : visible_panels(world_))
        transcript_.line("   panel " + path);
    for (const ButtonView& button : active_buttons(world_))
        transcript_.line("   button " + button.path + " \"" + button.label + "\"" +
                         (button.interactable ? "" : " (not interactable)"));
    for (const LabelView& label : visible_labels(world_))
        transcript_.line("   label " + label.path + " \"" + label.text + "\"");
    return {};
}

CommandResult Console::run_map(const std::vector<std::string>& words) {
    // The result is dereferenced untested because the map command's check has accepted the same
    // word with the same bounds.
    const float radius = words.size() > 1
                             ? static_cast<float>(*parse_number_in(words[1], kMapMinRadius, kMapMaxRadius))
                             : 100.0f;
    GameObject* player = player_object(world_);
    if (!player) transcript_.line("   no player in the scene: the map is centred on the origin");
    for (const std::string& line : text_map(world_, player ? player->position() : Vector3{}, radius))
        transcript_.line(line);
    return {};
}

// Clicks as a player's tap would: it finds the button, makes sure it can be pressed, gives way to
// a button lying over it and then plays one frame.
CommandResult Console::run_click(const std::string& target) {
    UiService* ui = world_.service<UiService>();
    if (!ui) return {false, false, "click: the game has no interface service"};
    Button* button = ui->find_button(target);
    if (!button) return {false, false, "click: no button \"" + target + "\" (look lists the active buttons)"};
    Button* chosen = button;
    // The first match may be hidden or disabled while another button answers to the same text, so
    // a second search is made before giving up. `button` keeps the first match for the error
    // message.
    if (!button->game_object().active_in_hierarchy() || !button->interactable()) {
        chosen = find_clickable_button(world_, target);
        if (!chosen)
            return {false, false,
                    "click: button \"" + target + "\" (" + button->game_object().path() +
                        ") is not active and interactable"};
    }
    // The cover needs no further test, because covering_button considers only active, interactable
    // buttons. The command goes on with it instead of failing, and the transcript tells where the
    // click went.
    if (Button* cover = covering_button(*ui, *chosen)) {
        transcript_.line("   \"" + target + "\" is covered by " + cover->game_object().path() +
                         ": the click lands there");
        chosen = cover;
    }
    if (!chosen->click()) return {false, false, "click: button \"" + target + "\" did not fire"};
    // One frame length divided by itself gives a limit of 1, so exactly one frame follows the
    // click and the next command sees the world after it.
    if (play(options_.frame, [] { return false; }) == PlayEnd::kQuit) return ended_by_quit();
    return {};
}

CommandResult Console::run_wait_until(const std::vector<std::string>& words) {
    std::string error;
    // Dereferenced untested, and the error text unused: run() reaches this point only after the
    // command's check has parsed the same words without an error.
    const Condition condition = *parse_condition(words, 1, error);
    std::map<std::string, std::string> options;
    parse_options(words, 3, {"--timeout"}, options);
    const double timeout =
        options.count("--timeout") ? *parse_seconds(options["--timeout"]) : options_.default_timeout;
    // A condition that holds already ends the command without playing a frame. Running out of time
    // leaves the switch and becomes the failure below.
    switch (play(timeout, [&] { return condition_holds(condition, world_); })) {
        case PlayEnd::kDone:
            return {};
        case PlayEnd::kQuit:
            return ended_by_quit();
        case PlayEnd::kTimeout:
            break;
    }
    return {false, false,
            "wait-until: " + condition.text + " did not hold within " + format_number(timeout) +
                " s (scene \"" + world_.scene_name() + "\")"};
}

// Runs the inner command or skips it; skipping counts as success. The condition is tested once,
// now, and no time is played for it.
CommandResult Console::run_conditional(const std::vector<std::string>& words) {
    std::string error;
    const Condition condition = *parse_condition(words, 1, error);
    const bool wanted = words[0] == "if";
    // For unless, `wanted` is false: a condition that holds gives true != false, and the command
    // is skipped. For if, the same condition gives true != true, and it runs.
    if (condition_holds(condition, world_) != wanted) return {};
    // Goes through run and not run_line, so the inner command gets no echo of its own; the echoed
    // outer line already shows it.
    return run(std::vector<std::string>(words.begin() + 3, words.end()));
}

// Gives the first tagged object that is active, not about to be removed and has a body to drive.
// The drive commands ask again each frame instead of keeping the pointer, as the car may be
// removed or replaced while they play.
GameObject* Console::player_car() const {
    for (GameObject* candidate : world_.find_all_with_tag("Player"))
        if (candidate && !candidate->removal_pending() && candidate->active_in_hierarchy() &&
            is_drivable_car(*candidate))
            return candidate;
    return nullptr;
}

CommandResult Console::run_drive(const std::vector<std::string>& words) {
    std::map<std::string, std::string> options;
    parse_options(words, 2, {"--timeout", "--for"}, options);
    // With --for, running out of time is a planned stop and succeeds; with --timeout or the
    // default, the same end is a failure.
    const bool bounded = options.count("--for") > 0;
    const double timeout = bounded                      ? *parse_seconds(options["--for"])
                           : options.count("--timeout") ? *parse_seconds(options["--timeout"])
                                                        : options_.default_timeout;
    GameObject* target_object = world_.find(words[1]);
    if (!target_object) return {false, false, "drive: no active object \"" + words[1] + "\""};
    if (!player_car()) return {false, false, "drive: no player car (an active car tagged \"Player\")"};
    // Kept as a reference and not as a plain pointer, because the object may be removed while the
    // car is on its way to it.
    const ObjectRef target = target_object->ref();
    InputService* input = input_service(world_);
    if (!input) return {false, false, "drive: the game has no input service"};
    // Its destructor lets go of the controls on each way out of this function, also when a frame
    // throws.
    CarDriver driver(*input);
    // A target that has gone counts as reached, which suits objects that switch off when the car
    // touches them. Testing it first also guards the distance, which needs a live target. While
    // there is no car the answer stays false and the time runs on.
    const auto reached = [&] {
        if (gone(target)) return true;
        GameObject* car = player_car();
        return car && ground_distance(car->position(), target.get()->position()) <= options_.reach_distance;
    };
    const auto steer = [&] {
        if (GameObject* car = player_car()) driver.steer(*car, target.get()->position(), world_.delta_time());
    };
    const double started = played_seconds();
    const PlayEnd end = play(timeout, reached, steer);
    // The order matters: the driver releases the axes and the handbrake first, then the inputs
    // held by earlier commands are put back. The other way round, the release would undo what was
    // just restored.
    driver.let_go();
    hands_.restore(*input);
    if (end == PlayEnd::kQuit) return ended_by_quit();
    if (end == PlayEnd::kTimeout && bounded) {
        transcript_.line("   stopped short of " + words[1] + " after " + format_number(timeout) + " s");
        return {};
    }
    if (end == PlayEnd::kTimeout)
        return {false, false,
                "drive: did not reach \"" + words[1] + "\" within " + format_number(timeout) + " s"};
    transcript_.line("   reached " + words[1] + " after " + format_number(played_seconds() - started) + " s");
    return {};
}

// Drives to one course object after another within a single call of play. `steer` picks targets
// and counts legs, `finished` reads the results at the start of the next pass, and the variables
// captured by both carry the state between frames.
CommandResult Console::run_drive_course(const std::vector<std::string>& words) {
    std::map<std::string, std::string> options;
    parse_options(words, 1, {"--until", "--legs", "--timeout", "--for"}, options);
    const bool bounded = options.count("--for") > 0;
    const double timeout = bounded                      ? *parse_seconds(options["--for"])
                           : options.count("--timeout") ? *parse_seconds(options["--timeout"])
                                                        : options_.default_timeout;
    const std::string until = options.count("--until") ? options["--until"] : "";
    // 0 stands for no limit. The fallback of value_or is not needed in practice, as check has
    // already refused anything but 1 to 1000.
    const std::int32_t legs = options.count("--legs") ? parse_int(options["--legs"]).value_or(1) : 0;
    std::int32_t legs_passed = 0;
    // Comes before the search for a car, so the command succeeds at once when its goal is already
    // active, even in a scene without a car.
    if (!until.empty() && world_.find(until)) return {};
    if (!player_car()) return {false, false, "drive-course: no player car (an active car tagged \"Player\")"};
    InputService* input = input_service(world_);
    if (!input) return {false, false, "drive-course: the game has no input service"};
    CarDriver driver(*input);
    ObjectRef target;
    std::string target_path;
    bool course_over = false;
    // Chosen from where the car is at that moment. The choice then stands until the target is
    // gone, even if another object comes nearer on the way.
    const auto next_target = [&]() -> GameObject* {
        GameObject* car = player_car();
        return car ? nearest_course_object(world_, car->position()) : nullptr;
    };
    const auto finished = [&] {
        if (!until.empty() && world_.find(until) != nullptr) return true;
        if (legs > 0 && legs_passed >= legs) return true;
        // With --until, an empty course does not end the drive: the path may become active some
        // time after the last trigger, so play goes on until it does or the time is up.
        return until.empty() && course_over;
    };
    const auto steer = [&] {
        GameObject* car = player_car();
        // The car may be missing for a while. Letting go keeps the last steering from staying
        // pressed, and a later frame takes the wheel again if a car is back.
        if (!car) {
            driver.let_go();
            return;
        }
        if (gone(target)) {
            // An empty path means no target has been chosen yet, so the first pass counts nothing.
            // With --legs 2, the first target going makes 1 and a new one is picked; the second
            // makes 2, the controls are released and the next pass finishes. Without --legs the
            // limit is 0, which a count raised from 0 does not equal.
            if (!target_path.empty() && ++legs_passed == legs) {
                driver.let_go();
                return;
            }
            GameObject* next = next_target();
            if (!next) {
                // Without --until this ends the drive at the next pass. With it, the search is
                // repeated each frame, so a trigger that appears later is still driven to.
                course_over = true;
                driver.let_go();
                return;
            }
            target = next->ref();
            // Copied as text because the object may no longer exist when the timeout message names
            // it.
            target_path = next->path();
            transcript_.line("   heading for " + target_path);
        }
        // A target is at hand again, so an earlier finding that the course was empty no longer
        // holds.
        course_over = false;
        driver.steer(*car, target.get()->position(), world_.delta_time());
    };
    const PlayEnd end = play(timeout, finished, steer);
    // As in run_drive, released before the held inputs are restored. The object's own release at
    // the end of the function then finds nothing held and cannot disturb them.
    driver.let_go();
    hands_.restore(*input);
    if (end == PlayEnd::kQuit) return ended_by_quit();
    if (end == PlayEnd::kTimeout && bounded) {
        transcript_.line("   stopped the course after " + format_number(timeout) + " s");
        return {};
    }
    // The message names what was missing: the whole course or the path of --until. It then adds
    // the last target, or says that there was none to drive to.
    if (end == PlayEnd::kTimeout)
        return {false, false,
                "drive-course: " +
                    (until.empty() ? std::string("the course was not finished")
                                   : "\"" + until + "\" was not active") +
                    " within " + format_number(timeout) + " s" +
                    (target_path.empty() ? std::string(" (no course object to drive to)")
                                         : " (last target \"" + target_path + "\")")};
    return {};
}

}  // namespace hw
