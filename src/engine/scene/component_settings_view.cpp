// Scene-file settings of the renderers, the camera and the audio source.

#include <cmath>

#include "engine/scene/component_fields.h"
#include "engine/scene/component_kind_impl.h"
#include "platform/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace hw::scene_kinds {

namespace {

using detail::dispatch_field;

// Each table: key, how to get and set it, its rules.
constexpr auto kMeshRenderer = std::make_tuple(
    setting<bool, MeshRenderer>("enabled", &MeshRenderer::enabled, &MeshRenderer::set_enabled),
    setting<std::string, MeshRenderer>("mesh", &MeshRenderer::mesh, &MeshRenderer::set_mesh),
    setting<std::vector<std::shared_ptr<Material>>, MeshRenderer>(
        "materials", &MeshRenderer::shared_materials, &MeshRenderer::set_shared_materials));

constexpr auto kSpriteRenderer = std::make_tuple(
    setting<bool, SpriteRenderer>("enabled", &SpriteRenderer::enabled, &SpriteRenderer::set_enabled),
    setting<std::string, SpriteRenderer>("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite),
    setting<Color, SpriteRenderer>("color", &SpriteRenderer::color, &SpriteRenderer::set_color),
    setting<std::vector<std::shared_ptr<Material>>, SpriteRenderer>(
        "materials", &SpriteRenderer::shared_materials, &SpriteRenderer::set_shared_materials));

constexpr auto kAudioSource = std::make_tuple(
    setting<std::shared_ptr<const AudioClip>, AudioSource>("clip", &AudioSource::clip,
                                                           &AudioSource::set_clip),
    setting<float, AudioSource>("volume", &AudioSource::volume, &AudioSource::set_volume, Within{0.0f, 1.0f}),
    setting<bool, AudioSource>("loop", &AudioSource::loop, &AudioSource::set_loop),
    setting<bool, AudioSource>("play_on_awake", &AudioSource::play_on_awake,
                               &AudioSource::set_play_on_awake));

struct CameraSettings final : ComponentSettings {
    bool enabled = true;
    float field_of_view = 60.0f;
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000.0f;
    float depth = 0.0f;

    void load(const Camera& c) {
        enabled = c.enabled();
        depth = c.depth();
        field_of_view = c.field_of_view();
        near_clip_plane = c.near_clip_plane();
        far_clip_plane = c.far_clip_plane();
    }
    void apply(Camera& c) const {
        c.set_enabled(enabled);
        c.set_depth(depth);
        c.set_field_of_view(field_of_view);
        if (far_clip_plane > c.near_clip_plane()) {
            c.set_far_clip_plane(far_clip_plane);
            c.set_near_clip_plane(near_clip_plane);
        } else {
            c.set_near_clip_plane(near_clip_plane);
            c.set_far_clip_plane(far_clip_plane);
        }
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "field_of_view", field_of_view);
        dispatch_field(v, "near_clip_plane", near_clip_plane);
        dispatch_field(v, "far_clip_plane", far_clip_plane);
        dispatch_field(v, "depth", depth);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        if (!(field_of_view > 0.0f && field_of_view < 180.0f))
            problems.emplace_back("field_of_view", "must lie strictly between 0 and 180 degrees");
        at_least(problems, "near_clip_plane", near_clip_plane, 0.0f, true);
        if (!(far_clip_plane > near_clip_plane))
            problems.emplace_back("far_clip_plane", "must be beyond the near clip plane");
        if (!std::isfinite(depth)) problems.emplace_back("depth", "must be finite");
        return problems;
    }
};

/// The clips of a model as three lists of the same length: names, lengths and wrap modes.
struct AnimationSettings final : ComponentSettings {
    bool enabled = true;
    std::vector<std::string> clips;
    std::vector<float> lengths;
    std::vector<WrapMode> wrap_modes;

    void load(const Animation& a) {
        enabled = a.enabled();
        for (const auto& state : a.states()) {
            clips.push_back(state->name());
            lengths.push_back(state->length());
            wrap_modes.push_back(state->wrap_mode());
        }
    }
    void apply(Animation& a) const {
        a.set_enabled(enabled);
        for (std::size_t i = 0; i < clips.size(); ++i)
            a.add_clip(clips[i], i < lengths.size() ? lengths[i] : 1.0f,
                       i < wrap_modes.size() ? wrap_modes[i] : WrapMode::kLoop);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "clips", clips);
        dispatch_field(v, "lengths", lengths);
        dispatch_field(v, "wrap_modes", wrap_modes);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        if (lengths.size() > clips.size())
            problems.emplace_back("lengths", "has more entries than \"clips\"");
        if (wrap_modes.size() > clips.size())
            problems.emplace_back("wrap_modes", "has more entries than \"clips\"");
        for (float length : lengths)
            if (!(length >= 0.0f)) {
                problems.emplace_back("lengths", "every length must be 0 or more seconds");
                break;
            }
        return problems;
    }
};

}  // namespace

void add_view_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_table_kind<MeshRenderer, kMeshRenderer>("MeshRenderer"));
    kinds.push_back(make_table_kind<SpriteRenderer, kSpriteRenderer>("SpriteRenderer"));
    kinds.push_back(make_kind<Camera, CameraSettings>("Camera"));
    kinds.push_back(make_table_kind<AudioSource, kAudioSource>("AudioSource", true));
    kinds.push_back(make_kind<Animation, AnimationSettings>("Animation"));
}

}  // namespace hw::scene_kinds
