/*
 * Times each driven course by watching its trigger objects rather than being called by them. Start
 * finds the courses; each look compares a trigger's switch with the one remembered from the
 * previous look, and a change from on to off starts a run or takes a checkpoint, while a removed
 * finish ends the run. Fixed steps are the clock, and the same counter picks the ghost pose to
 * show, so the look must come before the step is counted. At the finish, the splits, pay and
 * recorded poses gathered on the way go to the record book together.
 */
#include "records/RecordKeeper.h"

#include <cmath>
#include <memory>

#include "levels/GameController.h"
#include "levels/finishing.h"
#include "levels/finishingparking.h"
#include "platform/drive_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progress/progress_keys.h"
#include "records/ghost_look.h"
#include "records/record_news.h"
#include "records/time_trial.h"

namespace hw {
namespace {

using records::CourseId;

/// Green for ahead of the best, red for behind.
const Color kAheadColor{0.35f, 0.9f, 0.45f, 1.0f};
const Color kBehindColor{1.0f, 0.4f, 0.35f, 1.0f};

// Compares script type names as text and needs the whole name to match, so looking for "checpoint"
// does not also find "checpointstart".
bool carries(const GameObject& object, std::string_view name) {
    for (const Script* script : object.get_components<Script>())
        if (script->script_type().name == name) return true;
    return false;
}

// Goes depth first, an object before its children, and does not ask whether an object is active,
// so triggers in hidden stages are found too.
void collect(GameObject& object, std::string_view name, std::vector<GameObject*>& out) {
    if (carries(object, name)) out.push_back(&object);
    for (GameObject* child : object.children())
        if (child) collect(*child, name, out);
}

std::vector<GameObject*> carrying(GameObject& root, std::string_view name) {
    std::vector<GameObject*> found;
    collect(root, name, found);
    return found;
}

// Reads the object's own switch, not its ancestors', so hiding a whole stage does not look like
// its triggers being taken. A missing object and one about to be removed both count as off.
bool is_on(const ObjectRef& ref) {
    const GameObject* object = ref.get();
    return object && object->active_self() && !object->removal_pending();
}

/// The player's car: the first active object tagged "Player" with a Rigidbody.
GameObject* player_car(World& world) {
    // The list is used as a stack, so the last root and the last child are visited first; that
    // order decides if several objects match.
    std::vector<GameObject*> pending = world.scene_roots();
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        // Skipping here also drops the children, since they are pushed only further down.
        if (!object || !object->active_in_hierarchy() || object->removal_pending()) continue;
        if (object->tag() == "Player" && object->get_component<Rigidbody>()) return object;
        pending.insert(pending.end(), object->children().begin(), object->children().end());
    }
    return nullptr;
}

void set_label(const ObjectRef& label, const std::string& text) {
    if (GameObject* object = label.get())
        if (Text* t = object->get_component<Text>()) t->set_text(text);
}

}  // namespace

// Courses are found before the trial is read, while the finishes still hold the names that
// identify them; begin_trial empties the name on the trial's finish.
void RecordKeeper::start() {
    find_courses();
    const std::string asked = world().prefs().get_string(records::kTrialKey);
    if (!asked.empty()) {
        // The request is cleared before it is checked, so it serves one scene load whether or not
        // it proves usable.
        world().prefs().set_string(records::kTrialKey, "");
        trial_ = records::parse_course(asked);
        if (!trial_) {
            world().log().warning("time trial \"" + asked + "\" is not a course; the level plays as usual");
        } else if (const std::string scene = records::course_scene(*trial_); scene != world().scene_name()) {
            // Another scene was loaded after the trial was asked for (a second button in the same frame).
            world().log().info("time trial " + asked + " was asked of " + scene + "; " +
                               world().scene_name() + " plays as usual");
            trial_.reset();
        }
    }
    if (GameObject* label = split.get()) label->set_active(false);
    coins_before_ = progress::coins(world().prefs());
    RecordNews::of(world());
}

void RecordKeeper::find_courses() {
    // Makes the next look run in full: a non-zero stamp differs from 0, and look never skips on a
    // stamp of 0.
    looked_hierarchy_ = 0;
    std::vector<GameObject*> finishes;
    for (GameObject* root : world().scene_roots()) {
        if (!root) continue;
        for (GameObject* f : carrying(*root, "finishing"))
            finishes.push_back(f);
        for (GameObject* f : carrying(*root, "finishingparking"))
            finishes.push_back(f);
    }
    for (GameObject* finish_object : finishes) {
        // Climbs from the finish to the nearest ancestor with a start trigger somewhere beneath
        // it. That ancestor becomes the course root, and a finish without one is no course.
        GameObject* root = finish_object->parent();
        while (root && carrying(*root, "checpointstart").empty())
            root = root->parent();
        if (!root) continue;
        std::optional<CourseId> id;
        // A mission finish is known by the key it unlocks: "Level4l2" gives mission 4 stage 2. A
        // parking finish has no such key here, so the player's chosen level is used, and only for
        // the course at or below the object named after it: choice 3 needs "Level 3" on the root
        // or one of its ancestors.
        if (const auto* mission = finish_object->get_component<finishing>()) {
            id = records::stage_of_unlock_key(mission->NexLevelName);
        } else if (int level = progress::parking_choice(world().prefs()); level > 0) {
            bool chosen_root = false;
            for (const GameObject* above = root; above; above = above->parent())
                chosen_root = chosen_root || above->name() == "Level " + std::to_string(level);
            if (chosen_root) id = CourseId{true, level, 0};
        }
        if (!id) continue;
        Course course;
        course.id = *id;
        course.root = root;
        // The list has an entry here, because the climb stopped at a root that holds a start.
        course.start = carrying(*root, "checpointstart").front();
        course.finish = finish_object;
        // The lists checkpoints, was_shown and taken share one index and must keep the same
        // length.
        for (GameObject* checkpoint : carrying(*root, "checpoint")) {
            course.checkpoints.emplace_back(checkpoint);
            course.was_shown.push_back(checkpoint->active_self());
        }
        course.taken.assign(course.checkpoints.size(), false);
        for (GameObject* coin : carrying(*root, "coin"))
            course.coins.emplace_back(coin);
        // Remembers the present switch, so a start that is already off does not begin a run at the
        // first look.
        course.start_was_on = is_on(course.start);
        courses_.push_back(std::move(course));
    }
}

std::optional<CourseId> RecordKeeper::running() const {
    if (running_ < 0) return std::nullopt;
    return courses_[static_cast<std::size_t>(running_)].id;
}

// Needs trial_ to be set. Without a matching course the trial is dropped and the scene is left as
// it was.
void RecordKeeper::begin_trial() {
    Course* course = nullptr;
    for (Course& c : courses_)
        if (c.id == *trial_) course = &c;
    if (!course) {
        world().log().warning("time trial " + records::course_name(*trial_) + " is not in this scene");
        trial_.reset();
        return;
    }
    for (Course& other : courses_) {
        GameObject* root = other.root.get();
        if (&other != course && root && root->active_self()) root->set_active(false);
    }
    // Comes after the hiding loop on purpose: if another course's root is this root or lies above
    // it, it was just switched off and is switched on again here.
    for (GameObject* above = course->root.get(); above; above = above->parent())
        if (!above->active_self()) above->set_active(true);
    // Taken afresh after the switching above, so that the switching itself is not read as the
    // start being taken.
    course->start_was_on = is_on(course->start);
    // A fresh controller on the keeper's own object stands in for the one the finish would report
    // to. With the unlock name emptied and the score at 0, driving through the finish leaves the
    // level's own controller untouched.
    auto& nothing = game_object().add_script<GameController>();
    if (GameObject* finish_object = course->finish.get()) {
        if (auto* mission = finish_object->get_component<finishing>()) {
            mission->NexLevelName.clear();
            mission->scoreValue = 0;
            mission->ManagerScre = Ref<GameController>(&nothing);
        }
        if (auto* parking = finish_object->get_component<finishingparking>()) {
            parking->NexLevelName.clear();
            parking->scoreValue = 0;
            parking->ManagerScre = Ref<GameController>(&nothing);
        }
    }
    for (const ObjectRef& coin : course->coins)
        if (GameObject* object = coin.get()) object->set_active(false);
    tell("time trial: " + records::course_title(course->id) + " (pays nothing, unlocks nothing)");
}

// A trial is set up on the first fixed step, before the first look of that step, so triggers are
// compared only after the other courses are hidden.
void RecordKeeper::fixed_update() {
    if (!trial_ready_) {
        trial_ready_ = true;
        if (trial_) begin_trial();
    }
    look();
    // The ghost is placed and the pose recorded before the counter moves, so pose 0 belongs to
    // step 0 in both the replay and the new recording.
    if (running_ >= 0) {
        drive_ghost();
        add_pose();
        ++steps_;
    }
    // Kept at the end of each step, so that a finish noticed by a later look can tell what was
    // paid since.
    coins_before_ = progress::coins(world().prefs());
}

void RecordKeeper::update() {
    // Catches triggers taken in the frame's last physics step without waiting for the next fixed
    // step.
    look();
    // With no run going, this call can only switch the ghost off.
    if (running_ < 0) drive_ghost();
    // Counts in unscaled time, so slowed or paused game time does not hold the label. The label is
    // hidden once, in the frame where the count reaches zero.
    if (split_left_ > 0.0f && (split_left_ -= world().unscaled_delta_time()) <= 0.0f)
        if (GameObject* label = split.get()) label->set_active(false);
}

void RecordKeeper::look() {
    const std::uint64_t hierarchy = world().hierarchy_version();
    const std::uint64_t switches = world().switch_version();
    if (hierarchy == looked_hierarchy_ && switches == looked_switches_ && hierarchy != 0) return;
    // The stamps are stored before the courses are watched, so a switch changed while watching
    // leads to another look instead of being missed.
    looked_hierarchy_ = hierarchy;
    looked_switches_ = switches;
    for (Course& course : courses_)
        watch(course);
}

// The course must be an element of courses_, because its index is worked out from its address. The
// order inside matters: start, then checkpoints, then finish, so a checkpoint taken in the same
// look as the finish still gets into the record.
void RecordKeeper::watch(Course& course) {
    const int index = static_cast<int>(&course - courses_.data());
    const bool start_on = is_on(course.start);
    // Only the change from on to off counts. It replaces another course that was being timed, and
    // nothing is written for that one.
    if (course.start_was_on && !start_on && running_ != index) {
        running_ = index;
        last_ = course.id;
        steps_ = 0;
        splits_.clear();
        course.taken.assign(course.checkpoints.size(), false);
        // Read once per run, so all splits are compared with the record as it stood at the start.
        best_ = records::read_record(world().prefs(), course.id);
        GameObject* car = player_car(world());
        recorder_.begin(car ? car->name() : std::string(), progress::selected_car(world().prefs()));
        replay_.reset();
        const std::string blob = world().prefs().get_string(records::record_key(course.id, "ghost"));
        // A ghost that is switched off, absent or unreadable leaves replay_ empty; the run is
        // timed all the same.
        if (!blob.empty() && world().prefs().get_int(records::kGhostsOffKey) != 1) {
            std::string why;
            replay_ = decode_ghost(blob, why);
            if (!replay_)
                world().log().warning("ghost of " + records::course_title(course.id) + " skipped: " + why);
            else
                dress(replay_->car);
        }
        tell("timing " + records::course_title(course.id) +
             (best_.best_ms > 0 ? ", best " + records::time_text(best_.best_ms) : ", no record yet"));
    }
    course.start_was_on = start_on;
    for (std::size_t i = 0; i < course.checkpoints.size(); ++i) {
        const bool shown = is_on(course.checkpoints[i]);
        // The taken flag keeps a checkpoint that is shown again and goes off again from adding a
        // second split.
        if (course.was_shown[i] && !shown && running_ == index && !course.taken[i])
            take_checkpoint(course, i);
        // Updated even when the course is not running, so an old change is not mistaken for a
        // checkpoint taken later.
        course.was_shown[i] = shown;
    }
    if (running_ == index) {
        const GameObject* finish_object = course.finish.get();
        if (!finish_object || finish_object->removal_pending()) finish(course);
    }
}

// Splits are matched by the order they are taken, not by the checkpoint's index: the third one
// taken is compared with the best run's third.
void RecordKeeper::take_checkpoint(Course& course, std::size_t index) {
    course.taken[index] = true;
    // With a fixed step of 0.02 s, 617 steps give 12340 ms; rounding absorbs the small error of
    // the floating-point step.
    const auto now = static_cast<std::int32_t>(std::lround(steps_ * world().fixed_delta_time() * 1000.0));
    const std::size_t n = splits_.size();
    splits_.push_back(now);
    std::string text = "Checkpoint " + std::to_string(n + 1) + "  " + records::time_text(now);
    bool ahead = true;
    if (n < best_.splits_ms.size()) {
        // Against a best split of 12500, a split of 12340 gives -160 and is ahead; an equal time
        // also counts as ahead. With no split to compare, the text has no difference and stays
        // green.
        const std::int32_t delta = now - best_.splits_ms[n];
        ahead = delta <= 0;
        text += "  " + records::delta_text(delta) + (ahead ? " ahead" : " behind");
    }
    show_split(text, ahead);
    tell("split " + text);
}

void RecordKeeper::finish(Course& course) {
    const auto time_ms = static_cast<std::int32_t>(std::lround(steps_ * world().fixed_delta_time() * 1000.0));
    records::FinishedRun run;
    run.time_ms = time_ms;
    run.splits_ms = splits_;
    run.trial = trial_ && *trial_ == course.id;
    const std::int32_t now = progress::coins(world().prefs());
    // A total that rose from 1200 to 1500 since the last step means 300 paid. A total that fell
    // counts as 0, and a trial always does.
    run.coins_paid = run.trial ? 0 : std::max<std::int32_t>(now - coins_before_, 0);
    // Adds the pose at the finish itself; it must come before the track is encoded.
    add_pose();
    run.ghost = encode_ghost(recorder_.track());
    const records::FinishOutcome outcome = records::record_finish(world().prefs(), course.id, run);
    // Ends the run at once, since the finish object stays gone and the next look would otherwise
    // finish the course again.
    running_ = -1;
    replay_.reset();
    if (GameObject* shown = ghost.get()) shown->set_active(false);
    std::string line = records::time_text(time_ms);
    if (outcome.new_record) {
        line += "  New record";
        // A previous best of 0 means there was no record, so nothing is named as beaten.
        if (outcome.before.best_ms > 0) line += " (was " + records::time_text(outcome.before.best_ms) + ")";
    } else {
        line += "  best " + records::time_text(outcome.before.best_ms) + " (" +
                records::delta_text(time_ms - outcome.before.best_ms) + ")";
    }
    set_label(finishBest, line);
    tell("finish " + records::course_title(course.id) + " " + line + (run.trial ? " [time trial]" : ""));
    if (outcome.new_record)
        if (DriveEvents* events = world().service<DriveEvents>()) {
            DriveEvent event;
            event.kind = DriveEventKind::Record;
            event.stage_time = static_cast<float>(time_ms) / 1000.0f;
            event.coins = run.coins_paid;
            event.course = course.root.get() ? course.root.get()->path() : records::course_name(course.id);
            events->raise(world(), event);
        }
}

void RecordKeeper::dress(const std::string& car) {
    GameObject* shown = ghost.get();
    if (!shown || car == dressed_as_) return;
    // Remembered before the attempt, so a missing car model is warned about once and not at each
    // new run with the same car.
    dressed_as_ = car;
    if (!dress_ghost(world(), *shown, car))
        world().log().warning("ghost car \"" + car + "\" is not in this scene; the ghost is drawn as a box");
}

void RecordKeeper::add_pose() {
    if (GameObject* car = player_car(world())) {
        recorder_.add({car->position(), car->rotation()});
        return;
    }
    // With no car in the scene the last pose is repeated, or a default one if there is none, so
    // the track still gets a pose for each step.
    const std::vector<GhostPose>& poses = recorder_.track().poses;
    recorder_.add(poses.empty() ? GhostPose{} : poses.back());
}

void RecordKeeper::tell(const std::string& line) {
    RecordNews::of(world()).add(line);
}

void RecordKeeper::show_split(const std::string& text, bool ahead) {
    GameObject* label = split.get();
    if (!label) return;
    if (Text* t = label->get_component<Text>()) {
        t->set_text(text);
        t->set_color(ahead ? kAheadColor : kBehindColor);
    }
    label->set_active(true);
    // Starts the full time again, so a second checkpoint shortly after the first keeps the label
    // up.
    split_left_ = splitSeconds;
}

void RecordKeeper::drive_ghost() {
    GameObject* shown = ghost.get();
    if (!shown) return;
    const bool on = running_ >= 0 && replay_ && !replay_->poses.empty();
    if (shown->active_self() != on) shown->set_active(on);
    if (!on) return;
    // Once the replay runs out, the ghost waits at its last pose: with 900 poses, step 1000 shows
    // pose 899. The check for an empty track above keeps size() - 1 from wrapping round.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(steps_), replay_->poses.size() - 1);
    shown->set_position(replay_->poses[at].position);
    shown->set_rotation(replay_->poses[at].rotation);
}

}  // namespace hw
