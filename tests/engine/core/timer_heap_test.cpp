// The scheduler's timer heap pops in (due, order) order whatever the insertion pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "engine/core/timer_heap.h"

namespace hw {
namespace {

TEST(TimerHeap, PopsInDueThenOrderWithInterleavedPushesAndReplacements) {
    // A fixed seed makes each run perform the same actions, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> due_of(0, 50);  // many equal due times
    TimerHeap heap;
    // A plain list of what the heap should hold. Tuples compare by due first and order second, so
    // its smallest element is the expected top.
    std::vector<std::tuple<double, std::uint64_t, std::uint32_t>> model;
    std::uint64_t order = 0;
    for (int round = 0; round < 20000; ++round) {
        int action = static_cast<int>(random() % 3);
        // Two of three actions push, so the heap keeps growing. An empty model also pushes, so top
        // is never asked of an empty heap.
        if (action < 2 || model.empty()) {
            double due = due_of(random);
            heap.push(due, order, static_cast<std::uint32_t>(order & 0xFFFFFF));
            model.emplace_back(due, order, static_cast<std::uint32_t>(order & 0xFFFFFF));
            ++order;
            continue;
        }
        auto earliest = std::min_element(model.begin(), model.end());
        TimerHeap::Entry top = heap.top();
        ASSERT_EQ(top.due, std::get<0>(*earliest));
        ASSERT_EQ(top.order, std::get<1>(*earliest));
        ASSERT_EQ(top.payload, std::get<2>(*earliest));
        if (random() % 2) {
            heap.pop();
            model.erase(earliest);
        } else {
            // Reschedules the entry at the same or a later time, as a repeating call would. The
            // payload stays while the order is new, so on equal due times it goes behind older
            // entries.
            double due = top.due + due_of(random);
            heap.replace_top(due, order, top.payload);
            *earliest = {due, order, top.payload};
            ++order;
        }
    }
    // Sorting gives the full expected order for draining whatever is left.
    std::sort(model.begin(), model.end());
    for (const auto& expected : model) {
        ASSERT_FALSE(heap.empty());
        EXPECT_EQ(heap.top().order, std::get<1>(expected));
        heap.pop();
    }
    EXPECT_TRUE(heap.empty());
}

}  // namespace
}  // namespace hw
