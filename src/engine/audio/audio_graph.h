#pragma once
// The game's mix: every playing sound summed on its bus (music, effects, interface), heard from the
// listener on the active camera, with the player's volumes and the music ducked under loud effects.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_source.h"
#include "platform/handles.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/world.h"

namespace hw {

/// Where the sound is heard from: the camera drawn on top (the highest depth among the switched-on
/// cameras of active objects), or the world origin facing +z when the scene has none.
struct Listener {
    Vector3 position{};
    Quaternion rotation{};
    bool found = false;  ///< a camera was found
};

/// The camera the player hears the world from (see Listener); looked up on every call.
Listener find_listener(World& world);

/// Left and right gain of a spatial sound at `position` heard by `listener`: the inverse of the
/// distance beyond `near_metres` (1 within it), faded to 0 over the last fifth before `far_metres`,
/// and panned toward the side it lies on (the far side keeps 0.3 of its loudness).
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};
StereoGain spatial_gain(const Listener& listener, Vector3 position, float near_metres, float far_metres);

/// Loudness a voice's effects clock leaves audible at time scale `scale`: effects slow down with
/// game time and fade out below 0.2 (silent at 0.05 and below, so a paused or nearly frozen game
/// gives no hum of a sound held on one sample).
float effects_time_gain(float scale);

/// Mixes a world's sound one frame at a time into 16-bit stereo at a fixed rate. Sources play from
/// their playback clocks (AudioSource::time) at their volume and pitch; a source whose clock moved
/// just as far as the previous mix played goes on from exactly where that mix ended, so a pitch
/// changed every frame never clicks. The audio service's voices (one-shots and the engine's loops)
/// play from their own positions. Gains change smoothly over each frame. Buses: music gets
/// master × music volume and ducks by up to 6 dB under loud effects; effects and interface get
/// master × effects volume; mute silences all. The mix depends only on the world's state and the
/// frame lengths, never on a device, so a recording is the same on every run. Without an audio
/// service the world's tree is searched for playing sources and the volumes are all 1.
class AudioGraph {
public:
    /// A graph at `rate` samples per second (each side).
    explicit AudioGraph(int rate = 44100) : rate_(rate > 0 ? rate : 44100) {}

    /// Samples per second, each side.
    int rate() const { return rate_; }
    /// Mixes the next `seconds` of sound (a frame's unscaled length): left/right interleaved
    /// samples, as many as the frames so far add up to (rounding never drifts). Call it once a
    /// frame after World::step. While the audio service holds the sound, gives silence and leaves
    /// every voice where it is.
    std::vector<std::int16_t> mix_frame(World& world, double seconds);
    /// Frames of sound (left and right pairs) mixed so far.
    std::uint64_t frames_mixed() const { return frames_mixed_; }
    /// The music bus's ducking gain after the latest mix (1: not ducked).
    float music_duck() const { return duck_; }

private:
    /// What the graph remembers of a source between mixes.
    struct SourceState {
        Ref<AudioSource> source;
        std::uint64_t plays = 0;   ///< play_count() at the latest mix
        double clock_after = 0.0;  ///< where the source's clock should be at the next mix, seconds
        double position = 0.0;     ///< where the latest mix ended, seconds into the clip
        float left = -1.0f;        ///< gains at the end of the latest mix (-1: none yet)
        float right = -1.0f;
        std::uint64_t seen = 0;  ///< mix number it was last heard in
    };

    std::size_t make_count(double seconds);
    void mix_sources(World& world, const Listener& listener, std::size_t count);
    void mix_voices(World& world, const Listener& listener, std::size_t count);
    std::vector<float>& bus(AudioBus bus);

    int rate_;
    double seconds_mixed_ = 0.0;
    std::uint64_t frames_mixed_ = 0;
    std::uint64_t mix_number_ = 0;
    float duck_ = 1.0f;
    std::vector<float> music_, effects_, interface_;
    std::vector<SourceState> states_;
    std::vector<const AudioSource*> playing_;
};

}  // namespace hw
