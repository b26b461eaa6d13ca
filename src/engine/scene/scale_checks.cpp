/*
 * Walks a scene's object tree and judges the scale factors of its objects, sorting them into
 * problems and mere warnings. Both entry points share one parent-first walk and one helper that
 * places a message at the "scale" value in its file. A factor of 0 is split between them: with a
 * collider on the object or below it, it becomes a problem, and without one a warning, so it is
 * not reported by both. Neither changes the model.
 */
#include "engine/scene/scale_checks.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/scene/component_kinds.h"

namespace hw {

namespace {

// Matched against the kind's name, so a kind not listed here counts as no collider.
constexpr std::string_view kColliderKinds[] = {"BoxCollider", "SphereCollider", "CapsuleCollider",
                                               "MeshCollider", "CharacterController"};

bool has_zero(Vector3 scale) {
    return scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f;
}

bool has_negative(Vector3 scale) {
    return scale.x < 0.0f || scale.y < 0.0f || scale.z < 0.0f;
}

// Written as a negated <= so that NaN, for which <= is false, counts as too large. Exactly
// kMaxSceneExtent still passes.
bool too_large(Vector3 scale) {
    return !(std::fabs(scale.x) <= kMaxSceneExtent && std::fabs(scale.y) <= kMaxSceneExtent &&
             std::fabs(scale.z) <= kMaxSceneExtent);
}

/// The collider entry on `node`, or nullptr.
const ComponentEntry* collider_of(const ObjectNode& node) {
    for (const ComponentEntry& entry : node.components)
        for (std::string_view kind : kColliderKinds)
            if (entry.kind && entry.kind->name == kind) return &entry;
    return nullptr;
}

/// The first collider entry on `node` or below it, or nullptr.
const ComponentEntry* collider_at_or_below(const ObjectNode& node) {
    // A zero factor flattens the children as well, so colliders further down count. The object's
    // own comes before its children's.
    if (const ComponentEntry* own = collider_of(node)) return own;
    for (const auto& child : node.children)
        if (const ComponentEntry* below = collider_at_or_below(*child)) return below;
    return nullptr;
}

/// A problem at the node's "scale" value (or at the node when the value is not in its file).
SceneProblem at_scale(const ObjectNode& node, std::string message) {
    const JsonValue* value = node.json ? node.json->find("scale") : nullptr;
    const std::size_t offset = value ? value->offset : (node.json ? node.json->offset : 0);
    SceneProblem problem;
    problem.file = node.file ? node.file->name : std::string("scene");
    problem.has_position = node.file != nullptr;
    if (node.file) problem.position = node.file->lines.position(offset);
    problem.offset = offset;
    problem.path = node.path + ".scale";
    problem.message = std::move(message);
    return problem;
}

template <class Visit>
void walk(const std::vector<std::unique_ptr<ObjectNode>>& nodes, const Visit& visit) {
    for (const auto& node : nodes) {
        visit(*node);
        walk(node->children, visit);
    }
}

}  // namespace

void check_scales(const SceneModel& model, ProblemList& problems) {
    walk(model.roots, [&](const ObjectNode& node) {
        if (too_large(node.scale))
            problems.add(
                at_scale(node, "a scale factor beyond " +
                                   JsonValue::of_int(static_cast<std::int64_t>(kMaxSceneExtent)).text +
                                   " cannot be meant (a thousand kilometres per unit)"));
        // Independent of the test above: a scale of (0, 2e6, 1) over a collider gives two
        // problems.
        if (!has_zero(node.scale)) return;
        if (const ComponentEntry* collider = collider_at_or_below(node))
            problems.add(at_scale(node, "a scale factor of 0 leaves the " +
                                            std::string(collider->kind->name) + " at " + collider->path +
                                            " without size; use a small factor instead"));
    });
}

std::vector<std::string> scale_warnings(const SceneModel& model) {
    std::vector<std::string> lines;
    walk(model.roots, [&](const ObjectNode& node) {
        // The two tests are independent, so (-1, 0, 1) without a collider gives two lines. A zero
        // factor over a collider is left to check_scales().
        if (has_negative(node.scale))
            lines.push_back(at_scale(node, "a negative scale factor mirrors the object; it is kept").text());
        if (has_zero(node.scale) && !collider_at_or_below(node))
            lines.push_back(
                at_scale(node,
                         "a scale factor of 0 flattens the object and its children out of sight; it is kept")
                    .text());
    });
    return lines;
}

}  // namespace hw
