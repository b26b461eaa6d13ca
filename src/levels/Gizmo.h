#pragma once
// An editor marker: a coloured ball where its object sits.

#include "platform/math/color.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// When the editor draws its markers: a solid sphere of radius `size` in `GizmoColor` at the
/// object's world position. Nothing in the running game.
class Gizmo final : public Script {
public:
    Color GizmoColor;   ///< the marker's colour
    float size = 0.3f;  ///< the sphere's radius, world units

    /// Called by World::draw_gizmos: draws the sphere.
    void on_draw_gizmos(Gizmos& gizmos);

    template <class V>
    void fields(V& v) {
        v("GizmoColor", GizmoColor);
        v("size", size);
    }
};

}  // namespace hw
