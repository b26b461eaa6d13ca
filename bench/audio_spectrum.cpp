// The visualizer's spectrum request (64 bins, triangular window) on a playing source against the
// same pipeline written bare (gather, window, kissfft's real transform, magnitudes), timed
// alternately in the same run.

#include <benchmark/benchmark.h>
#include <kissfft/kiss_fftr.h>

#include <algorithm>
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

/// The bare pipeline of one spectrum, everything made once outside the timed loop: the
/// triangular weights, the sum they are normalised by, kissfft's plan and its buffers.
struct BareSpectrum {
    std::vector<float> weights = std::vector<float>(kSamples);
    float scale = 0.0f;
    std::vector<float> input = std::vector<float>(kSamples);
    std::vector<kiss_fft_cpx> output = std::vector<kiss_fft_cpx>(kSamples / 2 + 1);
    kiss_fftr_cfg config = kiss_fftr_alloc(kSamples, 0, nullptr, nullptr);

    explicit BareSpectrum(float gain) {
        double sum = 0.0;
        for (int n = 0; n < kSamples; ++n) {
            const double x = static_cast<double>(n) / (kSamples - 1);
            weights[static_cast<std::size_t>(n)] = static_cast<float>(1.0 - std::abs(2.0 * x - 1.0));
            sum += weights[static_cast<std::size_t>(n)];
        }
        scale = static_cast<float>(2.0 * gain / sum);
    }
    BareSpectrum(const BareSpectrum&) = delete;
    BareSpectrum& operator=(const BareSpectrum&) = delete;
    ~BareSpectrum() { kiss_fftr_free(config); }

    /// Gathers the 128 samples ending 64 after `position` seconds of `samples` (one channel at
    /// kRate), weighs them, transforms them and writes the 64 scaled magnitudes into `bins`.
    void run(const std::vector<float>& samples, double position, std::vector<float>& bins) {
        const auto first = static_cast<std::size_t>(std::floor(position * kRate)) - kBins;
        const float* from = samples.data() + first;
        for (int n = 0; n < kSamples; ++n)
            input[static_cast<std::size_t>(n)] = from[n] * weights[static_cast<std::size_t>(n)];
        kiss_fftr(config, input.data(), output.data());
        for (int k = 0; k < kBins; ++k) {
            const kiss_fft_cpx& c = output[static_cast<std::size_t>(k)];
            bins[static_cast<std::size_t>(k)] = std::sqrt(c.r * c.r + c.i * c.i) * scale;
        }
        bins[0] *= 0.5f;
    }
};

// What MusicVisulizer asks every frame (the whole request through the source and the service:
// its checks, gathering, windowing, transform and magnitudes), against the same pipeline written
// bare on the clip's samples (gather at the playing position, window, kissfft's real transform,
// magnitudes) with its weights and plan made outside the loop.
void BM_SourceSpectrum64Triangle(benchmark::State& state) {
    hw::World world;
    hw::install_audio(world);
    const auto clip = music_clip();
    auto& source = world.create_object("Music").add_component<hw::AudioSource>();
    source.set_clip(clip);
    source.play();
    source.set_time(static_cast<float>(kPosition));
    std::vector<float> bins(kBins);
    std::vector<float> bare_bins(kBins);
    BareSpectrum bare(source.volume());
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
                bare.run(clip->samples, source.precise_time(), bare_bins);
                benchmark::DoNotOptimize(bare_bins.data());
                benchmark::ClobberMemory();
            }
        });
    float largest_difference = 0.0f;
    for (int k = 0; k < kBins; ++k)
        largest_difference = std::max(largest_difference, std::abs(bins[static_cast<std::size_t>(k)] -
                                                                   bare_bins[static_cast<std::size_t>(k)]));
    if (largest_difference > 1e-4f)
        state.SkipWithError("the bare pipeline's spectrum differs from the source's");
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_SourceSpectrum64Triangle)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
