#include "camera/camera_fading.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/math/color.h"
#include "platform/math/mathf.h"

namespace hw {

namespace {

/// True when `entry` is `material` itself (owner identity, valid for expired entries too).
bool same_material(const std::weak_ptr<Material>& entry, const std::shared_ptr<Material>& material) {
    return !entry.owner_before(material) && !material.owner_before(entry);
}

bool listed(const FadedMaterials& list, const std::shared_ptr<Material>& material) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::weak_ptr<Material>& entry) { return same_material(entry, material); });
}

/// One restore step of an alpha toward 1. Near 1 the exponential approach stalls a few float
/// steps short (0.99999988 with the default rate at 50 frames a second); once a step can no
/// longer move the alpha, it lands on 1 so that the material can leave the faded list.
float eased_toward_opaque(float alpha, float fraction) {
    const float eased = lerp(alpha, 1.0f, fraction);
    if (fraction > 0.0f && eased == alpha) return 1.0f;
    return eased;
}

}  // namespace

void fade_by_proximity(const std::vector<Ref<Renderer>>& renderers, bool fade, float distance,
                       float fade_distance) {
    const float alpha = fade ? clamp01(distance - fade_distance) : 1.0f;
    for (const Ref<Renderer>& entry : renderers) {
        Renderer* renderer = entry.get();
        if (!renderer) continue;
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (!material) continue;
            material->set_color(material->color().with_alpha(alpha));
        }
    }
}

void fade_occluders(Physics& physics, const OccluderRay& ray, float alpha, float fraction,
                    FadedMaterials& current, FadedMaterials& faded) {
    current = FadedMaterials{};
    const Vector3 direction = ray.camera - ray.target;
    if (!(direction.magnitude() > kNormalizeThreshold)) return;
    for (const RaycastHit& hit : physics.raycast_all(ray.target, direction, ray.length, ray.layers)) {
        GameObject* object = hit.object.get();
        Renderer* renderer = object ? object->get_component<Renderer>() : nullptr;
        if (!renderer) continue;
        for (const std::shared_ptr<Material>& material : renderer->materials()) {
            if (!material) continue;
            const Color color = material->color();
            current.push_back(material);
            material->set_color(lerp(material->color(), color.with_alpha(alpha), fraction));
            if (!listed(faded, material)) faded.push_back(material);
        }
    }
}

void restore_faded(FadedMaterials& faded, const FadedMaterials& current, float fraction) {
    for (std::size_t index = 0; index < faded.size();) {
        const std::shared_ptr<Material> material = faded[index].lock();
        if (!material) {
            faded.erase(faded.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (listed(current, material)) {
            ++index;
            continue;
        }
        Color color = material->color();
        if (color.a == 1.0f) {
            faded.erase(faded.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        color.a = eased_toward_opaque(color.a, fraction);
        material->set_color(color);
        ++index;
    }
}

}  // namespace hw
