// The scene switches: objects hidden at start, the vehicle camera kept out, the scene-change flag
// raised by a control and lowered by any car leaving the sea trigger, the sky-and-light pair of
// triggers, and an object hidden just after start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/install_physics.h"
#include "engine/render/install_render.h"
#include "health_arena.h"
#include "levels/LoadDemoScene.h"
#include "levels/changsky.h"
#include "levels/falseinstart.h"
#include "levels/onandof.h"
#include "levels/timercamera.h"
#include "levels/trigersea.h"
#include "levels/vmkfalse.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::set_states;
using testing::states;
using testing::TestWorld;

constexpr float kStep = 0.02f;

/// A trigger box of 2 x 2 x 2 centred at x on the x axis.
GameObject& trigger_zone(World& world, const std::string& name, float x) {
    // The box reaches from x - 1 to x + 1, so the zones used at -5, 0 and 5 do not overlap and a
    // car at -20 is outside them all.
    GameObject& zone = world.create_object(name);
    zone.set_position({x, 0.0f, 0.0f});
    auto& box = zone.add_component<BoxCollider>();
    box.set_size({2.0f, 2.0f, 2.0f});
    box.set_trigger(true);
    return zone;
}

/// A car (a kinematic ball) tagged `tag` at x = -20, moved by the tests.
GameObject& car(World& world, const std::string& tag) {
    GameObject& made = world.create_object("Car");
    made.set_tag(tag);
    made.set_position({-20.0f, 0.0f, 0.0f});
    made.add_component<SphereCollider>();
    made.add_component<Rigidbody>().set_kinematic(true);
    return made;
}

/// Moves `object` to x and runs `frames` one-step frames.
void drive_to(TestWorld& t, GameObject& object, float x, int frames = 2) {
    // The position is set in one jump, so the car does not pass through a zone that lies between.
    // The default of two frames gives the physics time to see the new place and report it before
    // the test looks.
    object.set_position({x, 0.0f, 0.0f});
    t.frames(frames, kStep);
}

TEST(SceneStartSwitches, TheCarIsHiddenOnlyWhenItsFlagHoldsOne) {
    struct Case {
        const char* name;
        bool has_value;
        int value;
        const char* states;  ///< carone, seaportof, seador after the first frame
    };
    // Each digit is one object, 1 for on and 0 for off. Only the value 1 hides the car; a missing
    // key acts like 0, and 2 does not count as set. The sea port and the sea door go off in every
    // row.
    const std::vector<Case> cases = {
        {"unset", false, 0, "100"}, {"0", true, 0, "100"}, {"1", true, 1, "000"}, {"2", true, 2, "100"}};
    for (const Case& c : cases) {
        TestWorld t;
        if (c.has_value) t.world.prefs().set_int(progress::kHiddenObjectKey, c.value);
        std::vector<ObjectRef> objects;
        {
            auto scope = t.world.build_scope();
            auto& script = t.world.create_object("Switches").add_script<onandof>();
            script.carone = t.world.create_object("Car");
            script.seaportof = t.world.create_object("SeaPort");
            script.seador = t.world.create_object("SeaDoor");
            objects = {script.carone, script.seaportof, script.seador};
        }
        t.frames(1, kStep);
        EXPECT_EQ(states(objects), c.states) << c.name;
    }
}

/// The vehicle-camera remover on its own object.
struct CameraRemover {
    TestWorld t;
    vmkfalse* script = nullptr;
    CameraRemover() {
        auto scope = t.world.build_scope();
        script = &t.world.create_object("NoVehicleCamera").add_script<vmkfalse>();
    }
    // The script's own field stays unset here, so it has to find the camera by its tag; the name
    // plays no part.
    GameObject& vehicle_camera(const std::string& name, bool active) {
        GameObject& made = t.world.create_object(name);
        made.set_tag("VmkCamera");
        made.set_active(active);
        return made;
    }
};

TEST(VehicleCameraRemover, WithoutAVehicleCameraNothingHappensAndNothingIsLogged) {
    CameraRemover r;
    GameObject& other = r.t.world.create_object("MainCamera");
    other.set_tag("MainCamera");
    r.t.frames(100, kStep);
    EXPECT_TRUE(r.t.log->lines().empty());
    EXPECT_NE(r.t.world.find("MainCamera"), nullptr);
    EXPECT_FALSE(r.script->vmkcamera.is_set());
}

TEST(VehicleCameraRemover, ACameraIsGoneWithinAFrameOfBecomingActive) {
    CameraRemover r;
    // The reference turns false once the camera is destroyed, and stays usable for that check,
    // which a plain C++ reference would not.
    ObjectRef camera = r.vehicle_camera("VehicleCamera", false);
    r.t.frames(10, kStep);
    EXPECT_TRUE(camera) << "an inactive camera is not looked up";
    camera->set_active(true);
    r.t.frames(1, kStep);
    EXPECT_FALSE(camera);
    r.t.frames(5, kStep);
    EXPECT_TRUE(r.t.log->lines().empty()) << "a removed camera is looked up again, not removed again";
}

TEST(VehicleCameraRemover, RemovesOneCameraPerFrame) {
    CameraRemover r;
    ObjectRef first = r.vehicle_camera("First", true);
    ObjectRef second = r.vehicle_camera("Second", true);
    r.t.frames(1, kStep);
    // An x marks an object that no longer exists. The first camera created goes in the first
    // frame, and the second waits for the next lookup.
    EXPECT_EQ(states({first, second}), "x1");
    r.t.frames(1, kStep);
    EXPECT_EQ(states({first, second}), "xx");
}

TEST(VehicleCameraRemover, TheCameraOfACopiedCarGoesAndTheCarStays) {
    CameraRemover r;
    GameObject& vehicle = r.t.world.create_template("Vehicle");
    GameObject& camera = r.t.world.create_template("VehicleCamera");
    camera.set_tag("VmkCamera");
    camera.set_parent(&vehicle, false);
    // The copy takes over the camera child with its tag, so the lookup finds it in the copied car.
    // Only that child is removed, which the states 1x show.
    GameObject& copy = r.t.world.instantiate(vehicle, {0.0f, 0.0f, 0.0f}, Quaternion::kIdentity);
    ObjectRef copied_car = copy;
    ObjectRef copied_camera = copy.find_child("VehicleCamera");
    ASSERT_TRUE(copied_camera);
    r.t.frames(1, kStep);
    EXPECT_EQ(states({copied_car, copied_camera}), "1x");
    EXPECT_NE(vehicle.find_child("VehicleCamera"), nullptr) << "templates are never looked up";
}

TEST(VehicleCameraRemover, AFieldSetByTheSceneIsRemovedEvenWhenInactive) {
    CameraRemover r;
    // This object has no camera tag and is inactive, so the lookup could not find it; it is
    // removed only because the field already points to it.
    ObjectRef placed = r.t.world.create_object("PlacedCamera");
    placed->set_active(false);
    r.script->vmkcamera = placed;
    r.t.frames(1, kStep);
    EXPECT_FALSE(placed);
}

TEST(SeaTrigger, AnyColliderLeavingLowersTheSceneChangeFlag) {
    struct Case {
        const char* name;
        const char* tag;
        void (*leave)(TestWorld&, GameObject&);
    };
    const std::vector<Case> cases = {
        {"player drives out", "Player", [](TestWorld& t, GameObject& c) { drive_to(t, c, 20.0f); }},
        {"traffic car drives out", "Traffic", [](TestWorld& t, GameObject& c) { drive_to(t, c, 20.0f); }},
        {"untagged drives out", "Untagged", [](TestWorld& t, GameObject& c) { drive_to(t, c, 20.0f); }},
        {"traffic car removed inside", "Traffic",
         [](TestWorld& t, GameObject& c) {
             // A destroyed car does not move out, yet its disappearance from the zone has to count
             // as leaving, or the flag would stay at 1.
             t.world.destroy(c);
             t.frames(2, kStep);
         }},
    };
    for (const Case& c : cases) {
        TestWorld t;
        install_physics(t.world);
        // The flag starts at 1, because an unset key already reads as 0 and the lowering could not
        // be seen.
        t.world.prefs().set_int(progress::kSkipCameraIntroKey, 1);
        trigger_zone(t.world, "Sea", 0.0f).add_script<trigersea>();
        GameObject& driver = car(t.world, c.tag);
        t.frames(2, kStep);
        drive_to(t, driver, 0.0f, 10);
        EXPECT_EQ(t.world.prefs().get_int(progress::kSkipCameraIntroKey), 1)
            << c.name << ": entering and staying";
        c.leave(t, driver);
        EXPECT_EQ(t.world.prefs().get_int(progress::kSkipCameraIntroKey), 0) << c.name;
    }
}

TEST(SceneChange, LoadSceneReplacesTheSceneAtTheNextFrame) {
    TestWorld t;
    t.world.set_build_list({"port", "garage"});
    t.world.add_code_scene("port", [](World& w) { w.create_object("Loader").add_script<LoadDemoScene>(); });
    t.world.add_code_scene("garage", [](World& w) { w.create_object("Garage"); });
    t.world.load_scene("port");
    t.frames(1, kStep);
    LoadDemoScene* loader = t.world.find("Loader")->get_component<LoadDemoScene>();
    ASSERT_NE(loader, nullptr);

    // A name outside the build list logs one error and leaves the scene in place, so `loader`
    // still points to a live script for the second call.
    loader->LoadScene("no such scene");
    t.frames(1, kStep);
    EXPECT_EQ(t.world.scene_name(), "port");
    EXPECT_EQ(t.log->count(LogLevel::kError), 1u);

    loader->LoadScene("garage");
    EXPECT_EQ(t.world.scene_name(), "port") << "a load waits for the next frame";
    t.frames(1, kStep);
    EXPECT_EQ(t.world.scene_name(), "garage");
    EXPECT_EQ(t.world.prefs().get_int(progress::kSkipCameraIntroKey), 0) << "loading alone leaves the flag";
}

/// The port, whose control raises the flag and loads the city, and the city with the intro
/// camera and the sea trigger that a car leaves.
struct PortAndCity {
    TestWorld t;
    ObjectRef intro_camera;
    ObjectRef car_object;

    PortAndCity() {
        install_physics(t.world);
        t.world.set_build_list({"port", "city"});
        t.world.add_code_scene("port",
                               [](World& w) { w.create_object("Loader").add_script<LoadDemoScene>(); });
        // Runs at each load of the city, so `intro_camera` and `car_object` are pointed at the new
        // objects every time and a test need not look them up again.
        t.world.add_code_scene("city", [this](World& w) {
            auto& intro = w.create_object("IntroTimer").add_script<timercamera>();
            intro.cameraanim = intro_camera = w.create_object("IntroCamera");
            intro.tim = w.create_object("Play");
            intro.gizmoz = w.create_object("Markers");
            intro.gizmozsea = w.create_object("SeaMarkers");
            trigger_zone(w, "Sea", 0.0f).add_script<trigersea>();
            car_object = car(w, "Player");
            // The car begins inside the sea trigger, so driving it away is enough to count as
            // leaving.
            car_object->set_position({0.0f, 0.0f, 0.0f});
        });
        t.world.load_scene("port");
        t.frames(1, kStep);
    }
    // Call it only while the port is the current scene, as the city holds no Loader object.
    LoadDemoScene& loader() { return *t.world.find("Loader")->get_component<LoadDemoScene>(); }
};

TEST(SceneChange, TheFlagCarriesOneBitToTheNextStartOfTheIntroCamera) {
    PortAndCity s;
    s.loader().scenchangtrue();
    EXPECT_EQ(s.t.world.prefs().get_int(progress::kSkipCameraIntroKey), 1);
    s.loader().LoadScene("city");
    s.t.frames(1, kStep);
    EXPECT_FALSE(s.intro_camera->active_self()) << "arrived through the scene change: no intro";

    // Two frames let the physics register the car in the zone; without a contact first there would
    // be nothing to leave.
    s.t.frames(2, kStep);
    drive_to(s.t, *s.car_object, 20.0f);
    EXPECT_EQ(s.t.world.prefs().get_int(progress::kSkipCameraIntroKey), 0);

    s.t.world.load_scene("city");
    s.t.frames(1, kStep);
    EXPECT_TRUE(s.intro_camera->active_self()) << "the next start plays the intro";
    // Runs a little over 30 s in frames of 0.25 s, by which time the intro has to have switched
    // its camera off.
    s.t.world.run_for(30.1f, 0.25f);
    EXPECT_FALSE(s.intro_camera->active_self());
}

/// Two sky triggers at x = -5 (day) and x = 5 (night), each naming the other's light and trigger.
struct SkyPair {
    TestWorld t;
    std::shared_ptr<Material> day = std::make_shared<Material>("Day sky");
    std::shared_ptr<Material> night = std::make_shared<Material>("Night sky");
    changsky* to_day = nullptr;
    changsky* to_night = nullptr;
    /// day light, night light, day trigger, night trigger.
    std::vector<ObjectRef> objects;

    explicit SkyPair(bool with_render = true) {
        install_physics(t.world);
        if (with_render) install_render(t.world);
        auto scope = t.world.build_scope();
        GameObject& day_light = t.world.create_object("DayLight");
        GameObject& night_light = t.world.create_object("NightLight");
        GameObject& day_zone = trigger_zone(t.world, "ToDay", -5.0f);
        GameObject& night_zone = trigger_zone(t.world, "ToNight", 5.0f);
        to_day = &day_zone.add_script<changsky>();
        to_night = &night_zone.add_script<changsky>();
        wire(*to_day, day, day_light, night_light, day_zone, night_zone);
        wire(*to_night, night, night_light, day_light, night_zone, day_zone);
        objects = {day_light, night_light, day_zone, night_zone};
        // Read in the order of the list: day light on, night light off, day trigger off, night
        // trigger on. Only the trigger leading to the other setting is armed.
        set_states(objects, "1001");
        // Without render settings there is no service to ask, so the starting sky is set only when
        // they are installed. Calling sky() has the same condition.
        if (with_render) t.world.service<RenderSettings>()->set_skybox(day);
    }
    static void wire(changsky& script, std::shared_ptr<Material> sky, GameObject& this_light,
                     GameObject& other_light, GameObject& this_trigger, GameObject& other_trigger) {
        script.skyMat = std::move(sky);
        script.thislight = this_light;
        script.otherlight = other_light;
        script.thistriger = this_trigger;
        script.othertriger = other_trigger;
    }
    const Material* sky() const { return t.world.service<RenderSettings>()->skybox().get(); }
};

TEST(SkyTriggers, ThePlayerTogglesBetweenTheTwoSetUps) {
    SkyPair s;
    GameObject& player = car(s.t.world, "Player");
    s.t.frames(2, kStep);
    // The player jumps into the zone at 5, whose script sets the night sky, swaps the lights,
    // turns its own trigger off and arms the one at -5. That trigger is what the second drive
    // needs to come back to day.
    drive_to(s.t, player, 5.0f, 3);
    EXPECT_EQ(s.sky(), s.night.get());
    EXPECT_EQ(states(s.objects), "0110") << "night light on, the night trigger off, the day trigger armed";

    drive_to(s.t, player, -5.0f, 3);
    EXPECT_EQ(s.sky(), s.day.get());
    EXPECT_EQ(states(s.objects), "1001");
}

TEST(SkyTriggers, OtherCollidersChangeNothing) {
    for (const char* tag : {"Untagged", "enemy", "VmkCamera"}) {
        SkyPair s;
        GameObject& traffic = car(s.t.world, tag);
        s.t.frames(2, kStep);
        drive_to(s.t, traffic, 5.0f, 5);
        EXPECT_EQ(s.sky(), s.day.get()) << tag;
        EXPECT_EQ(states(s.objects), "1001") << tag;
    }
}

TEST(SkyTriggers, WithoutRenderSettingsTheLightsStillSwapAndOneWarningIsLogged) {
    SkyPair s(/*with_render=*/false);
    // With `thistriger` pointing elsewhere, the night trigger does not switch itself off and stays
    // on with the player inside for ten frames. The one warning expected below shows that it is
    // not repeated.
    s.to_night->thistriger = s.t.world.create_object("Elsewhere");
    GameObject& player = car(s.t.world, "Player");
    s.t.frames(2, kStep);
    drive_to(s.t, player, 5.0f, 10);
    EXPECT_EQ(states({s.objects[0], s.objects[1]}), "01");
    EXPECT_EQ(s.t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{
                  "changsky on \"ToNight\": no render settings in this world, the sky stays as it is"});
}

/// An object hidden by falseinstart.
struct HiddenAtStart {
    TestWorld t;
    ObjectRef hidden;
    HiddenAtStart() {
        auto scope = t.world.build_scope();
        auto& script = t.world.create_object("HideAtStart").add_script<falseinstart>();
        script.forfalse = hidden = t.world.create_object("Hidden");
    }
    // Stops at the first frame at or past `seconds`, so it can overshoot by less than one frame.
    // World time has to be running: at a time scale of 0 the loop would never end.
    void run_until(double seconds, float real_dt) {
        while (t.world.time() < seconds)
            t.world.step(real_dt);
    }
};

TEST(HiddenAtStart, GoesOffAHundredthOfASecondAfterStart) {
    HiddenAtStart h;
    // The script starts in the first frame, at 0.02 s. The second frame comes at 0.04 s, 0.02 s
    // later, which is past the 0.01 s delay.
    h.t.frames(1, kStep);
    EXPECT_TRUE(h.hidden->active_self()) << "started in this frame; 0.01 s not yet passed";
    h.t.frames(1, kStep);
    EXPECT_FALSE(h.hidden->active_self());
}

TEST(HiddenAtStart, StandsStillWhileTimeIsStopped) {
    HiddenAtStart h;
    // The delay counts world time, so fifty frames, one second of real time, add nothing to it at
    // scale 0.
    h.t.world.set_time_scale(0.0f);
    h.t.frames(50, kStep);
    EXPECT_TRUE(h.hidden->active_self());
    h.t.world.set_time_scale(1.0f);
    h.t.frames(2, kStep);
    EXPECT_FALSE(h.hidden->active_self());
}

TEST(HiddenAtStart, ShownAgainItGoesOffAtTheTenThousandSecondRepeat) {
    HiddenAtStart h;
    h.t.frames(2, kStep);
    ASSERT_FALSE(h.hidden->active_self());
    const double started = kStep;
    h.hidden->set_active(true);
    // At scale 100 a step of 0.25 s advances the world by up to 25 s, which takes the run to 9900
    // in hundreds of steps, not tens of thousands. An overshoot of 25 s still ends well before the
    // repeat.
    h.t.world.set_time_scale(100.0f);
    h.run_until(9900.0, 0.25f);
    h.t.world.set_time_scale(1.0f);
    // Back at scale 1, the run passes 9999.72 by less than 0.25 s, so it ends before 9999.97,
    // while the repeat is due no earlier than 10000.02. The last run goes on to 10000.22 and must
    // find the object hidden.
    h.run_until(started + 10000.0 - 0.3, 0.25f);
    EXPECT_TRUE(h.hidden->active_self());
    h.run_until(started + 10000.2, 0.25f);
    EXPECT_FALSE(h.hidden->active_self());
}

}  // namespace
}  // namespace hw
