#pragma once
// A 4-ary min-heap of timers ordered by due time, ties by insertion order.

#include <cstdint>
#include <vector>

namespace hw {

/// Pending timers of the scheduler. Each entry carries an opaque payload index. Push and pop
/// are O(log4 n); stays cheap with hundreds of thousands of entries. Main thread only.
class TimerHeap {
public:
    /// One pending timer.
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint32_t payload;
    };

    /// Adds a timer due at `due` (seconds of game time); `order` breaks ties (smaller first).
    void push(double due, std::uint64_t order, std::uint32_t payload) {
        entries_.push_back(Entry{due, order, payload});
        sift_up(entries_.size() - 1);
    }
    /// True when no timer is pending.
    bool empty() const { return entries_.empty(); }
    /// Number of pending timers.
    std::size_t size() const { return entries_.size(); }
    /// The earliest timer; the heap must not be empty.
    const Entry& top() const { return entries_.front(); }
    /// Removes the earliest timer; the heap must not be empty.
    void pop() {
        entries_.front() = entries_.back();
        entries_.pop_back();
        if (!entries_.empty()) sift_down(0);
    }
    /// Drops every timer.
    void clear() { entries_.clear(); }

private:
    static bool before(const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    }
    void sift_up(std::size_t index) {
        Entry moving = entries_[index];
        while (index > 0) {
            std::size_t parent = (index - 1) / 4;
            if (!before(moving, entries_[parent])) break;
            entries_[index] = entries_[parent];
            index = parent;
        }
        entries_[index] = moving;
    }
    void sift_down(std::size_t index) {
        const std::size_t count = entries_.size();
        Entry moving = entries_[index];
        for (;;) {
            std::size_t first = index * 4 + 1;
            if (first >= count) break;
            std::size_t best = first;
            std::size_t last = first + 4 < count ? first + 4 : count;
            for (std::size_t child = first + 1; child < last; ++child)
                if (before(entries_[child], entries_[best])) best = child;
            if (!before(entries_[best], moving)) break;
            entries_[index] = entries_[best];
            index = best;
        }
        entries_[index] = moving;
    }

    std::vector<Entry> entries_;
};

}  // namespace hw
