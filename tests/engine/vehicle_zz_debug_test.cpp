/*
 * Prints measurements of the car and of the physics rays for someone to read, and makes no checks
 * of its own. The three car tests build a fresh world, let the car drop and settle, then alternate
 * short stretches of play with a line of position, speed and wheel state. The last test needs no
 * car: it casts rays at boxes of growing size and prints the range of the distance error.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "vehicle_test_world.h"
namespace hw::testing {
TEST(VehicleDebug, Trace) {
    // The CAR environment variable picks the template. It has to be the exact name of a bundled
    // one, such as "Car Sedan", because the name becomes part of the file path and car() throws
    // when nothing loads.
    const char* name = std::getenv("CAR") ? std::getenv("CAR") : "Car Racer";
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car(name, {0.0f, 0.5f, -150.0f});
    VehicleController& c = controller_of(car);
    w.play(1.0f);
    w.hold(1.0f);
    for (int i = 0; i < 60; ++i) {
        w.play(0.1f);
        auto p = car.position(); auto u = car.up();
        std::printf("t=%.1f pos=(%.2f %.2f %.2f) v=%.2f up=(%.2f %.2f %.2f) g=%d load=%.0f %.0f %.0f %.0f comp=%.3f %.3f\n", w.t.world.time(), p.x,p.y,p.z, c.forward_speed(), u.x,u.y,u.z, c.grounded_wheels(),
            c.wheels()[0].load, c.wheels()[1].load, c.wheels()[2].load, c.wheels()[3].load, c.wheels()[0].compression, c.wheels()[2].compression);
    }
}
}
namespace hw::testing {
TEST(VehicleDebug, Handbrake) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    VehicleController& c = controller_of(car);
    w.play(1.0f);
    w.hold(1.0f);
    w.play(3.0f);
    w.hold(0.0f, 0.0f, true);
    for (int i = 0; i < 60; ++i) {
        // Six seconds after the handbrake went on, throttle is added while it stays held, so the
        // second half of the trace shows whether the car pulls away.
        if (i == 30) w.hold(0.8f, 0.0f, true);
        w.play(0.2f);
        auto p = car.position(); auto u = car.up();
        std::printf("t=%.1f pos=(%.2f %.2f %.2f) v=%.2f up=(%.2f %.2f %.2f) g=%d load=%.0f %.0f %.0f %.0f hb=%d thr=%.2f\n", w.t.world.time(), p.x,p.y,p.z, c.forward_speed(), u.x,u.y,u.z, c.grounded_wheels(),
            c.wheels()[0].load, c.wheels()[1].load, c.wheels()[2].load, c.wheels()[3].load, c.controls().handbrake, c.controls().throttle);
    }
}
}
namespace hw::testing {
TEST(VehicleDebug, Rest) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    VehicleController& c = controller_of(car);
    w.play(3.0f);
    // Single frames after the car has settled, so jitter from one step to the next is visible and
    // not averaged away.
    for (int i = 0; i < 12; ++i) {
        w.play(0.02f);
        RaycastHit hit; w.physics.raycast(car.position(), Vector3::kDown, 5.0f, LayerMask::everything().without(8), &hit);
        auto p = car.position(); auto v = car.get_component<Rigidbody>()->velocity(); auto av = car.get_component<Rigidbody>()->angular_velocity();
        std::printf("y=%.4f vy=%.4f av=(%.3f %.3f %.3f) n=(%.2f %.2f %.2f) comp=%.4f %.4f %.4f %.4f load=%.0f %.0f %.0f %.0f\n", p.y, v.y, av.x, av.y, av.z, hit.normal.x, hit.normal.y, hit.normal.z,
            c.wheels()[0].compression, c.wheels()[1].compression, c.wheels()[2].compression, c.wheels()[3].compression,
            c.wheels()[0].load, c.wheels()[1].load, c.wheels()[2].load, c.wheels()[3].load);
    }
}
}
namespace hw::testing {
TEST(VehicleDebug, RayNoise) {
    for (float size : {4.0f, 20.0f, 50.0f, 100.0f, 200.0f, 400.0f, 1000.0f}) {
        VehicleWorld w;
        w.box("G", {0, -0.5f, 0}, {size, 1.0f, size});
        w.play(0.02f);
        // Starting values outside the expected errors, so the first hit replaces both. A miss sets
        // the low end to -1, and fmin keeps it there as a visible mark in the printed range.
        float lo = 9, hi = -9;
        for (int i = 0; i < 200; ++i) {
            // Spreads 200 rays over 20 columns in x, 7 rows in z and 10 heights from 0.6 to
            // 0.6117. All start within one unit of the centre, so they are above even the smallest
            // box, which reaches 2 units out.
            Vector3 o{(i % 20) * 0.0917f - 0.9f, 0.6f + (i / 20) * 0.0013f, (i % 7) * 0.31f - 1.0f};
            RaycastHit hit;
            if (!w.physics.raycast(o, Vector3::kDown, 2.0f, LayerMask::everything(), &hit)) { lo = -1; continue; }
            // The top face lies at y = 0, so the exact distance equals the starting height.
            float err = hit.distance - o.y;
            lo = std::fmin(lo, err); hi = std::fmax(hi, err);
        }
        std::printf("size %.0f err %.5f .. %.5f\n", size, lo, hi);
    }
}
}
