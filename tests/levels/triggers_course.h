#pragma once
// A level scene built in code for the mission and parking scripts: Bullet physics, a memory
// preference store that can list its keys, scene objects with a chosen active state, trigger
// boxes, and bodies that the tests move into them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics/install_physics.h"
#include "engine/prefs/memory_preference_store.h"
#include "levels/register_levels_scripts.h"
#include "platform/physics/all.h"
#include "platform/ui/button.h"
#include "support/test_world.h"

namespace hw::testing {

/// Counts the fixed steps of its world (across scene loads), so tests can wait for physics steps
/// at any time scale.
class FixedStepCounter final : public WorldService {
public:
    int count = 0;
    void on_fixed_step(World&, float) override { ++count; }
};

/// Points every object field of a script at a new scene object named after the field and every
/// button field at a new object with a Button; keeps the made objects by field name.
struct FieldFiller {
    World& world;
    bool active = true;
    std::map<std::string, GameObject*> made;

    template <class F>
    void operator()(const char* name, F& field) {
        if constexpr (std::is_same_v<F, ObjectRef>) {
            GameObject& object = world.create_object(name);
            object.set_active(active);
            field = object;
            made[name] = &object;
        } else if constexpr (std::is_same_v<F, Ref<Button>>) {
            GameObject& object = world.create_object(name);
            field = object.add_component<Button>();
            made[name] = &object;
        }
    }
};

/// Fills the object and button fields of `script` (see FieldFiller); returns the objects by field
/// name. Call inside a build scope.
template <class S>
std::map<std::string, GameObject*> fill_fields(World& world, S& script, bool active = true) {
    FieldFiller filler{world, active, {}};
    script.fields(filler);
    return filler.made;
}

/// A world with physics and the levels folder's scripts. Build objects inside `build()` scopes;
/// run physics with `physics_steps`, which waits out slowed time.
struct TriggerCourse {
    static constexpr float kFrame = 0.02f;

    TriggerCourse() {
        auto store = std::make_unique<MemoryPreferenceStore>();
        store_ = store.get();
        t.world.set_prefs(std::move(store));
        register_levels_scripts(t.world.scripts());
        counter_ = &t.world.add_service(std::make_unique<FixedStepCounter>());
    }

    /// Opens a build scope (awake waits until it ends, so fields can be filled first).
    [[nodiscard]] World::BuildScope build() { return t.world.build_scope(); }
    /// A plain scene object, active or not, optionally under `parent`.
    GameObject& object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject& made = t.world.create_object(name);
        if (parent) made.set_parent(parent, false);
        made.set_active(active);
        return made;
    }
    /// A trigger box of `size` centred at `position`.
    GameObject& zone(const std::string& name, Vector3 position, Vector3 size = {2.0f, 2.0f, 2.0f}) {
        GameObject& made = t.world.create_object(name);
        made.set_position(position);
        auto& box = made.add_component<BoxCollider>();
        box.set_size(size);
        box.set_trigger(true);
        return made;
    }
    /// A kinematic sphere of radius 0.5 tagged `tag`, parked at `position`; tests move it.
    GameObject& body(const std::string& name, const std::string& tag,
                     Vector3 position = {0.0f, 50.0f, 0.0f}) {
        GameObject& made = t.world.create_object(name);
        made.set_tag(tag);
        made.set_position(position);
        made.add_component<SphereCollider>();
        made.add_component<Rigidbody>().set_kinematic(true);
        return made;
    }

    /// Runs frames of kFrame real seconds until `count` more fixed steps (each followed by a physics
    /// step and its events) have run, whatever the time scale; gives up after a bounded number.
    void physics_steps(int count) {
        const int target = counter_->count + count;
        for (int frame = 0; frame < 100000 && counter_->count < target; ++frame)
            t.world.step(kFrame);
        if (counter_->count < target) ADD_FAILURE() << "time stands still: no fixed step ran";
    }
    /// Runs `count` frames of kFrame.
    void frames(int count) { t.frames(count, kFrame); }

    /// The store's keys with their values, sorted by key.
    std::vector<PreferenceEntry> stored() const { return store_->entries(); }
    /// The preference store.
    PreferenceStore& prefs() { return t.world.prefs(); }

    TestWorld t;
    Physics& physics = install_physics(t.world);

private:
    MemoryPreferenceStore* store_ = nullptr;
    FixedStepCounter* counter_ = nullptr;
};

}  // namespace hw::testing
