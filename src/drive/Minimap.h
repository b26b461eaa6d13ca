#pragma once
// A small north-up map of the ground around the player's car, drawn from the scene's objects.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/script.h"

namespace hw {

class Image;
class RectTransform;

/// Placed on an interface panel (its RectTransform is the map's square). A few times a second it
/// lays out dots as children of the panel, north up, the car in the middle and `range` metres to
/// each edge: grey dots along the roads under `roads` (boxes stretched along their local z), the
/// scene's active course triggers (the nearest one large), objects tagged "enemy" in red, the
/// active cars under `police` in blue, and the car itself in white with two small dots ahead of its
/// nose for its heading. Nothing is authored per
/// mission: a course shows as soon as its triggers are switched on.
class Minimap final : public Script {
public:
    ObjectRef roads;         ///< the group of road objects
    ObjectRef police;        ///< the group of police cars
    float range = 160.0f;    ///< metres from the car to the map's edge
    float period = 0.1f;     ///< real seconds between redraws
    float roadStep = 14.0f;  ///< metres between road dots

    void start();
    void update();

    template <class V>
    void fields(V& v) {
        v("roads", roads);
        v("police", police);
        v("range", range);
        v("period", period);
        v("roadStep", roadStep);
    }

    /// Number of dots shown at the latest redraw, by kind (roads, triggers, enemies, police).
    struct Counts {
        int roads = 0;
        int triggers = 0;
        int enemies = 0;
        int police = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    void redraw();
    /// Shows the next pooled dot at `offset` (metres east and north of the car), or nothing when
    /// that lies off the map. Returns true when shown.
    bool dot(float east, float north, float size, Color color);

    /// The objects tagged "enemy", active or not, in hierarchy order, as of the world's
    /// hierarchy stamp `tagged_stamp_` (found again only after the hierarchy changed).
    const std::vector<const GameObject*>& tagged();

    /// A pooled dot and the two components it is drawn with.
    struct Dot {
        ObjectRef object;
        Ref<RectTransform> rect;
        Ref<Image> image;
    };
    std::vector<Dot> pool_;
    std::vector<const GameObject*> tagged_;
    std::uint64_t tagged_stamp_ = 0;
    std::size_t used_ = 0;
    float since_ = 0.0f;
    float half_ = 100.0f;  ///< half the panel's side, canvas units
    Counts counts_;
};

}  // namespace hw
