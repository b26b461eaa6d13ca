#pragma once
// Puts the audio service into a world.

#include "engine/audio/audio_service.h"
#include "platform/world.h"

namespace hw {

/// Adds an AudioService under the Audio interface and registers the MusicPlaylistManager script
/// under that name for scene files. Call while setting the world up, before building scenes; a
/// second call returns the service already there.
AudioService& install_audio(World& world);

}  // namespace hw
