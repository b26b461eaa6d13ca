// Registration of the music screen's scripts.

#include "music/register_music_scripts.h"

#include "music/MusicVisulizer.h"
#include "music/NowPlaying.h"

namespace hw {

void register_music_scripts(ScriptRegistry& registry) {
    registry.add<MusicVisulizer>("MusicVisulizer");
    registry.add<NowPlaying>("NowPlaying");
}

}  // namespace hw
