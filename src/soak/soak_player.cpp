// The random player of soak runs: picks what a restless player does next, as one console line.

#include "soak/soak_player.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/ui_service.h"
#include "garage/CarSelectNew.h"
#include "harness/car_driver.h"
#include "harness/command_line_parse.h"
#include "harness/console_commands.h"
#include "harness/heads_up.h"
#include "levels/levelsparkingGarage.h"
#include "platform/camera.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "progress/progress_keys.h"
#include "records/course_ids.h"
#include "records/time_trial.h"

namespace hw {

namespace {

// Turns random draws and the state of the world into one console line at a time. SoakPlayer::next
// picks an action from a weighted table, and the action's make function looks at the world and
// returns a line, or "" when it cannot apply, which leads to another draw. The constructor first
// drops the actions whose sample line the console does not accept. The make functions share the
// player's random source, so one more draw in one of them shifts the draws that follow. Between
// lines the player keeps its saving habit and the set of inputs it holds down.
constexpr std::string_view kKeys[] = {"W",         "A",          "S",     "D",         "UpArrow", "DownArrow",
                                      "LeftArrow", "RightArrow", "Space", "LeftShift", "Escape",  "Home",
                                      "End",       "Return",     "E",     "R"};
constexpr std::string_view kAxes[] = {"Vertical", "Horizontal", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
constexpr std::string_view kButtons[] = {"Jump", "Fire1", "Fire2", "Fire3"};
/// The screen the touch commands aim at when no camera says otherwise, pixels.
constexpr Vector2 kDefaultScreen{1280.0f, 720.0f};

std::string quote_word(std::string_view word) {
    return join_command_line({std::string(word)});
}

template <std::size_t N>
std::string_view pick(SoakRandom& random, const std::string_view (&items)[N]) {
    // Needs below(N) to stay under N, as the result is used as an index.
    return items[random.below(N)];
}

/// Buttons a click can name by path and that would fire now, in draw order.
std::vector<std::string> clickable_paths(World& world) {
    std::vector<std::string> paths;
    UiService* ui = world.service<UiService>();
    if (!ui) return paths;
    for (Button* button : ui->buttons_in_draw_order()) {
        if (!button->interactable() || !button->game_object().active_in_hierarchy()) continue;
        std::string path = button->game_object().path();
        // Two objects can share a path, and a click by path reaches the one the lookup finds. A
        // button hidden behind another's path is left out, so the line acts on the button that was
        // chosen.
        if (ui->find_button(path) == button) paths.push_back(std::move(path));
    }
    return paths;
}

// Looks at one camera per active root and takes the first whose width and height are both above 0;
// without one, touches aim at 1280 by 720.
Vector2 screen_size(World& world) {
    for (GameObject* root : world.scene_roots())
        if (root && root->active_in_hierarchy())
            if (const Camera* camera = root->get_component_in_children<Camera>())
                if (camera->screen_size().x > 0.0f && camera->screen_size().y > 0.0f)
                    return camera->screen_size();
    return kDefaultScreen;
}

/// A point on the screen: half the time the middle of a clickable button, else anywhere.
Vector2 screen_point(SoakPlayer& player, World& world) {
    SoakRandom& random = player.random();
    if (random.chance(0.5)) {
        if (UiService* ui = world.service<UiService>()) {
            std::vector<Button*> buttons;
            // Unlike clickable_paths this does not ask for interactable, so touches also land on
            // disabled buttons.
            for (Button* button : ui->buttons_in_draw_order())
                if (button->game_object().active_in_hierarchy()) buttons.push_back(button);
            if (!buttons.empty()) {
                const Button* button = buttons[random.below(buttons.size())];
                if (const auto* rect = button->game_object().get_component<RectTransform>()) {
                    const ScreenRect area = rect->screen_rect();
                    // An area at x 100 with width 60 gives x 130. A button without area falls
                    // through to a point anywhere on the screen.
                    if (area.width > 0.0f && area.height > 0.0f)
                        return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
                }
            }
        }
    }
    // One less than the size keeps the point on the screen: a width of 1280 gives x from 0 to
    // 1279.
    const Vector2 size = screen_size(world);
    return {static_cast<float>(random.between(0.0, size.x - 1.0)),
            static_cast<float>(random.between(0.0, size.y - 1.0))};
}

std::string pixels(Vector2 point) {
    char text[64];
    // The cast drops the fraction, so 639.5 becomes 639 and the console gets whole pixels.
    std::snprintf(text, sizeof text, "%d %d", static_cast<int>(point.x), static_cast<int>(point.y));
    return text;
}

/// The coins a click on `button` spends: the shown car's price (the shop's buy button) or every
/// parking level's; 0 for a button that buys nothing.
std::int32_t spends(const Button& button, World& world) {
    // Keeps the highest price found, so a button that could buy several things is judged by the
    // dearest.
    std::int32_t most = 0;
    for (const ButtonCall& call : button.calls()) {
        if (call.script != "CarSelectNew" || call.operation != "SelectCar" || !call.target) continue;
        // ID is the index into Values; one outside the list counts as no price instead of reading
        // past the end.
        for (const CarSelectNew* shop : call.target->get_components<CarSelectNew>())
            if (shop->ID >= 0 && static_cast<std::size_t>(shop->ID) < shop->Values.size())
                most = std::max<std::int32_t>(most, shop->Values[static_cast<std::size_t>(shop->ID)]);
    }
    // This purchase is recognised by the button object itself, not by the calls it makes, so the
    // scene's level screens have to be searched.
    for (GameObject* root : world.scene_roots())
        if (root)
            for (const levelsparkingGarage* levels : root->get_components_in_children<levelsparkingGarage>())
                if (levels->BbyCoin.get() == &button) most = std::max(most, progress::kAllParkingPrice);
    return most;
}

/// True when a click on `button` earns coins: a rewarded video or a one-time reward.
bool earns(const Button& button) {
    for (const ButtonCall& call : button.calls())
        if ((call.script == "MyRewardedScen" && call.operation == "Show") ||
            (call.script == "itemsingarage" &&
             (call.operation == "starbazartrue" || call.operation == "instagramtrue")))
            return true;
    return false;
}

// Narrows the clickable buttons in two steps, first the ones that quit, then, for a saving player,
// the purchases it would not make. An empty result sends next to another draw.
std::string make_click(SoakPlayer& player, World& world) {
    std::vector<std::string> paths = clickable_paths(world);
    // Quit buttons stay in the list for the few draws that hit kQuitButtonChance; otherwise clicks
    // would keep ending the run.
    if (!player.random().chance(SoakPlayer::kQuitButtonChance))
        std::erase_if(paths, [&](const std::string& path) { return player.quits_the_game(path); });
    if (player.saving()) {
        // A player saving up spends only on what it saves for, and goes for the coins half the time.
        const UiService* ui = world.service<UiService>();
        const std::int32_t coins = progress::coins(world.prefs());
        std::vector<std::string> earning;
        // The test also collects the earning buttons as it goes, before it looks at the price.
        std::erase_if(paths, [&](const std::string& path) {
            const Button* button = ui ? ui->find_button(path) : nullptr;
            if (!button) return false;
            if (earns(*button)) earning.push_back(path);
            const std::int32_t price = spends(*button, world);
            // Removes purchases cheaper than kBigPurchase, and bigger ones until the coins cover
            // the price. Buttons with price 0 stay.
            return price > 0 && (price < SoakPlayer::kBigPurchase || coins < price);
        });
        if (!earning.empty() && player.random().chance(0.5))
            return "click " + quote_word(earning[player.random().below(earning.size())]);
    }
    if (paths.empty()) return "";
    return "click " + quote_word(paths[player.random().below(paths.size())]);
}

std::string make_hold_key(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    return "hold " + std::string(pick(random, kKeys)) + " " + SoakPlayer::seconds(random.between(0.05, 3.0));
}

std::string make_hold_axis(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", random.between(-1.0, 1.0));
    // Prefix and name are quoted together as one word, because axis names such as "Mouse X"
    // contain a space.
    return "hold " + quote_word("axis:" + std::string(pick(random, kAxes))) + " " +
           SoakPlayer::seconds(random.between(0.05, 3.0)) + " " + value;
}

std::string make_hold_button(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    return "hold " + quote_word("button:" + std::string(pick(random, kButtons))) + " " +
           SoakPlayer::seconds(random.between(0.02, 1.5));
}

std::string make_hold_mouse(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    // The mouse button is 0, 1 or 2.
    return "hold mouse:" + std::to_string(random.below(3)) + " " +
           SoakPlayer::seconds(random.between(0.02, 1.5));
}

std::string make_wait(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    // About one wait in seven is long, 5 to 30 seconds, which gives slow events in a scene time to
    // happen; the rest end within 3 seconds.
    return "wait " +
           SoakPlayer::seconds(random.chance(0.15) ? random.between(5.0, 30.0) : random.between(0.02, 3.0));
}

std::string make_drive_course(SoakPlayer& player, World& world) {
    // The autopilot is not started while the game is paused or slowed, nor without a car that can
    // be found by path.
    if (world.time_scale() != 1.0f || player_car_path(world).empty()) return "";
    std::string ignored;
    // Parsing starts at word 1, past the "if", so this asks the same "course open" question a
    // console script can ask.
    const std::optional<Condition> open = parse_condition({"if", "course", "open"}, 1, ignored);
    if (!open || !condition_holds(*open, world)) return "";
    SoakRandom& random = player.random();
    // Asks for 1 to 3 legs.
    return "drive-course --legs " + std::to_string(1 + random.below(3)) + " --for " +
           SoakPlayer::seconds(random.between(5.0, 40.0));
}

std::string make_drive_to_trigger(SoakPlayer& player, World& world) {
    if (world.time_scale() != 1.0f || player_car_path(world).empty()) return "";
    std::vector<std::string> targets;
    for (GameObject* root : world.scene_roots()) {
        if (!root || !root->active_in_hierarchy()) continue;
        for (Collider* collider : root->get_components_in_children<Collider>()) {
            GameObject& object = collider->game_object();
            if (!collider->is_trigger() || !object.active_in_hierarchy()) continue;
            std::string path = object.path();
            // The drive command names its target by path, so a trigger whose path leads to another
            // object is skipped. An object with two trigger colliders is listed twice and is twice
            // as likely to be picked.
            if (world.find(path) == &object) targets.push_back(std::move(path));
        }
    }
    if (targets.empty()) return "";
    return "drive " + quote_word(targets[player.random().below(targets.size())]) + " --for " +
           SoakPlayer::seconds(player.random().between(5.0, 30.0));
}

/// Drives to the mission trigger that comes next (the nearest active one, as the heads-up line
/// points to it): a player who follows the course as the game lays it out.
std::string make_follow_next_trigger(SoakPlayer& player, World& world) {
    if (player_car_path(world).empty()) return "";
    // At another time scale the line is a click on the button that calls "timeone", and driving
    // waits for a later draw. With no such button to click the action gives up.
    if (world.time_scale() != 1.0f) {
        // A mission area slows the game down: its time button brings it back to speed first.
        const UiService* ui = world.service<UiService>();
        for (const std::string& path : clickable_paths(world)) {
            const Button* button = ui ? ui->find_button(path) : nullptr;
            if (!button) continue;
            for (const ButtonCall& call : button->calls())
                if (call.script == "timone" && call.operation == "timeone")
                    return "click " + quote_word(path);
        }
        return "";
    }
    const std::optional<HeadsUp> heads_up = read_heads_up(world);
    // The name from the heads-up must still lead to an object, or the drive would have no target.
    if (!heads_up || heads_up->next.empty() || world.find(heads_up->next) == nullptr) return "";
    return "drive " + quote_word(heads_up->next) + " --for " +
           SoakPlayer::seconds(player.random().between(10.0, 60.0));
}

std::string make_look(SoakPlayer&, World&) {
    return "look";
}

std::string make_tap(SoakPlayer& player, World& world) {
    // Three taps in ten name a button by path; the rest, and those that find no button, go to a
    // pixel.
    if (player.random().chance(0.3)) {
        const std::vector<std::string> paths = clickable_paths(world);
        if (!paths.empty()) return "tap " + quote_word(paths[player.random().below(paths.size())]);
    }
    return "tap " + pixels(screen_point(player, world));
}

std::string make_drag(SoakPlayer& player, World& world) {
    SoakRandom& random = player.random();
    // Both ends are drawn separately, so a drag may begin on one button and end on another.
    std::string line = "drag " + pixels(screen_point(player, world)) + " " +
                       pixels(screen_point(player, world)) + " " +
                       SoakPlayer::seconds(random.between(0.05, 1.5));
    // Gives 2 to 5 fingers; without the option the console's default applies.
    if (random.chance(0.3)) line += " --fingers " + std::to_string(2 + random.below(4));
    return line;
}

std::string make_pinch(SoakPlayer& player, World& world) {
    SoakRandom& random = player.random();
    // The two distances are drawn separately, each from 20 to 419 pixels.
    return "pinch " + pixels(screen_point(player, world)) + " " + std::to_string(20 + random.below(400)) +
           " " + std::to_string(20 + random.below(400)) + " " + SoakPlayer::seconds(random.between(0.1, 1.5));
}

std::string make_mouse(SoakPlayer& player, World& world) {
    return "mouse " + pixels(screen_point(player, world));
}

std::string make_mouse_drag(SoakPlayer& player, World& world) {
    SoakRandom& random = player.random();
    return "mouse-drag " + std::to_string(random.below(3)) + " " + pixels(screen_point(player, world)) + " " +
           pixels(screen_point(player, world)) + " " + SoakPlayer::seconds(random.between(0.05, 1.5));
}

std::string make_hold_combination(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    std::string keys(pick(random, kKeys));
    // One or two more keys, so the line joins two or three names, as in "W+D+Space".
    const std::uint64_t more = 1 + random.below(2);
    for (std::uint64_t i = 0; i < more; ++i)
        keys += "+" + std::string(pick(random, kKeys));
    return "hold " + keys + " " + SoakPlayer::seconds(random.between(0.05, 3.0));
}

std::string make_press(SoakPlayer& player, World&) {
    SoakRandom& random = player.random();
    std::string input(pick(random, kKeys));
    if (random.chance(0.3)) {
        char value[16];
        std::snprintf(value, sizeof value, "%.2f", random.between(-1.0, 1.0));
        input = "axis:" + std::string(random.chance(0.5) ? "Vertical" : "Horizontal") + "=" + value;
    }
    // The value is cut off, so "axis:Vertical=0.50" is remembered as "axis:Vertical". That stops a
    // second press of the same axis with another value, and it is the name release uses later. A
    // key has no "=" and is kept whole.
    const std::string name = input.substr(0, input.find('='));
    // An input already held is not pressed again until a release has taken it out of the set.
    if (player.pressed().count(name)) return "";
    player.pressed().insert(name);
    return "press " + input;
}

std::string make_release(SoakPlayer& player, World&) {
    std::set<std::string>& pressed = player.pressed();
    if (pressed.empty()) return "";
    // Three releases in ten let go of everything, and the set is emptied to match the line.
    if (player.random().chance(0.3)) {
        pressed.clear();
        return "release all";
    }
    auto held = pressed.begin();
    // A set has no index, so the iterator walks to the drawn position; below keeps it short of the
    // end.
    std::advance(held, static_cast<std::ptrdiff_t>(player.random().below(pressed.size())));
    // The line is built first because erasing destroys the name it is made from.
    const std::string line = "release " + *held;
    pressed.erase(held);
    return line;
}

std::string make_wheel(SoakPlayer& player, World&) {
    // Draws 0 to 20 and shifts it to -10 to 10, so a draw of 3 gives -7. The cast comes before the
    // subtraction, as an unsigned value would wrap around below 0.
    return "wheel " + std::to_string(static_cast<int>(player.random().below(21)) - 10);
}

std::string make_slide(SoakPlayer& player, World& world) {
    std::vector<const Slider*> sliders;
    for (GameObject* root : world.scene_roots())
        if (root && root->active_in_hierarchy())
            for (const Slider* slider : root->get_components_in_children<Slider>())
                if (slider->game_object().active_in_hierarchy() &&
                    world.find(slider->game_object().path()) == &slider->game_object())
                    sliders.push_back(slider);
    if (sliders.empty()) return "";
    const Slider* slider = sliders[player.random().below(sliders.size())];
    char value[32];
    // The value is drawn from the slider's own range, so a scene's limits need no mention here.
    std::snprintf(value, sizeof value, "%.3f",
                  player.random().between(slider->min_value(), slider->max_value()));
    return "slide " + quote_word(slider->game_object().path()) + " " + value;
}

/// Plays a course again as a time trial: one the game would let the player race now, in a scene
/// this build has.
std::string make_trial(SoakPlayer& player, World& world) {
    const std::vector<std::string>& build = world.build_list();
    std::vector<records::CourseId> open;
    for (const records::CourseId& course : records::all_courses()) {
        std::string why;
        // Both tests are needed: the course's scene must be in the build list, and can_trial must
        // agree with the progress in the store. The reason it gives for a refusal is not used.
        if (std::find(build.begin(), build.end(), records::course_scene(course)) != build.end() &&
            records::can_trial(world.prefs(), course, why))
            open.push_back(course);
    }
    if (open.empty()) return "";
    return "trial " + records::course_name(open[player.random().below(open.size())]);
}

// Each row holds the name, the weight, a sample line and the make function. An empty sample means
// the action is used without asking the console. The weights add up to 130 when every action is in
// use, so a click is drawn about 31 times in 100; changing one weight shifts the odds of all.
const std::vector<SoakAction> kActions = {
    {"click", 40, "", make_click},
    {"hold a key", 10, "", make_hold_key},
    {"hold an axis", 8, "", make_hold_axis},
    {"hold a button", 3, "", make_hold_button},
    {"hold a mouse button", 3, "", make_hold_mouse},
    {"wait", 10, "", make_wait},
    {"autopilot on the course", 6, "drive-course --legs 1 --for 1", make_drive_course},
    {"autopilot to a trigger", 3, "drive Somewhere --for 1", make_drive_to_trigger},
    {"follow the next trigger", 6, "drive Somewhere --for 1", make_follow_next_trigger},
    {"look", 1, "", make_look},
    {"tap", 8, "tap 10 10", make_tap},
    {"drag", 5, "drag 10 10 20 20 0.5", make_drag},
    {"pinch", 3, "pinch 100 100 40 200 0.5", make_pinch},
    {"mouse", 2, "mouse 10 10", make_mouse},
    {"mouse drag", 3, "mouse-drag 0 10 10 20 20 0.5", make_mouse_drag},
    {"hold keys together", 5, "hold W+D 0.5", make_hold_combination},
    {"press", 4, "press W", make_press},
    {"release", 4, "release all", make_release},
    {"mouse wheel", 2, "wheel 1", make_wheel},
    {"slide", 2, "slide Somewhere 0", make_slide},
    {"time trial", 2, "trial p1", make_trial},
};

}  // namespace

const std::vector<SoakAction>& soak_actions() {
    return kActions;
}

std::string player_car_path(World& world) {
    for (GameObject* candidate : world.find_all_with_tag("Player")) {
        // A car already being removed is passed over, as it would be gone by the time the line
        // runs.
        if (!candidate || candidate->removal_pending() || !is_drivable_car(*candidate)) continue;
        std::string path = candidate->path();
        // Returns "" when the first fitting car's path leads to another object; later candidates
        // are not tried.
        return world.find(path) == candidate ? path : "";
    }
    return "";
}

bool SoakPlayer::quits_the_game(const std::string& path) const {
    // Without a set no button counts as quitting. The set is held by pointer, so it must outlive
    // the player.
    return quit_buttons_ && quit_buttons_->count(path) > 0;
}

SoakPlayer::SoakPlayer(std::uint64_t seed, const std::function<bool(std::string_view)>& accepts,
                       const std::set<std::string>* quit_buttons)
    : random_(seed), quit_buttons_(quit_buttons) {
    // Drawn once and before any action, so the habit holds for the whole run and takes the first
    // draw of the seed.
    saving_ = random_.chance(kSavingChance);
    for (const SoakAction& action : kActions) {
        // A console that refuses the sample would refuse the real lines too, so the action is left
        // out here and adds nothing to the total weight.
        if (!action.sample.empty() && !accepts(action.sample)) continue;
        actions_.push_back(&action);
        total_weight_ += action.weight;
    }
}

std::vector<std::string> SoakPlayer::actions_in_use() const {
    std::vector<std::string> names;
    for (const SoakAction* action : actions_)
        names.emplace_back(action->name);
    return names;
}

std::string SoakPlayer::seconds(double value) {
    char text[32];
    // Two decimals are enough for the shortest hold in use: 0.02 stays "0.02" and does not round
    // to zero.
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string SoakPlayer::next(World& world) {
    // The limit of 8 tries keeps a scene where little applies from looping for long, and the
    // weight test avoids a draw from an empty range.
    for (int attempt = 0; attempt < 8 && total_weight_ > 0; ++attempt) {
        std::uint64_t roll = random_.below(static_cast<std::uint64_t>(total_weight_));
        for (const SoakAction* action : actions_) {
            // Walks the table, taking off each weight until the roll fits. With all actions in use
            // a roll of 45 passes "click" (40), leaves 5, and lands on "hold a key" (10).
            if (roll < static_cast<std::uint64_t>(action->weight)) {
                std::string line = action->make(*this, world);
                if (!line.empty()) return line;
                // Leaves the walk, not the attempts, so an action that could not apply leads to a
                // fresh roll.
                break;
            }
            roll -= static_cast<std::uint64_t>(action->weight);
        }
    }
    // A short wait as the last resort, so the caller gets a line even when nothing applied.
    return "wait " + seconds(random_.between(0.1, 1.0));
}

}  // namespace hw
