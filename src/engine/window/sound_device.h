#pragma once
// The sound card: plays the mixed frames of the game as they come.

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

namespace hw::window {

/// The SDL audio device the game's frames are queued to (16-bit stereo). The queue is kept
/// short: when it runs more than `max_latency` ahead of the game (a stall, a slow frame), it is
/// dropped and refilled, so the sound stays in time with the playback clocks. Owned by the window.
class SoundDevice {
public:
    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// Opens the default output at `rate` Hz; false with `error` when there is no device (the
    /// game then runs silent).
    bool open(int rate, std::string& error);
    /// Queues interleaved left/right samples; nothing when not open.
    void queue(std::span<const std::int16_t> samples);
    /// True while a device is open.
    bool is_open() const { return device_ != 0; }
    /// The driver in use ("pulseaudio", "dummy", ...), "" when not open.
    std::string driver() const;
    /// Seconds of sound waiting in the queue.
    double queued_seconds() const;

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    bool subsystem_ = false;
    double max_latency_ = 0.25;
};

}  // namespace hw::window
