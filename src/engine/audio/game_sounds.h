#pragma once
// The sounds the game makes by itself: every car's engine note and tyres, the driving events'
// hits, chimes and stings, and the on-foot character's footsteps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_synth.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/animation.h"
#include "platform/drive_events.h"
#include "platform/handles.h"
#include "platform/world.h"

namespace hw {

class AudioService;

/// What the engine note of one car is doing: its gear, revs, load and the voices that play it.
struct EngineNote {
    int gear = 0;             ///< 0-based
    float rpm = 0.0f;         ///< engine revolutions per minute
    float load = 0.0f;        ///< 0..1, follows the throttle
    float squeal = 0.0f;      ///< 0..1, follows the tyres' slip
    float firing_hz = 0.0f;   ///< firing frequency: rpm / 60 × cylinders / 2
    float coast_gain = 0.0f;  ///< gain of the dark coasting layer
    float load_gain = 0.0f;   ///< gain of the bright layer under throttle
};

/// What the engine note needs to know of a car at one moment.
struct CarMotion {
    float speed = 0.0f;          ///< m/s along the nose (negative backward)
    float wheel_radius = 0.34f;  ///< m
    float top_speed = 24.0f;  ///< m/s the engine pulls up to: top gear is geared to reach it near the redline
    float throttle = 0.0f;    ///< -1..1
    bool grounded = true;     ///< a wheel touches the ground
};

/// One step of the gearbox and revs of `profile` for a car moving as `car` says, over `dt`
/// seconds of game time: shifts up near the redline and down when the revs sag, lets the revs
/// follow the wheels (or rev freely below walking pace and in the air), and derives the firing
/// frequency and the layer gains. Deterministic; dt 0 changes nothing but the derived figures.
void step_engine_note(EngineNote& note, const EngineProfile& profile, const CarMotion& car, float dt);

/// An engine service (installed by install_audio, after the audio service) that gives every car
/// its engine note (two looping layers pitched to the firing frequency, the bright one louder
/// with throttle) and tyre squeal (gain and pitch from the wheels' slip), plays the driving events
/// (a checkpoint's chime, a hit's impact scaled by its impulse, the finish sting, the time-out, the
/// reset whoosh, the record's reward) and the footsteps of a walking or running character, two
/// per cycle of its walk or run clip. Everything is worked out at the end of each frame, before
/// the mix. Cars and characters are looked for at every scene load and twice a second.
class GameSounds final : public WorldService {
public:
    /// Sounds for `world`, played through `audio` (which must outlive it).
    GameSounds(World& world, AudioService& audio);
    ~GameSounds() override;
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    void on_frame_begin(World& world) override;
    void on_frame_end(World& world) override;
    void on_scene_loaded(World& world) override;

    /// The engine note of the car on `object`, or nullptr when it has none (yet).
    const EngineNote* engine_note(const GameObject& object) const;
    /// Footsteps played so far.
    std::uint64_t footsteps() const { return footsteps_; }
    /// Answers one driving event (called by the hub; tests may call it directly).
    void on_drive_event(World& world, const DriveEvent& event);

private:
    struct Car {
        Ref<VehicleController> car;
        const EngineProfile* profile = nullptr;
        EngineNote note;
        std::uint64_t coast = 0, load = 0, squeal = 0;
    };
    struct Walker {
        Ref<Animation> animation;
        std::string clip;
        int half_cycle = 0;
        bool left = false;
    };

    void subscribe(World& world);
    void rescan(World& world);
    void update_car(World& world, Car& car, float dt);
    void update_walker(Walker& walker);
    void stop_car(Car& car);

    World& world_;
    AudioService& audio_;
    std::vector<Car> cars_;
    std::vector<Walker> walkers_;
    DriveEvents* events_ = nullptr;
    std::size_t subscription_ = 0;
    bool rescan_ = true;
    std::uint64_t scanned_stamp_ = 0;  ///< the world's hierarchy stamp at the latest rescan
    std::uint64_t footsteps_ = 0;
};

}  // namespace hw
