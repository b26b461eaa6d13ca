// Touch phases: began, moved, stationary, ended and cancelled, frame by frame.

#include "engine/input/touch_list.h"

#include <algorithm>
#include <string>

namespace hw {

// Turns a frame's finger changes into touch phases. A snapshot runs begin_frame, then the begin,
// move and end calls, then end_frame, which derives each phase from the flags and positions those
// calls left behind. Entries carry over between snapshots, so skipping either outer call leaves
// stale phases or finished touches in the list.
void TouchList::begin_frame() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.finished; });
    for (Entry& entry : entries_) {
        entry.frame_start = entry.touch.position;
        entry.began = false;
        if (entry.finish_next_frame) {
            entry.finished = true;
            entry.finish_next_frame = false;
        }
    }
}

TouchList::Entry* TouchList::live(int finger) {
    // Entries already lifted or due to finish are passed over, so a finger that lifts and lands
    // again within one frame gets a second entry.
    for (Entry& entry : entries_)
        if (entry.touch.finger_id == finger && !entry.finished && !entry.finish_next_frame) return &entry;
    return nullptr;
}

void TouchList::begin(int finger, Vector2 position, Log& log) {
    if (live(finger)) {
        log.warning("Input: finger " + std::to_string(finger) + " is already down");
        return;
    }
    Entry entry;
    entry.touch.finger_id = finger;
    entry.touch.position = position;
    entry.frame_start = position;
    entry.began = true;
    entries_.push_back(entry);
}

void TouchList::move(int finger, Vector2 position, Log& log) {
    Entry* entry = live(finger);
    if (!entry) {
        log.warning("Input: finger " + std::to_string(finger) + " moved but is not down");
        return;
    }
    entry->touch.position = position;
}

void TouchList::end(int finger, const Vector2* position, bool cancelled, Log& log) {
    Entry* entry = live(finger);
    if (!entry) {
        log.warning("Input: finger " + std::to_string(finger) + " lifted but is not down");
        return;
    }
    if (position) entry->touch.position = *position;
    entry->cancelled = cancelled;
    // A tap landing and lifting in frame 1 shows as began there; begin_frame then marks it
    // finished, frame 2 shows ended, and frame 3 erases it.
    if (entry->began)
        entry->finish_next_frame = true;
    else
        entry->finished = true;
}

void TouchList::end_frame() {
    for (Entry& entry : entries_) {
        Touch& touch = entry.touch;
        // Measured from the frame's start, not the last move: from x 10, moves to 12 and 13 give
        // 3.
        touch.delta_position = entry.began ? Vector2::kZero : touch.position - entry.frame_start;
        if (entry.began)
            touch.phase = TouchPhase::kBegan;
        else if (entry.finished)
            touch.phase = entry.cancelled ? TouchPhase::kCancelled : TouchPhase::kEnded;
        else
            touch.phase = touch.position == entry.frame_start ? TouchPhase::kStationary : TouchPhase::kMoved;
    }
}

const Touch* TouchList::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)].touch;
}

}  // namespace hw
