#pragma once
// Running the scene part of an ad callback only while its script lives.

#include <utility>

#include "platform/handles.h"
#include "platform/script_type.h"
#include "platform/world.h"

namespace hw {

/// Runs `effect(script)` for a service callback that may arrive after `script` was removed (an
/// advert answering after a scene change). While the script lives it runs as a guarded hook: an
/// exception such as a missing reference becomes one error line naming the script, its object and
/// "callback". Once the script is gone it does not run at all, since the scene objects it would
/// touch went with it; whatever the callback does beside `effect` (a log line, a payout) still
/// happens. Call on the main thread only.
template <class T, class F>
void with_live_script(const Ref<T>& script, F&& effect) {
    T* live = script.get();
    if (!live) return;
    live->world().run_guarded(*live, Hook::kCallback, [&] { std::forward<F>(effect)(*live); });
}

}  // namespace hw
