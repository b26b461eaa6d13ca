#pragma once
// A 4-ary min-heap of timers ordered by due time, ties by insertion order, laid out so that
// the four children of a node share one cache line.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace hw {

/// Pending timers of the scheduler. Each entry carries an opaque payload index (below 2^24)
/// and an insertion order (below 2^40) that breaks ties. Push and pop are O(log4 n) with one
/// cache line per level; stays cheap with hundreds of thousands of entries. Main thread only.
class TimerHeap {
public:
    /// One pending timer.
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint32_t payload;
    };

    TimerHeap() = default;
    TimerHeap(const TimerHeap&) = delete;
    TimerHeap& operator=(const TimerHeap&) = delete;
    ~TimerHeap() { std::free(slots_); }

    /// Adds a timer due at `due` (seconds of game time); `order` breaks ties (smaller first).
    void push(double due, std::uint64_t order, std::uint32_t payload) {
        if (size_ == capacity_) grow();
        slots_[kOffset + size_] = pack(due, order, payload);
        sift_up(size_++);
    }
    /// True when no timer is pending.
    bool empty() const { return size_ == 0; }
    /// Number of pending timers.
    std::size_t size() const { return size_; }
    /// The earliest timer; the heap must not be empty.
    Entry top() const { return unpack(slots_[kOffset]); }
    /// Removes the earliest timer; the heap must not be empty.
    void pop() {
        --size_;
        if (size_ == 0) return;
        slots_[kOffset] = slots_[kOffset + size_];
        sift_down(0);
    }
    /// Replaces the earliest timer with a new one (a repeating timer's next occurrence) in one
    /// sift; the heap must not be empty.
    void replace_top(double due, std::uint64_t order, std::uint32_t payload) {
        slots_[kOffset] = pack(due, order, payload);
        sift_down(0);
    }
    /// Drops every timer.
    void clear() { size_ = 0; }

private:
    struct Slot {
        double due;
        std::uint64_t key;  // order in the high 40 bits, payload in the low 24
    };
    static constexpr std::size_t kOffset = 3;  // children of logical i sit at 4(i+1) .. 4(i+1)+3
    static constexpr std::size_t kLine = 64;

    static Slot pack(double due, std::uint64_t order, std::uint32_t payload) {
        return Slot{due, (order << 24) | (payload & 0xFFFFFFu)};
    }
    static Entry unpack(const Slot& slot) {
        return Entry{slot.due, slot.key >> 24, static_cast<std::uint32_t>(slot.key & 0xFFFFFFu)};
    }
    static bool before(const Slot& a, const Slot& b) {
        return a.due < b.due || (a.due == b.due && a.key < b.key);
    }

    void grow() {
        std::size_t capacity = capacity_ ? capacity_ * 2 : 64;
        std::size_t bytes = ((capacity + kOffset) * sizeof(Slot) + kLine - 1) / kLine * kLine;
        auto* slots = static_cast<Slot*>(std::aligned_alloc(kLine, bytes));
        if (!slots) throw std::bad_alloc();
        if (slots_) std::memcpy(slots + kOffset, slots_ + kOffset, size_ * sizeof(Slot));
        std::free(slots_);
        slots_ = slots;
        capacity_ = capacity;
    }
    void sift_up(std::size_t index) {
        Slot moving = slots_[kOffset + index];
        while (index > 0) {
            std::size_t parent = (index - 1) / 4;
            if (!before(moving, slots_[kOffset + parent])) break;
            slots_[kOffset + index] = slots_[kOffset + parent];
            index = parent;
        }
        slots_[kOffset + index] = moving;
    }
    void sift_down(std::size_t index) {
        Slot moving = slots_[kOffset + index];
        for (;;) {
            std::size_t first = index * 4 + 1;
            if (first >= size_) break;
            std::size_t last = first + 4 < size_ ? first + 4 : size_;
            std::size_t best = first;
            for (std::size_t child = first + 1; child < last; ++child)
                if (before(slots_[kOffset + child], slots_[kOffset + best])) best = child;
            if (!before(slots_[kOffset + best], moving)) break;
            slots_[kOffset + index] = slots_[kOffset + best];
            index = best;
        }
        slots_[kOffset + index] = moving;
    }

    Slot* slots_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace hw
