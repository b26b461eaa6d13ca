#pragma once
// The scene turned into what the GPU draws: every visible mesh part as an instance (model matrix,
// normal matrix, colour), gathered once per frame, then culled per camera into instanced batches.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/view/gpu_meshes.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace hw {
class World;
class Graphic;
}  // namespace hw

namespace hw::view {

class MeshLibrary;
class ImageCache;

/// One instance as the vertex shader reads it (see SceneAttribute): 128 bytes.
struct Instance {
    float model[16];  ///< column-major model matrix
    /// Three columns of the normal matrix, each padded to 4 floats; the pads carry the surface
    /// picture's tiling: normal[3] and normal[7] the metres of one copy across and along (a
    /// negative value -w: stretched once over the mesh's side of w units), normal[11] 1 when only
    /// the upright faces carry it, or minus the metres left bare at both ends of its length.
    float normal[12];
    float color[4];  ///< RGBA, linear, unclamped alpha 0..1
};
static_assert(sizeof(Instance) == 32 * sizeof(float));

/// One part of one object to draw this frame.
struct PartInstance {
    const GpuPart* part = nullptr;
    Instance data{};
    bool unlit = false;        ///< sprites and world-space interface: colour as given, no shading
    bool transparent = false;  ///< alpha below 1: blended, drawn after the opaque parts
    bool on_top = false;       ///< its material draws over everything: blended last, no depth test
    int item = 0;              ///< index of the object's SceneItem
    int palette = -1;          ///< a skinned part: index of its object's joint matrices in SceneItems
    GLuint texture = 0;        ///< the surface picture laid over it (0: none)
};

/// One object's bounding sphere in world space, for culling.
struct SceneItem {
    Vector3 centre;
    float radius = 0.0f;
    /// A flat piece lying level (ground, road, painted line): it would shadow only itself, so it
    /// casts no shadow, and it is drawn after the upright objects that hide parts of it.
    bool flat = false;
    /// Height of a flat piece's top in metres (flat pieces are drawn topmost first).
    float top = 0.0f;
    /// False for a renderer set to cast no shadow.
    bool casts = true;
};

/// Everything drawable in the world this frame, in hierarchy order.
struct SceneItems {
    std::vector<SceneItem> items;
    std::vector<PartInstance> parts;
    /// Joint matrices of each skinned object's pose this frame.
    std::vector<std::vector<glm::mat4>> palettes;
    /// Clears for the next frame (keeps the capacity).
    void clear() {
        items.clear();
        parts.clear();
        palettes.clear();
    }
};

/// Instances of one mesh part drawn with one call.
struct Batch {
    const GpuPart* part = nullptr;
    bool unlit = false;
    std::vector<Instance> instances;
    int palette = -1;     ///< a skinned part's joint matrices (SceneItems::palettes), -1 for none
    bool on_top = false;  ///< drawn over everything: without the depth test, after the other batches
    GLuint texture = 0;   ///< the surface picture of its instances (0: none)
};

/// One camera's (or the sun's) view: opaque batches in first-seen order, then the flat ground
/// pieces (ground, roads, painted lines) topmost first, so the pieces they hide fail the depth
/// test before they are shaded, then transparent instances back to front (consecutive instances
/// of the same part share a batch), the parts whose material draws on top last among them, also
/// back to front (the sun's view has none).
struct DrawList {
    std::vector<Batch> opaque;
    /// Index in `opaque` of the first batch of flat ground pieces (opaque.size(): none); they are
    /// drawn with a strict depth test, so a lower piece at the same depth never shows through.
    std::size_t ground_from = 0;
    std::vector<Batch> transparent;
    int culled = 0;      ///< objects outside the view
    int instances = 0;   ///< part instances kept
    long triangles = 0;  ///< triangles of the kept instances
    /// Empties the list for reuse (keeps the capacity of the batches).
    void clear();
};

/// Meshes the renderer makes itself: the sprites' quad and disc (both 1 x 1, facing -z).
struct SpriteMeshes {
    MeshData quad;
    MeshData disc;
    SpriteMeshes();
};

/// Warnings already given, so that each is logged once and not every frame.
struct ViewWarnings {
    std::set<std::pair<std::string, int>> missing_slots;  ///< mesh name, material slot
};

/// Size in metres of the sprite named `sprite` at scale 1, and whether it is a disc ("…circle").
struct SpriteShape {
    float width = 1.0f;
    float height = 1.0f;
    bool disc = false;
};
SpriteShape sprite_shape(std::string_view sprite);

/// Fraction of its width an interface graphic shows: the image's fill amount times the value of a
/// slider whose fill it is.
using FillFractions = std::unordered_map<const Graphic*, float>;
/// The slider fills of the world's active sliders.
FillFractions collect_slider_fills(World& world);

/// Gathers every enabled MeshRenderer (a skinned model posed by the Animation component on its
/// object or the nearest ancestor, the rest pose without one) and SpriteRenderer on an active object, and
/// every world-space interface rectangle (an Image or RawImage whose RectTransform chain ends below an object
/// without one), into `out`. Unknown meshes come as the library's placeholder; a part coloured by a material
/// slot the renderer does not fill takes slot 0's colour (white without one), with one warning per
/// mesh and slot; a part with a colour of its own takes slot 0's alpha too (a faded model fades whole).
/// A material's surface picture is looked up in `surfaces` (none without it).
void collect_scene(World& world, MeshLibrary& meshes, GpuMeshes& gpu, const SpriteMeshes& sprites,
                   const FillFractions& fills, ViewWarnings& warnings, SceneItems& out,
                   ImageCache* surfaces = nullptr);

/// What a view leaves out besides what lies outside its frustum.
struct CullRules {
    /// Level of detail: objects whose bounding radius over their distance from `lod_eye` is below
    /// this are left out (0: none).
    float min_view_size = 0.0f;
    Vector3 lod_eye;
    /// The sun's view: only opaque lit parts, no flat pieces, none with a radius under
    /// `min_caster_radius` metres.
    bool shadow_casters_only = false;
    float min_caster_radius = 0.0f;
};

/// Culls `scene` against `view_proj` (whose far plane is the draw distance) and `rules`, and sorts
/// what is left into `out`. `eye` orders the transparent parts.
void build_draw_list(const SceneItems& scene, const glm::mat4& view_proj, Vector3 eye, const CullRules& rules,
                     DrawList& out);

}  // namespace hw::view
