// Engine notes, tyres, driving events and footsteps, worked out once a frame before the mix.

#include "engine/audio/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/audio/audio_service.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"

namespace hw {

namespace {

/// Frames between two searches for cars and characters (skipped while the hierarchy stays the same).
constexpr std::uint64_t kRescanFrames = 30;
/// Below this speed (m/s) the clutch slips: the revs follow the throttle, not the wheels.
constexpr float kClutchSpeed = 2.0f;
/// Shift up above this share of the redline, down below the lower one.
constexpr float kShiftUp = 0.88f;
// After an upshift the revs must stay above this, or the box would shift straight back. The widest
// step in the hatch profile, 3.5 to 2.1, takes 0.88 of the redline to 0.88 × 2.1 / 3.5 = 0.53,
// still clear of 0.42.
constexpr float kShiftDown = 0.42f;
/// Coasting, the box holds its gear longer: it shifts down only this close to idle.
constexpr float kCoastShiftDown = 0.22f;
/// Share of the redline top gear reaches at the car's top speed.
constexpr float kTopGearRevs = 0.85f;

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Closes a share rate × dt of the gap. The cap at 1 stops a long frame from overshooting: at rate
// 9 a 1/60 s step covers 15 percent, and anything above 1/9 s lands on the target.
float approach(float value, float target, float rate, float dt) {
    return value + (target - value) * std::min(1.0f, rate * dt);
}

/// The playing walk or run clip of `animation` showing at least half, or nullptr.
const AnimationState* stepping_clip(const Animation& animation) {
    for (const auto& state : animation.states()) {
        // Written as a negated comparison so that a NaN length is rejected along with zero and
        // negative ones.
        if (!state->enabled() || state->weight() < 0.5f || !(state->length() > 0.0f)) continue;
        if (starts_with(state->name(), "walk") || starts_with(state->name(), "run")) return state.get();
    }
    return nullptr;
}

}  // namespace

void step_engine_note(EngineNote& note, const EngineProfile& profile, const CarMotion& car, float dt) {
    const float speed = car.speed;
    const float throttle = car.throttle;
    const bool grounded = car.grounded;
    const float redline = profile.redline_rpm;
    const float idle = profile.idle_rpm;
    const float moving = std::abs(speed);
    // Negative throttle while rolling forward faster than 1 m/s is braking and puts no demand on
    // the engine. At lower speed or backward it means reversing, and its size drives the revs like
    // forward throttle.
    const bool braking = throttle < 0.0f && speed > 1.0f;
    const float demand = braking ? 0.0f : std::min(1.0f, std::abs(throttle));
    const auto gears = static_cast<int>(profile.gears.size());
    // Keeps the index inside this profile's gears before rpm_in uses it. With no gears it becomes
    // 0, and the checks on `gears` below keep the empty list from being read.
    note.gear = std::clamp(note.gear, 0, std::max(0, gears - 1));
    const float turn = 2.0f * std::numbers::pi_v<float> * std::max(car.wheel_radius, 0.05f);
    const float wheel_rpm = moving / turn * 60.0f;
    const float top_wheel_rpm = std::max(car.top_speed, 1.0f) / turn * 60.0f;
    // Solved so that top gear at top speed turns at 0.85 of the redline, just under the upshift
    // point. For the hatch with a 0.34 m wheel and 24 m/s, the wheel turns at about 674 rpm, so
    // the factor is 0.85 × 6500 / (674 × 0.87), about 9.4.
    const float final_drive =
        gears > 0 ? kTopGearRevs * redline / (top_wheel_rpm * profile.gears.back()) : 1.0f;
    auto rpm_in = [&](int gear) {
        return wheel_rpm * profile.gears[static_cast<std::size_t>(gear)] * final_drive;
    };
    if (gears > 0 && dt > 0.0f) {
        // At most one shift per step, so a sudden change of speed walks through the gears over
        // several frames. The hatch leaves first gear at 5720 rpm and lands in second at 3432,
        // above its 2730 rpm downshift point.
        if (rpm_in(note.gear) > kShiftUp * redline && note.gear + 1 < gears)
            ++note.gear;
        else if (rpm_in(note.gear) < (demand > 0.3f ? kShiftDown : kCoastShiftDown) * redline &&
                 note.gear > 0)
            --note.gear;
    }
    float target = gears > 0 ? std::max(idle, rpm_in(note.gear)) : idle;
    const float free_rev = idle + demand * 0.55f * (redline - idle);
    // Both floors only raise the target, so faster wheels still win. At full throttle the hatch
    // aims for at least 900 + 0.85 × 5600 = 5660 rpm in the air and 3980 rpm when nearly standing.
    if (!grounded)
        target = std::max(target, idle + demand * 0.85f * (redline - idle));
    else if (moving < kClutchSpeed)
        target = std::max(target, free_rev);
    // Has to follow the floors and the wheel speed: a car that is still in a low gear at high
    // speed would otherwise aim past the redline.
    target = std::min(target, redline);
    if (dt > 0.0f) {
        // Zero revs mark a note that has not run yet. It jumps to the target instead of sweeping
        // up from silence.
        note.rpm = note.rpm <= 0.0f ? target : approach(note.rpm, target, 9.0f, dt);
        note.load = approach(note.load, demand, 6.0f, dt);
    } else if (note.rpm <= 0.0f) {
        // A first step with no game time still needs usable revs, because the firing frequency
        // below sets the voices' pitch.
        note.rpm = idle;
    }
    // In a four-stroke engine each cylinder fires once in two revolutions, so three cylinders at
    // 900 rpm give 22.5 Hz.
    note.firing_hz = note.rpm / 60.0f * static_cast<float>(profile.cylinders) / 2.0f;
    const float revs = std::clamp((note.rpm - idle) / (redline - idle), 0.0f, 1.0f);
    const float loudness = 0.22f + 0.4f * note.load + 0.25f * revs;
    // The layers cross-fade with load: with none the bright layer is silent, at full load the dark
    // one keeps a quarter of the loudness. At the redline under full load that is 0.87 for bright
    // and about 0.22 for dark.
    note.coast_gain = loudness * (1.0f - 0.75f * note.load);
    note.load_gain = loudness * note.load;
}

GameSounds::GameSounds(World& world, AudioService& audio) : world_(world), audio_(audio) {
    subscribe(world);
}

GameSounds::~GameSounds() {
    // The events hub may already be gone when the world is torn down; it is never called then.
    events_ = nullptr;
}

// Safe to repeat: without a hub, or with the one already subscribed to, it does nothing. The
// constructor's call may come before a hub exists, so on_frame_begin tries again every frame.
void GameSounds::subscribe(World& world) {
    DriveEvents* events = world.service<DriveEvents>();
    if (!events || events == events_) return;
    events_ = events;
    subscription_ =
        events->subscribe([this](World& w, const DriveEvent& event) { on_drive_event(w, event); });
}

void GameSounds::on_scene_loaded(World&) {
    // Only marks the search as due; on_frame_end carries it out, whatever the frame number.
    rescan_ = true;
}

void GameSounds::on_frame_begin(World& world) {
    subscribe(world);
}

namespace {

/// The cars and animated models under `object` (itself included), depth first, in one walk (both
/// classes are final, so their exact type tells them).
void find_sounding(const GameObject& object, std::vector<VehicleController*>& cars,
                   std::vector<Animation*>& animations) {
    for (const auto& component : object.components()) {
        Component& found = *component;
        if (typeid(found) == typeid(VehicleController))
            cars.push_back(static_cast<VehicleController*>(&found));
        else if (typeid(found) == typeid(Animation))
            animations.push_back(static_cast<Animation*>(&found));
    }
    for (const GameObject* child : object.children())
        find_sounding(*child, cars, animations);
}

}  // namespace

// Only adds entries. Known cars and walkers keep their revs, voices and step state, and
// on_frame_end drops those whose component is gone. Inactive objects are collected too, since
// activity is checked each frame.
void GameSounds::rescan(World& world) {
    std::vector<VehicleController*> found_cars;
    std::vector<Animation*> found_animations;
    for (GameObject* root : world.scene_roots()) {
        found_cars.clear();
        found_animations.clear();
        find_sounding(*root, found_cars, found_animations);
        for (VehicleController* found : found_cars) {
            const bool known =
                std::any_of(cars_.begin(), cars_.end(), [&](const Car& c) { return c.car.get() == found; });
            if (known) continue;
            Car car;
            car.car = Ref<VehicleController>(*found);
            // Points into the static profile table, so it outlives the entry. The name is read
            // only here, and renaming the car later does not change its engine.
            car.profile = &engine_profile_for(found->game_object().name());
            cars_.push_back(std::move(car));
        }
        for (Animation* found : found_animations) {
            const bool known = std::any_of(walkers_.begin(), walkers_.end(),
                                           [&](const Walker& w) { return w.animation.get() == found; });
            if (!known) {
                Walker walker;
                walker.animation = Ref<Animation>(*found);
                walkers_.push_back(std::move(walker));
            }
        }
    }
}

// Zeroing the ids is what makes update_car start fresh voices when the car becomes active again.
// The gear and revs in the note are left as they were.
void GameSounds::stop_car(Car& car) {
    for (std::uint64_t* voice : {&car.coast, &car.load, &car.squeal}) {
        audio_.stop_voice(*voice);
        *voice = 0;
    }
}

// Needs a live controller; on_frame_end checks that before calling.
void GameSounds::update_car(World& world, Car& car, float dt) {
    VehicleController& controller = *car.car.get();
    GameObject& object = controller.game_object();
    const EngineProfile& profile = *car.profile;
    const VehicleControls& controls = controller.controls();
    const float speed = controller.forward_speed();
    CarMotion motion;
    motion.speed = speed;
    motion.wheel_radius = controller.wheel_radius;
    motion.top_speed = controller.max_speed;
    motion.throttle = controls.throttle;
    motion.grounded = controller.grounded();
    step_engine_note(car.note, profile, motion, dt);

    float slip = 0.0f;
    if (controller.grounded()) {
        const Rigidbody* body = object.get_component<Rigidbody>();
        const Vector3 velocity = body ? body->velocity() : Vector3{};
        // Speed along the car's own right axis, which is the part of the motion the rolling wheels
        // do not account for.
        const float sideways = std::abs(dot(velocity, object.rotation() * Vector3{1.0f, 0.0f, 0.0f}));
        const float moving = std::abs(speed);
        // Sideways drift is silent up to 2 m/s and full at 7, so 4.5 m/s gives 0.5. Handbrake,
        // hard braking and a hard start add to it, which is why the sum is capped again below.
        slip = std::clamp((sideways - 2.0f) / 5.0f, 0.0f, 1.0f);
        if (controls.handbrake && moving > 4.0f) slip += 0.6f;
        if (controls.throttle < -0.5f && speed > 8.0f) slip += 0.3f;
        if (controls.throttle > 0.8f && moving < 3.0f) slip += 0.25f;
        slip = std::min(slip, 1.0f);
    }
    if (dt > 0.0f) car.note.squeal = approach(car.note.squeal, slip, 10.0f, dt);

    const Vector3 at = object.position();
    OneShot how;
    how.bus = AudioBus::kEffects;
    how.spatial = true;
    how.position = at;
    how.min_distance = 8.0f;
    how.max_distance = 250.0f;
    // Playback speed that moves the recorded firing frequency to the current one. The hatch loop
    // holds 51 Hz, so 2040 rpm plays it unchanged and idle at about 0.44. Both layers share the
    // value to stay in tune.
    const float pitch = car.note.firing_hz / profile.clip_firing_hz;
    // One id stands for all three, because they are started together here and cleared together in
    // stop_car.
    if (car.coast == 0) {
        car.coast = audio_.start_voice(audio_.clip(engine_clip_name(profile, false)), how, true);
        car.load = audio_.start_voice(audio_.clip(engine_clip_name(profile, true)), how, true);
        car.squeal = audio_.start_voice(audio_.clip("tyre-squeal"), how, true);
    }
    audio_.update_voice(car.coast, car.note.coast_gain, pitch, at);
    audio_.update_voice(car.load, car.note.load_gain, pitch, at);
    audio_.update_voice(car.squeal, 0.45f * car.note.squeal, 0.9f + 0.25f * car.note.squeal, at);
    (void)world;
}

void GameSounds::update_walker(Walker& walker) {
    Animation* animation = walker.animation.get();
    const AnimationState* state = animation ? stepping_clip(*animation) : nullptr;
    if (!state) {
        // Forgetting the clip makes the next walk count as new, so it does not sound a step
        // against an outdated half cycle.
        walker.clip.clear();
        return;
    }
    // Drops the whole cycles of a looping clip, leaving 0 up to 1; a time of 3.6 gives phase 0.6
    // and so half 1.
    const float phase = state->normalized_time() - std::floor(state->normalized_time());
    const int half = static_cast<int>(std::floor(phase * 2.0f));
    // On a change of clip the phase can jump. The current half is adopted silently, and the first
    // step sounds when that half ends.
    if (walker.clip != state->name()) {
        walker.clip = state->name();
        walker.half_cycle = half;
        return;
    }
    if (half == walker.half_cycle) return;
    walker.half_cycle = half;
    walker.left = !walker.left;
    OneShot how;
    how.bus = AudioBus::kEffects;
    how.spatial = true;
    how.position = animation->game_object().position();
    how.min_distance = 3.0f;
    how.max_distance = 60.0f;
    how.gain = starts_with(state->name(), "run") ? 0.6f : 0.38f;
    // The two feet differ slightly in pitch, so the single footstep clip does not sound
    // mechanical.
    how.pitch = walker.left ? 0.93f : 1.06f;
    audio_.play_one_shot("footstep", how);
    ++footsteps_;
}

void GameSounds::on_frame_end(World& world) {
    // Both conditions must hold, so a car added on frame 31 is picked up at frame 60.
    const bool due = world.frame_count() % kRescanFrames == 0 && world.hierarchy_version() != scanned_stamp_;
    if (rescan_ || due) {
        rescan_ = false;
        scanned_stamp_ = world.hierarchy_version();
        rescan(world);
    }
    const float dt = world.delta_time();
    // The predicate also does the per-frame work. Voices are stopped before an entry is erased,
    // since their ids live only there. An inactive car is silenced but kept.
    std::erase_if(cars_, [&](Car& car) {
        VehicleController* controller = car.car.get();
        if (!controller || !controller->game_object().active_in_hierarchy()) {
            stop_car(car);
            return controller == nullptr;
        }
        update_car(world, car, dt);
        return false;
    });
    // Must run before the loop below, which dereferences each animation unchecked.
    std::erase_if(walkers_, [](const Walker& w) { return !w.animation; });
    for (Walker& walker : walkers_)
        if (walker.animation->game_object().active_in_hierarchy()) update_walker(walker);
}

// The pointer leads into cars_, which on_frame_end may grow or shrink, so use it at once and do
// not keep it across frames.
const EngineNote* GameSounds::engine_note(const GameObject& object) const {
    for (const Car& car : cars_)
        if (const VehicleController* controller = car.car.get();
            controller && &controller->game_object() == &object)
            return &car.note;
    return nullptr;
}

void GameSounds::on_drive_event(World&, const DriveEvent& event) {
    OneShot how;
    switch (event.kind) {
        case DriveEventKind::Checkpoint:
            how.gain = 0.8f;
            audio_.play_one_shot("checkpoint-chime", how);
            break;
        case DriveEventKind::Hit: {
            float strength = 0.0f;
            // The impulse decides when there is one, and lost speed is the fallback. An impulse of
            // 6000 or a loss of 25 both give strength 0.5, hence gain 0.56 and pitch 0.975. With
            // neither, the hit still sounds at gain 0.12.
            if (event.impulse > 0.0f)
                strength = event.impulse / 12000.0f;
            else if (event.speed_lost > 0.0f)
                strength = event.speed_lost / 50.0f;
            strength = std::clamp(strength, 0.0f, 1.0f);
            how.gain = 0.12f + 0.88f * strength;
            how.pitch = 1.1f - 0.25f * strength;
            how.spatial = true;
            how.position = event.position;
            how.min_distance = 6.0f;
            audio_.play_one_shot("impact", how);
            break;
        }
        case DriveEventKind::Finish:
            how.bus = AudioBus::kInterface;
            how.gain = 0.9f;
            audio_.play_one_shot("finish-sting", how);
            break;
        case DriveEventKind::TimeOut:
            how.bus = AudioBus::kInterface;
            how.gain = 0.8f;
            audio_.play_one_shot("time-out", how);
            break;
        case DriveEventKind::Reset:
            how.gain = 0.6f;
            audio_.play_one_shot("car-reset", how);
            break;
        case DriveEventKind::Record:
            how.bus = AudioBus::kInterface;
            how.gain = 0.9f;
            audio_.play_one_shot("reward", how);
            break;
    }
}

}  // namespace hw
