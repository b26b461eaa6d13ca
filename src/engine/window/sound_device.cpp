// The SDL audio device fed from the game's frame mix.

#include "engine/window/sound_device.h"

#include <vector>

#include "engine/window/library_chatter.h"

namespace hw::window {

namespace {

/// Silence queued ahead of the first frame's sound, seconds.
constexpr double kLeadSeconds = 0.04;

}  // namespace

SoundDevice::~SoundDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::open(int rate, std::string& error) {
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
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = nullptr;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        return false;
    }
    rate_ = rate;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundDevice::queue(std::span<const std::int16_t> samples) {
    if (device_ == 0 || samples.empty()) return;
    const double queued = queued_seconds();
    if (queued > max_latency_) SDL_ClearQueuedAudio(device_);
    if (queued == 0.0 || queued > max_latency_) {
        // Starting (or starting over): a little silence ahead, so an uneven frame does not starve the card.
        const std::vector<std::int16_t> lead(static_cast<std::size_t>(rate_ * kLeadSeconds) * 2, 0);
        SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(std::int16_t)));
    }
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

std::string SoundDevice::driver() const {
    if (device_ == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

double SoundDevice::queued_seconds() const {
    if (device_ == 0) return 0.0;
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (4.0 * rate_);
}

}  // namespace hw::window
