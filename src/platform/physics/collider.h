#pragma once
// The base of every shape of the physics world: trigger or solid, switched on or off.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace hw {

/// A shape of the physics world on one object. Without a dynamic Rigidbody it follows its object's
/// placement; with one, the object follows the simulation. A trigger blocks nothing and reports
/// overlaps (on_trigger_enter/stay/exit); a solid collider blocks bodies and movers and reports
/// collisions. It takes part while it is enabled and its object is active in a scene; every change
/// reaches the physics world at once through Physics::on_component_changed.
class Collider : public Component {
public:
    /// True when this collider only reports overlaps and blocks nothing.
    bool is_trigger() const { return trigger_; }
    /// Makes this collider a trigger or a solid one (a character mover is always solid).
    void set_trigger(bool trigger) {
        if (trigger == trigger_) return;
        if (trigger && !can_be_trigger()) {
            refuse("set_trigger", "a character mover cannot be a trigger");
            return;
        }
        trigger_ = trigger;
        changed();
    }
    /// True while the collider is switched on.
    bool enabled() const { return enabled_; }
    /// Switches the collider on or off; switching it off ends its overlaps with trigger exits.
    void set_enabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        changed();
    }

    /// Joins the physics world (when the object is active).
    void on_attached() override { changed(); }
    /// Joins or leaves the physics world with its object.
    void on_active_changed(bool) override { changed(); }
    /// Leaves the physics world; its overlaps end.
    void on_removed() override {
        if (Physics* physics = world().service<Physics>()) physics->on_component_removed(*this);
    }

protected:
    Collider() = default;
    /// The class name used in warnings ("BoxCollider").
    virtual std::string_view type_name() const = 0;
    /// False for shapes that cannot be triggers.
    virtual bool can_be_trigger() const { return true; }
    /// Tells the physics world (if any) that a setting changed.
    void changed() {
        if (Physics* physics = world().service<Physics>()) physics->on_component_changed(*this);
    }
    /// Logs one warning for a refused setting: `<Type>.<setter> on "<object>": <why>`.
    void refuse(std::string_view setter, const std::string& why) const {
        std::string line(type_name());
        line += '.';
        line += setter;
        line += " on \"";
        line += game_object().name();
        line += "\": ";
        line += why;
        world().log().warning(line);
    }
    /// Copies the settings of this base into a copy made by clone().
    void copy_base_to(Collider& copy) const {
        copy.trigger_ = trigger_;
        copy.enabled_ = enabled_;
    }

private:
    bool trigger_ = false;
    bool enabled_ = true;
};

}  // namespace hw
