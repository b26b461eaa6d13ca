#pragma once
// What one physics step of a follow camera sees of the player's input: everything that arrived
// since the previous step, whatever the frame rate.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input.h"
#include "platform/math/vector2.h"
#include "platform/world.h"

namespace hw {

/// The mouse, wheel and zoom keys as one physics step of SimpleRpgCamera sees them.
struct MouseStep {
    bool left_held = false;   ///< button 0 held now or in a frame since the last step
    bool right_held = false;  ///< button 1 likewise
    float mouse_x = 0.0f;     ///< "Mouse X" summed over the frames since the last step that held a button
    float mouse_y = 0.0f;     ///< "Mouse Y" likewise
    bool wheel_out = false;   ///< "Mouse ScrollWheel" went below 0 in a frame since the last step
    bool wheel_in = false;    ///< it went above 0 in such a frame
    bool zoom_out_pressed = false;  ///< the zoom-out key went down in such a frame
    bool zoom_in_pressed = false;   ///< the zoom-in key went down in such a frame
};

/// Gathers the frames' mouse input between physics steps, so that a drag turns a camera by the
/// same angle and a key press or wheel notch counts once at any frame rate: the first physics
/// step of a frame takes what the frames since the previous step brought (the frame's own input
/// included), a second step in the same frame finds nothing new. The camera calls take() at the
/// top of every fixed_update and after_frame() in every update.
class MouseStepGatherer {
public:
    /// Input for this physics step; `zoom_in` and `zoom_out` are the camera's zoom keys.
    MouseStep take(World& world, const Input& input, KeyCode zoom_in, KeyCode zoom_out);
    /// End of a frame's update: keeps the frame's input for the next step when no step took it.
    void after_frame(World& world, const Input& input, KeyCode zoom_in, KeyCode zoom_out);

private:
    void fold(const Input& input, KeyCode zoom_in, KeyCode zoom_out);
    void forget_missed_frames(World& world);

    MouseStep pending_;
    std::uint64_t taken_frame_ = 0;  ///< the frame whose input a step took
    std::uint64_t seen_frame_ = 0;   ///< the last frame this gatherer saw
};

/// The touches as one physics step of MobileSimpleRpgCamera sees them: every finger listed in a
/// frame since the previous step, in landing order, at its latest position; phase "began" when it
/// landed since the last step, else "moved" with its movement since then when it moved (also when
/// it was lifted after moving, so no motion is lost), else its latest phase (ended, or stationary
/// for a resting finger). Movement after a landing goes to the next step, which sees it move.
struct TouchStep {
    std::vector<Touch> touches;           ///< touch 0 first
    std::optional<float> landing_spread;  ///< spread of touches 0 and 1 when the later of two landed
    /// Number of touches.
    int count() const { return static_cast<int>(touches.size()); }
    /// Touch `index`, or a default Touch past the end.
    Touch at(int index) const {
        return index >= 0 && index < count() ? touches[static_cast<std::size_t>(index)] : Touch{};
    }
};

/// Gathers the frames' touches between physics steps, as MouseStepGatherer does for the mouse.
class TouchStepGatherer {
public:
    /// Input for this physics step.
    TouchStep take(World& world, const Input& input);
    /// End of a frame's update: keeps the frame's touches for the next step when no step took them.
    void after_frame(World& world, const Input& input);

private:
    struct Finger {
        Touch latest;
        bool began = false;  ///< landed since the last step
        bool moved = false;  ///< moved since the last step (after its landing, when it landed)
        Vector2 motion;      ///< that movement
    };
    void fold(const Input& input);
    void forget_missed_frames(World& world);

    std::vector<Finger> fingers_;
    std::optional<float> landing_spread_;
    std::uint64_t taken_frame_ = 0;
    std::uint64_t seen_frame_ = 0;
};

}  // namespace hw
