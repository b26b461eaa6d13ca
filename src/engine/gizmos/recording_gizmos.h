#pragma once
// Gizmos for headless runs: every marker drawn is kept in order, for tests and for printing.

#include <vector>

#include "platform/gizmos.h"
#include "platform/world.h"

namespace hw {

/// A Gizmos implementation that draws nothing and keeps every checked marker in drawing order.
/// Used by tests and by the command line's dump of a scene's markers.
class RecordingGizmos final : public Gizmos {
public:
    RecordingGizmos() = default;

    /// The markers drawn since construction or the last clear(), in drawing order.
    const std::vector<GizmoShape>& shapes() const { return shapes_; }
    /// Forgets the markers drawn so far (the colour and the refused count stay).
    void clear() { shapes_.clear(); }

protected:
    void draw(const GizmoShape& shape) override;

private:
    std::vector<GizmoShape> shapes_;
};

/// Runs one World::draw_gizmos pass over `world` into a fresh recorder and returns it.
RecordingGizmos record_gizmos(World& world);

}  // namespace hw
