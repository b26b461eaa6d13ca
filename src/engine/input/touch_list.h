#pragma once
// The fingers on the screen and their phase in the current frame.

#include <vector>

#include "platform/input.h"
#include "platform/log.h"

namespace hw {

/// Keeps the touches in landing order and works out each one's phase per frame. A finger that
/// lands and lifts within one frame shows as began in that frame and as ended in the next, so
/// both phases are seen. An ended or cancelled touch is listed for that one frame.
class TouchList {
public:
    /// Start of a snapshot: drops touches that finished in the previous frame and remembers
    /// where the others are.
    void begin_frame();
    /// A finger lands; refused with a warning when that finger is already down.
    void begin(int finger, Vector2 position, Log& log);
    /// A finger moves; refused with a warning when it is not down.
    void move(int finger, Vector2 position, Log& log);
    /// A finger lifts (or is cancelled), at `position` when given; refused when it is not down.
    void end(int finger, const Vector2* position, bool cancelled, Log& log);
    /// End of a snapshot: fixes each touch's phase and movement since the previous frame.
    void end_frame();

    /// Touches listed this frame.
    int count() const { return static_cast<int>(entries_.size()); }
    /// Touch `index`, or nullptr outside 0..count()-1.
    const Touch* at(int index) const;

private:
    struct Entry {
        Touch touch;
        Vector2 frame_start;
        bool began = false;
        bool finished = false;
        bool cancelled = false;
        bool finish_next_frame = false;
    };
    Entry* live(int finger);

    std::vector<Entry> entries_;
};

}  // namespace hw
