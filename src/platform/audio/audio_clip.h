#pragma once
// Sound clips as the audio sources see them.

#include <string>

namespace hw {

/// A sound asset: a name and a length. Shared between sources as
/// std::shared_ptr<const AudioClip>; decoding fills in the sound itself.
struct AudioClip {
    std::string name;             ///< the clip's name ("click", a track title)
    float length_seconds = 0.0f;  ///< duration, seconds (0 when unknown or empty)
    int channels = 1;             ///< interleaved channels of the decoded sound
    int frequency = 44100;        ///< sample rate, Hz
};

}  // namespace hw
