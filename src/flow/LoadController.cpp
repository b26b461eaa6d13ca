/*
 * Runs the wait and the background load as one coroutine, which gives control back to the engine
 * between checks instead of blocking a frame.
 */
#include "flow/LoadController.h"

#include "platform/scene_load.h"
#include "platform/world.h"

namespace hw {
namespace {

constexpr float kPauseSeconds = 3.0f;
constexpr float kReadyProgress = 0.9f;
constexpr const char* kMainMapScene = "DemoGlobalMap";

}  // namespace

void LoadController::start() {
    start_sequence(load_main_map());
}

Sequence LoadController::load_main_map() {
    co_await wait_seconds(kPauseSeconds);
    AsyncSceneLoad load = world().load_scene_async(kMainMapScene);
    load.set_allow_activation(false);
    while (!load.is_done()) {
        // An exact comparison: activation is released only in a frame where progress equals this
        // very float.
        if (load.progress() == kReadyProgress) load.set_allow_activation(true);
        co_await next_frame();
    }
}

}  // namespace hw
