// A top-down text map of the scene around the player.

#include "harness/text_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "harness/course_objects.h"
#include "harness/heads_up.h"
#include "harness/interface_view.h"
#include "levels/mojrem.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace hw {

namespace {

/// Solid boxes wider than this (the ground, the sea floor) are left off the map, metres.
constexpr float kLargestObstacle = 40.0f;

struct Legend {
    char mark;
    const char* meaning;
};

// The printed legend follows this order. A mark drawn on the canvas but absent here would appear
// on the map without an explanation.
constexpr Legend kLegend[] = {
    {'@', "you"},
    {'S', "mission start"},
    {'C', "checkpoint"},
    {'F', "finish"},
    {'$', "coin"},
    {':', "mission area"},
    {'~', "death zone (water)"},
    {'#', "enemy (a hit costs health)"},
    {'o', "obstacle"},
    {'P', "police"},
    {'W', "police checkpoint (wanted)"},
};

// A grid of characters over the square of side 2 * radius around the centre. A later mark
// overwrites an earlier one in the same cell, so callers draw from background to foreground.
class Canvas {
public:
    Canvas(Vector3 centre, float radius)
        : centre_(centre), radius_(radius), rows_(kMapRows, std::string(kMapColumns, ' ')) {}

    /// The cell of a world point, or false when it lies off the map.
    bool cell(Vector3 point, int& row, int& column) const {
        // Scales the offset to 0..1 across the map. Rows count downwards while z grows north, so z
        // is subtracted from the centre. With centre 0 and radius 10, x = 5 gives 0.75 and column
        // 32, and z = 5 gives 0.25 and row 5.
        const double fx = (static_cast<double>(point.x) - centre_.x + radius_) / (2.0 * radius_);
        const double fz = (static_cast<double>(centre_.z) - point.z + radius_) / (2.0 * radius_);
        // Written as a negated test so that NaN is rejected too. The upper bound is exclusive,
        // which keeps the column at 42 or less and the row at 20 or less.
        if (!(fx >= 0.0 && fx < 1.0 && fz >= 0.0 && fz < 1.0)) return false;
        column = static_cast<int>(fx * kMapColumns);
        row = static_cast<int>(fz * kMapRows);
        return true;
    }
    void mark(Vector3 point, char mark) {
        int row = 0;
        int column = 0;
        if (!cell(point, row, column)) return;
        rows_[row][column] = mark;
        // Remembers that the mark was drawn even if another one covers it later, so the legend may
        // name a mark that is no longer visible.
        used_[mark] = true;
    }
    /// Fills the footprint of a box collider seen from above.
    void fill(const GameObject& object, const BoxCollider& box, char fill_mark) {
        const Vector3 size = box.size();
        // Half the narrower cell side, so neighbouring samples of an unscaled box cannot jump over
        // a cell unless the step cap below applies. At radius 10 a column is about 0.47 m wide and
        // the step about 0.23 m.
        const float step = std::min(radius_ * 2.0f / kMapColumns, radius_ * 2.0f / kMapRows) * 0.5f;
        // At least one step keeps the divisions below valid, and the cap of 400 bounds the work
        // for huge boxes. At radius 10 a 4 m side gives 17 + 1 = 18 steps, hence 19 samples.
        const int steps_x = std::clamp(static_cast<int>(size.x / step) + 1, 1, 400);
        const int steps_z = std::clamp(static_cast<int>(size.z / step) + 1, 1, 400);
        for (int i = 0; i <= steps_x; ++i)
            for (int k = 0; k <= steps_z; ++k) {
                // The fractions run from -0.5 to 0.5, so both edges are sampled. The points are in
                // the object's local space, and transform_point takes them to the world before
                // they are marked.
                const Vector3 local{box.center().x + size.x * (static_cast<float>(i) / steps_x - 0.5f),
                                    box.center().y,
                                    box.center().z + size.z * (static_cast<float>(k) / steps_z - 0.5f)};
                mark(object.transform_point(local), fill_mark);
            }
    }
    const std::vector<std::string>& rows() const { return rows_; }
    bool used(char mark) const { return used_.count(mark) > 0; }

private:
    Vector3 centre_;
    float radius_;
    std::vector<std::string> rows_;
    std::map<char, bool> used_;
};

// An object waiting for removal counts as gone already.
bool active(const GameObject& object) {
    return object.active_in_hierarchy() && !object.removal_pending();
}

// Visits a parent before its children. An inactive object ends the descent, so nothing below it is
// visited.
void walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!active(object)) return;
    visit(object);
    for (GameObject* child : object.children())
        if (child) walk(*child, visit);
}

// Takes the absolute scale because a mirrored object has a negative one: a 10 m box scaled by -5
// counts as 50 m and does not fit.
bool footprint_fits(const BoxCollider& box, const GameObject& object) {
    const Vector3 scale = object.lossy_scale();
    return box.size().x * std::fabs(scale.x) <= kLargestObstacle &&
           box.size().z * std::fabs(scale.z) <= kLargestObstacle;
}

}  // namespace

// Walks the scene twice, because the police objects must all be known before any box can be
// classed. The second walk fills footprints at once but collects points, which are drawn
// afterwards so that no footprint hides them.
std::vector<std::string> text_map(World& world, Vector3 centre, float radius) {
    radius = std::clamp(radius, kMapMinRadius, kMapMaxRadius);
    Canvas canvas(centre, radius);
    std::vector<const GameObject*> police;
    const std::vector<GameObject*> roots = world.scene_roots();
    for (GameObject* root : roots)
        if (root)
            walk(*root, [&](GameObject& object) {
                if (const mojrem* wanted = object.get_component<mojrem>())
                    if (const GameObject* cars = wanted->poliss.get()) police.push_back(cars);
            });
    // True for a collected police object and for everything below it, found by climbing the
    // parents.
    const auto is_police = [&](const GameObject& object) {
        for (const GameObject* above = &object; above; above = above->parent())
            if (std::find(police.begin(), police.end(), above) != police.end()) return true;
        return false;
    };
    GameObject* player = player_object(world);
    const GameObject* player_root = player ? &player->root() : nullptr;
    std::vector<std::pair<Vector3, char>> points;
    for (GameObject* root : roots)
        if (root)
            walk(*root, [&](GameObject& object) {
                // Leaves out the player's whole hierarchy, whose colliders would otherwise show as
                // obstacles around the '@'. Without a player the root is null and nothing is
                // skipped.
                if (&object.root() == player_root) return;
                const BoxCollider* box = object.get_component<BoxCollider>();
                // Trigger boxes are filled whatever their size; the size limit applies to solid
                // boxes only. Solid boxes with a Rigidbody on the same object are not drawn as
                // obstacles.
                if (box && box->is_trigger()) {
                    if (has_script(object, "dead")) canvas.fill(object, *box, '~');
                    if (has_script(object, "checpointlevelsall")) canvas.fill(object, *box, ':');
                } else if (box && !object.get_component<Rigidbody>() && footprint_fits(*box, object)) {
                    if (is_police(object))
                        points.emplace_back(object.position(), 'P');
                    else
                        canvas.fill(object, *box, object.compare_tag("enemy") ? '#' : 'o');
                }
                // Not tied to the collider tests above: one object can have its footprint filled
                // and add several points as well.
                switch (course_role(object)) {
                    case CourseRole::kStart:
                        points.emplace_back(object.position(), 'S');
                        break;
                    case CourseRole::kCheckpoint:
                        points.emplace_back(object.position(), 'C');
                        break;
                    case CourseRole::kFinish:
                        points.emplace_back(object.position(), 'F');
                        break;
                    case CourseRole::kNone:
                        break;
                }
                if (has_script(object, "coin")) points.emplace_back(object.position(), '$');
                if (has_script(object, "mojrem")) points.emplace_back(object.position(), 'W');
            });
    // Points are drawn in the order they were found, so where two share a cell the later one
    // shows.
    for (const auto& [position, mark] : points)
        canvas.mark(position, mark);
    if (player) canvas.mark(player->position(), '@');

    std::vector<std::string> lines;
    // The row height is 2 * radius / 21, rounded to a tenth of a metre: radius 100 gives 95.2,
    // rounded to 95, then 9.5 m. The radius printed is the clamped one.
    lines.push_back("   map of \"" + world.scene_name() + "\" around (" + one_decimal(centre.x) + ", " +
                    one_decimal(centre.z) + "), " + format_number(radius) +
                    " m each way, north up, one row " +
                    format_number(std::round(radius * 20.0f / kMapRows) / 10.0f) + " m");
    const std::string border = "   +" + std::string(kMapColumns, '-') + "+";
    lines.push_back(border);
    for (const std::string& row : canvas.rows())
        lines.push_back("   |" + row + "|");
    lines.push_back(border);
    std::string legend;
    for (const Legend& entry : kLegend)
        if (canvas.used(entry.mark))
            legend += (legend.empty() ? "" : ", ") + std::string(1, entry.mark) + " " + entry.meaning;
    lines.push_back("   " + (legend.empty() ? std::string("nothing marked within reach") : legend));
    return lines;
}

}  // namespace hw
