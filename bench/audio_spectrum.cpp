// The visualizer's spectrum request (64 bins, triangular window) on a playing source against a
// bare kissfft real transform of the same 128 samples, timed alternately in the same run.

#include <benchmark/benchmark.h>
#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench_ratio.h"

#include "engine/audio/install_audio.h"
#include "platform/audio/audio_source.h"
#include "platform/world.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBins = 64;
constexpr int kSamples = 2 * kBins;
constexpr double kPosition = 5.0;

/// Ten seconds of a chord with a little deterministic noise.
std::shared_ptr<const hw::AudioClip> music_clip() {
    std::vector<float> samples(10 * kRate);
    unsigned noise = 12345u;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        noise = noise * 1664525u + 1013904223u;
        samples[n] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220.0 * t) +
                                        0.2 * std::sin(2 * std::numbers::pi * 1375.0 * t) +
                                        0.05 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
    }
    return std::make_shared<hw::AudioClip>(
        hw::AudioClip::from_samples("bench", kRate, 1, std::move(samples)));
}

constexpr int kRequests = 64;  ///< requests timed together, so the clock's own cost stays small

// What MusicVisulizer asks every frame (the whole request through the source and the service:
// gathering, windowing, transform and magnitudes), against kissfft's real transform of the same
// 128 samples copied out once, with a plan made outside the loop.
void BM_SourceSpectrum64Triangle(benchmark::State& state) {
    hw::World world;
    hw::install_audio(world);
    const auto clip = music_clip();
    auto& source = world.create_object("Music").add_component<hw::AudioSource>();
    source.set_clip(clip);
    source.play();
    source.set_time(static_cast<float>(kPosition));
    std::vector<float> bins(kBins);

    const auto first = static_cast<std::size_t>(std::floor(kPosition * kRate)) - kBins;
    std::vector<float> input(clip->samples.begin() + static_cast<std::ptrdiff_t>(first),
                             clip->samples.begin() + static_cast<std::ptrdiff_t>(first + kSamples));
    std::vector<kiss_fft_cpx> output(kSamples / 2 + 1);
    kiss_fftr_cfg config = kiss_fftr_alloc(kSamples, 0, nullptr, nullptr);
    hw::bench::run_against_baseline(
        state,
        [&] {
            for (int i = 0; i < kRequests; ++i) {
                source.get_spectrum_data(bins, 0, hw::FftWindow::kTriangle);
                benchmark::DoNotOptimize(bins.data());
                benchmark::ClobberMemory();
            }
        },
        [&] {
            for (int i = 0; i < kRequests; ++i) {
                kiss_fftr(config, input.data(), output.data());
                benchmark::DoNotOptimize(output.data());
                benchmark::ClobberMemory();
            }
        });
    kiss_fftr_free(config);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SourceSpectrum64Triangle)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
