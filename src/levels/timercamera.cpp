#include "levels/timercamera.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

/// Seconds of game time the intro camera runs.
constexpr float kIntroSeconds = 30.0f;
/// Seconds of game time between repeats of the intro's end.
constexpr float kRepeatSeconds = 1000.0f;

}  // namespace

void timercamera::start() {
    if (progress::int_flag(world().prefs(), progress::kSkipCameraIntroKey)) {
        cameraanim->set_active(false);
        tim->set_active(true);
        gizmozsea->set_active(true);
        gizmoz->set_active(false);
        return;
    }
    invoke_repeating(&timercamera::cameratrue, kIntroSeconds, kRepeatSeconds);
}

void timercamera::cameratrue() {
    cameraanim->set_active(false);
    tim->set_active(true);
    gizmoz->set_active(true);
}

}  // namespace hw
