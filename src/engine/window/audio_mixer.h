#pragma once
// The window's sound: the engine's audio graph, mixed once a frame for the device and the recording.

#include "engine/audio/audio_graph.h"

namespace hw::window {

/// The window mixes with the engine's graph (see AudioGraph): the same frames go to the sound
/// device and to a recording's audio.wav.
using AudioMixer = hw::AudioGraph;

}  // namespace hw::window
