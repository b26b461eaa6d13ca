#pragma once
// Scripted input: device changes at given times or frames, read from a small JSON file (see
// docs/input-timeline.md) and replayed by the input service.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_change.h"

namespace hw {

/// One change and when it happens: at `seconds` of real (unscaled) time since the timeline's
/// first frame, or at frame number `frame` counted from 0 at that first frame. Set one; with
/// `frame` set `seconds` is ignored, with neither the change is due at once.
struct TimedInputChange {
    std::optional<double> seconds;
    std::optional<std::uint64_t> frame;
    InputChange change;
};

/// A list of timed changes in file order.
struct InputTimeline {
    std::vector<TimedInputChange> events;
};

/// Outcome of reading a timeline: the timeline, or every problem found, each as
/// "<origin>:<line>:<column>: events[<i>].<field>: <what is wrong>".
struct InputTimelineResult {
    InputTimeline timeline;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Parses timeline text; `origin` names the source in messages. Never throws.
InputTimelineResult parse_input_timeline(std::string_view text, const std::string& origin);
/// Reads and parses a timeline file (messages name the file). Never throws.
InputTimelineResult load_input_timeline(const std::filesystem::path& path);

/// Replays a timeline frame by frame. Owned by the input service.
class InputTimelinePlayer {
public:
    InputTimelinePlayer() = default;
    /// Starts `timeline` from its beginning at the next frame.
    explicit InputTimelinePlayer(InputTimeline timeline);
    /// Called once per frame with the frame's unscaled delta: appends to `out`, in file order,
    /// every change not yet given whose time or frame has come. The first call is frame 0 at 0 s.
    void advance(float unscaled_delta, std::vector<InputChange>& out);
    /// True when every change was given (also for an empty or absent timeline).
    bool finished() const { return remaining_ == 0; }
    /// Frames seen so far.
    std::uint64_t frames_seen() const { return frames_seen_; }

private:
    InputTimeline timeline_;
    std::vector<bool> given_;
    std::size_t remaining_ = 0;
    std::uint64_t frames_seen_ = 0;
    double clock_ = 0.0;
};

}  // namespace hw
