// Registration of the audio service and the game's own sounds.

#include "engine/audio/install_audio.h"

#include <memory>

#include "engine/audio/game_sounds.h"
#include "platform/audio/music_playlist_manager.h"
#include "platform/drive_events.h"

namespace hw {

AudioService& install_audio(World& world) {
    world.scripts().add<MusicPlaylistManager>("MusicPlaylistManager");
    // Returning here keeps a second call from adding another GameSounds, which would double every
    // sound.
    if (auto* existing = world.service<AudioService>()) return *existing;
    auto service = std::make_unique<AudioService>(world);
    // Taken before the move below empties `service`; the object itself stays where it is.
    AudioService& ref = *service;
    world.add_service<Audio>(std::move(service));
    // Must precede GameSounds, whose constructor looks for the hub.
    if (!world.service<DriveEvents>()) world.add_service<DriveEvents>(std::make_unique<DriveEvents>());
    world.add_service<GameSounds>(std::make_unique<GameSounds>(world, ref));
    return ref;
}

}  // namespace hw
