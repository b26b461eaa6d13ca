#pragma once
// The mix's buses: where a sound is summed, which volume setting it follows and which clock it runs on.

#include <array>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"

namespace hw {

/// A group of sounds with its own gain. Effects run on game time (they stand still at time scale
/// 0 and slow down with it); music and interface sounds run on real time. The player's music
/// volume sets the music bus, the effects volume both the effects and the interface bus.
enum class AudioBus {
    kMusic,      ///< the music player; ducks under loud effects
    kEffects,    ///< the game's sounds: cars, hits, pick-ups, sirens, footsteps
    kInterface,  ///< clicks, countdown beeps, finish and reward stings
};

/// Bus names for scene files.
template <>
struct EnumNames<AudioBus> {
    static constexpr std::array<std::pair<AudioBus, std::string_view>, 3> values{
        {{AudioBus::kMusic, "Music"}, {AudioBus::kEffects, "Effects"}, {AudioBus::kInterface, "Interface"}}};
};

/// True for the buses whose sounds follow game time.
constexpr bool follows_game_time(AudioBus bus) {
    return bus == AudioBus::kEffects;
}

/// The player's sound settings, each 0..1; `muted` silences everything.
struct SoundVolumes {
    float master = 1.0f;
    float music = 1.0f;
    float effects = 1.0f;
    bool muted = false;

    friend bool operator==(const SoundVolumes&, const SoundVolumes&) = default;
};

}  // namespace hw
