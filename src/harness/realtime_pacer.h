#pragma once
// Holds frames back to the wall clock for `harvelwind play --realtime`.

#include <chrono>

namespace hw {

/// Paces frames of a fixed length to the wall clock: wait() returns when the next frame is due,
/// counting from the first call. A frame that is late is not made up by skipping; the schedule
/// restarts from it when it is more than a second behind. Disabled, wait() returns at once.
class RealtimePacer {
public:
    /// A pacer for frames of `frame_seconds` (> 0); `enabled` false makes it do nothing.
    RealtimePacer(double frame_seconds, bool enabled) : frame_(frame_seconds), enabled_(enabled) {}
    /// Blocks until the next frame is due.
    void wait();
    /// True when the pacer sleeps.
    bool enabled() const { return enabled_; }

private:
    using Clock = std::chrono::steady_clock;
    double frame_;
    bool enabled_;
    bool started_ = false;
    Clock::time_point due_;
};

}  // namespace hw
