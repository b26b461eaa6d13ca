#pragma once
// Reading sound files into clips.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace hw {

/// A decoded clip, or why the file could not be read.
struct DecodedClip {
    std::shared_ptr<AudioClip> clip;  ///< nullptr on failure
    std::string error;                ///< what went wrong ("" on success)
};

/// Decodes the sound file at `path` (WAV, FLAC, Ogg Vorbis and the other formats libsndfile reads)
/// into float samples, interleaved, nominally -1..1. The clip is named after the file name without
/// its extension. A missing or unreadable file, a file of no sound format, no channels or no
/// sample rate, or a sound of more than 2^30 samples gives an error text instead.
DecodedClip decode_clip(const std::string& path);

}  // namespace hw
