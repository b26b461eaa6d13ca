// Registration of the audio service.

#include "engine/audio/install_audio.h"

#include <memory>

#include "platform/audio/music_playlist_manager.h"

namespace hw {

AudioService& install_audio(World& world) {
    world.scripts().add<MusicPlaylistManager>("MusicPlaylistManager");
    if (auto* existing = world.service<AudioService>()) return *existing;
    auto service = std::make_unique<AudioService>(world);
    AudioService& ref = *service;
    world.add_service<Audio>(std::move(service));
    return ref;
}

}  // namespace hw
