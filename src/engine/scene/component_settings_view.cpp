// Scene-file settings of the renderers, the camera and the audio source.

#include <cmath>

#include "engine/scene/component_kind_impl.h"
#include "platform/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace hw::scene_kinds {

namespace {

using detail::dispatch_field;

struct MeshRendererSettings final : ComponentSettings {
    bool enabled = true;
    std::string mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool cast_shadows = true;

    void load(const MeshRenderer& r) {
        enabled = r.enabled();
        mesh = r.mesh();
        materials = r.shared_materials();
        cast_shadows = r.cast_shadows();
    }
    void apply(MeshRenderer& r) const {
        r.set_enabled(enabled);
        r.set_mesh(mesh);
        r.set_shared_materials(materials);
        r.set_cast_shadows(cast_shadows);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "mesh", mesh);
        dispatch_field(v, "materials", materials);
        dispatch_field(v, "cast_shadows", cast_shadows);
    }
};

struct LightSettings final : ComponentSettings {
    bool enabled = true;
    Color color = Color::kWhite;
    float intensity = 1.0f;

    void load(const Light& l) {
        enabled = l.enabled();
        color = l.color();
        intensity = l.intensity();
    }
    void apply(Light& l) const {
        l.set_enabled(enabled);
        l.set_color(color);
        l.set_intensity(intensity);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "color", color);
        dispatch_field(v, "intensity", intensity);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        if (!(intensity >= 0.0f) || intensity > 1e6f) problems.emplace_back("intensity", "must be 0 or more");
        return problems;
    }
};

struct SpriteRendererSettings final : ComponentSettings {
    bool enabled = true;
    std::string sprite;
    Color color = Color::kWhite;
    std::vector<std::shared_ptr<Material>> materials;

    void load(const SpriteRenderer& r) {
        enabled = r.enabled();
        sprite = r.sprite();
        color = r.color();
        materials = r.shared_materials();
    }
    void apply(SpriteRenderer& r) const {
        r.set_enabled(enabled);
        r.set_sprite(sprite);
        r.set_color(color);
        r.set_shared_materials(materials);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "enabled", enabled);
        dispatch_field(v, "sprite", sprite);
        dispatch_field(v, "color", color);
        dispatch_field(v, "materials", materials);
    }
};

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

struct AudioSourceSettings final : ComponentSettings {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_awake = false;

    void load(const AudioSource& s) {
        clip = s.clip();
        volume = s.volume();
        loop = s.loop();
        play_on_awake = s.play_on_awake();
    }
    void apply(AudioSource& s) const {
        s.set_clip(clip);
        s.set_volume(volume);
        s.set_loop(loop);
        s.set_play_on_awake(play_on_awake);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "clip", clip);
        dispatch_field(v, "volume", volume);
        dispatch_field(v, "loop", loop);
        dispatch_field(v, "play_on_awake", play_on_awake);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        within(problems, "volume", volume, 0.0f, 1.0f);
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
    kinds.push_back(make_kind<MeshRenderer, MeshRendererSettings>("MeshRenderer"));
    kinds.push_back(make_kind<SpriteRenderer, SpriteRendererSettings>("SpriteRenderer"));
    kinds.push_back(make_kind<Camera, CameraSettings>("Camera"));
    kinds.push_back(make_kind<Light, LightSettings>("Light"));
    kinds.push_back(make_kind<AudioSource, AudioSourceSettings>("AudioSource", true));
    kinds.push_back(make_kind<Animation, AnimationSettings>("Animation"));
}

}  // namespace hw::scene_kinds
