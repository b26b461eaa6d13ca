// The objects of the headless music screen.

#include "support/music_demo.h"

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector3.h"

namespace hw {

namespace {

// Puts the sprite on a new object of its own with no parent set, so `position` is its place in the
// scene; the result is a Ref because that is what the MusicScreen fields hold.
Ref<SpriteRenderer> add_sprite(World& world, const char* name, const char* sprite, Vector3 position) {
    GameObject& object = world.create_object(name);
    object.set_local_position(position);
    auto& renderer = object.add_component<SpriteRenderer>();
    renderer.set_sprite(sprite);
    return Ref<SpriteRenderer>(renderer);
}

// Creates the object in the canvas's own world, so parent and child share one world, and parents
// it to give paths such as "Canvas/Hue".
Ref<Slider> add_slider(GameObject& canvas, const char* name, float value) {
    GameObject& object = canvas.world().create_object(name);
    object.set_parent(&canvas);
    auto& slider = object.add_component<Slider>();
    slider.set_value(value);
    return Ref<Slider>(slider);
}

}  // namespace

MusicScreen build_music_screen(World& world, const std::string& piece_path) {
    MusicScreen screen;
    // Depth runs from z = 1.0 here through 0.9 for the tint and 0.5 for the panels to -0.1 for the
    // small circle, so sprites stacked at the same x and y never share a z.
    screen.background = add_sprite(world, "Background", "music/background", Vector3{0.0f, 0.0f, 1.0f});
    screen.tint = add_sprite(world, "BackgroundTint", "music/tint", Vector3{0.0f, 0.0f, 0.9f});
    screen.upper_panel = add_sprite(world, "UpperPanel", "music/panel", Vector3{0.0f, 3.0f, 0.5f});
    screen.lower_panel = add_sprite(world, "LowerPanel", "music/panel", Vector3{0.0f, -3.0f, 0.5f});
    screen.big_circle = add_sprite(world, "BigCircle", "music/circle", Vector3::kZero);
    screen.small_circle = add_sprite(world, "SmallCircle", "music/circle", Vector3{0.0f, 0.0f, -0.1f});

    // Must come before the sliders and the label, which are parented to it.
    screen.canvas = &world.create_object("Canvas");
    screen.hue = add_slider(*screen.canvas, "Hue", 0.6f);
    screen.saturation = add_slider(*screen.canvas, "Saturation", 0.7f);
    screen.brightness = add_slider(*screen.canvas, "Brightness", 0.9f);
    GameObject& label = world.create_object("NowPlaying");
    label.set_parent(screen.canvas);
    screen.now_playing = Ref<Text>(label.add_component<Text>());
    screen.position = add_slider(*screen.canvas, "MusicLength", 0.0f);

    screen.player = &world.create_object("Music");
    auto& source = screen.player->add_component<AudioSource>();
    auto& playlist = screen.player->add_script<MusicPlaylistManager>();
    playlist.source = Ref<AudioSource>(source);
    // add_music_scene installs this service before registering the scene; a direct caller without
    // it still gets a complete screen, only with no clips.
    if (Audio* audio = world.service<Audio>()) {
        // A clip that fails to load is skipped, so the playlist never holds an empty entry.
        if (auto piece = audio->load_clip(piece_path)) playlist.clips.push_back(std::move(piece));
    } else {
        world.log().error("music screen: no audio service, the playlist stays empty");
    }
    return screen;
}

}  // namespace hw
