// Scene-file settings of the colliders, the character mover and the rigid body.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/component_fields.h"
#include "engine/scene/component_kind_impl.h"
#include "engine/scene/scale_checks.h"
#include "platform/enum_names.h"
#include "platform/physics/all.h"

namespace hw {

namespace scene_kinds {
/// The capsule axis as files spell it.
enum class AxisName : std::uint8_t { kX, kY, kZ };
}  // namespace scene_kinds

// The specialization has to sit in hw, the namespace of the EnumNames template, so scene_kinds is
// closed after AxisName and opened again below. It must also come before the capsule table, whose
// "axis" setting has AxisName as its value type.
template <>
struct EnumNames<scene_kinds::AxisName> {
    static constexpr std::array<std::pair<scene_kinds::AxisName, std::string_view>, 3> values{
        {{scene_kinds::AxisName::kX, "X"},
         {scene_kinds::AxisName::kY, "Y"},
         {scene_kinds::AxisName::kZ, "Z"}}};
};

namespace scene_kinds {

namespace {

using detail::dispatch_field;

/// The switches every collider has.
struct ColliderBase {
    bool is_trigger = false;
    bool enabled = true;

    // Takes any Collider, so a record for a concrete collider can hold a ColliderBase and pass its
    // own component straight in. MeshColliderSettings does this in its load, apply and visit.
    void load(const Collider& c) {
        is_trigger = c.is_trigger();
        enabled = c.enabled();
    }
    void apply(Collider& c) const {
        c.set_trigger(is_trigger);
        c.set_enabled(enabled);
    }
    void visit(FieldVisitor& v) {
        dispatch_field(v, "is_trigger", is_trigger);
        dispatch_field(v, "enabled", enabled);
    }
};

// Each table: key, how to get and set it, its rules. Collider switches go in after the shape.
constexpr float kFar = kMaxSceneExtent;
constexpr ApplyOrder kLast = ApplyOrder::kLast;

// The getters and setters belong to the base class Collider, while C names the concrete collider
// whose table the settings join. The tables list this tuple first, but kLast moves both switches
// behind the shape when the settings are applied, so list order and apply order differ on purpose.
template <class C>
constexpr auto collider_switches() {
    return std::make_tuple(
        setting<bool, C>("is_trigger", &Collider::is_trigger, &Collider::set_trigger).applied(kLast),
        setting<bool, C>("enabled", &Collider::enabled, &Collider::set_enabled).applied(kLast));
}

// Only the size carries rules: no side may be negative, and none may reach beyond kFar. The center
// is taken as given.
constexpr auto kBox = std::tuple_cat(
    collider_switches<BoxCollider>(),
    std::make_tuple(setting<Vector3, BoxCollider>("center", &BoxCollider::center, &BoxCollider::set_center),
                    setting<Vector3, BoxCollider>("size", &BoxCollider::size, &BoxCollider::set_size,
                                                  NoNegativeSide{}, Extent{kFar})));

constexpr auto kSphere = std::tuple_cat(
    collider_switches<SphereCollider>(),
    std::make_tuple(
        setting<Vector3, SphereCollider>("center", &SphereCollider::center, &SphereCollider::set_center),
        setting<float, SphereCollider>("radius", &SphereCollider::radius, &SphereCollider::set_radius,
                                       AtLeast{0.0f}, Extent{kFar})));

constexpr auto kCapsule = std::tuple_cat(
    collider_switches<CapsuleCollider>(),
    std::make_tuple(
        setting<Vector3, CapsuleCollider>("center", &CapsuleCollider::center, &CapsuleCollider::set_center),
        setting<float, CapsuleCollider>("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius,
                                        AtLeast{0.0f}, Extent{kFar}),
        setting<float, CapsuleCollider>("height", &CapsuleCollider::height, &CapsuleCollider::set_height,
                                        AtLeast{0.0f}, Extent{kFar}),
        setting<AxisName, CapsuleCollider>(
            "axis",
            [](const CapsuleCollider& c) {
                // The two enums are matched by number, not by name: kX is 0, kY is 1 and kZ is 2,
                // and CapsuleAxis must number its axes the same way. Reordering either enum alone
                // would still compile but turn capsules onto another axis.
                return static_cast<AxisName>(static_cast<std::uint8_t>(c.axis()));
            },
            [](CapsuleCollider& c, AxisName axis) {
                // The reverse of the cast above, resting on the same shared numbering. A file's
                // "Y" becomes kY, then 1, then the CapsuleAxis with value 1.
                c.set_axis(static_cast<CapsuleAxis>(static_cast<std::uint8_t>(axis)));
            })));

// The mesh keeps a record of its own because its two lists depend on each other: each index in
// triangles must name an entry of vertices, and set_mesh takes both lists in one call.
struct MeshColliderSettings final : ComponentSettings {
    ColliderBase base;
    std::vector<Vector3> vertices;
    // Signed, although the mesh itself uses unsigned indices, so that a negative index from a file
    // stays visible to check(). As an unsigned 32-bit number, -1 would read as 4294967295.
    std::vector<int> triangles;

    void load(const MeshCollider& c) {
        base.load(c);
        vertices = c.mesh().vertices;
        triangles.assign(c.mesh().indices.begin(), c.mesh().indices.end());
    }
    void apply(MeshCollider& c) const {
        // With both lists empty the component keeps the mesh it has; set_mesh is not called with
        // nothing. The conversion to unsigned relies on check() having refused negative indices
        // beforehand.
        if (!vertices.empty() || !triangles.empty())
            c.set_mesh(vertices, std::vector<std::uint32_t>(triangles.begin(), triangles.end()));
        // The switches follow the mesh, the same order that kLast gives the table-driven
        // colliders.
        base.apply(c);
    }
    void visit(FieldVisitor& v) override {
        base.visit(v);
        dispatch_field(v, "vertices", vertices);
        dispatch_field(v, "triangles", triangles);
    }
    // Gathers problems instead of stopping at the first kind, so one pass can report a wrong index
    // count, a bad index and a far vertex together. An empty record passes.
    SettingProblems check() const override {
        SettingProblems problems;
        // Seven indices leave a remainder of 1 and are refused; six make two triangles. An empty
        // list leaves 0 and passes.
        if (triangles.size() % 3 != 0)
            problems.emplace_back("triangles", "takes three corner indices per triangle");
        // The sign is tested first, so the cast to size_t only sees numbers from 0 up. With 4
        // vertices the indices 0 to 3 pass and 4 is refused; with no vertices every index is
        // refused.
        for (int index : triangles)
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
                problems.emplace_back("triangles", "index " + std::to_string(index) +
                                                       " is not a vertex (there are " +
                                                       std::to_string(vertices.size()) + ")");
                // One message is enough: a list built for another mesh could otherwise yield one
                // problem per index.
                break;
            }
        // Written as "not within" rather than "beyond", because a NaN coordinate makes every
        // comparison false and so counts as a problem here too.
        for (const Vector3& vertex : vertices)
            if (!(std::fabs(vertex.x) <= kMaxSceneExtent && std::fabs(vertex.y) <= kMaxSceneExtent &&
                  std::fabs(vertex.z) <= kMaxSceneExtent)) {
                problems.emplace_back("vertices",
                                      "every coordinate must lie within " +
                                          JsonValue::of_int(static_cast<std::int64_t>(kMaxSceneExtent)).text +
                                          " either way");
                break;
            }
        return problems;
    }
};

using Mover = CharacterController;
// The radius and the skin width must be above 0, while the height and the step offset may be 0.
// "enabled" is listed first but applied last, so the mover is switched on or off with its shape
// already set.
constexpr auto kController = std::make_tuple(
    setting<bool, Mover>("enabled", &Mover::enabled, &Mover::set_enabled).applied(kLast),
    setting<float, Mover>("radius", &Mover::radius, &Mover::set_radius, MoreThan{0.0f}, Extent{kFar}),
    setting<float, Mover>("height", &Mover::height, &Mover::set_height, AtLeast{0.0f}, Extent{kFar}),
    setting<Vector3, Mover>("center", &Mover::center, &Mover::set_center),
    setting<float, Mover>("slope_limit", &Mover::slope_limit, &Mover::set_slope_limit, Within{0.0f, 90.0f}),
    setting<float, Mover>("step_offset", &Mover::step_offset, &Mover::set_step_offset, AtLeast{0.0f}),
    setting<float, Mover>("skin_width", &Mover::skin_width, &Mover::set_skin_width, MoreThan{0.0f}));

// The mass must be above 0, but both drags accept 0. No entry asks for a special place in the
// apply order, unlike the switches of the colliders and the mover.
constexpr auto kBody = std::make_tuple(
    setting<float, Rigidbody>("mass", &Rigidbody::mass, &Rigidbody::set_mass, MoreThan{0.0f}),
    setting<bool, Rigidbody>("is_kinematic", &Rigidbody::is_kinematic, &Rigidbody::set_kinematic),
    setting<bool, Rigidbody>("use_gravity", &Rigidbody::use_gravity, &Rigidbody::set_use_gravity),
    setting<bool, Rigidbody>("freeze_rotation", &Rigidbody::freeze_rotation, &Rigidbody::set_freeze_rotation),
    setting<float, Rigidbody>("drag", &Rigidbody::drag, &Rigidbody::set_drag, AtLeast{0.0f}),
    setting<float, Rigidbody>("angular_drag", &Rigidbody::angular_drag, &Rigidbody::set_angular_drag,
                              AtLeast{0.0f}));

}  // namespace

// Appends to the caller's list without looking for entries already there, so a second call on the
// same list would add every physics kind twice. The order of the calls becomes the order of the
// entries.
void add_physics_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_table_kind<BoxCollider, kBox>("BoxCollider"));
    kinds.push_back(make_table_kind<SphereCollider, kSphere>("SphereCollider"));
    kinds.push_back(make_table_kind<CapsuleCollider, kCapsule>("CapsuleCollider"));
    // The hand-written record goes through make_kind, which calls its load and apply directly. The
    // default for apply_before_attach stays, so the mesh is applied to an attached collider.
    kinds.push_back(make_kind<MeshCollider, MeshColliderSettings>("MeshCollider"));
    kinds.push_back(make_table_kind<CharacterController, kController>("CharacterController"));
    kinds.push_back(make_table_kind<Rigidbody, kBody>("Rigidbody"));
}

}  // namespace scene_kinds

}  // namespace hw
