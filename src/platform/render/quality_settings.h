#pragma once
// Graphics quality levels: named presets from the settings file, one in force.

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"

namespace hw {

/// The quality levels as the settings file lists them (index 0 is the lowest).
struct QualityLevels {
    std::vector<std::string> names{"Low", "Medium", "High", "Very High"};
    int default_level = 2;  ///< level in force at start-up
    /// Level a browser tab starts at instead (phones' browsers and software renderers); -1: the
    /// same as `default_level`. Only the page build reads it.
    int browser_default_level = -1;
    /// The window lowers the picture's cost below the chosen level while frames run long, and
    /// raises it back when they fit again (the chosen level stays the ceiling).
    bool adaptive = true;
    /// Frames per second the adaptation aims for.
    int target_fps = 60;
};

/// The world's quality levels, a service: `world().service<QualitySettings>()` (installed by the
/// app with the other render services; nullptr in a bare world). Headless runs have nothing
/// costly to apply; the level and the last change's flag are kept for the game and for tests.
class QualitySettings final : public WorldService {
public:
    /// Levels from `levels`; an empty list gets one level "Default", an out-of-range default
    /// level is replaced by 0, each with a warning on `log` (which must outlive the service).
    QualitySettings(Log& log, QualityLevels levels);

    /// Number of levels (at least 1).
    int level_count() const { return static_cast<int>(names_.size()); }
    /// Level names by index.
    const std::vector<std::string>& names() const { return names_; }
    /// Index of the level in force.
    int current_level() const { return current_; }
    /// Puts level `index` in force; `apply_expensive` also applies the costly changes (anti-
    /// aliasing and the like). An index outside 0..level_count()-1 is refused with a warning.
    /// Returns true when the level was accepted (also when it was already in force).
    bool set_level(int index, bool apply_expensive = true);
    /// Whether the latest accepted change asked for the costly changes (true before any change).
    bool last_change_applied_expensive() const { return last_apply_expensive_; }
    /// Whether the window adapts the picture's cost to the frame time (below the level in force).
    bool adaptive() const { return adaptive_; }
    /// Turns the adaptation on or off.
    void set_adaptive(bool on) { adaptive_ = on; }
    /// Frames per second the adaptation aims for (at least 1).
    int target_fps() const { return target_fps_; }

private:
    Log& log_;
    std::vector<std::string> names_;
    int current_ = 0;
    bool last_apply_expensive_ = true;
    bool adaptive_ = true;
    int target_fps_ = 60;
};

}  // namespace hw
