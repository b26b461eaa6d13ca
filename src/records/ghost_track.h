#pragma once
// The ghost of a run: the car's pose at every fixed step, kept as a small quantised delta stream.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace hw {

/// One fixed step of a ghost: where the car was and how it was turned.
struct GhostPose {
    Vector3 position{};
    Quaternion rotation{};
};

/// A decoded ghost: the car it shows and its poses, one per fixed step from the start taken.
struct GhostTrack {
    std::string car;  ///< the car template's name
    int paint = 0;    ///< the car's index in the garage (its paint and model)
    std::vector<GhostPose> poses;
};

/// Millimetres per unit of a stored position; positions are exact to half a millimetre.
inline constexpr float kGhostPositionStep = 0.001f;
/// Units per 1.0 of a stored rotation component.
inline constexpr float kGhostRotationScale = 16384.0f;

/// Encodes `track` as text fit for the progress store: "G1:" and the base64 of a byte stream
/// holding the car, the paint, the count, then per step the second difference of the quantised
/// position and the first difference of the quantised rotation as zigzag varints, closed by a
/// checksum of everything before it.
std::string encode_ghost(const GhostTrack& track);
/// Decodes what encode_ghost wrote; none (with `why` set) for another version, bad base64, a
/// stream cut short or a checksum that does not match.
std::optional<GhostTrack> decode_ghost(std::string_view text, std::string& why);

/// Collects the poses of a run as it is driven.
class GhostRecorder {
public:
    /// Starts a new track for `car` painted `paint`.
    void begin(std::string car, int paint);
    /// Adds the pose of one fixed step.
    void add(const GhostPose& pose) { track_.poses.push_back(pose); }
    /// The track so far.
    const GhostTrack& track() const { return track_; }

private:
    GhostTrack track_;
};

}  // namespace hw
