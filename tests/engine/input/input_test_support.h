#pragma once
// A world with an input service, for the input tests.

#include "engine/input/install_input.h"
#include "support/test_world.h"

namespace hw::testing {

/// A TestWorld with the default input bindings installed.
struct InputWorld {
    TestWorld t;
    InputService& input = install_input(t.world);

    /// Runs one frame of `dt` seconds of real time.
    void frame(float dt = 0.02f) { t.world.step(dt); }
};

}  // namespace hw::testing
