// The driving heads-up display and the course's driving events.

#include "drive/DriveHud.h"

#include <cmath>
#include <memory>
#include <utility>

#include "drive/course_triggers.h"
#include "drive/drive_texts.h"
#include "platform/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigidbody.h"
#include "platform/preference_store.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

/// Preference key set once the first drive's controls hint has been shown.
constexpr std::string_view kHintShownKey = "drivehint";

// A label that is unset, gone or without a Text component is passed over silently, so a scene may
// leave out labels it does not use.
void set_label(const ObjectRef& label, const std::string& text) {
    GameObject* object = label.get();
    if (!object) return;
    if (Text* t = object->get_component<Text>()) t->set_text(text);
}

// Compares the object's own switch rather than its state in the hierarchy, so set_active is called
// only when that switch really changes. An empty reference does nothing.
void show(const ObjectRef& object, bool on) {
    if (GameObject* o = object.get(); o && o->active_self() != on) o->set_active(on);
}

}  // namespace

// Fills triggers_ and was_active_ side by side: index i in one belongs to index i in the other.
// Starting from each trigger's present state means a trigger that is already off at the start is
// not taken for one just driven through.
void DriveHud::start() {
    for (GameObject* trigger : all_course_triggers(world())) {
        triggers_.push_back(trigger->ref());
        was_active_.push_back(trigger->active_in_hierarchy());
    }
    // Reading the balance before the first update keeps coins earned earlier from flashing as a
    // new gain.
    coins_seen_ = world().prefs().get_int(progress::kCoinsKey);
    show_coins();
    show(split, false);
    show(hit, false);
    show(hint, false);
    if (DriveEvents* events = world().service<DriveEvents>()) {
        Ref<DriveHud> self(this);
        // The number subscribe returns exists only after the handler has been built, so the
        // handler shares a heap cell that is filled in afterwards. Once the HUD is gone,
        // self.get() gives null and the next event uses that number to unsubscribe.
        auto id = std::make_shared<std::size_t>(0);
        *id = events->subscribe([self, id, events](World&, const DriveEvent& event) {
            if (DriveHud* hud = self.get())
                hud->on_drive_event(event);
            else
                events->unsubscribe(*id);
        });
    }
    if (world().prefs().get_int(kHintShownKey) != 1) {
        if (const Input* input = world().service<Input>()) hint_device_ = input->last_device();
        hint_left_ = hintSeconds;
        show_hint();
    }
}

void DriveHud::update() {
    GameObject* car = driven_car(world());
    // Must run before the balance is read again below: a finish works out its payout as the stored
    // coins minus coins_seen_, and that difference is gone once coins_seen_ has caught up.
    watch_course(car);
    guide(car);
    if (car) {
        const Rigidbody* body = car->get_component<Rigidbody>();
        // Metres per second times 3.6 gives km/h, so 10 m/s shows as 36. The body needs no null
        // check because driven_car returns only objects with a Rigidbody. shown_speed_ starts at
        // -1, so a standing car still gets its first "0" written.
        const int kmh = static_cast<int>(std::lround(body->velocity().magnitude() * 3.6f));
        if (kmh != shown_speed_) {
            shown_speed_ = kmh;
            set_label(speed, speed_text(kmh));
        }
    }
    const std::int32_t now = world().prefs().get_int(progress::kCoinsKey);
    if (now != coins_seen_) {
        // The gain and its timer are set before show_coins, which reads both to decide what to
        // print.
        last_gain_ = now - coins_seen_;
        coins_seen_ = now;
        gain_left_ = flashSeconds;
        show_coins();
    }
    const float real = world().unscaled_delta_time();
    // Each timer counts down only while above zero, so its ending fires once: 0.01 s left and a
    // 0.016 s frame give -0.006, the flash is cleared, and later frames skip the test. Unscaled
    // time keeps the flashes at the same length whatever the game's time scale.
    if (gain_left_ > 0.0f && (gain_left_ -= real) <= 0.0f) show_coins();
    if (split_left_ > 0.0f && (split_left_ -= real) <= 0.0f) show(split, false);
    if (hit_left_ > 0.0f && (hit_left_ -= real) <= 0.0f) show(hit, false);
    if (const Input* input = world().service<Input>(); input && hint_left_ > 0.0f) {
        // Fingers on the screen outrank the last device reported, so the hint switches to touch
        // controls during the touch itself.
        const InputDevice device = input->touch_count() > 0 ? InputDevice::kTouch : input->last_device();
        if (device != hint_device_) {
            hint_device_ = device;
            show_hint();
        }
    }
    // The label's state in the whole hierarchy counts, not just its own switch: while a parent
    // panel is hidden the hint neither loses time nor is stored as seen.
    const GameObject* hint_label = hint.get();
    const bool hint_seen = hint_label && hint_label->active_in_hierarchy();
    // The hint counts as shown once the player sees it, not when a scene that is left again during
    // its intro (the intro's skip loads the map afresh) sets it up.
    if (hint_left_ > 0.0f && hint_seen && !hint_told_) {
        hint_told_ = true;
        world().prefs().set_int(kHintShownKey, 1);
    }
    if (hint_left_ > 0.0f && hint_seen && (hint_left_ -= real) <= 0.0f) show(hint, false);
}

// Finds taken triggers by comparing each one's active state with the previous look: on before and
// off now means taken. The stage clock runs on scaled game time, unlike the flash timers.
void DriveHud::watch_course(GameObject* car) {
    if (running_) stage_time_ += world().delta_time();
    const std::uint64_t hierarchy = world().hierarchy_version();
    const std::uint64_t switches = world().switch_version();
    // When both stamps match the last frame's, the loop over the triggers is skipped. A hierarchy
    // stamp of zero never counts as unchanged, so the triggers are then looked at every frame.
    const bool unchanged = hierarchy == watched_hierarchy_ && switches == watched_switches_ && hierarchy != 0;
    watched_hierarchy_ = hierarchy;
    watched_switches_ = switches;
    for (std::size_t i = 0; !unchanged && i < triggers_.size(); ++i) {
        GameObject* trigger = triggers_[i].get();
        const bool active = trigger && trigger->active_in_hierarchy() && !trigger->removal_pending();
        const bool taken = was_active_[i] && !active;
        // The new state is stored before any of the continue lines below, so one switch-off is
        // handled once even when it is then ignored. A trigger whose object no longer exists
        // cannot be asked for its role or place and is dropped.
        was_active_[i] = active;
        if (!taken || !trigger) continue;
        const CourseRole role = course_role(*trigger);
        DriveEvent event;
        event.position = trigger->position();
        event.course = course_stage_path(*trigger);
        if (role == CourseRole::kStart) {
            // A start that goes off while the car is more than 40 metres away, or while there is
            // no car, was not driven through and leaves the current stage as it is.
            if (!car || ground_distance(car->position(), trigger->position()) > 40.0f) continue;
            stage_ = event.course;
            stage_time_ = 0.0f;
            running_ = true;
            timed_out_ = false;
            continue;
        }
        // Checkpoints and finishes count only for the stage whose start was taken; those of
        // another stage going off are ignored.
        if (!running_ || event.course != stage_) continue;
        event.stage_time = stage_time_;
        if (role == CourseRole::kCheckpoint) {
            event.kind = DriveEventKind::Checkpoint;
            flash(split, checkpoint_text(trigger->name(), stage_time_), split_left_);
            raise(event);
        } else if (role == CourseRole::kFinish) {
            // Cleared first, so the time-out test after the loop cannot also fire for a stage that
            // finished in this same frame.
            running_ = false;
            event.kind = DriveEventKind::Finish;
            const std::int32_t now = world().prefs().get_int(progress::kCoinsKey);
            // With 200 coins last seen and 350 stored now, the event carries 150. A balance that
            // has not risen gives 0, never a negative payout.
            event.coins = now > coins_seen_ ? now - coins_seen_ : 0;
            flash(split, finish_text(stage_time_), split_left_);
            set_label(finishTime, finish_panel_text(stage_time_, event.coins));
            raise(event);
        }
    }
    GameObject* over = timeOut.get();
    // Raised once per stage: both flags change here, and only the next start sets them back.
    if (running_ && !timed_out_ && over && over->active_in_hierarchy()) {
        timed_out_ = true;
        running_ = false;
        DriveEvent event;
        event.kind = DriveEventKind::TimeOut;
        event.position = car ? car->position() : Vector3{};
        event.stage_time = stage_time_;
        event.course = stage_;
        raise(event);
    }
}

// Works afresh each frame from the nearest active trigger. With no car or no trigger left it hides
// the arrow and beacon, clears the text and returns the bearing to 0.
void DriveHud::guide(GameObject* car) {
    GameObject* next = car ? nearest_course_object(world(), car->position()) : nullptr;
    GameObject* pointer = arrow.get();
    GameObject* light = beacon.get();
    if (!next) {
        show(arrow, false);
        show(beacon, false);
        set_label(way, "");
        arrow_bearing_ = 0.0f;
        return;
    }
    const Vector3 from = car->position();
    const Vector3 to = next->position();
    arrow_bearing_ = compass_bearing(from, to);
    // The last argument is the turn relative to the car's nose and is not wrapped: a bearing of 10
    // with a heading of 350 passes -340, which means 20 degrees to the right.
    set_label(way, way_text(course_role(*next), next->name(), ground_distance(from, to),
                            arrow_bearing_ - compass_heading(car->forward())));
    if (pointer) {
        show(arrow, true);
        // The heading is flattened and brought back to length 1, so a car pitched on a slope still
        // has the arrow arrowAhead metres in front, not pushed up or down.
        const Vector3 ahead = Vector3{car->forward().x, 0.0f, car->forward().z}.normalized();
        pointer->set_position(from + ahead * arrowAhead + Vector3::kUp * arrowHeight);
        pointer->set_rotation(Quaternion::euler(0.0f, arrow_bearing_, 0.0f));
    }
    if (light) {
        show(beacon, true);
        // The beacon stands at height 0, whatever the trigger's own height.
        light->set_position(Vector3{to.x, 0.0f, to.z});
    }
}

void DriveHud::show_coins() {
    set_label(coins, coins_text(coins_seen_, gain_left_ > 0.0f ? last_gain_ : 0));
}

void DriveHud::show_hint() {
    show(hint, true);
    set_label(hint, controls_hint(hint_device_));
}

// `left` has to be the timer that update counts down for this same label, or the label would never
// be hidden again. A new flash replaces the text and restarts the full time.
void DriveHud::flash(ObjectRef& label, std::string text, float& left) {
    set_label(label, text);
    show(label, true);
    left = flashSeconds;
}

void DriveHud::raise(DriveEvent event) {
    if (DriveEvents* events = world().service<DriveEvents>()) events->raise(world(), event);
}

void DriveHud::on_drive_event(const DriveEvent& event) {
    // Hits and resets share one label and one timer, so the later of the two replaces the other.
    if (event.kind == DriveEventKind::Hit) flash(hit, hit_text(event.speed_lost), hit_left_);
    if (event.kind == DriveEventKind::Reset) flash(hit, "Car reset", hit_left_);
}

void DriveHud::CloseBriefing() {
    for (ObjectRef& panel : briefings)
        if (GameObject* p = panel.get(); p && p->active_self()) p->set_active(false);
}

}  // namespace hw
