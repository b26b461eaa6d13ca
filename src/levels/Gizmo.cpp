/*
 * Draws the marker afresh from the object's current world position on each editor request.
 */
#include "levels/Gizmo.h"

#include "platform/gizmos.h"

namespace hw {

void Gizmo::on_draw_gizmos(Gizmos& gizmos) {
    gizmos.set_color(GizmoColor);
    gizmos.draw_sphere(game_object().position(), size);
}

}  // namespace hw
