// The three-hit counter: one life per enemy collision through real physics, the icons and the game
// over seen by each frame, and what happens past zero.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "health_arena.h"
#include "levels/khon.h"

namespace hw {
namespace {

using testing::CarArena;
using testing::set_states;
using testing::states;

// Counts enemy collisions down from three lives and checks what the counter switches. A collision
// only lowers tedadbarkhord; a frame then acts on the exact value it finds, so a value that no
// frame sees has no effect. The tests compare all six objects as one string in the fixture's fixed
// order, after real throws or after setting the count or the flags by hand.
constexpr float kStep = CarArena::kStep;

/// The car with the hit counter and everything it switches.
struct HitCounter : CarArena {
    khon* counter = nullptr;
    /// khone1, khone2, khone3, Gameover, Asli, level in that order.
    std::vector<ObjectRef> objects;

    HitCounter() {
        World& world = t.world;
        auto scope = world.build_scope();
        counter = &car.add_script<khon>();
        counter->khone1 = world.create_object("Life1");
        counter->khone2 = world.create_object("Life2");
        counter->khone3 = world.create_object("Life3");
        counter->Gameover = world.create_object("GameOver");
        counter->Asli = world.create_object("Asli");
        counter->level = world.create_object("Level");
        objects = {counter->khone1,   counter->khone2, counter->khone3,
                   counter->Gameover, counter->Asli,   counter->level};
        set_states(objects, "111011");
    }
};

TEST(HitCounter, EachEnemyHitTakesOneLifeIcon) {
    struct Row {
        int hits;
        int left;
        const char* states;  ///< khone1, khone2, khone3, Gameover, Asli, level
    };
    // A count of 2 hides khone3, 1 hides khone2, and 0 hides khone1, Asli and level and shows
    // Gameover. At -1 nothing is switched, so the last row repeats the states before it.
    const std::vector<Row> rows = {
        {0, 3, "111011"}, {1, 2, "110011"}, {2, 1, "100011"}, {3, 0, "000100"}, {4, -1, "000100"},
    };
    HitCounter h;
    h.t.frames(1, kStep);
    int thrown = 0;
    for (const Row& row : rows) {
        for (; thrown < row.hits; ++thrown)
            h.throw_at_car("enemy");
        EXPECT_EQ(h.counter->tedadbarkhord, row.left) << row.hits << " hits";
        EXPECT_EQ(states(h.objects), row.states) << row.hits << " hits";
    }
    EXPECT_FLOAT_EQ(h.t.world.time_scale(), 1.0f) << "the hit counter leaves the time scale alone";
}

TEST(HitCounter, OnlyObjectsTaggedEnemyCount) {
    for (const char* tag : {"Untagged", "Enemy", "Player", "finish"}) {
        HitCounter h;
        h.t.frames(1, kStep);
        h.throw_at_car(tag);
        EXPECT_EQ(h.counter->tedadbarkhord, 3) << tag;
        EXPECT_EQ(states(h.objects), "111011") << tag;
    }
}

TEST(HitCounter, TwoHitsInOneFrameSkipTheThirdIcon) {
    HitCounter h;
    h.t.frames(1, kStep);
    // The count drops from 3 to 1 within one physics step. No frame finds 2, the value that hides
    // khone3, so that icon stays on.
    h.throw_at_car("enemy", {-3.0f, 3.0f});
    EXPECT_EQ(h.counter->tedadbarkhord, 1);
    EXPECT_EQ(states(h.objects), "101011") << "the frame saw 1: the second icon goes, the third stays";
}

TEST(HitCounter, AtZeroTheGameOverIsShownAgainEveryFrame) {
    HitCounter h;
    h.t.frames(1, kStep);
    for (int i = 0; i < 3; ++i)
        h.throw_at_car("enemy");
    ASSERT_EQ(states(h.objects), "000100");
    // Undoes the switching by hand; the next frame must again hide khone1, Asli and level and show
    // Gameover.
    set_states(h.objects, "111011");
    h.t.frames(1, kStep);
    EXPECT_EQ(states(h.objects), "011100") << "icons 2 and 3 are not touched at 0";
}

TEST(HitCounter, PastZeroTheObjectsStayAsTheyAre) {
    HitCounter h;
    // Set before the first frame and not reset by it, so one hit is enough to reach -1.
    h.counter->tedadbarkhord = 0;
    h.t.frames(1, kStep);
    h.throw_at_car("enemy");
    ASSERT_EQ(h.counter->tedadbarkhord, -1);
    set_states(h.objects, "110011");
    h.t.frames(30, kStep);
    EXPECT_EQ(states(h.objects), "110011");
}

TEST(HitCounter, TheCountStopsAtTheLowestInteger) {
    HitCounter h;
    // The first hit reaches the lowest int, and the second must leave it there, since one less
    // would overflow.
    h.counter->tedadbarkhord = std::numeric_limits<int>::min() + 1;
    h.t.frames(1, kStep);
    h.throw_at_car("enemy");
    h.throw_at_car("enemy");
    EXPECT_EQ(h.counter->tedadbarkhord, std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace hw
