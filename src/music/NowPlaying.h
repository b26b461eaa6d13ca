#pragma once
// The music screen's now-playing line and position bar.

#include <string>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw {

/// Every frame shows which track the scene's music playlist manager plays, as
/// "<number>.  <clip name> (<mm:ss position>/<mm:ss length>)" with the number counted from 1, and
/// mirrors the position on the slider (value first, then maximum = track length). With no track
/// selected the line is 17 hyphens and the slider keeps its last state.
class NowPlaying final : public Script {
public:
    Ref<Text> nowPlayingText;  ///< the now-playing line
    Ref<Slider> musicLength;   ///< playback position bar: value = position, maximum = length, seconds

    /// Refreshes the line and the bar from the music playlist manager.
    void update();

    template <class V>
    void fields(V& v) {
        v("nowPlayingText", nowPlayingText);
        v("musicLength", musicLength);
    }

private:
    /// `seconds` truncated toward zero to whole seconds n, as "<n / 60>:<n % 60>", each part at
    /// least two digits (6000 s is "100:00"; a negative part keeps its sign before the digits).
    static std::string SecondsToMS(float seconds);
};

}  // namespace hw
