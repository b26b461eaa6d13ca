// The yaw wrap of the follow cameras: one turn at most per call, the half turns stay.

#include <gtest/gtest.h>

#include "camera/orbit_yaw.h"

namespace hw {
namespace {

// Checks wrap_orbit_yaw, which takes a resting and a current orientation and adjusts their yaws in
// place. The resting yaw is wrapped first and the current yaw is then brought toward it, so the
// order matters: 190 becomes -170, and only then is 170 more than half a turn ahead and becomes
// -190. Each yaw moves by at most 360 per call: 900 becomes 540, and 0, now 540 behind, becomes
// 360.
struct WrapCase {
    const char* name;
    float origin_in, input_in;
    float origin_out, input_out;
};

TEST(OrbitYaw, WrapsEachYawByAtMostOneTurn) {
    const WrapCase cases[] = {
        {"inside the range nothing moves", 30.0f, -20.0f, 30.0f, -20.0f},
        {"a resting yaw of exactly -180 stays", -180.0f, 0.0f, -180.0f, 0.0f},
        {"a resting yaw of exactly 180 stays", 180.0f, 0.0f, 180.0f, 0.0f},
        {"a resting yaw just below -180 comes round", -181.0f, 0.0f, 179.0f, 0.0f},
        {"after the resting yaw wraps the current yaw follows", 190.0f, 170.0f, -170.0f, -190.0f},
        {"a current yaw exactly half a turn ahead stays", 0.0f, 180.0f, 0.0f, 180.0f},
        {"a current yaw exactly half a turn behind stays", 0.0f, -180.0f, 0.0f, -180.0f},
        {"a current yaw beyond half a turn ahead comes back", 0.0f, 181.0f, 0.0f, -179.0f},
        {"a current yaw beyond half a turn behind comes forward", 0.0f, -181.0f, 0.0f, 179.0f},
        {"two turns out: one turn per call", 0.0f, 720.0f, 0.0f, 360.0f},
        {"a resting yaw far out also moves one turn only", 900.0f, 0.0f, 540.0f, 360.0f},
        {"540 becomes 180 and stays there", 540.0f, 0.0f, 180.0f, 0.0f},
    };
    for (const WrapCase& c : cases) {
        // The pitches get values that no row uses as a yaw, so a mixed-up component would show.
        Vector2 origin{c.origin_in, 12.0f};
        Vector2 input{c.input_in, -7.0f};
        wrap_orbit_yaw(origin, input);
        EXPECT_FLOAT_EQ(origin.x, c.origin_out) << c.name;
        EXPECT_FLOAT_EQ(input.x, c.input_out) << c.name;
        EXPECT_EQ(origin.y, 12.0f) << c.name << ": pitches are not touched";
        EXPECT_EQ(input.y, -7.0f) << c.name << ": pitches are not touched";
    }
}

}  // namespace
}  // namespace hw
