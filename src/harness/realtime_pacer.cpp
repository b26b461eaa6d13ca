// Holds frames back to the wall clock.

#include "harness/realtime_pacer.h"

#include <thread>

namespace hw {

void RealtimePacer::wait() {
    if (!enabled_) return;
    const auto now = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame_));
    // Smaller delays are caught up by waits that return at once.
    if (!started_ || now - due_ > std::chrono::seconds(1)) {
        started_ = true;
        due_ = now + frame;
        return;
    }
    if (due_ > now) std::this_thread::sleep_until(due_);
    // Advancing from the due time, not from now, keeps sleep overshoot from adding up.
    due_ += frame;
}

}  // namespace hw
