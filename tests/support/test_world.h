#pragma once
// A world with a capturing log, for tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "platform/world.h"

namespace hw::testing {

/// Owns a World whose log lines are captured; steps frames of a fixed real delta.
struct TestWorld {
    explicit TestWorld(TimeSettings settings = {}) : world(settings, nullptr) {
        log = std::make_shared<CaptureLogSink>();
        world.log().add_sink(log);
    }
    /// Runs `frames` frames of `dt` seconds of real time each.
    void frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i)
            world.step(dt);
    }

    World world;
    std::shared_ptr<CaptureLogSink> log;
};

}  // namespace hw::testing
