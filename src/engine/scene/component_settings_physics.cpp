// Scene-file settings of the colliders, the character mover and the rigid body.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/component_kind_impl.h"
#include "engine/scene/scale_checks.h"
#include "platform/enum_names.h"
#include "platform/physics/all.h"

namespace hw {

namespace scene_kinds {
/// The capsule axis as files spell it.
enum class AxisName : std::uint8_t { kX, kY, kZ };
}  // namespace scene_kinds

// The specialisation has to stand in namespace hw, where the template lives, which is why
// scene_kinds is closed and reopened around it. It must also come before the capsule record passes
// an AxisName to dispatch_field. The strings are the spellings scene files use.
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
    // This part is a plain member of each collider record rather than a base class; the records
    // forward load, apply and visit to it explicitly, so a new collider record must do the same or
    // lose both switches.
    bool is_trigger = false;
    bool enabled = true;

    void load(const Collider& c) {
        is_trigger = c.is_trigger();
        enabled = c.enabled();
    }
    void apply(Collider& c) const {
        c.set_trigger(is_trigger);
        c.set_enabled(enabled);
    }
    // The strings are the keys in scene files, so renaming one changes the format. Collider
    // records visit this part first, which puts the two switches ahead of their own settings.
    void visit(FieldVisitor& v) {
        dispatch_field(v, "is_trigger", is_trigger);
        dispatch_field(v, "enabled", enabled);
    }
};

// The records below share one pattern: load fills the record from a component, visit exposes each
// field under its file key, check reports bad values and apply pushes the fields through the
// setters. load and apply are not virtual; make_kind binds them to the component class by
// template, so the pair given there must belong together.
struct BoxSettings final : ComponentSettings {
    ColliderBase base;
    Vector3 center;
    Vector3 size = Vector3::kOne;

    void load(const BoxCollider& c) {
        base.load(c);
        center = c.center();
        size = c.size();
    }
    // The shared switches go in last, so the shape is already set when set_enabled runs. The other
    // collider records keep the same order.
    void apply(BoxCollider& c) const {
        c.set_center(center);
        c.set_size(size);
        base.apply(c);
    }
    void visit(FieldVisitor& v) override {
        base.visit(v);
        dispatch_field(v, "center", center);
        dispatch_field(v, "size", size);
    }
    // The two tests complement each other. A NaN side slips past not_negative, because NaN < 0 is
    // false, but fails within_extent, which asks for |value| <= limit. A side of 0 is accepted.
    SettingProblems check() const override {
        SettingProblems problems;
        not_negative(problems, "size", size);
        within_extent(problems, "size", size, kMaxSceneExtent);
        return problems;
    }
};

struct SphereSettings final : ComponentSettings {
    ColliderBase base;
    Vector3 center;
    float radius = 0.5f;

    void load(const SphereCollider& c) {
        base.load(c);
        center = c.center();
        radius = c.radius();
    }
    void apply(SphereCollider& c) const {
        c.set_center(center);
        c.set_radius(radius);
        base.apply(c);
    }
    void visit(FieldVisitor& v) override {
        base.visit(v);
        dispatch_field(v, "center", center);
        dispatch_field(v, "radius", radius);
    }
    // A radius of 0 passes. An infinite radius meets the lower bound and is caught by the extent
    // test; NaN fails both and so gives two problems.
    SettingProblems check() const override {
        SettingProblems problems;
        at_least(problems, "radius", radius, 0.0f);
        within_extent(problems, "radius", radius, kMaxSceneExtent);
        return problems;
    }
};

struct CapsuleSettings final : ComponentSettings {
    ColliderBase base;
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    AxisName axis = AxisName::kY;

    void load(const CapsuleCollider& c) {
        base.load(c);
        center = c.center();
        radius = c.radius();
        height = c.height();
        // The cast goes by number, so CapsuleAxis must number its axes as AxisName does: 0 for X,
        // 1 for Y, 2 for Z. Reordering either enum would swap axes without a compile error.
        axis = static_cast<AxisName>(static_cast<std::uint8_t>(c.axis()));
    }
    void apply(CapsuleCollider& c) const {
        c.set_center(center);
        c.set_radius(radius);
        c.set_height(height);
        // The reverse of the cast in load, resting on the same shared numbering.
        c.set_axis(static_cast<CapsuleAxis>(static_cast<std::uint8_t>(axis)));
        base.apply(c);
    }
    void visit(FieldVisitor& v) override {
        base.visit(v);
        dispatch_field(v, "center", center);
        dispatch_field(v, "radius", radius);
        dispatch_field(v, "height", height);
        dispatch_field(v, "axis", axis);
    }
    // Radius and height are each tested against both bounds, so a capsule with two bad values gets
    // a problem for each of them in one pass.
    SettingProblems check() const override {
        SettingProblems problems;
        at_least(problems, "radius", radius, 0.0f);
        at_least(problems, "height", height, 0.0f);
        within_extent(problems, "radius", radius, kMaxSceneExtent);
        within_extent(problems, "height", height, kMaxSceneExtent);
        return problems;
    }
};

struct MeshColliderSettings final : ComponentSettings {
    ColliderBase base;
    std::vector<Vector3> vertices;
    // Corner indices are held as signed int, while the mesh uses unsigned ones. A negative number
    // from a file thus stays recognisable, and check can refuse it before apply converts the list
    // back.
    std::vector<int> triangles;

    void load(const MeshCollider& c) {
        base.load(c);
        vertices = c.mesh().vertices;
        triangles.assign(c.mesh().indices.begin(), c.mesh().indices.end());
    }
    void apply(MeshCollider& c) const {
        // With both lists empty set_mesh is not called, and the collider keeps the mesh it has. If
        // only one list is filled, the mesh is still set.
        if (!vertices.empty() || !triangles.empty())
            c.set_mesh(vertices, std::vector<std::uint32_t>(triangles.begin(), triangles.end()));
        base.apply(c);
    }
    void visit(FieldVisitor& v) override {
        base.visit(v);
        dispatch_field(v, "vertices", vertices);
        dispatch_field(v, "triangles", triangles);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        // Seven indices, for example, are two triangles and one left over, which is refused. An
        // empty list passes.
        if (triangles.size() % 3 != 0)
            problems.emplace_back("triangles", "takes three corner indices per triangle");
        // With four vertices the valid indices are 0 to 3, so 4 is reported. Testing for negative
        // values first keeps the cast to size_t from wrapping.
        for (int index : triangles)
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
                problems.emplace_back("triangles", "index " + std::to_string(index) +
                                                       " is not a vertex (there are " +
                                                       std::to_string(vertices.size()) + ")");
                // One message is enough: the loop stops at the first bad index, so a long list
                // with the wrong numbering does not flood the report.
                break;
            }
        // The comparison is written as a negated "within" so that a NaN coordinate is refused too.
        // Here as well only the first offending vertex is reported.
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

// A character controller does not use ColliderBase: it has an enabled switch but no trigger
// setting, so it handles its switch itself.
struct ControllerSettings final : ComponentSettings {
    bool enabled = true;
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center;
    float slope_limit = 45.0f;
    float step_offset = 0.3f;
    float skin_width = 0.08f;

    void load(const CharacterController& c) {
        enabled = c.enabled();
        radius = c.radius();
        height = c.height();
        center = c.center();
        slope_limit = c.slope_limit();
        step_offset = c.step_offset();
        skin_width = c.skin_width();
    }
    // The switch is set after the dimensions and limits, so the controller already has its new
    // shape when set_enabled runs.
    void apply(CharacterController& c) const {
        c.set_radius(radius);
        c.set_height(height);
        c.set_center(center);
        c.set_slope_limit(slope_limit);
        c.set_step_offset(step_offset);
        c.set_skin_width(skin_width);
        c.set_enabled(enabled);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "radius", radius);
        dispatch_field(v, "height", height);
        dispatch_field(v, "center", center);
        dispatch_field(v, "slope_limit", slope_limit);
        dispatch_field(v, "step_offset", step_offset);
        dispatch_field(v, "skin_width", skin_width);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        // The last argument makes the bound exclusive: a radius of 0 is refused here, although a
        // sphere or capsule collider accepts it. skin_width below is strict in the same way, while
        // height and step_offset may be 0.
        at_least(problems, "radius", radius, 0.0f, true);
        at_least(problems, "height", height, 0.0f);
        within_extent(problems, "radius", radius, kMaxSceneExtent);
        within_extent(problems, "height", height, kMaxSceneExtent);
        // Both ends are included, so 0 and 90 pass and 90.5 is refused; NaN is refused as well.
        within(problems, "slope_limit", slope_limit, 0.0f, 90.0f);
        at_least(problems, "step_offset", step_offset, 0.0f);
        at_least(problems, "skin_width", skin_width, 0.0f, true);
        return problems;
    }
};

// A rigid body has no enabled switch among its settings, so unlike the records above there is
// nothing that must be applied last.
struct BodySettings final : ComponentSettings {
    float mass = 1.0f;
    bool is_kinematic = false;
    bool use_gravity = true;
    bool freeze_rotation = false;
    float drag = 0.0f;
    float angular_drag = 0.05f;

    void load(const Rigidbody& b) {
        mass = b.mass();
        is_kinematic = b.is_kinematic();
        use_gravity = b.use_gravity();
        freeze_rotation = b.freeze_rotation();
        drag = b.drag();
        angular_drag = b.angular_drag();
    }
    void apply(Rigidbody& b) const {
        b.set_mass(mass);
        b.set_kinematic(is_kinematic);
        b.set_use_gravity(use_gravity);
        b.set_freeze_rotation(freeze_rotation);
        b.set_drag(drag);
        b.set_angular_drag(angular_drag);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "mass", mass);
        dispatch_field(v, "is_kinematic", is_kinematic);
        dispatch_field(v, "use_gravity", use_gravity);
        dispatch_field(v, "freeze_rotation", freeze_rotation);
        dispatch_field(v, "drag", drag);
        dispatch_field(v, "angular_drag", angular_drag);
    }
    // Mass must be more than 0, so a mass of 0 is a problem, while both drags may be exactly 0.
    // NaN fails each of the three tests.
    SettingProblems check() const override {
        SettingProblems problems;
        at_least(problems, "mass", mass, 0.0f, true);
        at_least(problems, "drag", drag, 0.0f);
        at_least(problems, "angular_drag", angular_drag, 0.0f);
        return problems;
    }
};

}  // namespace

// The order of these lines is the order of the kinds in the table, and the strings are the names
// scene files use. apply_before_attach keeps its default of false, so these settings are applied
// once the component is attached. Each make_kind call also creates a detached prototype, which
// needs the component class to be default constructible.
void add_physics_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_kind<BoxCollider, BoxSettings>("BoxCollider"));
    kinds.push_back(make_kind<SphereCollider, SphereSettings>("SphereCollider"));
    kinds.push_back(make_kind<CapsuleCollider, CapsuleSettings>("CapsuleCollider"));
    kinds.push_back(make_kind<MeshCollider, MeshColliderSettings>("MeshCollider"));
    kinds.push_back(make_kind<CharacterController, ControllerSettings>("CharacterController"));
    kinds.push_back(make_kind<Rigidbody, BodySettings>("Rigidbody"));
}

}  // namespace scene_kinds

}  // namespace hw
