// What a soak world checks while the random player plays, and what it saw of each scene.

#include "soak/soak_invariants.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ui/ui_service.h"
#include "garage/CarSelectNew.h"
#include "levels/GameController.h"
#include "levels/coin.h"
#include "levels/finishing.h"
#include "levels/finishingparking.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "progress/progress_keys.h"
#include "records/RecordKeeper.h"
#include "records/ghost_track.h"
#include "records/record_book.h"

namespace hw {

namespace {

// The only time scales accepted; is_game_time_scale compares against them with a small tolerance.
constexpr float kGameTimeScales[] = {0.0f, 0.02f, 0.05f, 0.1f, 1.0f};
/// The log line the rewarded placement writes as a video pays out, just before it pays.
constexpr std::string_view kRewardPayoutLine = " onReward";
/// Coin changes that need no scene: a pick-up, a reward, buying every parking level.
struct FixedCoinChange {
    std::int32_t change;
    const char* what;
};
// Also the one rise in coins that on_write_in_trial lets pass, because a reward video may pay
// during a trial.
constexpr std::int32_t kRewardCoins = 5000;
constexpr FixedCoinChange kFixedCoinChanges[] = {
    {100, "a coin +100"}, {5000, "a reward +5000"}, {-100000, "every parking level -100000"}};

// An inactive object ends the walk for its whole subtree, so the visitor sees only what is live in
// the scene.
template <class Visit>
void walk_active(GameObject& object, const Visit& visit) {
    if (!object.active_in_hierarchy() || object.removal_pending()) return;
    visit(object);
    for (GameObject* child : object.children())
        if (child) walk_active(*child, visit);
}

// Unlike walk_active this enters inactive objects too, such as a shop panel that is closed.
// Objects being removed are skipped with their children.
template <class Visit>
void walk_all(GameObject& object, const Visit& visit) {
    if (object.removal_pending()) return;
    visit(object);
    for (GameObject* child : object.children())
        if (child) walk_all(*child, visit);
}

/// The middle and a radius holding the whole shape of a trigger, in world space.
struct Bounds {
    Vector3 middle;
    float radius = 0.0f;
};

// Gives a sphere around the shape, so a point inside it is near the trigger but may still miss a
// box's corners. For a box the radius is half the scaled diagonal: size (2, 2, 1) at scale 1 gives
// 1.5. A collider of another kind gets radius 0 at the object's position.
Bounds trigger_bounds(const GameObject& object, const Collider& collider) {
    const Vector3 scale = object.lossy_scale();
    // Absolute values, because a mirrored object has a negative scale and a radius must not be
    // negative.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    Vector3 center{};
    float radius = 0.0f;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        center = box->center();
        const Vector3 size = box->size();
        radius = 0.5f * std::sqrt(size.x * size.x * scale.x * scale.x + size.y * size.y * scale.y * scale.y +
                                  size.z * size.z * scale.z * scale.z);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        center = sphere->center();
        radius = sphere->radius() * largest;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        center = capsule->center();
        radius = std::max(capsule->radius(), capsule->height() * 0.5f) * largest;
    }
    const Vector3 offset =
        object.rotation() * Vector3{center.x * scale.x, center.y * scale.y, center.z * scale.z};
    const Vector3 at = object.position();
    return {{at.x + offset.x, at.y + offset.y, at.z + offset.z}, radius};
}

/// Finish triggers (mission or parking) under `object` that are being removed in this frame: taken.
void walk_going_finishes(const GameObject& object, std::vector<const GameObject*>& going) {
    // The opposite of the walks above: objects pending removal are the ones wanted here, and the
    // walk goes on below them.
    if (object.removal_pending() &&
        (object.get_component<finishing>() || object.get_component<finishingparking>()))
        going.push_back(&object);
    for (const GameObject* child : object.children())
        if (child) walk_going_finishes(*child, going);
}

/// Hands the world's log lines to its watch.
class WatchLogSink final : public LogSink {
public:
    explicit WatchLogSink(SoakWatch& watch) : watch_(watch) {}
    void write(LogLevel level, std::string_view text) override { watch_.write(level, text); }

private:
    // A reference, so the watch must outlive the sink.
    SoakWatch& watch_;
};

float span(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The service is made first because the sink needs a watch to refer to. From then on the world's
// log lines can end the soak.
SoakWatch& install_soak_watch(World& world) {
    SoakWatch& watch = world.add_service<SoakWatch>(std::make_unique<SoakWatch>(world));
    world.log().add_sink(std::make_shared<WatchLogSink>(watch));
    return watch;
}

// Groups equal failures. Logs, exceptions and crashes are told apart by their text; the other
// kinds carry balances, times or paths that differ between runs, so the kind alone is used.
std::string SoakFailure::signature() const {
    if (kind == "error-log" || kind == "exception" || kind == "crash") return kind + ": " + detail;
    return kind;
}

// The list is empty, so every log line that is not info counts as a failure.
const std::vector<AllowedLogLine>& soak_allowed_log_lines() {
    static const std::vector<AllowedLogLine> kAllowed = {};
    return kAllowed;
}

bool is_game_time_scale(float scale) {
    for (float game_scale : kGameTimeScales)
        if (std::fabs(scale - game_scale) <= 1e-6f) return true;
    return false;
}

// Keeps the first failure only, since later ones may just follow from it, and asks the world to
// quit. Callers go on running after this, so they return by themselves where further checks make
// no sense.
void SoakWatch::fail(std::string kind, std::string detail) {
    if (failure_) return;
    failure_ = SoakFailure{std::move(kind), std::move(detail), world_.scene_name(), world_.frame_count()};
    world_.request_quit();
}

void SoakWatch::note_click(const std::string& path) {
    coverage_[world_.scene_name()].buttons_pressed.insert(path);
}

void SoakWatch::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::kInfo) {
        // Info lines never fail; the payout line is noted because it comes just before the coins
        // it explains.
        if (text.starts_with(kRewardPayoutLine)) ledger_.note_video_payout();
        return;
    }
    for (const AllowedLogLine& allowed : soak_allowed_log_lines()) {
        // An entry with an empty scene applies in every scene.
        if (!allowed.scene.empty() && allowed.scene != world_.scene_name()) continue;
        if (text.substr(0, allowed.starts.size()) != allowed.starts) continue;
        ++allowed_seen_[std::string(allowed.starts)];
        return;
    }
    fail("error-log", std::string(log_level_name(level)) + " " + std::string(text));
}

void SoakWatch::on_time_scale_changed(World&, float, float after) {
    if (!is_game_time_scale(after)) fail("time-scale", "the time scale became " + std::to_string(after));
}

void SoakWatch::on_scene_loaded(World&) {
    seconds_without_way_out_ = 0.0;
    // Filled up to the limit so that the next frame end looks at the new scene at once.
    frames_since_look_ = kSceneLookFrames;
}

// Tries to explain each change of the balance, cheapest test first: the fixed amounts, then scores
// and prices held by objects in the loaded scene. A change that nothing explains is a failure.
void SoakWatch::on_coins_written(std::int32_t before, std::int32_t after) {
    if (after < 0) {
        fail("coins", "the balance went from " + std::to_string(before) + " to " + std::to_string(after));
        return;
    }
    // Widened to 64 bits because the difference of two 32-bit balances may not fit in 32.
    const std::int64_t change = static_cast<std::int64_t>(after) - before;
    for (const FixedCoinChange& fixed : kFixedCoinChanges)
        if (change == fixed.change) {
            ++coin_changes_[fixed.what];
            return;
        }
    const char* known = nullptr;
    for (GameObject* root : world_.scene_roots()) {
        if (!root) continue;
        // Inactive objects are searched too, since a shop or controller may be switched off as the
        // coins are written. A price matches as a negative change: a car at 3000 explains -3000.
        walk_all(*root, [&](GameObject& object) {
            for (const GameController* controller : object.get_components<GameController>())
                if (change == controller->AllScore) known = "a finish's running score";
            for (const CarSelectNew* shop : object.get_components<CarSelectNew>())
                for (int price : shop->Values)
                    if (change == -static_cast<std::int64_t>(price)) known = "a car's price";
        });
        if (known) {
            ++coin_changes_[known];
            return;
        }
    }
    fail("coins", "the balance changed by " + std::to_string(change) + " (" + std::to_string(before) +
                      " -> " + std::to_string(after) + "), which no payment or price of the game makes");
}

void SoakWatch::on_best_time_written(std::string_view key, std::int32_t before, std::int32_t after) {
    // With no earlier time any value passes. From 20000 ms, 19000 or 20000 is fine, while 21000 or
    // 0 fails.
    if (before > 0 && (after <= 0 || after > before))
        fail("records", std::string(key) + " went from " + std::to_string(before) + " ms to " +
                            std::to_string(after) + " ms: a record never gets worse");
}

void SoakWatch::on_store_write(std::string_view key, const PreferenceValue& before,
                               const PreferenceValue& after) {
    ledger_.note_write(key, before, after);
    // These two keys share the prefix but hold a request and a setting, so they may change without
    // a finish.
    if (key.starts_with(records::kRecordPrefix) && key != records::kTrialKey && key != records::kGhostsOffKey)
        on_record_written(key, after);
    if (playing_trial()) on_write_in_trial(key, before, after);
}

// Reads the keepers in the scene instead of the stored trial key, which is cleared when the scene
// loads.
bool SoakWatch::playing_trial() const {
    for (GameObject* root : world_.scene_roots())
        if (root)
            for (const RecordKeeper* keeper : root->get_components_in_children<RecordKeeper>())
                if (keeper->trial()) return true;
    return false;
}

void SoakWatch::on_write_in_trial(std::string_view key, const PreferenceValue& before,
                                  const PreferenceValue& after) {
    const auto* was = std::get_if<std::int32_t>(&before);
    const auto* now = std::get_if<std::int32_t>(&after);
    // Only a rise is tested, so spending is allowed.
    if (key == progress::kCoinsKey && was && now && *now > *was && *now - *was != kRewardCoins)
        fail("trial", "a time trial paid " + std::to_string(*now - *was) + " coins (" + std::to_string(*was) +
                          " -> " + std::to_string(*now) + "): a trial pays nothing");
    const auto* text_was = std::get_if<std::string>(&before);
    const auto* text_now = std::get_if<std::string>(&after);
    // Writing the unlock value over itself opens nothing new and passes.
    if (is_unlock_key(key) && text_now && *text_now == progress::kUnlockValue &&
        !(text_was && *text_was == progress::kUnlockValue))
        fail("trial", "a time trial unlocked \"" + std::string(key) + "\": a trial unlocks nothing");
}

// A finish removes its trigger, so a trigger pending removal is the proof that this write belongs
// to a finish. A ghost is then decoded and held against the best time, the car and the finish
// taken.
void SoakWatch::on_record_written(std::string_view key, const PreferenceValue& after) {
    std::vector<const GameObject*> going;
    for (GameObject* root : world_.scene_roots())
        if (root) walk_going_finishes(*root, going);
    if (going.empty()) {
        fail("records",
             std::string(key) + " was written with no finish taken: a record changes only at a finish");
        return;
    }
    if (!key.ends_with(".ghost")) return;
    const auto* text = std::get_if<std::string>(&after);
    std::string why;
    const std::optional<GhostTrack> ghost = decode_ghost(text ? *text : std::string(), why);
    if (!ghost || ghost->poses.empty()) {
        fail("records", std::string(key) + " does not read back as a ghost: " + (ghost ? "no poses" : why));
        return;
    }
    // Swaps the field at the end of the key, so "record.x.ghost" becomes "record.x.best".
    const std::string best_key =
        std::string(key.substr(0, key.size() - std::string_view(".ghost").size())) + ".best";
    const double step_ms = world_.fixed_delta_time() * 1000.0;
    // The new best must already be readable here; record_finish lists it ahead of the ghost in its
    // batch.
    const auto best_steps = static_cast<long>(std::lround(world_.prefs().get_int(best_key) / step_ms));
    // Poses mark the ends of steps, so there is one more pose than steps. With a step of 20 ms and
    // a best of 10000 ms, 500 steps are expected and 500 to 502 poses pass.
    const auto ghost_steps = static_cast<long>(ghost->poses.size()) - 1;
    if (std::labs(ghost_steps - best_steps) > 1) {
        fail("records", std::string(key) + " holds " + std::to_string(ghost_steps) + " steps for a best of " +
                            std::to_string(best_steps) +
                            " steps: the ghost must reach the finish within one step");
        return;
    }
    const GameObject* car = nullptr;
    for (GameObject* candidate : world_.find_all_with_tag("Player"))
        if (candidate && !candidate->removal_pending() && candidate->get_component<Rigidbody>())
            car = candidate;
    // Without a car there is nothing to measure against, so the position checks are left out.
    if (!car) return;
    float car_reach = 0.0f;
    for (const Collider* collider : car->get_components<Collider>())
        car_reach = std::max(car_reach, trigger_bounds(*car, *collider).radius);
    const Rigidbody* body = car->get_component<Rigidbody>();
    const Vector3 v = body ? body->velocity() : Vector3{};
    // How far the car moves in one fixed step, allowed as slack because the last pose may be one
    // step old: 30 m/s at 0.02 s gives 0.6 m.
    const float one_step = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * world_.fixed_delta_time();
    const Vector3 last = ghost->poses.back().position;
    // Covers the rounding of stored positions, which is at most about half a millimetre per axis.
    constexpr float kQuantised = 0.01f;
    if (span(last, car->position()) > one_step + kQuantised) {
        fail("records", std::string(key) + " ends " + std::to_string(span(last, car->position())) +
                            " m from the car that took the finish: the ghost must replay to the finish");
        return;
    }
    bool touches = false;
    for (const GameObject* finish : going)
        for (const Collider* collider : finish->get_components<Collider>()) {
            const Bounds bounds = trigger_bounds(*finish, *collider);
            // A generous test on bounding spheres: the finish's and the car's reach are added
            // together with the slack. A finish without a collider can never pass.
            touches =
                touches || span(last, bounds.middle) <= bounds.radius + car_reach + one_step + kQuantised;
        }
    if (!touches)
        fail("records",
             std::string(key) + " ends away from the finish taken: the ghost must replay to the finish");
}

// Tells the ledger what was earned while the object's components can still be read. The score is
// taken from the finish's controller, or is 0 when it has none.
void SoakWatch::on_object_removed(GameObject& object) {
    if (object.get_component<coin>()) ledger_.note_coin_taken();
    for (const finishing* finish : object.get_components<finishing>()) {
        const GameController* score = finish->ManagerScre.get();
        ledger_.note_finish(score ? score->AllScore : 0, finish->NexLevelName);
    }
    for (const finishingparking* finish : object.get_components<finishingparking>()) {
        const GameController* score = finish->ManagerScre.get();
        ledger_.note_finish(score ? score->AllScore : 0, finish->NexLevelName);
    }
}

void SoakWatch::settle_books() {
    // Lets the ledger ask for a car's price by index. The first shop that has the index answers;
    // with no shop, or an index out of range, there is no price.
    const auto price_of = [this](int index) -> std::optional<std::int32_t> {
        std::optional<std::int32_t> price;
        for (GameObject* root : world_.scene_roots()) {
            if (!root || price) continue;
            walk_all(*root, [&](GameObject& object) {
                for (const CarSelectNew* shop : object.get_components<CarSelectNew>())
                    if (!price && index >= 0 && static_cast<std::size_t>(index) < shop->Values.size())
                        price = shop->Values[static_cast<std::size_t>(index)];
            });
        }
        return price;
    };
    const std::string broken =
        ledger_.settle(world_.prefs().get_int(progress::kCoinsKey), world_.frame_count(), price_of);
    // An empty text means that the balance is explained.
    if (!broken.empty()) fail("ledger", broken);
}

// Runs the checks that need a whole frame behind them. The books are settled each frame, while the
// costly walk over the scene runs once every kSceneLookFrames frames.
void SoakWatch::on_frame_end(World& world) {
    settle_books();
    // Checked here as well as on change, so a wrong scale is also found when no change was
    // reported.
    if (!is_game_time_scale(world.time_scale()))
        fail("time-scale", "the time scale is " + std::to_string(world.time_scale()));
    // Unscaled time, so that a dead end is also noticed while the game stands still at time scale
    // 0.
    seconds_without_way_out_ += world.unscaled_delta_time();
    if (++frames_since_look_ >= kSceneLookFrames) {
        frames_since_look_ = 0;
        look_at_scene();
    }
}

// Records which buttons and triggers the scene offers and which the player came near, and looks
// for a way out. A usable button is one; so is a live trigger, but only while time runs.
void SoakWatch::look_at_scene() {
    SceneCoverage& coverage = coverage_[world_.scene_name()];
    bool way_out = false;
    if (const UiService* ui = world_.service<UiService>()) {
        for (Button* button : ui->buttons_in_draw_order()) {
            if (!button->interactable() || !button->game_object().active_in_hierarchy()) continue;
            way_out = true;
            coverage.buttons_seen.insert(button->game_object().path());
        }
    }
    const GameObject* player = world_.find_with_tag("Player");
    for (GameObject* root : world_.scene_roots()) {
        if (!root) continue;
        walk_all(*root, [&](GameObject& object) {
            // Counts switched-off triggers as well, giving the full set that the seen and reached
            // ones can be compared with.
            for (const Collider* collider : object.get_components<Collider>())
                if (collider->is_trigger()) coverage.triggers_all.insert(object.path());
        });
        walk_active(*root, [&](GameObject& object) {
            for (const Collider* collider : object.get_components<Collider>()) {
                if (!collider->is_trigger() || !collider->enabled()) continue;
                // At time scale 0 the car cannot drive into a trigger, so only a button helps.
                if (world_.time_scale() > 0.0f) way_out = true;
                const std::string path = object.path();
                coverage.triggers_seen.insert(path);
                if (player) {
                    const Bounds bounds = trigger_bounds(object, *collider);
                    // Measures from the player's origin to the bounding sphere, so this means
                    // close to the trigger, not proven contact.
                    if (span(player->position(), bounds.middle) <= bounds.radius)
                        coverage.triggers_reached.insert(path);
                }
            }
        });
    }
    // Reset before the limit is tested, so a look that finds a way out cannot fail. The limit is
    // tested only during a look, which means the failure can come a few frames after the time is
    // up.
    if (way_out) seconds_without_way_out_ = 0.0;
    if (seconds_without_way_out_ >= kDeadEndSeconds)
        fail("dead-end", "no interactable button and no trigger for " +
                             std::to_string(static_cast<int>(seconds_without_way_out_)) +
                             " s of play at time scale " + std::to_string(world_.time_scale()));
}

}  // namespace hw
