#pragma once
// A headless music screen: the visualizer's sprites and sliders, the now-playing line and bar,
// and the playlist with the bundled piece, built in code as the scene "music".

#include <string>

#include "engine/audio/install_audio.h"
#include "platform/audio/music_playlist_manager.h"
#include "platform/game_object.h"
#include "platform/handles.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace hw {

/// The objects of the music screen, as build_music_screen leaves them for the scripts.
struct MusicScreen {
    GameObject* player = nullptr;      ///< "Music": the audio source and the playlist manager
    Ref<SpriteRenderer> background;    ///< "Background"
    Ref<SpriteRenderer> upper_panel;   ///< "UpperPanel"
    Ref<SpriteRenderer> lower_panel;   ///< "LowerPanel"
    Ref<SpriteRenderer> big_circle;    ///< "BigCircle"
    Ref<SpriteRenderer> small_circle;  ///< "SmallCircle"
    Ref<SpriteRenderer> tint;          ///< "BackgroundTint", the background that follows the sliders
    Ref<Slider> hue;                   ///< "Canvas/Hue"
    Ref<Slider> saturation;            ///< "Canvas/Saturation"
    Ref<Slider> brightness;            ///< "Canvas/Brightness"
    GameObject* canvas = nullptr;      ///< "Canvas"
    Ref<Text> now_playing;             ///< "Canvas/NowPlaying"
    Ref<Slider> position;              ///< "Canvas/MusicLength"
};

/// Creates the screen's objects in `world` (call inside a scene build): the sprites, the three
/// colour sliders at hue 0.6, saturation 0.7, brightness 0.9, the now-playing label and bar, and
/// the playlist manager playing the clip decoded from `piece_path` from the scene's start (the
/// playlist stays empty, after an error line, when the file cannot be read).
MusicScreen build_music_screen(World& world, const std::string& piece_path);

/// Registers the code scene "music" (the app adds the name to its build list): the screen of
/// build_music_screen with a `Visualizer` (the game's MusicVisulizer) on the player object and a
/// `Display` (the game's NowPlaying) on the canvas, their fields filled. Installs the audio
/// service. The scripts are template arguments because the runtime never includes the game's
/// script folders: the app, which links both, names them.
template <class Visualizer, class Display>
void add_music_scene(World& world, std::string piece_path) {
    install_audio(world);
    world.add_code_scene("music", [piece_path](World& w) {
        const MusicScreen screen = build_music_screen(w, piece_path);
        auto& visualizer = screen.player->template add_script<Visualizer>();
        visualizer.background = screen.background;
        visualizer.upperPanel = screen.upper_panel;
        visualizer.lowerPanel = screen.lower_panel;
        visualizer.bigCircle = screen.big_circle;
        visualizer.smallCircle = screen.small_circle;
        visualizer.bg = screen.tint;
        visualizer.bigCircleTransform = &screen.big_circle->game_object();
        visualizer.smallCircleTransform = &screen.small_circle->game_object();
        visualizer.colorSlider = screen.hue;
        visualizer.sValueSlider = screen.saturation;
        visualizer.vValueSlider = screen.brightness;
        visualizer.speed = 4.0f;
        visualizer.size = 1.0f;
        auto& display = screen.canvas->template add_script<Display>();
        display.nowPlayingText = screen.now_playing;
        display.musicLength = screen.position;
    });
}

}  // namespace hw
