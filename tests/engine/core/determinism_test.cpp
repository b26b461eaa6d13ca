// Two runs of the same world give the same log, line for line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A busy little script: copies, scheduled calls, sequences, removals and time-scale changes.
class Busy final : public Script {
public:
    ObjectRef original;
    int generation = 0;

    void start() {
        // The first call comes after 0.1 seconds and later ones every 0.37, a period that does not
        // line up with the frame lengths used below.
        invoke_repeating(&Busy::spawn, 0.1f, 0.37f);
        start_sequence(pulse());
    }
    void update() {
        if (world().frame_count() % 17 == 0)
            world().log().info("frame " + std::to_string(world().frame_count()));
    }
    void spawn() {
        // The number is read here for the position and increased only in the name below, so "copy
        // 0" stands at x = 0 and "copy 1" at x = 1.
        GameObject& copy = world().instantiate(original, {static_cast<float>(generation), 0.0f, 0.0f},
                                               Quaternion::kIdentity);
        copy.set_name("copy " + std::to_string(generation++));
        // At normal time scale the 0.5 second delay outlasts the 0.37 second period, so a new copy
        // appears while the previous one still exists.
        world().destroy(copy, 0.5f);
        world().log().info("spawned " + copy.name() + " at " + std::to_string(world().time()));
    }
    Sequence pulse() {
        for (int i = 0; i < 4; ++i) {
            co_await wait_seconds(0.3f);
            // Four rounds give the scales 0.5, 1, 0.5, 1, so the sequence leaves the world at
            // normal speed.
            world().set_time_scale(i % 2 ? 1.0f : 0.5f);
            world().log().info("time scale " + std::to_string(world().time_scale()));
            co_await next_frame();
        }
    }
};

std::vector<std::string> run_once() {
    TestWorld t;
    t.world.set_build_list({"busy"});
    t.world.add_code_scene("busy", [](World& w) {
        GameObject& original = w.create_template("Thing");
        original.set_tag("thing");
        w.create_object("Busy").add_script<Busy>().original = original;
    });
    t.world.load_scene(0);
    // Uneven frames, 100 of 0.016 and 200 of 0.021 seconds, keep frames and fixed steps from
    // falling into a regular pattern.
    for (int i = 0; i < 300; ++i)
        t.world.step(i % 3 == 0 ? 0.016f : 0.021f);
    return t.log->texts();
}

TEST(Determinism, TwoRunsGiveTheSameLog) {
    std::vector<std::string> first = run_once();
    std::vector<std::string> second = run_once();
    // Without a minimum, two empty logs would count as equal.
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace hw
