#pragma once
// How a car's wheels stand, for whoever draws them: the steer of the front pair and the roll of all.

namespace hw {

/// The wheels' pose at the latest fixed step.
struct WheelPose {
    float steer_degrees = 0.0f;  ///< front wheels' turn about the car's up, positive toward its right
    float spin_degrees = 0.0f;   ///< 0..360: how far every wheel has rolled about its axle, forward positive
};

/// A component whose object shows wheels (mesh parts named wheel_fl, wheel_fr, wheel_rl,
/// wheel_rr on it or its children): the renderer turns those parts by its pose.
class WheeledBody {
public:
    virtual ~WheeledBody() = default;
    /// The wheels' pose now; both angles are finite.
    virtual WheelPose wheel_pose() const = 0;
};

}  // namespace hw
