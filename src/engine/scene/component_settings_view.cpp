// Scene-file settings of the renderers, the camera and the audio source.

#include <cmath>

#include "engine/scene/component_fields.h"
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

// Each table: key, how to get and set it, its rules.
constexpr auto kMeshRenderer = std::make_tuple(
    setting<bool, MeshRenderer>("enabled", &MeshRenderer::enabled, &MeshRenderer::set_enabled),
    setting<std::string, MeshRenderer>("mesh", &MeshRenderer::mesh, &MeshRenderer::set_mesh),
    setting<std::vector<std::shared_ptr<Material>>, MeshRenderer>(
        "materials", &MeshRenderer::shared_materials, &MeshRenderer::set_shared_materials),
    setting<bool, MeshRenderer>("cast_shadows", &MeshRenderer::cast_shadows,
                                &MeshRenderer::set_cast_shadows));

// The intensity runs from 0 up to a million. The upper bound also keeps out an infinite value read
// from a file.
constexpr auto kLight = std::make_tuple(
    setting<bool, Light>("enabled", &Light::enabled, &Light::set_enabled),
    setting<Color, Light>("color", &Light::color, &Light::set_color),
    setting<float, Light>("intensity", &Light::intensity, &Light::set_intensity, Within{0.0f, 1e6f}));

// Materials are a list of shared pointers, so a settings record refers to Material objects instead
// of holding copies of their data. None of these settings carries a rule.
constexpr auto kSpriteRenderer = std::make_tuple(
    setting<bool, SpriteRenderer>("enabled", &SpriteRenderer::enabled, &SpriteRenderer::set_enabled),
    setting<std::string, SpriteRenderer>("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite),
    setting<Color, SpriteRenderer>("color", &SpriteRenderer::color, &SpriteRenderer::set_color),
    setting<std::vector<std::shared_ptr<Material>>, SpriteRenderer>(
        "materials", &SpriteRenderer::shared_materials, &SpriteRenderer::set_shared_materials));

// The camera needs a record of its own because the clip planes depend on each other, both when
// they are checked and in the order they are applied.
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
    // Expects a record that passed check(): the order chosen below works only if the new far plane
    // lies beyond the new near plane.
    void apply(Camera& c) const {
        c.set_enabled(enabled);
        c.set_depth(depth);
        c.set_field_of_view(field_of_view);
        // The planes go in one at a time, and this order keeps near below far after each step. On
        // a camera at 0.3 to 1000, a record of 2000 to 5000 sets far first, since near at 2000
        // would pass the old far plane.
        if (far_clip_plane > c.near_clip_plane()) {
            c.set_far_clip_plane(far_clip_plane);
            c.set_near_clip_plane(near_clip_plane);
        } else {
            // Here the new far plane does not lie beyond the camera's current near plane, so near
            // has to move down first. On a camera at 100 to 1000, a record of 0.1 to 50 goes
            // through 0.1 to 1000 and ends at 0.1 to 50.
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
        // Both ends are excluded, and the negated form also refuses NaN, for which each comparison
        // is false.
        if (!(field_of_view > 0.0f && field_of_view < 180.0f))
            problems.emplace_back("field_of_view", "must lie strictly between 0 and 180 degrees");
        // The last argument makes the minimum exclusive: a near plane at exactly 0 is refused.
        at_least(problems, "near_clip_plane", near_clip_plane, 0.0f, true);
        if (!(far_clip_plane > near_clip_plane))
            problems.emplace_back("far_clip_plane", "must be beyond the near clip plane");
        // A negative depth is fine; only infinities and NaN are refused.
        if (!std::isfinite(depth)) problems.emplace_back("depth", "must be finite");
        return problems;
    }
};

// Unlike the other kinds here, this record is applied before its component is attached, as the
// flag passed in add_view_kinds says.
struct AudioSourceSettings final : ComponentSettings {
    // A shared pointer to a const clip: the record keeps the clip alive but cannot change it. It
    // starts out null, meaning no clip is chosen.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_awake = false;
    float pitch = 1.0f;
    AudioBus bus = AudioBus::kInterface;
    bool spatial = false;
    float min_distance = 4.0f;
    float max_distance = 150.0f;

    void load(const AudioSource& s) {
        clip = s.clip();
        volume = s.volume();
        loop = s.loop();
        play_on_awake = s.play_on_awake();
        pitch = s.pitch();
        bus = s.bus();
        spatial = s.spatial();
        min_distance = s.min_distance();
        max_distance = s.max_distance();
    }
    // Because this runs on a detached source, the clip, the volume and the rest are already in
    // place when attaching makes a source with play_on_awake start.
    void apply(AudioSource& s) const {
        s.set_clip(clip);
        s.set_volume(volume);
        s.set_loop(loop);
        s.set_play_on_awake(play_on_awake);
        s.set_pitch(pitch);
        s.set_bus(bus);
        s.set_spatial(spatial);
        // Both distances go in with one call, so the source is never given a new minimum beside an
        // old maximum. The order juggling of the camera's clip planes is not needed here.
        s.set_distances(min_distance, max_distance);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "clip", clip);
        dispatch_field(v, "volume", volume);
        dispatch_field(v, "loop", loop);
        dispatch_field(v, "play_on_awake", play_on_awake);
        dispatch_field(v, "pitch", pitch);
        dispatch_field(v, "bus", bus);
        dispatch_field(v, "spatial", spatial);
        dispatch_field(v, "min_distance", min_distance);
        dispatch_field(v, "max_distance", max_distance);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        within(problems, "volume", volume, 0.0f, 1.0f);
        // The limits come from AudioSource itself, so the check and its message follow if those
        // constants change.
        within(problems, "pitch", pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
        at_least(problems, "min_distance", min_distance, 0.0f, true);
        // Equal distances are refused: 4 and 4 fails, 4 and 150 passes. The test for a finite
        // value is needed beside the comparison, because infinity would count as beyond any finite
        // minimum.
        if (!(max_distance > min_distance) || !std::isfinite(max_distance))
            problems.emplace_back("max_distance", "must be finite and beyond min_distance");
        return problems;
    }
};

/// The clips of a model as three lists of the same length: names, lengths and wrap modes.
struct AnimationSettings final : ComponentSettings {
    bool enabled = true;
    std::vector<std::string> clips;
    std::vector<float> lengths;
    std::vector<WrapMode> wrap_modes;

    // Appends without clearing, so it expects a fresh record, which make_kind creates for every
    // call of settings_of. Each state adds one entry to all three lists, so index i means the same
    // clip in each.
    void load(const Animation& a) {
        enabled = a.enabled();
        for (const auto& state : a.states()) {
            clips.push_back(state->name());
            lengths.push_back(state->length());
            wrap_modes.push_back(state->wrap_mode());
        }
    }
    // clips decides how many are added. Shorter lists are filled up: with three clips and two
    // lengths, the third clip gets a length of 1.0, and a clip without a wrap mode loops.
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
    // The lists may be shorter than clips, since apply() has a fallback for each, but not longer:
    // an extra entry would belong to no clip and be silently dropped.
    SettingProblems check() const override {
        SettingProblems problems;
        if (lengths.size() > clips.size())
            problems.emplace_back("lengths", "has more entries than \"clips\"");
        if (wrap_modes.size() > clips.size())
            problems.emplace_back("wrap_modes", "has more entries than \"clips\"");
        // A length of 0 passes, while a negative one or NaN does not. The loop ends at the first
        // bad length, so a long list gives one message.
        for (float length : lengths)
            if (!(length >= 0.0f)) {
                problems.emplace_back("lengths", "every length must be 0 or more seconds");
                break;
            }
        return problems;
    }
};

}  // namespace

// Appends one entry per call, in the order written. Camera, AudioSource and Animation bring
// hand-written records because their values are checked against each other; the rest come from
// tables.
void add_view_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_table_kind<MeshRenderer, kMeshRenderer>("MeshRenderer"));
    kinds.push_back(make_table_kind<SpriteRenderer, kSpriteRenderer>("SpriteRenderer"));
    kinds.push_back(make_kind<Camera, CameraSettings>("Camera"));
    kinds.push_back(make_table_kind<Light, kLight>("Light"));
    // The true sets apply_before_attach. Without it the settings would arrive after attaching, too
    // late for a source that is meant to play at that moment.
    kinds.push_back(make_kind<AudioSource, AudioSourceSettings>("AudioSource", true));
    kinds.push_back(make_kind<Animation, AnimationSettings>("Animation"));
}

}  // namespace hw::scene_kinds
