#pragma once
// One call for a script to play one of the game's sounds once.

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/world.h"

namespace hw {

/// Plays the sound named `name` once on `bus` at `gain`, heard everywhere alike; nothing without an
/// audio service (a headless test world).
inline void play_sound(World& world, std::string_view name, AudioBus bus, float gain = 1.0f) {
    if (Audio* audio = world.service<Audio>()) {
        OneShot how;
        how.bus = bus;
        how.gain = gain;
        audio->play_one_shot(name, how);
    }
}

/// Plays the sound named `name` once on the effects bus, heard from `position`.
inline void play_sound_at(World& world, std::string_view name, Vector3 position, float gain = 1.0f) {
    if (Audio* audio = world.service<Audio>()) {
        OneShot how;
        how.bus = AudioBus::kEffects;
        how.gain = gain;
        how.spatial = true;
        how.position = position;
        audio->play_one_shot(name, how);
    }
}

}  // namespace hw
