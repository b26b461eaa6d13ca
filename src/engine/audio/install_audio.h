#pragma once
// Puts the audio service into a world.

#include "engine/audio/audio_service.h"
#include "platform/world.h"

namespace hw {

/// Adds an AudioService under the Audio interface, the driving events hub when the world has none
/// yet, and the game's own sounds (GameSounds, listening to that hub), and registers the
/// MusicPlaylistManager script under that name for scene files. Call while setting the world up,
/// before building scenes; a second call returns the service already there.
AudioService& install_audio(World& world);

}  // namespace hw
