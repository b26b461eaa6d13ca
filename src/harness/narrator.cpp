// Tells what a player of the headless game sees happen.

#include "harness/narrator.h"

#include <algorithm>
#include <string>

#include "character/MobileSimpleRpgPlayerController.h"
#include "character/SimpleRpgAnimator.h"
#include "character/SimpleRpgPlayerController.h"
#include "engine/prefs/unsaved_progress_retry.h"
#include "harness/course_objects.h"
#include "harness/heads_up.h"
#include "harness/interface_view.h"
#include "levels/Health.h"
#include "levels/khon.h"
#include "levels/timergame.h"
#include "platform/animation.h"
#include "platform/physics/character_controller.h"
#include "progress/progress_keys.h"
#include "records/record_news.h"

namespace hw {

namespace {

// The '/' test keeps "Canvas/Menu2" from counting as below "Canvas/Menu", and the size test keeps
// a path from being below itself.
bool starts_below(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

/// Entries of `paths` that are not below another entry of `paths`.
std::vector<std::string> outermost(const std::vector<std::string>& paths) {
    // {"Canvas", "Canvas/Menu", "Hud"} gives {"Canvas", "Hud"}; the order of `paths` is kept.
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        bool nested = std::any_of(paths.begin(), paths.end(),
                                  [&](const std::string& other) { return starts_below(path, other); });
        if (!nested) kept.push_back(path);
    }
    return kept;
}

std::vector<std::string> missing_from(const std::vector<std::string>& from,
                                      const std::vector<std::string>& in) {
    std::vector<std::string> missing;
    for (const std::string& path : from)
        if (std::find(in.begin(), in.end(), path) == in.end()) missing.push_back(path);
    return missing;
}

/// A drop shorter than this is a step, not a fall worth telling, metres.
constexpr float kToldDrop = 1.0f;

}  // namespace

Narrator::Narrator(World& world, Transcript& transcript)
    : transcript_(transcript),
      shown_(visible_panels(world)),
      coins_(progress::coins(world.prefs())),
      wanted_(world.prefs().get_int(progress::kWantedKey)) {
    // shown_ was filled just above, so the first look needs no new comparison until something is
    // switched or removed.
    panels_dirty_ = false;
}

void Narrator::on_frame_end(World& world) {
    catch_up(world);
}

// Queued events come out first, then record news, then what differs from the remembered state.
// Each step updates what it remembers, so a second call with nothing changed in between adds no
// line.
void Narrator::catch_up(World& world) {
    for (const std::string& line : pending_)
        transcript_.line(line);
    pending_.clear();
    if (auto* news = world.service<RecordNews>())
        for (const std::string& line : news->take())
            transcript_.line("   " + line);
    tell_panels(world);
    tell_coins(world);
    tell_player(world);
    tell_wanted(world);
    tell_on_foot(world);
    tell_saving(world);
    if (world.quit_requested() && !quit_told_) {
        quit_told_ = true;
        transcript_.line("   the game asks to quit");
    }
}

void Narrator::tell_saving(World& world) {
    const UnsavedProgressRetry* retry = world.service<UnsavedProgressRetry>();
    // The retry service decides when it is there; otherwise progress counts as saved while the
    // store has no unsaved keys.
    const bool saving = retry ? retry->progress_saved() : world.prefs().unsaved_keys().empty();
    if (saving == saving_) return;
    saving_ = saving;
    transcript_.line(saving ? "   notice: your progress is being saved again"
                            : "   notice: your progress is not being saved right now; play on, the game "
                              "keeps trying");
}

// Forgets what belonged to the old scene, so its panels give no "hides" lines and its player no
// hit; the panels visible at the next look are all told as shown. coins_ and wanted_ stay, because
// they come from the preference store and not from the scene.
void Narrator::on_scene_loaded(World& world) {
    transcript_.line("== scene \"" + world.scene_name() + "\"");
    shown_.clear();
    pending_.clear();
    panels_dirty_ = true;
    player_ = {};
    health_.reset();
    lives_.reset();
    clip_.clear();
    airborne_ = false;
}

void Narrator::on_object_removed(GameObject& object) {
    panels_dirty_ = true;
    if (!object.removal_pending()) return;
    if (course_role(object) == CourseRole::kFinish) pending_.push_back("   finish taken: " + object.path());
    if (has_script(object, "coin")) pending_.push_back("   coin picked up: " + object.path());
}

void Narrator::on_object_switched(GameObject& object, bool active) {
    // An object being removed is left to on_object_removed, so that it is not told here as well.
    if (active || object.removal_pending()) return;
    // The mission clock switches itself off once it has run out.
    if (const timergame* clock = object.get_component<timergame>();
        clock && clock->timeLeft < 0.0f && clock->timer.get() == &object)
        pending_.push_back("   time ran out: " + object.path());
    // For a start or checkpoint, being switched off is what counts as taken. The line waits in
    // pending_ until the next catch_up.
    switch (course_role(object)) {
        case CourseRole::kStart:
            pending_.push_back("   start taken: " + object.path());
            break;
        case CourseRole::kCheckpoint:
            pending_.push_back("   checkpoint taken: " + object.path());
            break;
        case CourseRole::kFinish:
            // A finish is taken only by removing itself; one switched off was closed (by the clock).
        case CourseRole::kNone:
            break;
    }
}

void Narrator::tell_player(World& world) {
    GameObject* player = player_object(world);
    if (!player) return;
    const Health* health = player->get_component<Health>();
    const khon* lives = player->get_component<khon>();
    // Empty when the player lacks the component, so a component that appears or goes away is never
    // told as a hit.
    const std::optional<int> health_now = health ? std::optional<int>(health->CurrentHealth) : std::nullopt;
    const std::optional<int> lives_now = lives ? std::optional<int>(lives->tedadbarkhord) : std::nullopt;
    // Values are compared only while the player is the same object: after a change of car or a
    // scene load this look just sets the new baseline. A rise gives no line but becomes the
    // baseline too.
    if (player_.get() == player) {
        if (health_ && health_now && *health_now < *health_)
            transcript_.line("   hit: health " + std::to_string(*health_) + " -> " +
                             std::to_string(*health_now));
        if (lives_ && lives_now && *lives_now < *lives_)
            transcript_.line("   hit: lives " + std::to_string(*lives_) + " -> " +
                             std::to_string(*lives_now));
    }
    player_ = player->ref();
    health_ = health_now;
    lives_ = lives_now;
}

void Narrator::tell_wanted(World& world) {
    // Only the value 1 means wanted: 0 to 1 tells of the police, 1 to 0 tells of the fine, and a
    // change between two other values is remembered without a line.
    const std::int32_t now = world.prefs().get_int(progress::kWantedKey);
    if (now == wanted_) return;
    if (now == 1) transcript_.line("   wanted: the police are after you");
    if (wanted_ == 1 && now != 1) transcript_.line("   fine paid: no longer wanted");
    wanted_ = now;
}

void Narrator::tell_on_foot(World& world) {
    GameObject* player = player_object(world);
    if (!player || !player->get_component<CharacterController>()) return;
    // Stays empty when the player has neither controller, and then neither branch below runs. With
    // both, the touch controller's answer wins because it is read last.
    std::optional<bool> grounded;
    if (const auto* keyboard = player->get_component<SimpleRpgPlayerController>())
        grounded = keyboard->Grounded();
    if (const auto* touch = player->get_component<MobileSimpleRpgPlayerController>())
        grounded = touch->Grounded();
    const float height = player->position().y;
    // The height is taken once, at the first look that finds the character off the ground; a
    // jump's rise above it is not added. Leaving at 15.0 and landing at 3.0 tells a drop of 12.0
    // m, while landing at 14.5 is under kToldDrop and stays silent.
    if (grounded && !*grounded && !airborne_) {
        airborne_ = true;
        fall_top_ = height;
    } else if (grounded && *grounded && airborne_) {
        airborne_ = false;
        if (fall_top_ - height >= kToldDrop)
            transcript_.line("   on foot: lands after a drop of " + one_decimal(fall_top_ - height) + " m");
    }
    // The clip is read from the animator's model object, not from the player; without a driver, a
    // model or an Animation there is nothing to tell.
    const SimpleRpgAnimator* driver = player->get_component<SimpleRpgAnimator>();
    const GameObject* model = driver ? driver->model.get() : nullptr;
    const Animation* clips = model ? model->get_component<Animation>() : nullptr;
    if (!clips) return;
    std::string clip = clips->current_name();
    if (clip == clip_) return;
    transcript_.line("   on foot: " + (clip.empty() ? std::string("no clip") : clip));
    clip_ = std::move(clip);
}

// Written at once instead of queued, so it comes before the trigger lines still waiting from the
// same frame.
void Narrator::on_time_scale_changed(World&, float before, float after) {
    transcript_.line("   time scale " + format_number(before) + " -> " + format_number(after));
}

void Narrator::tell_panels(World& world) {
    // The flag spares the search and comparison on frames where no object was switched or removed.
    if (!panels_dirty_) return;
    panels_dirty_ = false;
    std::vector<std::string> now = visible_panels(world);
    // Each direction is reduced on its own: hiding Canvas/Menu together with Canvas/Menu/Title
    // gives one line, but a child hidden while its parent is newly shown is still told.
    for (const std::string& path : outermost(missing_from(shown_, now)))
        transcript_.line("   hides " + path);
    for (const std::string& path : outermost(missing_from(now, shown_)))
        transcript_.line("   shows " + path);
    shown_ = std::move(now);
}

void Narrator::tell_coins(World& world) {
    const std::int32_t now = progress::coins(world.prefs());
    if (now == coins_) return;
    // Taken in 64 bits because two 32-bit balances can differ by more than 32 bits hold: from
    // -2000000000 to 2000000000 is 4000000000.
    const std::int64_t change = static_cast<std::int64_t>(now) - coins_;
    transcript_.line("   coins " + std::to_string(coins_) + " -> " + std::to_string(now) + " (" +
                     (change > 0 ? "+" : "") + std::to_string(change) + ")");
    coins_ = now;
}

}  // namespace hw
