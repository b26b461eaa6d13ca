// The ray a wheel casts to find the ground under it.

#include "engine/vehicle/wheel_probe.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/game_object.h"
#include "platform/math/quaternion.h"

namespace hw::vehicle {

namespace {

float axis_of(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

bool ray_box_entry(const BoxCollider& box, Vector3 origin, Vector3 direction, float& distance,
                   Vector3& normal) {
    const GameObject& object = box.game_object();
    const Vector3 scale = object.lossy_scale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return false;
    const Quaternion turn = object.rotation();
    const Quaternion back = turn.inverse();
    const Vector3 from = object.inverse_transform_point(origin);
    const Vector3 turned = back * direction;
    const Vector3 along{turned.x / scale.x, turned.y / scale.y, turned.z / scale.z};
    const Vector3 low = box.center() - box.size() * 0.5f;
    const Vector3 high = box.center() + box.size() * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_side = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = axis_of(from, axis);
        const float d = axis_of(along, axis);
        const float lo = axis_of(low, axis);
        const float hi = axis_of(high, axis);
        if (std::fabs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t0 = (lo - o) / d;
        float t1 = (hi - o) / d;
        float side = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            side = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enter_axis = axis;
            enter_side = side;
        }
        leave = std::fmin(leave, t1);
    }
    if (enter_axis < 0 || enter < 0.0f || enter > leave) return false;
    const Vector3 local_normal{enter_axis == 0 ? enter_side / scale.x : 0.0f,
                               enter_axis == 1 ? enter_side / scale.y : 0.0f,
                               enter_axis == 2 ? enter_side / scale.z : 0.0f};
    distance = enter;
    normal = (turn * local_normal).normalized();
    return true;
}

bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit) {
    if (!physics.raycast(origin, direction, reach, mask, &hit)) return false;
    const auto* box = dynamic_cast<const BoxCollider*>(hit.collider.get());
    float exact = 0.0f;
    Vector3 normal;
    if (!box || !ray_box_entry(*box, origin, direction, exact, normal)) return true;
    if (exact > reach) return false;
    hit.distance = exact;
    hit.point = origin + direction * exact;
    hit.normal = normal;
    return true;
}

}  // namespace hw::vehicle
