/*
 * Turns the world's active objects into batches ready to draw, in two stages. collect_scene walks
 * the object tree once and fills SceneItems with bounding spheres, placed parts that name their
 * sphere by index, and skeleton palettes. build_draw_list reads that result without changing it,
 * culls it for one view and sorts the parts into upright, ground and transparent batches, so one
 * collection can serve several views. The slider fills are an input to the walk and have to be
 * gathered first. Parts and batches point into the GPU meshes, which must outlive them.
 */
#include "engine/view/draw_list.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/view/image_cache.h"
#include "engine/view/mesh_library.h"
#include "engine/view/skeleton_pose.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/wheel_pose.h"
#include "platform/world.h"

namespace hw::view {

namespace {

// Scales the columns of the rotation, which equals rotation times scale, then puts the position in
// the last column. Scale therefore acts along the object's own axes. glm's quaternion constructor
// takes w first.
glm::mat4 placement_matrix(const GameObject& object) {
    const Vector3 p = object.position();
    const Quaternion q = object.rotation();
    const Vector3 s = object.lossy_scale();
    glm::mat4 m = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
    return m;
}

// Reads from right to left: move the pivot to the origin, turn, move back. The pivot itself stays
// where it is.
glm::mat4 rotation_about(Vector3 pivot, Quaternion q) {
    const glm::vec3 c(pivot.x, pivot.y, pivot.z);
    return glm::translate(glm::mat4(1.0f), c) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)) *
           glm::translate(glm::mat4(1.0f), -c);
}

// A single NaN or infinity would spoil the bounds and the sort distances, so callers drop an
// object that fails this test.
bool finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

Instance make_instance(const glm::mat4& model, Color color) {
    Instance inst{};
    std::copy_n(glm::value_ptr(model), 16, inst.model);
    glm::mat3 upper(model);
    const float det = glm::determinant(upper);
    // The inverse transpose keeps normals square to the surface under uneven scale: a scale of (2,
    // 1, 1) gives a normal factor of 0.5 on x. A model flattened to nearly zero volume has no
    // usable inverse and gets the identity.
    glm::mat3 normal = std::abs(det) > 1e-12f ? glm::inverseTranspose(upper) : glm::mat3(1.0f);
    for (int c = 0; c < 3; ++c) {
        inst.normal[c * 4 + 0] = normal[c][0];
        inst.normal[c * 4 + 1] = normal[c][1];
        inst.normal[c * 4 + 2] = normal[c][2];
        // Each column is padded to four floats. The spare one starts at zero, and set_tiling may
        // fill it later.
        inst.normal[c * 4 + 3] = 0.0f;
    }
    inst.color[0] = color.r;
    inst.color[1] = color.g;
    inst.color[2] = color.b;
    // A non-finite alpha counts as opaque; otherwise NaN would pass through the clamp and upset
    // the transparency test.
    inst.color[3] = std::clamp(std::isfinite(color.a) ? color.a : 1.0f, 0.0f, 1.0f);
    return inst;
}

/// True when the material of `slot` (or of slot 0, as slot_color falls back) draws on top.
bool slot_on_top(const Renderer& renderer, int slot) {
    // Has to pick the same slot as slot_material, or a part would take its colour from one
    // material and its draw order from another.
    const auto& slots = renderer.shared_materials();
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size() && slots[static_cast<std::size_t>(slot)])
        return slots[static_cast<std::size_t>(slot)]->draws_on_top();
    return !slots.empty() && slots.front() && slots.front()->draws_on_top();
}

// An empty slot is treated like an index out of range: both fall back to slot 0, and to nullptr
// when that is missing too.
const Material* slot_material(const Renderer& renderer, int slot) {
    const auto& slots = renderer.shared_materials();
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size() && slots[static_cast<std::size_t>(slot)])
        return slots[static_cast<std::size_t>(slot)].get();
    if (!slots.empty() && slots.front()) return slots.front().get();
    return nullptr;
}

Color slot_color(const Renderer& renderer, int slot) {
    const Material* material = slot_material(renderer, slot);
    // White leaves a part's own tint unchanged when the two are multiplied.
    return material ? material->color() : Color::kWhite;
}

/// Writes the surface picture's tiling into the instance's spare floats (see Instance).
void set_tiling(Instance& inst, const SurfaceTexture& texture, const MeshData& data) {
    // Must run after make_instance, which zeroes these floats. A tile above zero is stored as it
    // is. Otherwise the mesh's unscaled width or depth goes in negated, so the sign tells the two
    // apart: a mesh 4 wide stores -4. The small minimum keeps the value below zero even for a mesh
    // with no width.
    const float width = data.bounds_max.x - data.bounds_min.x, depth = data.bounds_max.z - data.bounds_min.z;
    inst.normal[3] = texture.tile_u > 0.0f ? texture.tile_u : -std::max(width, 1e-3f);
    inst.normal[7] = texture.tile_v > 0.0f ? texture.tile_v : -std::max(depth, 1e-3f);
    inst.normal[11] = texture.sides_only ? 1.0f : -texture.bare_ends;
}

/// The wheeled body an object belongs to (its own or an ancestor's), or nullptr.
const WheeledBody* car_of(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (const auto* car = o->get_component<WheeledBody>()) return car;
    return nullptr;
}

/// True when the object and every ancestor carry a RectTransform: it lies on the screen canvas.
bool on_screen_canvas(const GameObject& object) {
    // One ancestor without a RectTransform is enough to make this false, and walk then draws the
    // picture in the world.
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o->get_component<RectTransform>() == nullptr) return false;
    return true;
}

// State of one walk over the scene. Each drawn object appends its item first and its parts
// afterwards, and the parts keep the item's index, so items must not be removed or reordered once
// parts refer to them.
struct Collector {
    MeshLibrary& meshes;
    GpuMeshes& gpu;
    const SpriteMeshes& sprites;
    const FillFractions& fills;
    ViewWarnings& warnings;
    Log& log;
    SceneItems& out;
    // When this is null, parts are drawn in plain colour without surface pictures.
    ImageCache* surfaces = nullptr;

    void add_item(const GpuMesh& mesh, const glm::mat4& model, float scale_bound,
                  const MeshData* data = nullptr) {
        // The sphere's centre goes through the full matrix, while its radius grows by the largest
        // axis scale: radius 1 under scales 1, 3 and 2 becomes 3. The sphere may be too big but
        // still encloses the mesh.
        const glm::vec4 c = model * glm::vec4(mesh.centre.x, mesh.centre.y, mesh.centre.z, 1.0f);
        SceneItem item{Vector3{c.x, c.y, c.z}, mesh.radius * scale_bound};
        // Sprites pass no mesh data, so they skip the ground test.
        if (data != nullptr) item.flat = lies_flat(*data, model, item.top);
        out.items.push_back(item);
    }

    /// True when the mesh's box, placed by `model`, is a level slab: under 0.25 m tall and over
    /// 2 m across, or thinner than a hundredth of its narrower side (the map's ground); `top` is
    /// then the height of its top.
    static bool lies_flat(const MeshData& data, const glm::mat4& model, float& top) {
        glm::vec3 lo(INFINITY), hi(-INFINITY);
        // The three bits of the counter choose min or max on x, y and z, so corner 5 is max x, min
        // y, max z. Testing placed corners makes the result hold for turned and scaled meshes.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 p = model * glm::vec4((corner & 1) ? data.bounds_max.x : data.bounds_min.x,
                                                  (corner & 2) ? data.bounds_max.y : data.bounds_min.y,
                                                  (corner & 4) ? data.bounds_max.z : data.bounds_min.z, 1.0f);
            lo = glm::min(lo, glm::vec3(p));
            hi = glm::max(hi, glm::vec3(p));
        }
        top = hi.y;
        const float height = hi.y - lo.y;
        // A 3 m wide plate 0.2 m thick passes the first test. A 100 by 100 m slab 0.5 m thick
        // passes the second, as 0.5 is under 1.0, while a 10 by 10 m block of that height fails
        // both.
        return (height < 0.25f && std::max(hi.x - lo.x, hi.z - lo.z) > 2.0f) ||
               height < 0.01f * std::min(hi.x - lo.x, hi.z - lo.z);
    }

    static float max_scale(const glm::mat4& m) {
        return std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    }

    void mesh_renderer(const GameObject& object, const MeshRenderer& renderer) {
        const MeshData& data = meshes.mesh(renderer.mesh());
        const GpuMesh& mesh = gpu.get(data);
        const glm::mat4 model = placement_matrix(object);
        // Leaves before anything is appended, so a skipped object has neither an item nor a
        // palette.
        if (!finite(model) || mesh.parts.empty()) return;
        // Read before add_item appends, so it is the index the new item will get.
        const int item = static_cast<int>(out.items.size());
        add_item(mesh, model, max_scale(model), &data);
        out.items.back().casts = renderer.cast_shadows();
        int palette = -1;
        if (!data.skeleton.empty()) {
            const Animation* animation = nullptr;
            // The nearest Animation wins, on the object itself or up its ancestors. Without one
            // the skeleton is posed from an empty sample list, so a skinned mesh still gets a
            // palette.
            for (const GameObject* o = &object; o != nullptr && animation == nullptr; o = o->parent())
                animation = o->get_component<Animation>();
            const std::vector<ClipSample> samples =
                animation ? samples_of(data.skeleton, *animation) : std::vector<ClipSample>{};
            palette = static_cast<int>(out.palettes.size());
            out.palettes.push_back(pose(data.skeleton, samples));
        }
        const WheeledBody* car = nullptr;
        // Tells "not searched yet" from "searched and found nothing", so the ancestors are climbed
        // at most once per mesh, and only if it has a wheel part.
        bool car_looked_up = false;
        for (const GpuPart& part : mesh.parts) {
            const MeshPart& src = *part.source;
            if (src.uses_material) check_slot(object, renderer, data.name, src.material_slot);
            Color color = src.uses_material ? slot_color(renderer, src.material_slot) * src.tint : src.tint;
            // A part with colours of its own (a character's skin and hair) fades with the renderer's
            // first material, so a faded model fades whole.
            if (!src.uses_material) color.a *= slot_color(renderer, 0).a;
            glm::mat4 part_model = model;
            // rfind with position 0 is a test for the start of the string.
            if (src.role.rfind("wheel_", 0) == 0) {
                if (!car_looked_up) {
                    car = car_of(object);
                    car_looked_up = true;
                }
                // The wheel turns in the mesh's own space before the car is placed, which is why
                // its matrix stands on the right.
                part_model = model * wheel_matrix(src, car);
            }
            PartInstance pi;
            pi.part = &part;
            pi.data = make_instance(part_model, color);
            pi.on_top = src.uses_material && slot_on_top(renderer, src.material_slot);
            // Parts drawn on top count as transparent even at full alpha, because the sort that
            // puts them last covers only the transparent list. The 0.999 leaves room for rounding,
            // so an alpha of 0.9995 still draws as opaque.
            pi.transparent = pi.on_top || pi.data.color[3] < 0.999f;
            pi.item = item;
            // Rigid parts of a skinned mesh carry no palette and can still share a batch.
            pi.palette = part.skinned ? palette : -1;
            if (surfaces != nullptr && src.uses_material && !part.skinned)
                if (const Material* material = slot_material(renderer, src.material_slot);
                    material != nullptr && !material->texture().file.empty()) {
                    pi.texture = surfaces->texture(material->texture().file);
                    set_tiling(pi.data, material->texture(), data);
                }
            out.parts.push_back(pi);
        }
    }

    void check_slot(const GameObject& object, const Renderer& renderer, const std::string& mesh, int slot) {
        const auto& slots = renderer.shared_materials();
        if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size() &&
            slots[static_cast<std::size_t>(slot)])
            return;
        // The set remembers mesh and slot, not the object, so many copies of one model log a
        // single warning that names the first of them.
        if (!warnings.missing_slots.emplace(mesh, slot).second) return;
        log.warning("Renderer: \"" + object.name() + "\" has no material in slot " + std::to_string(slot) +
                    " for mesh \"" + mesh + "\"; that part takes the colour of slot 0");
    }

    static glm::mat4 wheel_matrix(const MeshPart& src, const WheeledBody* car) {
        // A wheel part with no wheeled body above it stays as modelled.
        if (car == nullptr) return glm::mat4(1.0f);
        const WheelPose pose = car->wheel_pose();
        Quaternion turn = Quaternion::angle_axis(pose.spin_degrees, Vector3::kRight);
        const bool front = src.role == "wheel_fl" || src.role == "wheel_fr";
        // The right-hand turn acts first: the wheel spins about its axle and the result is then
        // steered. The other way round, a steered wheel would spin about the car's axle line and
        // wobble.
        if (front) turn = Quaternion::angle_axis(pose.steer_degrees, Vector3::kUp) * turn;
        return rotation_about(src.pivot, turn);
    }

    // Shared by sprites and world pictures. The shape is a unit quad or disc that local stretches
    // to size before the object's own placement applies.
    void flat(const GameObject& object, const glm::mat4& local, Color color, bool disc) {
        const GpuMesh& mesh = gpu.get(disc ? sprites.disc : sprites.quad);
        const glm::mat4 model = placement_matrix(object) * local;
        if (!finite(model) || mesh.parts.empty()) return;
        const int item = static_cast<int>(out.items.size());
        add_item(mesh, model, max_scale(model));
        PartInstance pi;
        pi.part = &mesh.parts.front();
        pi.data = make_instance(model, color);
        pi.unlit = true;
        pi.transparent = pi.data.color[3] < 0.999f;
        pi.item = item;
        // A fully clear shape adds no part, so nothing is drawn for it, though its item stays in
        // the list.
        if (pi.data.color[3] <= 0.0f) return;
        out.parts.push_back(pi);
    }

    void sprite_renderer(const GameObject& object, const SpriteRenderer& renderer) {
        const SpriteShape shape = sprite_shape(renderer.sprite());
        Color color = renderer.color();
        // The first material tints the sprite on top of the renderer's own colour.
        if (!renderer.shared_materials().empty() && renderer.shared_materials().front())
            color = color * renderer.shared_materials().front()->color();
        flat(object, glm::scale(glm::mat4(1.0f), glm::vec3(shape.width, shape.height, 1.0f)), color,
             shape.disc);
    }

    void world_rect(const GameObject& object, const RectTransform& rect, const Graphic& graphic, bool disc) {
        const Vector2 size = rect.size(), pivot = rect.pivot();
        float fraction = 1.0f;
        // A graphic missing from the map is drawn whole.
        if (auto f = fills.find(&graphic); f != fills.end()) fraction = f->second;
        if (fraction <= 0.0f) return;
        const float width = size.x * fraction;
        // The bar shrinks toward its left edge. For a 4 by 1 rect with its pivot in the middle and
        // a fraction of 0.25, the width is 1 and the centre lies at x = -1.5, so it covers -2 to
        // -1.
        const glm::vec3 centre(-pivot.x * size.x + width * 0.5f, (0.5f - pivot.y) * size.y, 0.0f);
        const glm::mat4 local =
            glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(width, size.y, 1.0f));
        flat(object, local, graphic.color(), disc);
    }

    void walk(const GameObject& object) {
        // Returning here leaves out the whole subtree.
        if (!object.active_in_hierarchy()) return;
        for (const auto& component : object.components()) {
            if (const auto* mr = dynamic_cast<const MeshRenderer*>(component.get())) {
                if (mr->enabled()) mesh_renderer(object, *mr);
            } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (sr->enabled()) sprite_renderer(object, *sr);
            } else if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
                // Images and raw images are the graphics drawn in the world; other kinds are
                // passed over, and so are pictures on the screen canvas.
                const bool picture = dynamic_cast<const Image*>(graphic) != nullptr ||
                                     dynamic_cast<const RawImage*>(graphic) != nullptr;
                const auto* rect = object.get_component<RectTransform>();
                if (picture && rect != nullptr && !on_screen_canvas(object)) {
                    const auto* image = dynamic_cast<const Image*>(graphic);
                    world_rect(object, *rect, *graphic,
                               image != nullptr && sprite_shape(image->sprite()).disc);
                }
            }
        }
        for (const GameObject* child : object.children())
            walk(*child);
    }
};

// Builds a flat shape one unit across in the xy plane, facing -z: a quad for zero segments,
// otherwise a fan of triangles around a centre vertex.
MeshData flat_mesh(std::string name, int segments) {
    MeshData mesh;
    mesh.name = std::move(name);
    MeshPart part;
    if (segments == 0) {
        part.positions = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f, -0.5f, 0.5f, 0.0f};
        // The winding turns counter-clockwise when seen from -z, matching the normals below. The
        // disc lists its next vertex before the current one for the same reason.
        part.indices = {0, 2, 1, 0, 3, 2};
    } else {
        part.positions = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < segments; ++i) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
            part.positions.insert(part.positions.end(), {0.5f * std::cos(a), 0.5f * std::sin(a), 0.0f});
            // The remainder closes the ring: with 48 segments the last triangle joins vertex 48
            // back to vertex 1, as vertex 0 is the centre.
            const auto next = static_cast<std::uint32_t>(1 + (i + 1) % segments);
            part.indices.insert(part.indices.end(), {0u, next, static_cast<std::uint32_t>(1 + i)});
        }
    }
    for (std::size_t v = 0; v < part.positions.size() / 3; ++v)
        part.normals.insert(part.normals.end(), {0.0f, 0.0f, -1.0f});
    part.uses_material = false;
    mesh.parts.push_back(std::move(part));
    mesh.bounds_min = Vector3{-0.5f, -0.5f, 0.0f};
    mesh.bounds_max = Vector3{0.5f, 0.5f, 0.0f};
    return mesh;
}

void append(std::vector<Batch>& batches, const PartInstance& pi, bool merge_with_last) {
    // Looks at the last batch alone, since joining an earlier one would break the order the caller
    // sorted into. A skinned part starts a batch of its own, because a batch holds one palette.
    if (!merge_with_last || batches.empty() || batches.back().part != pi.part ||
        batches.back().unlit != pi.unlit || batches.back().on_top != pi.on_top ||
        batches.back().texture != pi.texture || pi.palette >= 0) {
        batches.push_back(Batch{pi.part, pi.unlit, {}, pi.palette, pi.on_top, pi.texture});
    }
    batches.back().instances.push_back(pi.data);
}

}  // namespace

SpriteMeshes::SpriteMeshes() : quad(flat_mesh("sprite quad", 0)), disc(flat_mesh("sprite disc", 48)) {}

// Chooses by the end of the name, case included, so a folder in front makes no difference:
// "ui/panel" gives 25.6 by 2. Any name without a known ending becomes a unit square.
SpriteShape sprite_shape(std::string_view sprite) {
    auto ends_with = [&](std::string_view tail) {
        return sprite.size() >= tail.size() && sprite.substr(sprite.size() - tail.size()) == tail;
    };
    if (ends_with("circle")) return {2.56f, 2.56f, true};
    if (ends_with("background") || ends_with("tint")) return {25.6f, 14.4f, false};
    if (ends_with("panel")) return {25.6f, 2.0f, false};
    return {1.0f, 1.0f, false};
}

FillFractions collect_slider_fills(World& world) {
    FillFractions fills;
    // The visiting order does not matter, because fractions that meet on one graphic are
    // multiplied.
    std::vector<const GameObject*> stack;
    for (GameObject* root : world.scene_roots())
        stack.push_back(root);
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->active_in_hierarchy()) continue;
        for (const auto& component : object->components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                // Full images are left out, as world_rect takes a missing entry for 1. An image at
                // 0.5 that is also the fill of a slider at 0.5 ends at 0.25, whichever is found
                // first.
                if (image->fill_amount() < 1.0f) {
                    auto [it, added] = fills.emplace(image, image->fill_amount());
                    if (!added) it->second *= image->fill_amount();
                }
            } else if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
                if (const Graphic* fill = slider->fill().get()) {
                    auto [it, added] = fills.emplace(fill, slider->normalized_value());
                    if (!added) it->second *= slider->normalized_value();
                }
            }
        }
        for (const GameObject* child : object->children())
            stack.push_back(child);
    }
    return fills;
}

void DrawList::clear() {
    // Batches before ground_from are upright ones and those from it onward are ground.
    opaque.clear();
    ground_from = 0;
    transparent.clear();
    culled = 0;
    instances = 0;
    triangles = 0;
}

void collect_scene(World& world, MeshLibrary& meshes, GpuMeshes& gpu, const SpriteMeshes& sprites,
                   const FillFractions& fills, ViewWarnings& warnings, SceneItems& out,
                   ImageCache* surfaces) {
    out.clear();
    // Filled by position, so the arguments have to follow the order of Collector's fields.
    Collector collector{meshes, gpu, sprites, fills, warnings, world.log(), out, surfaces};
    for (GameObject* root : world.scene_roots())
        collector.walk(*root);
}

void build_draw_list(const SceneItems& scene, const glm::mat4& view_proj, Vector3 eye, const CullRules& rules,
                     DrawList& out) {
    const bool shadow_casters_only = rules.shadow_casters_only;
    const glm::vec3 lod_eye(rules.lod_eye.x, rules.lod_eye.y, rules.lod_eye.z);
    out.clear();
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        // glm stores columns first, so a row is gathered across the four columns. A point is in
        // view while each clip coordinate lies between -w and w, so the last row plus or minus
        // another row gives a plane whose positive side faces inward.
        const glm::vec4 row_w(view_proj[0][3], view_proj[1][3], view_proj[2][3], view_proj[3][3]);
        const glm::vec4 row(view_proj[0][i], view_proj[1][i], view_proj[2][i], view_proj[3][i]);
        planes[i * 2] = row_w + row;
        planes[i * 2 + 1] = row_w - row;
    }
    // With unit normals the plane test yields a distance in world units, which can be compared
    // with a radius.
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    std::vector<char> visible(scene.items.size(), 0);
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const SceneItem& item = scene.items[i];
        const glm::vec3 c(item.centre.x, item.centre.y, item.centre.z);
        bool inside = std::isfinite(item.radius);
        if (shadow_casters_only && (item.flat || !item.casts || item.radius < rules.min_caster_radius))
            inside = false;
        // Drops what looks too small from lod_eye, which may differ from the eye used for sorting.
        // With a limit of 0.01, a radius of 0.5 at 60 m is dropped because 0.5 is under 0.6.
        if (inside && rules.min_view_size > 0.0f &&
            item.radius < glm::distance(c, lod_eye) * rules.min_view_size)
            inside = false;
        // A sphere is out once it lies wholly behind one plane. Near a corner of the view some
        // unseen spheres still pass, which costs a draw but loses nothing visible.
        for (const glm::vec4& p : planes)
            if (inside && glm::dot(glm::vec3(p), c) + p.w < -item.radius) inside = false;
        visible[i] = inside ? 1 : 0;
        if (!inside) ++out.culled;
    }
    // Finds the batch for a part and texture, with separate maps for lit and unlit parts. It
    // stores positions rather than pointers, since the batch list moves as it grows.
    std::map<std::pair<const GpuPart*, GLuint>, std::size_t> opaque_index[2];
    struct Far {
        float depth;
        std::size_t index;
    };
    std::vector<Far> blended, ground;
    for (std::size_t i = 0; i < scene.parts.size(); ++i) {
        const PartInstance& pi = scene.parts[i];
        if (!visible[static_cast<std::size_t>(pi.item)]) continue;
        if (shadow_casters_only && (pi.unlit || pi.transparent)) continue;
        ++out.instances;
        out.triangles += pi.part->index_count / 3;
        const SceneItem& item = scene.items[static_cast<std::size_t>(pi.item)];
        if (pi.transparent) {
            // The squared distance sorts the same as the true one. It is measured to the item's
            // centre, so the parts of one object tie and the stable sort keeps their order.
            const float dx = item.centre.x - eye.x, dy = item.centre.y - eye.y, dz = item.centre.z - eye.z;
            blended.push_back(Far{dx * dx + dy * dy + dz * dz, i});
            continue;
        }
        if (item.flat && pi.palette < 0) {
            // For ground, depth holds the height of the slab's top, not a distance.
            ground.push_back(Far{item.top, i});
            continue;
        }
        if (pi.palette >= 0) {
            out.opaque.push_back(Batch{pi.part, pi.unlit, {pi.data}, pi.palette});
            continue;
        }
        auto& index = opaque_index[pi.unlit ? 1 : 0];
        // The size passed in is the position the new batch will take; when the key already exists,
        // the stored position is kept instead.
        auto [it, added] = index.emplace(std::make_pair(pi.part, pi.texture), out.opaque.size());
        if (added) out.opaque.push_back(Batch{pi.part, pi.unlit, {}, -1, false, pi.texture});
        out.opaque[it->second].instances.push_back(pi.data);
    }
    // Upright batches nearest first: the car and what stands close hide more of what lies behind.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(out.opaque.size());
    for (std::size_t b = 0; b < out.opaque.size(); ++b) {
        float nearest = INFINITY;
        for (const Instance& instance : out.opaque[b].instances) {
            // Elements 12 to 14 of the column-major matrix are its translation. The nearest
            // instance decides the place of the whole batch.
            const float dx = instance.model[12] - eye.x, dy = instance.model[13] - eye.y,
                        dz = instance.model[14] - eye.z;
            nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
        }
        order.emplace_back(nearest, b);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Batch> sorted;
    sorted.reserve(out.opaque.size());
    // Moving batches makes the positions in opaque_index stale, so nothing may look one up after
    // this.
    for (const auto& [distance, b] : order)
        sorted.push_back(std::move(out.opaque[b]));
    out.opaque.swap(sorted);
    out.ground_from = out.opaque.size();
    // Highest slab first, so an upper layer hides the ones beneath it before they are shaded.
    std::stable_sort(ground.begin(), ground.end(),
                     [](const Far& a, const Far& b) { return a.depth > b.depth; });
    // The flag is false for the first slab, which keeps ground from joining the last upright batch
    // and slipping in before ground_from.
    for (const Far& piece : ground)
        append(out.opaque, scene.parts[piece.index], out.opaque.size() > out.ground_from);
    std::stable_sort(blended.begin(), blended.end(), [&scene](const Far& a, const Far& b) {
        const bool a_top = scene.parts[a.index].on_top, b_top = scene.parts[b.index].on_top;
        // Parts drawn on top go after all others; within each group the farthest comes first, so
        // nearer surfaces blend over those behind.
        return a_top != b_top ? b_top : a.depth > b.depth;
    });
    for (const Far& far : blended)
        append(out.transparent, scene.parts[far.index], true);
}

}  // namespace hw::view
