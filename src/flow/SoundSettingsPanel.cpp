/*
 * Copies volumes between the audio service and three sliders. Show loads the sliders from the
 * service, and update then polls them while the panel is active and writes back what differs. The
 * service holds the settings; this code keeps no copy between calls.
 */
#include "flow/SoundSettingsPanel.h"

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/world.h"

namespace hw {

namespace {

// Turns a 0..1 volume into a whole percent: 0.504 gives 50.
float percent(float volume) {
    return std::round(volume * 100.0f);
}

}  // namespace

void SoundSettingsPanel::Show() {
    const Audio* audio = world().service<Audio>();
    const SoundVolumes volumes = audio ? audio->volumes() : SoundVolumes{};
    master->set_value(percent(volumes.master));
    music->set_value(percent(volumes.music));
    effects->set_value(percent(volumes.effects));
    show_mute(volumes.muted);
    under->set_active(false);
    panel->set_active(true);
}

void SoundSettingsPanel::Hide() {
    panel->set_active(false);
    under->set_active(true);
}

void SoundSettingsPanel::ToggleMute() {
    Audio* audio = world().service<Audio>();
    if (!audio) return;
    SoundVolumes volumes = audio->volumes();
    volumes.muted = !volumes.muted;
    audio->set_volumes(volumes);
    show_mute(volumes.muted);
}

void SoundSettingsPanel::update() {
    if (!panel->active_in_hierarchy()) return;
    Audio* audio = world().service<Audio>();
    if (!audio) return;
    const SoundVolumes now = audio->volumes();
    // Starting from the current settings carries the mute flag through a slider change.
    SoundVolumes wanted = now;
    wanted.master = std::round(master->value()) / 100.0f;
    wanted.music = std::round(music->value()) / 100.0f;
    wanted.effects = std::round(effects->value()) / 100.0f;
    // Comparing whole percents stops rounding alone from causing a write: a stored 0.504 shows as
    // 50, and 0.50 read back is also 50.
    if (percent(wanted.master) != percent(now.master) || percent(wanted.music) != percent(now.music) ||
        percent(wanted.effects) != percent(now.effects))
        audio->set_volumes(wanted);
}

void SoundSettingsPanel::show_mute(bool muted) {
    muteLabel->set_text(muted ? "Sound: off" : "Sound: on");
}

}  // namespace hw
