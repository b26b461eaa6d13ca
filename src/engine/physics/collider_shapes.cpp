// Bullet shapes for the game's colliders.

#include "engine/physics/collider_shapes.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/bullet_convert.h"
#include "platform/physics/all.h"

namespace hw::bullet {

namespace {

// Turns a collider and its object's world scale into a Bullet shape, and tests points against the
// simple shapes. build_collider_shape finds the concrete collider type and hands it to a helper,
// which works the scale into the shape. The centre is returned beside the shape because Bullet's
// primitives sit on their own origin. A mesh result also carries the triangle data, which must
// live as long as the shape. shape_contains works in the finished shape's own frame, so any centre
// offset has to be taken off the point first.
constexpr float kMinSize = 1e-3f;
constexpr float kSurfaceTolerance = 1e-4f;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "mesh vertices are handed to Bullet as packed floats");
static_assert(sizeof(std::uint32_t) == sizeof(int), "mesh indices are handed to Bullet as ints");

/// The triangles of a mesh collider in the form Bullet reads them, kept alive with the shape.
struct MeshData {
    // Must stay declared before triangles: members are initialised in this order, and triangles
    // reads its counts and pointers through mesh, the source pointer having been moved from by
    // then.
    std::shared_ptr<const TriangleMesh> mesh;
    // Holds raw pointers into the mesh's vectors rather than copies, so those vectors must not be
    // resized while a shape uses them.
    btTriangleIndexVertexArray triangles;

    // Three indices make a triangle, so 36 indices give 12. The const_casts are there because
    // Bullet's constructor takes non-const pointers.
    explicit MeshData(std::shared_ptr<const TriangleMesh> source)
        : mesh(std::move(source)),
          triangles(static_cast<int>(mesh->indices.size() / 3),
                    const_cast<int*>(reinterpret_cast<const int*>(mesh->indices.data())),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
                    const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->vertices.data())),
                    static_cast<int>(sizeof(Vector3))) {}
};

/// Every component made positive.
Vector3 absolute(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// A size raised to the smallest Bullet handles well.
float at_least_min(float value) {
    return std::max(value, kMinSize);
}

/// A Bullet capsule of overall `height` along one axis.
std::unique_ptr<btCollisionShape> capsule_along(CapsuleAxis axis, float radius, float height) {
    // Bullet counts only the stretch between the two cap centres, so both radii come off: height 2
    // with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case CapsuleAxis::kX:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case CapsuleAxis::kZ:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        case CapsuleAxis::kY:
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

/// The box of a box collider, scaled.
ColliderShape box_shape(const BoxCollider& box, const Vector3& world_scale) {
    const Vector3 size = absolute(scale(box.size(), world_scale));
    ColliderShape built;
    // Bullet takes half extents and the minimum applies to each half, so a box with no thickness
    // becomes 0.002 thick.
    built.shape = std::make_unique<btBoxShape>(
        btVector3(at_least_min(size.x * 0.5f), at_least_min(size.y * 0.5f), at_least_min(size.z * 0.5f)));
    // The centre keeps the sign of the scale, unlike the size, so a mirrored object has its box on
    // the opposite side.
    built.center = to_bt(scale(box.center(), world_scale));
    return built;
}

/// The sphere of a sphere collider, its radius scaled by the largest scale component.
ColliderShape sphere_shape(const SphereCollider& sphere, const Vector3& world_scale) {
    const Vector3 s = absolute(world_scale);
    ColliderShape built;
    // A sphere cannot stretch unevenly, so the largest component wins: radius 0.5 at scale (1, -3,
    // 2) becomes 1.5.
    built.shape = std::make_unique<btSphereShape>(at_least_min(sphere.radius() * std::max({s.x, s.y, s.z})));
    built.center = to_bt(scale(sphere.center(), world_scale));
    return built;
}

/// The capsule of a capsule collider: radius scaled across the axis, height along it.
ColliderShape capsule_shape(const CapsuleCollider& capsule, const Vector3& world_scale) {
    const Vector3 s = absolute(world_scale);
    float across = std::max(s.x, s.z);
    float along = s.y;
    if (capsule.axis() == CapsuleAxis::kX) {
        across = std::max(s.y, s.z);
        along = s.x;
    } else if (capsule.axis() == CapsuleAxis::kZ) {
        across = std::max(s.x, s.y);
        along = s.z;
    }
    ColliderShape built;
    // Only the radius needs the minimum, since capsule_along accepts any height. An upright
    // capsule of radius 0.5 and height 2 at scale (2, 1, 1) gets radius 1 and no cylinder.
    built.shape =
        capsule_along(capsule.axis(), at_least_min(capsule.radius() * across), capsule.height() * along);
    built.center = to_bt(scale(capsule.center(), world_scale));
    return built;
}

/// The triangle mesh of a mesh collider (nothing when it has no triangles).
std::optional<ColliderShape> mesh_shape(const MeshCollider& collider, const Vector3& world_scale) {
    const auto& source = collider.shared_mesh();
    if (!source || source->indices.empty()) return std::nullopt;
    auto data = std::make_shared<MeshData>(source);
    // The shape stores the address of data->triangles. Moving the shared pointer into keep_alive
    // later leaves that address unchanged.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->triangles, true);
    const Vector3 s = absolute(world_scale);
    shape->setLocalScaling(btVector3(at_least_min(s.x), at_least_min(s.y), at_least_min(s.z)));
    ColliderShape built;
    built.shape = std::move(shape);
    built.keep_alive = std::move(data);
    built.mesh = true;
    return built;
}

}  // namespace

std::optional<ColliderShape> build_collider_shape(const Collider& collider, const Vector3& world_scale) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) return box_shape(*box, world_scale);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return sphere_shape(*sphere, world_scale);
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
        return capsule_shape(*capsule, world_scale);
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return mesh_shape(*mesh, world_scale);
    if (auto* mover = dynamic_cast<const CharacterController*>(&collider)) {
        ColliderShape built;
        // A mover's capsule ignores world_scale and keeps the default zero centre.
        built.shape = mover_capsule(*mover, 0.0f);
        return built;
    }
    return std::nullopt;
}

std::unique_ptr<btCapsuleShape> mover_capsule(const CharacterController& mover, float inflate) {
    const float radius = mover.radius() + inflate;
    // Uses the radius before widening, so the extra radius also lengthens the capsule: radius 0.5,
    // height 2 and inflate 0.1 give radius 0.6 and cylinder 1, 2.2 overall.
    const float cylinder = std::max(mover.height() - 2.0f * mover.radius(), 0.0f);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

bool shape_contains(const btCollisionShape& shape, const btVector3& p) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::fabs(p.x()) <= half.x() + kSurfaceTolerance &&
                   std::fabs(p.y()) <= half.y() + kSurfaceTolerance &&
                   std::fabs(p.z()) <= half.z() + kSurfaceTolerance;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
            return p.length() <= radius + kSurfaceTolerance;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            btVector3 nearest(0, 0, 0);
            // A capsule is every point within its radius of the segment between the cap centres.
            // With half height 1 and radius 0.5, a point 1.4 up the axis clamps to 1 and is 0.4
            // away, so inside.
            nearest[up] = std::clamp(p[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (p - nearest).length() <= capsule.getRadius() + kSurfaceTolerance;
        }
        default:
            return false;
    }
}

}  // namespace hw::bullet
