#pragma once
// Driving events that the game's feedback (HUD flashes, sound, records) listens to. Whoever sees a
// driving event happen raises it here; listeners are called at once, in the order they subscribed.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

namespace hw {

/// What happened to the player's car.
enum class DriveEventKind {
    Checkpoint,  ///< a course checkpoint was taken
    Hit,         ///< the car hit something solid
    Finish,      ///< a stage or parking level was finished
    TimeOut,     ///< the clock ran out
    Reset,       ///< the car was put back on the road
    Record,      ///< a finish set a new best time
};

/// One driving event with what listeners need to answer it.
struct DriveEvent {
    DriveEventKind kind = DriveEventKind::Checkpoint;
    Vector3 position{};       ///< where it happened, world space
    float impulse = 0.0f;     ///< Hit: the collision impulse, N s
    float speed_lost = 0.0f;  ///< Hit: speed lost in the hit, km/h
    float stage_time = 0.0f;  ///< Checkpoint, Finish, TimeOut: stage clock, seconds
    int coins = 0;            ///< Finish: coins paid for it
    std::string course;       ///< the stage or level it belongs to ("" when none)
};

/// The world's hub of driving events; a WorldService so every world has its own.
class DriveEvents final : public WorldService {
public:
    using Listener = std::function<void(World&, const DriveEvent&)>;

    /// Calls `listener` for every later event; returns an id for unsubscribe.
    std::size_t subscribe(Listener listener) {
        listeners_.emplace_back(++next_id_, std::move(listener));
        return next_id_;
    }
    /// Stops the listener with this id; unknown ids are ignored.
    void unsubscribe(std::size_t id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    /// Tells every listener of `event`; a listener may subscribe or unsubscribe while called.
    void raise(World& world, const DriveEvent& event) {
        auto snapshot = listeners_;
        for (auto& [id, listener] : snapshot)
            listener(world, event);
    }

private:
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t next_id_ = 0;
};

}  // namespace hw
