#pragma once
// The sound card: plays the mixed frames of the game as they come.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hw::window {

/// The SDL audio device the game's frames are queued to. The game mixes 16-bit stereo at one
/// rate; a device that asks for another rate, channel count or sample format gets the frames
/// converted (SDL's audio stream). The queue is kept short: when it runs more than `max_latency`
/// ahead of the game (a stall, a slow frame), it is dropped and refilled, so the sound stays in
/// time with the playback clocks. A device that goes away while playing (headphones unplugged)
/// is closed: the game plays on silent, and the default device is tried again every two seconds.
/// Owned by the window.
class SoundDevice {
public:
    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Opens the default output for frames at `rate` Hz, stereo; false with `error` when there is
    /// no device (the game then runs silent). `device_rate` and `device_channels` (0: the game's)
    /// ask the device for another format, as some cards do of their own accord.
    bool open(int rate, std::string& error, int device_rate = 0, int device_channels = 0);
    /// One line for the log when the device plays another format than the game's frames ("" when
    /// it plays them as they are): what the device asked for and that the sound is converted.
    const std::string& conversion() const { return conversion_; }
    /// Queues interleaved left/right samples at the opened rate; nothing when not open or held.
    /// Returns one line for the log when the device was found lost just now ("" otherwise).
    std::string queue(std::span<const std::int16_t> samples);
    /// The window saw a sound device go away (SDL_AUDIODEVICEREMOVED with this id): when it is
    /// ours, it is closed and one line for the log is returned ("" otherwise).
    std::string device_removed(SDL_AudioDeviceID id);
    /// Holds the card (paused, its queue kept) or lets it play on.
    void set_held(bool held);
    /// True while a device is open.
    bool is_open() const { return device_ != 0; }
    /// The device's id (0 when not open).
    SDL_AudioDeviceID id() const { return device_; }
    /// The driver in use ("pulseaudio", "dummy", ...), "" when not open.
    std::string driver() const;
    /// Seconds of sound waiting in the queue.
    double queued_seconds() const;
    /// The format the device plays: rate, channels.
    int device_rate() const { return got_.freq; }
    int device_channels() const { return got_.channels; }

private:
    std::string lost(const std::string& why);
    bool open_device(std::string& error);
    void push(const void* data, std::size_t bytes);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec got_{};
    SDL_AudioStream* stream_ = nullptr;
    int rate_ = 44100;
    int device_rate_ = 0;
    int device_channels_ = 0;
    bool subsystem_ = false;
    bool held_ = false;
    bool was_lost_ = false;
    std::uint32_t retry_at_ = 0;
    double max_latency_ = 0.25;
    std::string conversion_;
    std::vector<std::uint8_t> converted_;
};

}  // namespace hw::window
