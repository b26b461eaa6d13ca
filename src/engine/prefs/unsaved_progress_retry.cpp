#include "engine/prefs/unsaved_progress_retry.h"

#include <memory>

namespace hw {

void UnsavedProgressRetry::on_frame_end(World& world) {
    if (world.prefs().unsaved_keys().empty()) {
        since_try_ = 0.0f;
        return;
    }
    since_try_ += world.unscaled_delta_time();
    if (since_try_ < kRetrySeconds) return;
    since_try_ = 0.0f;
    world.prefs().retry_unsaved();
}

void install_unsaved_progress_retry(World& world) {
    world.add_service(std::make_unique<UnsavedProgressRetry>());
}

}  // namespace hw
