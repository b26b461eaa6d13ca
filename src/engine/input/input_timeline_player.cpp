// Replaying a timeline: each change is given in the first frame whose time or number reaches it.

#include "engine/input/input_timeline.h"

namespace hw {

namespace {
// Frame deltas add up with rounding; a change at 1.0 s is due in the frame that reaches 0.9999999.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

InputTimelinePlayer::InputTimelinePlayer(InputTimeline timeline)
    : timeline_(std::move(timeline)),
      given_(timeline_.events.size(), false),
      remaining_(timeline_.events.size()) {}

void InputTimelinePlayer::advance(float unscaled_delta, std::vector<InputChange>& out) {
    const std::uint64_t frame = frames_seen_++;
    if (frame > 0) clock_ += unscaled_delta;
    if (remaining_ == 0) return;
    for (std::size_t i = 0; i < timeline_.events.size(); ++i) {
        if (given_[i]) continue;
        const TimedInputChange& event = timeline_.events[i];
        const bool due =
            event.frame ? *event.frame <= frame : event.seconds.value_or(0.0) <= clock_ + kTimeEpsilon;
        if (!due) continue;
        given_[i] = true;
        --remaining_;
        out.push_back(event.change);
    }
}

}  // namespace hw
