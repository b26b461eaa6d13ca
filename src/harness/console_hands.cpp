// The console's hands: held inputs, touches, the mouse and sliders.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/ui_service.h"
#include "harness/command_line_parse.h"
#include "harness/console_commands.h"
#include "harness/interface_view.h"
#include "platform/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace hw {

namespace {

/// Pixels between the fingers of a drag with more than one.
constexpr float kFingerSpacing = 60.0f;

using Words = std::vector<std::string>;

// Closes a wrong-number-of-arguments message by quoting the command as given, its name included,
// since words[0] is joined with the rest.
std::string got(const std::vector<std::string>& words) {
    return ", got \"" + join_command_line(words) + "\"";
}

// Takes the arguments from the command table through command_usage, so an error and `help` show
// the same text: for `mouse` it gives "mouse: expected X Y".
std::string usage(const std::string& name) {
    return name + ": expected " + std::string(command_usage(name));
}

// Falls back to default settings when the world has no input service, so a line can still be
// checked then; the run methods look for the service themselves and fail if it is missing. The
// defaults are static because a reference to them is returned.
const InputSettings& settings_of(const World& world) {
    static const InputSettings defaults = InputSettings::defaults();
    const InputService* input = input_service(world);
    return input ? input->settings() : defaults;
}

// Matches the exact text only: "1" and "right" both give 1, while "Right" or "01" gives nothing.
std::optional<int> mouse_button_named(const std::string& text) {
    if (text == "0" || text == "left") return 0;
    if (text == "1" || text == "right") return 1;
    if (text == "2" || text == "middle") return 2;
    return std::nullopt;
}

/// "" when words[at] is a screen coordinate (pixels from 0 to the screen's width, or height when
/// `vertical`), else why not.
std::string coordinate_problem(const Words& words, std::size_t at, bool vertical, Vector2 screen) {
    // The limit comes from the screen size passed in, so the same point can pass on one screen and
    // fail on a smaller one.
    const double most = vertical ? screen.y : screen.x;
    if (parse_number_in(words[at], 0.0, most)) return "";
    return words[0] + ": " + (vertical ? "Y" : "X") + " must be a number of pixels from 0 to " +
           format_number(most) + ", got \"" + words[at] + "\"";
}

/// "" when words[first..first + 3] are two screen points X1 Y1 X2 Y2, else the first problem.
std::string two_points_problem(const Words& words, std::size_t first, Vector2 screen) {
    // Counting from `first`, even offsets are X and odd ones Y. For mouse-drag, where `first` is
    // 2, words[3] and words[5] are therefore the Y values.
    for (std::size_t at = first; at < first + 4; ++at)
        if (std::string problem = coordinate_problem(words, at, (at - first) % 2 == 1, screen);
            !problem.empty())
            return problem;
    return "";
}

/// "" when words[1], words[2] are one screen point X Y, else the first problem.
std::string point_problem(const Words& words, Vector2 screen) {
    for (std::size_t at = 1; at <= 2; ++at)
        if (std::string problem = coordinate_problem(words, at, at == 2, screen); !problem.empty())
            return problem;
    return "";
}

/// "" when words[at] is the seconds a gesture may take, else why not.
std::string gesture_seconds_problem(const Words& words, std::size_t at) {
    // Zero seconds is accepted: gesture_frames still gives such a gesture one frame of movement.
    if (parse_number_in(words[at], 0.0, kLongestGestureSeconds)) return "";
    return words[0] + ": SECONDS must be a number from 0 to " + format_number(kLongestGestureSeconds) +
           ", got \"" + words[at] + "\"";
}

std::string point_text(Vector2 point) {
    return "(" + format_number(point.x) + ", " + format_number(point.y) + ")";
}

/// Frames a gesture of `seconds` takes at `frame` seconds each: at least one.
std::uint64_t gesture_frames(double seconds, float frame) {
    // Rounds to the nearest whole frame: at 1/60 s a frame, 0.5 s gives 30 frames and 0.01 s (0.6
    // of a frame) gives 1. The minimum of one matters to the gestures, which divide by this count
    // and reach their end point in the last of these frames.
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(seconds / frame)));
}

}  // namespace

// Both the checks and the gestures ask for the size here each time they need it, so it follows
// whichever camera is the main one at that moment. Without a camera, the input settings supply it,
// so points can be checked in a scene that has none.
Vector2 Console::screen_size() const {
    if (const Camera* camera = main_camera(world_)) return camera->screen_size();
    return settings_of(world_).screen_size;
}

// The messages set here carry no command name; the caller puts its own in front, as run_tap does
// with "tap: ".
std::optional<Vector2> Console::screen_point_of(const std::string& path, std::string& error) const {
    GameObject* object = world_.find(path);
    if (!object) {
        error = "no active object \"" + path + "\"";
        return std::nullopt;
    }
    // An object with a RectTransform is placed by its rectangle alone and needs no camera. A
    // rectangle at x 100 with width 40 gives x 120.
    if (const RectTransform* rect = object->get_component<RectTransform>()) {
        const ScreenRect area = rect->screen_rect();
        return Vector2{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    }
    const Camera* camera = main_camera(world_);
    if (!camera) {
        error = "\"" + path + "\" is not on the interface and the scene has no main camera to see it";
        return std::nullopt;
    }
    // For anything else, the object's position is projected through the main camera; x and y are
    // then pixels, and z tells whether the point is in front of the camera.
    const Vector3 seen = camera->world_to_screen_point(object->position());
    const Vector2 size = camera->screen_size();
    // Points on the very edge of the screen count as on it. The depth test is written as a
    // negation so that a z that is not a number is refused along with zero and negative ones.
    if (!(seen.z > 0.0f) || seen.x < 0.0f || seen.y < 0.0f || seen.x > size.x || seen.y > size.y) {
        error = "\"" + path + "\" is not on the screen of the main camera";
        return std::nullopt;
    }
    return Vector2{seen.x, seen.y};
}

// The rows are static, so the returned span stays valid for the whole run. Their lambdas capture
// nothing, which lets them be stored as plain function pointers, and being written inside a member
// function they may use the console's private members. Each check must refuse whatever its run
// method could not handle, because the run methods read the words again without testing them.
std::span<const ConsoleCommand> Console::held_input_commands() {
    static const ConsoleCommand kRows[] = {
        {"hold", "INPUTS SECONDS [VALUE]",
         "holds inputs joined by + (W+D, axis:Vertical=0.5+Space) while the game plays that long "
         "(0..3600 s): keys (W, Space, LeftShift...), axis:NAME[=VALUE] (-1..1, default 1), button:NAME, "
         "mouse:0..2",
         [](const Console& console, const Words& words) -> std::string {
             // The command's name is not counted: `hold W 2` has a count of 2, and a count of 3
             // means VALUE was given.
             const std::size_t count = words.size() - 1;
             if (count < 2 || count > 3) return usage(words[0]) + got(words);
             std::string error;
             // Parsed against the settings of the world as it is now. The result serves only this
             // check; run_hold parses the chord again for itself.
             std::optional<std::vector<ChordInput>> chord =
                 parse_chord(words[1], settings_of(console.world_), error);
             if (!chord) return "hold: " + error;
             if (!parse_number_in(words[2], 0.0, kLongestCommandSeconds))
                 return "hold: SECONDS must be a number from 0 to " + format_number(kLongestCommandSeconds) +
                        ", got \"" + words[2] + "\"";
             if (count == 3) {
                 // VALUE replaces the value of the chord's single input, so it needs exactly one
                 // input and that one an axis: `hold axis:Vertical 2 0.5` passes, `hold W+D 2 0.5`
                 // does not.
                 if (chord->size() != 1 || chord->front().input.kind != HeldInput::Kind::kAxis)
                     return "hold: VALUE is only for one axis, got \"" + words[3] + "\"";
                 if (!parse_number_in(words[3], -1.0, 1.0))
                     return "hold: VALUE must be a number from -1 to 1, got \"" + words[3] + "\"";
             }
             return "";
         },
         [](Console& console, const Words& words) { return console.run_hold(words); }},
        {"press", "INPUTS", "holds inputs joined by + from now on, across commands, until released",
         [](const Console& console, const Words& words) -> std::string {
             if (words.size() != 2) return usage(words[0]) + got(words);
             std::string error;
             if (!parse_chord(words[1], settings_of(console.world_), error)) return "press: " + error;
             return "";
         },
         [](Console& console, const Words& words) { return console.run_press(words); }},
        {"release", "INPUTS|all", "lets go of pressed inputs",
         [](const Console& console, const Words& words) -> std::string {
             if (words.size() != 2) return usage(words[0]) + got(words);
             // "all" is tested before parsing because it is a word of this command and not an
             // input.
             if (words[1] == "all") return "";
             std::string error;
             // Only the spelling of the inputs is checked here. Whether they are being held is
             // found out by run_release, which fails if one is not.
             if (!parse_chord(words[1], settings_of(console.world_), error)) return "release: " + error;
             return "";
         },
         [](Console& console, const Words& words) { return console.run_release(words); }},
    };
    return kRows;
}

// Coordinates are checked against the screen as it is at the time of the check. Whatever depends
// on objects in the scene, such as a tap's PATH or a slider's range, is left to the run methods.
std::span<const ConsoleCommand> Console::pointer_commands() {
    static const ConsoleCommand kRows[] = {
        {"tap", "X Y | PATH",
         "a finger down and up at a screen point (pixels, origin bottom-left) or on an object",
         [](const Console& console, const Words& words) -> std::string {
             // A single argument is always taken as a PATH, even if it looks like a number, and is
             // accepted unseen; run_tap reports an object it cannot find.
             if (words.size() == 2) return "";
             if (words.size() != 3) return usage(words[0]) + got(words);
             return point_problem(words, console.screen_size());
         },
         [](Console& console, const Words& words) { return console.run_tap(words); }},
        {"drag", "X1 Y1 X2 Y2 SECONDS [--fingers N]",
         "fingers (1..5) land, slide from one point to the other, lift",
         [](const Console& console, const Words& words) -> std::string {
             const std::size_t count = words.size() - 1;
             // Five arguments is a plain drag and seven adds `--fingers N`. Six would be the
             // option without its number, or a stray word, so it is refused.
             if (count != 5 && count != 7) return usage(words[0]) + got(words);
             if (std::string problem = two_points_problem(words, 1, console.screen_size()); !problem.empty())
                 return problem;
             if (std::string problem = gesture_seconds_problem(words, 5); !problem.empty()) return problem;
             if (count == 7) {
                 if (words[6] != "--fingers") return usage(words[0]) + got(words);
                 const std::optional<double> fingers = parse_number_in(words[7], 1.0, kMostFingers);
                 // The number is parsed as a double, so a fraction such as 2.5 lies within the
                 // range and has to be refused separately; run_drag would otherwise cut it down to
                 // 2.
                 if (!fingers || *fingers != std::floor(*fingers))
                     return "drag: --fingers must be a whole number from 1 to " +
                            std::to_string(kMostFingers) + ", got \"" + words[7] + "\"";
             }
             return "";
         },
         [](Console& console, const Words& words) { return console.run_drag(words); }},
        {"pinch", "X Y FROM TO SECONDS", "two fingers around a point spread from FROM to TO pixels apart",
         [](const Console& console, const Words& words) -> std::string {
             if (words.size() != 6) return usage(words[0]) + got(words);
             const Vector2 screen = console.screen_size();
             if (std::string problem = point_problem(words, screen); !problem.empty()) return problem;
             // The widest spread is the screen's diagonal: about 2202.9 pixels on a 1920 by 1080
             // screen. The message rounds it down to 2202, so that the limit it names is itself
             // accepted.
             const double widest = std::hypot(screen.x, screen.y);
             for (std::size_t at = 3; at <= 4; ++at)
                 if (!parse_number_in(words[at], 0.0, widest))
                     return std::string("pinch: ") + (at == 3 ? "FROM" : "TO") +
                            " must be a spread in pixels from 0 to " + format_number(std::floor(widest)) +
                            ", got \"" + words[at] + "\"";
             return gesture_seconds_problem(words, 5);
         },
         [](Console& console, const Words& words) { return console.run_pinch(words); }},
        {"mouse", "X Y", "puts the pointer at a screen point",
         [](const Console& console, const Words& words) -> std::string {
             if (words.size() != 3) return usage(words[0]) + got(words);
             return point_problem(words, console.screen_size());
         },
         [](Console& console, const Words& words) { return console.run_mouse(words); }},
        {"mouse-drag", "BUTTON X1 Y1 X2 Y2 SECONDS",
         "holds mouse button 0..2 (or left, right, middle) and moves",
         [](const Console& console, const Words& words) -> std::string {
             if (words.size() != 7) return usage(words[0]) + got(words);
             if (!mouse_button_named(words[1]))
                 return "mouse-drag: BUTTON must be 0, 1, 2, left, right or middle, got \"" + words[1] + "\"";
             // The points start at words[2] here, one later than in `drag`, because BUTTON comes
             // first.
             if (std::string problem = two_points_problem(words, 2, console.screen_size()); !problem.empty())
                 return problem;
             return gesture_seconds_problem(words, 6);
         },
         [](Console& console, const Words& words) { return console.run_mouse_drag(words); }},
        {"wheel", "NOTCHES", "turns the mouse wheel (-100..100, positive away from the player)",
         [](const Console&, const Words& words) -> std::string {
             if (words.size() != 2) return usage(words[0]) + got(words);
             const std::optional<double> notches =
                 parse_number_in(words[1], -kMostWheelNotches, kMostWheelNotches);
             // Zero is a valid number in the range but would turn nothing, so it is refused. The
             // message and the summary spell out 100 themselves and have to be changed together
             // with kMostWheelNotches.
             if (!notches || *notches == 0.0)
                 return "wheel: NOTCHES must be a number from -100 to 100 other than 0, got \"" + words[1] +
                        "\"";
             return "";
         },
         [](Console& console, const Words& words) { return console.run_wheel(words); }},
        {"slide", "PATH VALUE", "sets the slider at PATH to VALUE, within its range",
         [](const Console&, const Words& words) -> std::string {
             if (words.size() != 3) return usage(words[0]) + got(words);
             // The slider's own range is checked in run_slide, once the slider has been found.
             // This wide bound only makes sure that VALUE is a number that still fits in a float.
             if (!parse_number_in(words[2], -1e30, 1e30))
                 return "slide: VALUE must be a number, got \"" + words[2] + "\"";
             return "";
         },
         [](Console& console, const Words& words) { return console.run_slide(words); }},
    };
    return kRows;
}

// Holds the chord for this command only, unlike run_press, which leaves its inputs held when it
// returns.
CommandResult Console::run_hold(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "hold: the game has no input service"};
    std::string error;
    // Dereferenced without a test because the row's check has already parsed the same text;
    // `error` is only there to satisfy the call.
    std::vector<ChordInput> chord = *parse_chord(words[1], input->settings(), error);
    // VALUE wins over a value written in the chord itself: `hold axis:Vertical=1 2 0.5` holds the
    // axis at 0.5.
    if (words.size() > 3) chord.front().value = static_cast<float>(std::strtod(words[3].c_str(), nullptr));
    hands_.hold_for_command(*input, chord);
    // The condition is never met, so play lasts the full time unless the session ends first.
    // Running out of time is the normal end here, not a failure.
    const PlayEnd end = play(*parse_number_in(words[2], 0.0, kLongestCommandSeconds), [] { return false; });
    // Comes before the test for quitting, so that the command's hold is ended whichever way play
    // stopped.
    hands_.end_command_hold(*input, chord);
    if (end == PlayEnd::kQuit) return ended_by_quit();
    return {};
}

// Plays no frame itself: the game meets the new inputs when a later command plays. The line
// printed lists everything held by now, not just what this command added.
CommandResult Console::run_press(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "press: the game has no input service"};
    std::string error;
    hands_.press(*input, *parse_chord(words[1], input->settings(), error));
    transcript_.line("   holding " + hands_.describe());
    return {};
}

CommandResult Console::run_release(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "release: the game has no input service"};
    if (words[1] == "all") {
        hands_.release_all(*input);
    } else {
        std::string error;
        // The hands give back the inputs that were not being held, as text. A single one is enough
        // to make the command fail, with all of them named in one message; `release all` has no
        // such failure.
        const std::vector<std::string> not_held =
            hands_.release(*input, *parse_chord(words[1], input->settings(), error));
        if (!not_held.empty()) {
            std::string names;
            for (const std::string& text : not_held)
                names += (names.empty() ? "" : ", ") + text;
            return {false, false,
                    "release: not pressed: " + names + " (holding " +
                        (hands_.empty() ? std::string("nothing") : hands_.describe()) + ")"};
        }
    }
    transcript_.line("   holding " + (hands_.empty() ? std::string("nothing") : hands_.describe()));
    return {};
}

// A tap takes two frames: the finger lands in the first and lifts in the second, where the
// interface is also told of the click.
CommandResult Console::run_tap(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "tap: the game has no input service"};
    Vector2 point;
    // The object is looked up once, before the finger lands. Both frames use that point, even if
    // the object moves in between.
    if (words.size() == 2) {
        std::string error;
        std::optional<Vector2> found = screen_point_of(words[1], error);
        if (!found) return {false, false, "tap: " + error};
        point = *found;
    } else {
        point = {static_cast<float>(std::strtod(words[1].c_str(), nullptr)),
                 static_cast<float>(std::strtod(words[2].c_str(), nullptr))};
    }
    if (!step_frame([&] { input->begin_touch(0, point); })) return ended_by_quit();
    std::string hit;
    const bool going = step_frame([&] {
        input->end_touch(0);
        // The click goes to the interface just before the second frame is played. The button's
        // path is copied into `hit` at once, so the line printed afterwards does not depend on the
        // button still existing.
        if (UiService* ui = world_.service<UiService>())
            if (Button* button = ui->click_at(point)) hit = button->game_object().path();
    });
    transcript_.line("   tap at " + point_text(point) +
                     (!hit.empty() ? " lands on " + hit : std::string(": no button there")));
    // Tested only after the line is printed, so a tap that makes the game quit, such as one on an
    // exit button, still appears in the transcript.
    if (!going) return ended_by_quit();
    return {};
}

// SECONDS covers the sliding alone; landing and lifting take a frame each on top. A drag of 0.5 s
// at 1/60 s a frame plays 1 + 30 + 1 = 32 frames.
CommandResult Console::run_drag(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "drag: the game has no input service"};
    const auto number = [&](std::size_t at) {
        return static_cast<float>(std::strtod(words[at].c_str(), nullptr));
    };
    const Vector2 from{number(1), number(2)};
    const Vector2 to{number(3), number(4)};
    const int fingers = words.size() > 7 ? static_cast<int>(std::strtod(words[7].c_str(), nullptr)) : 1;
    const Vector2 screen = screen_size();
    // Further fingers sit to the right of the first at the same height, kept within the screen's
    // width. On a screen 1920 wide, a second finger for x 1900 would be at 1960 and is put at
    // 1920.
    const auto finger_at = [&](Vector2 point, int finger) {
        return Vector2{std::clamp(point.x + kFingerSpacing * static_cast<float>(finger), 0.0f, screen.x),
                       point.y};
    };
    const std::uint64_t frames = gesture_frames(std::strtod(words[5].c_str(), nullptr), options_.frame);
    if (!step_frame([&] {
            for (int finger = 0; finger < fingers; ++finger)
                input->begin_touch(finger, finger_at(from, finger));
        }))
        return ended_by_quit();
    // Counts from 1 because the landing frame has already shown the starting point. In the last
    // frame the fraction is exactly 1, so the fingers arrive at the end point before they lift.
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        const Vector2 now = lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames));
        if (!step_frame([&] {
                for (int finger = 0; finger < fingers; ++finger)
                    input->move_touch(finger, finger_at(now, finger));
            }))
            return ended_by_quit();
    }
    // Lifting has its own frame, so the game sees the fingers at the end point while they are
    // still down.
    if (!step_frame([&] {
            for (int finger = 0; finger < fingers; ++finger)
                input->end_touch(finger);
        }))
        return ended_by_quit();
    return {};
}

CommandResult Console::run_pinch(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "pinch: the game has no input service"};
    const auto number = [&](std::size_t at) {
        return static_cast<float>(std::strtod(words[at].c_str(), nullptr));
    };
    const Vector2 centre{number(1), number(2)};
    const float from = number(3);
    const float to = number(4);
    // Each finger is half the spread from the centre, finger 0 to the left and finger 1 to the
    // right: around x 400, a spread of 100 puts them at 350 and 450.
    const auto finger_at = [&](int finger, float spread) {
        return Vector2{centre.x + (finger == 0 ? -0.5f : 0.5f) * spread, centre.y};
    };
    const std::uint64_t frames = gesture_frames(std::strtod(words[5].c_str(), nullptr), options_.frame);
    if (!step_frame([&] {
            input->begin_touch(0, finger_at(0, from));
            input->begin_touch(1, finger_at(1, from));
        }))
        return ended_by_quit();
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        // The spread changes evenly and ends at TO in the last frame: from 100 to 200 over 10
        // frames, frame 5 has 150.
        const float spread = from + (to - from) * static_cast<float>(frame) / static_cast<float>(frames);
        if (!step_frame([&] {
                input->move_touch(0, finger_at(0, spread));
                input->move_touch(1, finger_at(1, spread));
            }))
            return ended_by_quit();
    }
    if (!step_frame([&] {
            input->end_touch(0);
            input->end_touch(1);
        }))
        return ended_by_quit();
    return {};
}

CommandResult Console::run_mouse(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "mouse: the game has no input service"};
    const Vector2 point{static_cast<float>(std::strtod(words[1].c_str(), nullptr)),
                        static_cast<float>(std::strtod(words[2].c_str(), nullptr))};
    // One frame is played so that the game sees the pointer at its new place before the next
    // command.
    if (!step_frame([&] { input->set_mouse_position(point); })) return ended_by_quit();
    return {};
}

CommandResult Console::run_mouse_drag(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "mouse-drag: the game has no input service"};
    const int button = *mouse_button_named(words[1]);
    const auto number = [&](std::size_t at) {
        return static_cast<float>(std::strtod(words[at].c_str(), nullptr));
    };
    const Vector2 from{number(2), number(3)};
    const Vector2 to{number(4), number(5)};
    const std::uint64_t frames = gesture_frames(std::strtod(words[6].c_str(), nullptr), options_.frame);
    if (!step_frame([&] {
            // The pointer is placed before the button goes down, so the press happens at the
            // starting point and not wherever the pointer was.
            input->set_mouse_position(from);
            input->press_mouse_button(button);
        }))
        return ended_by_quit();
    Vector2 at = from;
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        const Vector2 next = lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames));
        // move_mouse is given the motion since the previous frame, not a position, so `at`
        // remembers the last point. Going from x 100 to 400 in 30 frames sends 10 pixels each
        // time.
        const Vector2 motion{next.x - at.x, next.y - at.y};
        at = next;
        if (!step_frame([&] { input->move_mouse(motion); })) return ended_by_quit();
    }
    HeldInput mouse;
    mouse.kind = HeldInput::Kind::kMouse;
    mouse.mouse_button = button;
    // If an earlier `press` holds this same button, the drag must not let go of it, since it stays
    // held until `release`. The closing frame is played either way.
    const bool pressed_by_hand = hands_.holds(mouse);
    if (!step_frame([&] {
            if (!pressed_by_hand) input->release_mouse_button(button);
        }))
        return ended_by_quit();
    return {};
}

CommandResult Console::run_wheel(const std::vector<std::string>& words) {
    InputService* input = input_service(world_);
    if (!input) return {false, false, "wheel: the game has no input service"};
    const auto notches = static_cast<float>(std::strtod(words[1].c_str(), nullptr));
    // All the notches are sent in a single frame, however many there are.
    if (!step_frame([&] { input->scroll(notches); })) return ended_by_quit();
    return {};
}

// Sets the slider directly instead of dragging its handle, so unlike the other commands here it
// needs no input service.
CommandResult Console::run_slide(const std::vector<std::string>& words) {
    GameObject* object = world_.find(words[1]);
    // A missing object and an object without a slider both end as null and share one message.
    Slider* slider = object ? object->get_component<Slider>() : nullptr;
    if (!slider) return {false, false, "slide: no active slider \"" + words[1] + "\""};
    const double value = std::strtod(words[2].c_str(), nullptr);
    // The slider's two ends may be in either order: with a minimum of 10 and a maximum of 0,
    // values from 0 to 10 are accepted.
    const double low = std::min(slider->min_value(), slider->max_value());
    const double high = std::max(slider->min_value(), slider->max_value());
    if (value < low || value > high)
        return {false, false,
                "slide: VALUE must be from " + format_number(low) + " to " + format_number(high) + " for " +
                    words[1] + ", got \"" + words[2] + "\""};
    const float before = slider->value();
    slider->set_value(static_cast<float>(value));
    // The new value is read back from the slider, so the line shows what it now holds, which need
    // not be the number asked for.
    transcript_.line("   slider " + words[1] + " " + format_number(before) + " -> " +
                     format_number(slider->value()));
    // Plays a frame without input so that the game can respond to the new value before the next
    // command.
    if (!step_frame()) return ended_by_quit();
    return {};
}

}  // namespace hw
