#pragma once
// The sound settings panel: master, music and effects volume and mute, reached from the garage and
// the pause menu.

#include <string_view>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw {

/// Shows the player's sound settings on `panel` in place of the screen `under` it and applies
/// every change at once: the three sliders (0..100) set the master, music and effects volume,
/// `ToggleMute` switches all sound off and on and `muteLabel` says which. The audio service keeps
/// the settings in the progress store. Runs on every frame whatever the time scale (the pause
/// menu stops game time). Without an audio service the panel shows full volume and changes nothing.
class SoundSettingsPanel final : public Script {
public:
    ObjectRef panel;      ///< the settings panel, hidden until Show
    ObjectRef under;      ///< the screen the panel covers (hidden while it shows, shown again by Hide)
    Ref<Slider> master;   ///< master volume, 0..100
    Ref<Slider> music;    ///< music volume, 0..100
    Ref<Slider> effects;  ///< effects volume (game and interface sounds), 0..100
    Ref<Text> muteLabel;  ///< the mute button's label: "Sound: on" or "Sound: off"

    /// Fills the controls from the current settings, hides `under` and shows the panel.
    void Show();
    /// Hides the panel and shows `under` again.
    void Hide();
    /// Mutes all sound, or unmutes it.
    void ToggleMute();
    /// While the panel shows: applies a slider moved since the last frame.
    void update();

    template <class O>
    static void operations(O& o) {
        o("Show", &SoundSettingsPanel::Show);
        o("Hide", &SoundSettingsPanel::Hide);
        o("ToggleMute", &SoundSettingsPanel::ToggleMute);
    }

    template <class V>
    void fields(V& v) {
        v("panel", panel);
        v("under", under);
        v("master", master);
        v("music", music);
        v("effects", effects);
        v("muteLabel", muteLabel);
    }

private:
    void show_mute(bool muted);
};

}  // namespace hw
