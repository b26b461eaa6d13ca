// The now-playing line, its minutes-and-seconds format and the position bar.

#include "music/NowPlaying.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/audio/music_playlist_manager.h"

namespace hw {

namespace {

/// `number` in decimal with at least two digits after its sign ("{0:D2}").
std::string two_digits(std::int64_t number) {
    // The sign is set aside so that the padding counts digits only: -5 becomes "-05".
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

}  // namespace

std::string NowPlaying::SecondsToMS(float seconds) {
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    const double truncated = std::isfinite(seconds) ? std::trunc(static_cast<double>(seconds)) : 0.0;
    // Clamping comes before the cast, because converting a double outside the integer's range is
    // undefined; a non-finite input has already become 0.
    const auto n =
        static_cast<std::int64_t>(truncated > kLimit ? kLimit : (truncated < -kLimit ? -kLimit : truncated));
    // Both parts carry the sign of n: 125 gives "02:05" and -65 gives "-01:-05".
    return two_digits(n / 60) + ":" + two_digits(n % 60);
}

void NowPlaying::update() {
    MusicPlaylistManager& manager = MusicPlaylistManager::instance(world());
    const int track = manager.current_track();
    const auto& playlist = manager.playlist();
    // With an empty playlist every track number ends here, so the indexing below stays in range.
    if (track < 0 || static_cast<std::size_t>(track) >= playlist.size()) {
        nowPlayingText->set_text("-----------------");
        return;
    }
    const auto& clip = playlist[static_cast<std::size_t>(track)];
    // Thrown before either widget is touched, so the line and the bar keep what they showed
    // before.
    if (!clip) throw MissingReference("playlist track " + std::to_string(track) + " has no clip");
    const float position = manager.playback_position();
    const float length = manager.track_length();
    nowPlayingText->set_text(std::to_string(track + 1) + ".  " + clip->name + " (" + SecondsToMS(position) +
                             "/" + SecondsToMS(length) + ")");
    musicLength->set_value(position);
    musicLength->set_max_value(length);
}

}  // namespace hw
