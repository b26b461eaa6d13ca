#pragma once
// Reading sound files into clips.

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace hw {

/// A decoded clip, or why the file could not be read.
struct DecodedClip {
    std::shared_ptr<AudioClip> clip;  ///< nullptr on failure
    std::string error;                ///< what went wrong ("" on success)
    std::string warning;              ///< something the clip plays around ("" when nothing), for the log
};

/// Decodes the sound file at `path` (WAV, FLAC, Ogg Vorbis and the other formats libsndfile reads)
/// into float samples, interleaved, nominally -1..1. The clip is named after the file name without
/// its extension. A missing or unreadable file, a file of no sound format, no channels or no
/// sample rate, no sample frames at all (a file cut short after its header), or a sound of more
/// than 2^30 samples gives an error text instead. Samples that are not finite numbers (a damaged
/// float WAV) are decoded as silence and counted in `warning`.
DecodedClip decode_clip(const std::string& path);

/// The same for a file's bytes held in memory; `name` names the clip and `origin` the file in
/// messages.
DecodedClip decode_clip_bytes(std::string_view bytes, const std::string& name, const std::string& origin);

}  // namespace hw
