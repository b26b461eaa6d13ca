#pragma once
// A garage built in code: car templates, the display spot, the state objects and the labels of
// the car browser.

#include <string>
#include <vector>

#include "garage/CarSelectNew.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw::testing {

/// Car templates "Car0".."Car<n-1>", each tagged "Player"; they live in template space across scene
/// loads.
inline std::vector<ObjectRef> make_car_templates(World& world, int count) {
    std::vector<ObjectRef> cars;
    for (int i = 0; i < count; ++i) {
        GameObject& car = world.create_template("Car" + std::to_string(i));
        car.set_tag("Player");
        cars.emplace_back(car);
    }
    return cars;
}

/// The garage scene of the car browser. Frames are 0.25 s so that scheduled times fall on frames.
struct GarageFixture {
    static constexpr float kFrame = 0.25f;

    /// Builds the garage with one car per price; fill the store before the first frame.
    explicit GarageFixture(std::vector<int> prices) {
        cars = make_car_templates(t.world, static_cast<int>(prices.size()));
        auto scope = t.world.build_scope();
        GameObject& spot = t.world.create_object("Spot");
        spot.set_position({4.0f, 0.5f, -2.0f});
        spot.set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
        browser = &t.world.create_object("Garage").add_script<CarSelectNew>();
        browser->cars = cars;
        browser->point = spot;
        browser->Values = std::move(prices);
        browser->Lock = object("Lock");
        browser->Shop = object("Shop", false);
        browser->asli = object("Asli");
        browser->select = object("Select");
        browser->playlock = object("PlayLock");
        browser->upgradet = object("Upgrade");
        browser->changecolor = object("ChangeColor");
        browser->AllScore = label("Coins");
        browser->AllScore2 = label("Coins2");
        browser->CarValue = label("Price");
    }

    /// A scene object that starts active (or not).
    GameObject& object(const std::string& name, bool active = true) {
        GameObject& made = t.world.create_object(name);
        made.set_active(active);
        return made;
    }
    /// A label object with a Text.
    Text& label(const std::string& name) { return t.world.create_object(name).add_component<Text>(); }
    /// Whether the state object `name` is active.
    bool on(const std::string& name) const {
        for (GameObject* root : t.world.scene_roots())
            if (root->name() == name) return root->active_self();
        ADD_FAILURE() << "no object " << name;
        return false;
    }
    /// Names of the scene's cars (objects tagged "Player" not being removed).
    std::vector<std::string> shown_cars() const {
        std::vector<std::string> names;
        for (GameObject* car : t.world.find_all_with_tag("Player"))
            if (!car->removal_pending()) names.push_back(car->name());
        return names;
    }
    void frames(int count) { t.frames(count, kFrame); }
    PreferenceStore& prefs() { return t.world.prefs(); }

    TestWorld t;
    std::vector<ObjectRef> cars;
    CarSelectNew* browser = nullptr;
};

}  // namespace hw::testing
