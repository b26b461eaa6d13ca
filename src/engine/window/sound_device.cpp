// The SDL audio device fed from the game's frame mix.

#include "engine/window/sound_device.h"

#include <vector>

#include "engine/window/library_chatter.h"

namespace hw::window {

namespace {

/// Silence queued ahead of the first frame's sound, seconds.
constexpr double kLeadSeconds = 0.04;
/// Milliseconds between two tries to open a device again after one was lost.
constexpr std::uint32_t kRetryMs = 2000;

int bytes_per_sample(SDL_AudioFormat format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

}  // namespace

// The stream and the device go before the audio subsystem they belong to. SDL counts its subsystem
// starts, and `subsystem_` is true only after this object's own start succeeded, so the quit here
// balances exactly that one.
SoundDevice::~SoundDevice() {
    if (stream_) SDL_FreeAudioStream(stream_);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A second call while a device is open returns true and ignores its arguments. The rate and the
// wished format are stored as members so that queue() can run open_device() again with the same
// request after a loss. When this first opening fails, `was_lost_` stays false, so queue() makes
// no tries of its own.
bool SoundDevice::open(int rate, std::string& error, int device_rate, int device_channels) {
    if (device_ != 0) return true;
    // With no sound card ALSA writes lines of its own to standard error; the caller tells the
    // player in one line of its own instead.
    LibraryChatterFilter alsa_chatter("ALSA lib ");
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    }
    rate_ = rate;
    device_rate_ = device_rate;
    device_channels_ = device_channels;
    return open_device(error);
}

bool SoundDevice::open_device(std::string& error) {
    SDL_AudioSpec wanted{};
    wanted.freq = device_rate_ > 0 ? device_rate_ : rate_;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(device_channels_ > 0 ? device_channels_ : 2);
    wanted.samples = 1024;
    // Without a callback SDL takes sound through SDL_QueueAudio, which push() relies on.
    wanted.callback = nullptr;
    got_ = SDL_AudioSpec{};
    // SDL may answer with another rate, channel count or sample format in `got_`; from here on
    // `got_`, not `wanted`, says what the card takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0) {
        error = SDL_GetError();
        return false;
    }
    conversion_.clear();
    if (stream_) {
        SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
    }
    // `stream_` stays null when the device takes the game's frames as they are, and push() reads
    // that as "queue directly".
    if (got_.freq != rate_ || got_.channels != 2 || got_.format != AUDIO_S16SYS) {
        stream_ = SDL_NewAudioStream(AUDIO_S16SYS, 2, rate_, got_.format, got_.channels, got_.freq);
        if (!stream_) {
            error = std::string("the device plays a format the game cannot convert to: ") + SDL_GetError();
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            return false;
        }
        conversion_ = "window: the sound device plays " + std::to_string(got_.freq) + " Hz, " +
                      std::to_string(got_.channels) + (got_.channels == 1 ? " channel" : " channels") + ", " +
                      std::to_string(SDL_AUDIO_BITSIZE(got_.format)) + "-bit: the game's sound is converted";
    }
    // SDL opens a device paused, so this call starts it. A hold set while no device was open takes
    // effect here too.
    SDL_PauseAudioDevice(device_, held_ ? 1 : 0);
    return true;
}

void SoundDevice::push(const void* data, std::size_t bytes) {
    if (!stream_) {
        SDL_QueueAudio(device_, data, static_cast<Uint32>(bytes));
        return;
    }
    // The converter may keep some input back until more arrives, so `ready` can be zero now and
    // the rest comes out with a later frame.
    SDL_AudioStreamPut(stream_, data, static_cast<int>(bytes));
    const int ready = SDL_AudioStreamAvailable(stream_);
    if (ready <= 0) return;
    converted_.resize(static_cast<std::size_t>(ready));
    const int got = SDL_AudioStreamGet(stream_, converted_.data(), ready);
    if (got > 0) SDL_QueueAudio(device_, converted_.data(), static_cast<Uint32>(got));
}

std::string SoundDevice::queue(std::span<const std::int16_t> samples) {
    if (device_ == 0) {
        if (was_lost_ && SDL_GetTicks() >= retry_at_) {
            // The next try is set before opening, so a failed one waits out the full interval
            // instead of being repeated every frame.
            retry_at_ = SDL_GetTicks() + kRetryMs;
            std::string ignored;
            open_device(ignored);
        }
        if (device_ == 0) return {};
    }
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED && !held_) return lost("it stopped playing");
    if (held_ || samples.empty()) return {};
    const double queued = queued_seconds();
    // `queued` keeps its value from before the clearing, so the next test also sees the overrun.
    // With 0.3 s waiting, the queue is emptied, then gets 0.04 s of silence and this frame.
    if (queued > max_latency_) {
        SDL_ClearQueuedAudio(device_);
        if (stream_) SDL_AudioStreamClear(stream_);
    }
    if (queued == 0.0 || queued > max_latency_) {
        // Starting (or starting over): a little silence ahead, so an uneven frame does not starve the card.
        const std::vector<std::int16_t> lead(static_cast<std::size_t>(rate_ * kLeadSeconds) * 2, 0);
        // At 44100 Hz the lead is 1764 frames, or 3528 samples; doubling after the cast keeps left
        // and right paired.
        push(lead.data(), lead.size() * sizeof(std::int16_t));
    }
    push(samples.data(), samples.size_bytes());
    return {};
}

// When queue() has already noticed the loss, `device_` is 0 and the late event changes nothing.
std::string SoundDevice::device_removed(SDL_AudioDeviceID id) {
    if (device_ == 0 || id != device_) return {};
    return lost("it was removed");
}

// Expects an open device. The converter goes with it, since the next device may want another
// format, and `was_lost_` is what allows queue() to try again.
std::string SoundDevice::lost(const std::string& why) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (stream_) {
        SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
    }
    const bool first = !was_lost_;
    was_lost_ = true;
    retry_at_ = SDL_GetTicks() + kRetryMs;
    if (!first) return {};
    return "window: the sound device was lost (" + why + "), the game plays on silent until one comes back";
}

void SoundDevice::set_held(bool held) {
    held_ = held;
    if (device_ != 0) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

std::string SoundDevice::driver() const {
    if (device_ == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

// Counted in the device's format, because the queue holds converted bytes. At 48000 Hz, 16-bit
// stereo, a frame is 4 bytes, so 48000 waiting bytes are 0.25 s. Samples still inside the
// converter are not included.
double SoundDevice::queued_seconds() const {
    if (device_ == 0) return 0.0;
    const int frame_bytes = got_.channels * bytes_per_sample(got_.format);
    if (frame_bytes <= 0 || got_.freq <= 0) return 0.0;
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) /
           (static_cast<double>(frame_bytes) * got_.freq);
}

}  // namespace hw::window
