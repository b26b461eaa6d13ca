#pragma once
// Puts the player's car back on the road: on the "Reset" button, when it lies on its roof, and
// when it leaves the drivable area.

#include <cstddef>

#include "platform/drive_events.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Placed on a drivable car. The car is put back when the "Reset" button is pressed, when it has
/// lain tilted past 70 degrees for `flippedSeconds` of real time, or at once when it is outside
/// `edge` metres of the map's centre on x or z or below `lowest` metres. While a course stage
/// runs it goes back to the last checkpoint taken (from the DriveEvents Checkpoint events),
/// facing the next trigger; otherwise to the nearest point of a road under `roads` (boxes
/// stretched along their local z), facing along the road the way the car was heading. It stands
/// still there, and a Reset event is raised. The mission clock is not touched.
class CarReset final : public Script {
public:
    ObjectRef roads;              ///< the group of road objects
    float edge = 490.0f;          ///< metres from the centre along x or z the car may go
    float lowest = -5.0f;         ///< metres; below this the car has fallen off the world
    float flippedSeconds = 3.0f;  ///< real seconds on its side or roof before it is put back
    float lift = 0.6f;            ///< metres above the ground the car is put down at

    void start();
    void update();
    /// Puts the car back now (also bound to the on-screen "Reset car" button).
    void ResetCar();

    template <class O>
    static void operations(O& o) {
        o("ResetCar", &CarReset::ResetCar);
    }

    template <class V>
    void fields(V& v) {
        v("roads", roads);
        v("edge", edge);
        v("lowest", lowest);
        v("flippedSeconds", flippedSeconds);
        v("lift", lift);
    }

    /// True when `position` lies outside the drivable area.
    bool outside(Vector3 position) const;

private:
    void on_drive_event(const DriveEvent& event);
    /// Where a car at `from` heading along `nose` goes back to on the roads, and its heading.
    bool nearest_road(Vector3 from, Vector3 nose, Vector3& at, float& heading) const;

    bool has_checkpoint_ = false;
    Vector3 checkpoint_;
    float flipped_for_ = 0.0f;
};

}  // namespace hw
