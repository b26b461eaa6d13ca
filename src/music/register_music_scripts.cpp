// Registration of the music screen's scripts.

#include "music/register_music_scripts.h"

#include "music/music_visulizer.h"
#include "music/now_playing.h"

namespace hw {

void register_music_scripts(ScriptRegistry& registry) {
    registry.add<MusicVisulizer>("MusicVisulizer");
    registry.add<NowPlaying>("NowPlaying");
}

}  // namespace hw
