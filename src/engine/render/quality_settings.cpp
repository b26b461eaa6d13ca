// The quality level in force and its bounds.

#include "platform/render/quality_settings.h"

#include <string>
#include <utility>

namespace hw {

// A target below 1 becomes 60.
QualitySettings::QualitySettings(Log& log, QualityLevels levels)
    : log_(log),
      names_(std::move(levels.names)),
      adaptive_(levels.adaptive),
      target_fps_(levels.target_fps < 1 ? 60 : levels.target_fps) {
    if (names_.empty()) {
        log_.warning("quality: no levels given; using one level \"Default\"");
        names_.emplace_back("Default");
    }
    // Checked after the fallback name is in place, so level 0 exists: with no names and a default
    // of 3, the list becomes "Default" and the level 0.
    current_ = levels.default_level;
    if (current_ < 0 || current_ >= level_count()) {
        log_.warning("quality: default level " + std::to_string(current_) + " is not a level; using 0");
        current_ = 0;
    }
}

bool QualitySettings::set_level(int index, bool apply_expensive) {
    // A refused index leaves both the level and the expensive flag as they were.
    if (index < 0 || index >= level_count()) {
        log_.warning("quality level " + std::to_string(index) + " refused: levels are 0 to " +
                     std::to_string(level_count() - 1));
        return false;
    }
    current_ = index;
    // Only recorded here; this method applies no settings itself.
    last_apply_expensive_ = apply_expensive;
    return true;
}

}  // namespace hw
