/*
 * Passes a local recorder to the world's gizmo pass; draw() appends each shape.
 */
#include "engine/gizmos/recording_gizmos.h"

namespace hw {

void RecordingGizmos::draw(const GizmoShape& shape) {
    shapes_.push_back(shape);
}

RecordingGizmos record_gizmos(World& world) {
    RecordingGizmos gizmos;
    world.draw_gizmos(gizmos);
    return gizmos;
}

}  // namespace hw
