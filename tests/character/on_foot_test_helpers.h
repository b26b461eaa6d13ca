#pragma once
// Small measurements of the on-foot tests: the heading and the fall reports of the log.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "on_foot_test_world.h"
#include "platform/math/mathf.h"

namespace hw::testing {

/// Heading of `object` in degrees: 0 along +z, positive toward +x.
inline float yaw_of(const GameObject& object) {
    const Vector3 forward = object.forward();
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

/// The distance of every "Fell <x> units." line of the log, in order.
inline std::vector<float> fall_reports(const CaptureLogSink& log) {
    std::vector<float> found;
    for (const std::string& line : log.texts(LogLevel::kInfo)) {
        const std::string prefix = "Fell ";
        const std::string suffix = " units.";
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + suffix.size() ||
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string number = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
        found.push_back(std::strtof(number.c_str(), nullptr));
    }
    return found;
}

}  // namespace hw::testing
