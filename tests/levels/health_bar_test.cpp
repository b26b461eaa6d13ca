// The health bar: 15 per enemy collision through real physics, the gradient colour, the bar turned
// to the camera, the images table with its exact-80 gap, and the game over at the next check.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "health_arena.h"
#include "levels/Health.h"
#include "platform/render/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace hw {
namespace {

using testing::CarArena;
using testing::set_states;
using testing::states;

// Runs the health script on a car that gets hit by balls or damaged directly, and watches two
// kinds of reaction. A hit changes CurrentHealth, the slider and the fill colour at once; the
// images, the end-of-game objects and the bar's direction change only in a check that comes about
// once per second of game time. Tests of the first kind therefore look right after a throw, while
// the others run the clock past 1 or 2 seconds. One frame is run before the first hit, because the
// script's start sets the health to MaxHealth.
constexpr float kStep = CarArena::kStep;

/// The car with the health bar script and everything it switches.
struct HealthBar : CarArena {
    Health* health = nullptr;
    ObjectRef bar;
    Image* fill = nullptr;
    ObjectRef camera;
    std::vector<ObjectRef> images;  ///< image1 .. image5
    std::vector<ObjectRef> ends;    ///< Gameover, Asli, level, timer

    explicit HealthBar(int max_health = 100) {
        World& world = t.world;
        auto scope = world.build_scope();
        health = &car.add_script<Health>();
        health->MaxHealth = max_health;
        GameObject& bar_object = world.create_object("Bar");
        bar_object.set_position({0.0f, 2.0f, 0.0f});
        bar = bar_object;
        auto& slider = bar_object.add_component<Slider>();
        GameObject& fill_object = world.create_object("Fill");
        fill_object.set_parent(&bar_object, false);
        fill = &fill_object.add_component<Image>();
        slider.set_fill(Ref<Graphic>(*fill));
        health->Slider = slider;
        // Red at 0 and green at 1 make the expected colour simple to work out: at a fraction t it
        // is (1 - t, t, 0), so 70 of 100 gives (0.3, 0.7, 0).
        health->Gradient = Gradient({{Color::kRed, 0.0f}, {Color::kGreen, 1.0f}}, {});
        camera = world.create_object("Camera");
        health->Camera = camera;
        health->Gameover = world.create_object("GameOver");
        health->Asli = world.create_object("Asli");
        health->level = world.create_object("Level");
        health->timer = world.create_object("Timer");
        ends = {health->Gameover, health->Asli, health->level, health->timer};
        // A running game: the game over is hidden and the other three are shown. The end of the
        // game turns this into exactly the opposite, "1000".
        set_states(ends, "0111");
        // Pointers to the fields let the loop fill them in order, so that character i of a state
        // string belongs to image i + 1.
        ObjectRef* image_fields[] = {&health->image1, &health->image2, &health->image3, &health->image4,
                                     &health->image5};
        for (int i = 0; i < 5; ++i) {
            *image_fields[i] = world.create_object("Image" + std::to_string(i + 1));
            images.push_back(*image_fields[i]);
        }
        set_states(images, "00000");
    }

    Slider& slider() const { return *health->Slider; }
};

TEST(HealthBar, StartFillsTheBarAndColoursItFromTheTopOfTheGradient) {
    for (int max_health : {100, 150, 95}) {
        HealthBar h(max_health);
        // A wrong value on purpose: it must be overwritten by the maximum in the first frame.
        h.health->CurrentHealth = 7;
        h.t.frames(1, kStep);
        EXPECT_EQ(h.health->CurrentHealth, max_health);
        EXPECT_FLOAT_EQ(h.slider().max_value(), static_cast<float>(max_health));
        EXPECT_FLOAT_EQ(h.slider().value(), static_cast<float>(max_health));
        EXPECT_EQ(h.fill->color(), Color::kGreen) << "the fill graphic, not the slider's own colour";
    }
}

TEST(HealthBar, EveryEnemyCollisionCostsFifteenAndRecoloursTheBar) {
    struct Row {
        int hits;
        int health;
        float bar;  ///< the slider's value: never below its minimum 0
    };
    // Hits are running totals, not hits per row: 100 - 7 * 15 = -5, where the health goes below
    // zero but the slider stops.
    const std::vector<Row> rows = {
        {1, 85, 85.0f}, {2, 70, 70.0f}, {4, 40, 40.0f}, {6, 10, 10.0f}, {7, -5, 0.0f}};
    HealthBar h;
    h.t.frames(1, kStep);
    int thrown = 0;
    for (const Row& row : rows) {
        for (; thrown < row.hits; ++thrown)
            h.throw_at_car("enemy");
        EXPECT_EQ(h.health->CurrentHealth, row.health) << row.hits << " hits";
        EXPECT_FLOAT_EQ(h.slider().value(), row.bar) << row.hits << " hits";
        // Uses the clamped slider value, so the seventh hit gives t = 0 and pure red, not a
        // fraction of -0.05.
        const float t = row.bar / 100.0f;
        EXPECT_TRUE(approximately_equal(h.fill->color(), Color{1.0f - t, t, 0.0f, 1.0f}, 1e-4f)) << row.hits;
    }
}

TEST(HealthBar, OnlyObjectsTaggedEnemyCostHealth) {
    struct Case {
        const char* tag;
        int health;
    };
    for (const Case& c : {Case{"enemy", 85}, Case{"Enemy", 100}, Case{"Untagged", 100}, Case{"Player", 100},
                          Case{"enemy2", 100}}) {
        HealthBar h;
        h.t.frames(1, kStep);
        h.throw_at_car(c.tag);
        EXPECT_EQ(h.health->CurrentHealth, c.health) << c.tag;
    }
}

TEST(HealthBar, TwoEnemiesInOneStepCostThirty) {
    HealthBar h;
    h.t.frames(1, kStep);
    h.throw_at_car("enemy", {-3.0f, 3.0f});
    EXPECT_EQ(h.health->CurrentHealth, 70);
}

TEST(HealthBar, ImagesFollowTheBandsAndStayAsTheyWereAtExactlyEighty) {
    struct Row {
        int health;
        const char* images;  ///< image1 .. image5 after the first check, from "01011"
        bool game_over;
    };
    // Above 80 shows image1, 60 to 79 image2, 30 to 59 image3, 10 to 29 image4 and below 10
    // image5. At 80 no band applies, and the start pattern "01011" shows it, since no band
    // produces that pattern. The game ends only below zero, so 0 still plays on.
    const std::vector<Row> rows = {
        {100, "10000", false}, {81, "10000", false}, {80, "01011", false}, {79, "01000", false},
        {60, "01000", false},  {59, "00100", false}, {30, "00100", false}, {29, "00010", false},
        {10, "00010", false},  {9, "00001", false},  {0, "00001", false},  {-5, "00001", true},
    };
    for (const Row& row : rows) {
        // The row's health goes in as the maximum, which the start copies to CurrentHealth; no
        // hits are needed to reach it.
        HealthBar h(row.health);
        set_states(h.images, "01011");
        h.run_until(0.99);
        EXPECT_EQ(states(h.images), "01011") << row.health << ": no check before 1 s";
        h.run_until(1.01);
        EXPECT_EQ(states(h.images), row.images) << "health " << row.health;
        EXPECT_EQ(states(h.ends), row.game_over ? "1000" : "0111") << "health " << row.health;
        EXPECT_FLOAT_EQ(h.t.world.time_scale(), row.game_over ? 0.0f : 1.0f) << "health " << row.health;
    }
}

TEST(HealthBar, AHitToExactlyEightyLeavesTheImagesAlone) {
    HealthBar h(95);
    h.run_until(1.01);
    ASSERT_EQ(states(h.images), "10000");
    h.throw_at_car("enemy");
    ASSERT_EQ(h.health->CurrentHealth, 80);
    // No band yields this pattern, so any switching would show. The throw took 16 frames of 0.02
    // s, or 0.32 s, so the clock is near 1.34 and the check at 2 s is still to come.
    set_states(h.images, "00110");
    h.run_until(2.01);
    EXPECT_EQ(states(h.images), "00110");
}

TEST(HealthBar, TheSeventhHitEndsTheGameAtTheNextCheckAndTheChecksThenStandStill) {
    HealthBar h;
    h.t.frames(1, kStep);
    for (int i = 0; i < 6; ++i)
        h.throw_at_car("enemy");
    h.run_until(h.t.world.time() + 1.0);
    ASSERT_EQ(h.health->CurrentHealth, 10);
    EXPECT_EQ(states(h.ends), "0111") << "10 is still alive";
    EXPECT_EQ(states(h.images), "00010");

    h.throw_at_car("enemy");
    ASSERT_EQ(h.health->CurrentHealth, -5);
    const double hit_at = h.t.world.time();
    // Game over is tested first because it stops the clock; the limit of 2 s ends the loop if it
    // does not come.
    while (!h.health->Gameover->active_self() && h.t.world.time() < hit_at + 2.0)
        h.t.world.step(kStep);
    EXPECT_LE(h.t.world.time() - hit_at, 1.0) << "within a second of the hit";
    EXPECT_EQ(states(h.ends), "1000");
    EXPECT_EQ(states(h.images), "00001");
    EXPECT_FLOAT_EQ(h.t.world.time_scale(), 0.0f);

    h.health->Gameover->set_active(false);
    // Counts frames instead of using run_until, which would not return while the time scale is 0
    // and game time stands still.
    h.t.frames(200, kStep);
    EXPECT_FALSE(h.health->Gameover->active_self()) << "no check runs while time is stopped";
    h.t.world.set_time_scale(1.0f);
    // 60 frames of 0.02 s make 1.2 s, enough for at least one check.
    h.t.frames(60, kStep);
    EXPECT_TRUE(h.health->Gameover->active_self()) << "the health is still below zero once time runs again";
}

TEST(HealthBar, TheBarTurnsToTheCameraDirectionAtEachCheck) {
    HealthBar h;
    // Off to the side, so that the camera's own forward direction, which the bar must copy,
    // differs from the direction towards the camera.
    h.camera->set_position({5.0f, 3.0f, -8.0f});
    h.camera->set_rotation(Quaternion::yaw_pitch(20.0f, 90.0f));
    h.run_until(0.99);
    EXPECT_TRUE(approximately_equal(h.bar->forward(), Vector3::kForward, 1e-4f))
        << "not turned before a check";
    h.run_until(1.01);
    EXPECT_TRUE(approximately_equal(h.bar->forward(), h.camera->forward(), 1e-4f));
    EXPECT_TRUE(approximately_equal(h.bar->position(), Vector3{0.0f, 2.0f, 0.0f}, 1e-5f))
        << "turned, not moved";

    h.camera->set_rotation(Quaternion::yaw_pitch(-10.0f, -135.0f));
    h.run_until(2.01);
    EXPECT_TRUE(approximately_equal(h.bar->forward(), h.camera->forward(), 1e-4f));
}

TEST(HealthBar, HealthfullSetsOneHundredWhateverTheMaximum) {
    HealthBar h(150);
    h.t.frames(1, kStep);
    h.throw_at_car("enemy");
    h.throw_at_car("enemy");
    ASSERT_EQ(h.health->CurrentHealth, 120);
    // Here the call lowers the health, from 150 - 30 = 120 to 100. The colour still uses the real
    // maximum: 100 / 150 is about 0.67.
    h.health->Healthfull();
    EXPECT_EQ(h.health->CurrentHealth, 100);
    EXPECT_FLOAT_EQ(h.slider().value(), 100.0f);
    const float t = 100.0f / 150.0f;
    EXPECT_TRUE(approximately_equal(h.fill->color(), Color{1.0f - t, t, 0.0f, 1.0f}, 1e-4f));
}

TEST(HealthBar, DamageStopsAtTheIntegerLimitsInsteadOfWrappingAround) {
    struct Case {
        const char* name;
        std::vector<int> damages;
        int health;
        const char* ends;
    };
    // First row: 100 - 2147483647 = -2147483547, and the second hit would pass INT_MIN, so it
    // stops there. Second row: subtracting INT_MIN would give 2147483748, above INT_MAX, so a
    // negative damage heals up to that limit. Third row: 0, -2147483647, INT_MIN, and the last 1
    // changes nothing.
    const std::vector<Case> cases = {
        {"two huge hits", {INT_MAX, INT_MAX}, INT_MIN, "1000"},
        {"the lowest hit", {INT_MIN}, INT_MAX, "0111"},
        {"down to the floor and one more", {100, INT_MAX, 1, 1}, INT_MIN, "1000"},
    };
    for (const Case& c : cases) {
        HealthBar h;
        h.t.frames(1, kStep);
        for (int damage : c.damages)
            h.health->Damage(damage);
        EXPECT_EQ(h.health->CurrentHealth, c.health) << c.name;
        h.run_until(1.01);
        EXPECT_EQ(states(h.ends), c.ends) << c.name;
    }
}

}  // namespace
}  // namespace hw
