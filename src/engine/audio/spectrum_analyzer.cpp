// Spectra by kissfft's real transform, with cached plans and window tables.

#include "engine/audio/spectrum_analyzer.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace hw {

namespace {

// Turns a stretch of a clip into magnitudes per frequency bin. analyze() checks the request, gets
// the plan for the bin count, weights the samples into the plan's input buffer, runs the real
// transform and scales its output into the caller's span. Plans are made on first use and kept, so
// calls for one size share buffers and must not overlap. This constant sizes the per-window arrays
// and has to cover the window values that weight() knows, because the enum value is used as the
// index.
constexpr std::size_t kWindowCount = 5;

/// Weight of sample n of `size` for `window`.
double weight(FftWindow window, std::size_t n, std::size_t size) {
    // Runs from 0 at the first sample to 1 at the last, so size must be at least 2. For size 5, n
    // = 1 gives 0.25 and a triangle weight of 1 - |0.5 - 1| = 0.5.
    const double x = static_cast<double>(n) / static_cast<double>(size - 1);
    const double turn = 2.0 * std::numbers::pi * x;
    switch (window) {
        case FftWindow::kRectangular:
            return 1.0;
        case FftWindow::kTriangle:
            return 1.0 - std::abs(2.0 * x - 1.0);
        case FftWindow::kHamming:
            return 0.54 - 0.46 * std::cos(turn);
        case FftWindow::kHanning:
            return 0.5 - 0.5 * std::cos(turn);
        case FftWindow::kBlackman:
            return 0.42 - 0.5 * std::cos(turn) + 0.08 * std::cos(2.0 * turn);
    }
    return 1.0;
}

/// Weights `size` samples read `stride` apart from `from` into `to`.
void weigh(const float* from, std::size_t stride, const float* w, float* to, std::size_t size) {
    if (stride == 1) {
        for (std::size_t n = 0; n < size; ++n)
            to[n] = from[n] * w[n];
        return;
    }
    // Channels are interleaved, so the next sample of the same channel lies stride floats on.
    for (std::size_t n = 0; n < size; ++n)
        to[n] = from[n * stride] * w[n];
}

/// out[k] = |spectrum[k]| * scale for k < count. Four at a time where SSE is there, since the
/// compiler keeps std::sqrt scalar to honour errno.
void magnitudes(const kiss_fft_cpx* spectrum, float scale, float* out, std::size_t count) {
    // Shared by both loops: the scalar one finishes what the SSE one leaves. For count 10, SSE
    // covers 0 to 7 and the scalar loop 8 and 9.
    std::size_t k = 0;
#if defined(__SSE__)
    // The loads below read the structs as plain floats, which needs real and imaginary parts
    // packed without padding.
    static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float));
    const float* pairs = &spectrum[0].r;
    const __m128 factor = _mm_set1_ps(scale);
    for (; k + 4 <= count; k += 4) {
        const __m128 low = _mm_loadu_ps(pairs + 2 * k);       // r0 i0 r1 i1
        const __m128 high = _mm_loadu_ps(pairs + 2 * k + 4);  // r2 i2 r3 i3
        const __m128 low_sq = _mm_mul_ps(low, low);
        const __m128 high_sq = _mm_mul_ps(high, high);
        // Takes lanes 0 and 2 of both registers, giving the squares of r0 r1 r2 r3; the next
        // shuffle takes lanes 1 and 3 for the imaginary parts.
        const __m128 real = _mm_shuffle_ps(low_sq, high_sq, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 imaginary = _mm_shuffle_ps(low_sq, high_sq, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_ps(out + k, _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(real, imaginary)), factor));
    }
#endif
    for (; k < count; ++k)
        out[k] = std::sqrt(spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i) * scale;
}

}  // namespace

/// The transform of one size with its buffers and lazily made window tables.
struct SpectrumAnalyzer::Plan {
    // N real samples give N/2 + 1 complex values, hence the output size. The allocation can fail
    // and leave config null, which analyze() checks before transforming.
    explicit Plan(std::size_t samples)
        : size(samples),
          config(kiss_fftr_alloc(static_cast<int>(samples), 0, nullptr, nullptr)),
          input(samples),
          output(samples / 2 + 1) {}
    // The plan owns config, so a copy would free it twice.
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    ~Plan() { kiss_fftr_free(config); }

    /// Weights of `window` for this size, made on first use.
    const std::vector<float>& weights(FftWindow window) {
        const auto index = static_cast<std::size_t>(window);
        std::vector<float>& table = tables[index];
        if (table.empty()) {
            table.resize(size);
            // Summed from the rounded floats that are applied to the samples, so the scale in
            // analyze() matches the table.
            double sum = 0.0;
            for (std::size_t n = 0; n < size; ++n) {
                table[n] = static_cast<float>(weight(window, n, size));
                sum += table[n];
            }
            sums[index] = sum;
        }
        return table;
    }

    std::size_t size;
    kiss_fftr_cfg config;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::array<std::vector<float>, kWindowCount> tables;
    // An entry stays 0 until weights() has built the table for that window.
    std::array<double, kWindowCount> sums{};
};

SpectrumAnalyzer::SpectrumAnalyzer() = default;
SpectrumAnalyzer::~SpectrumAnalyzer() = default;

SpectrumAnalyzer::Plan& SpectrumAnalyzer::plan_for(std::size_t bins) {
    // For powers of two the trailing zero count is the base 2 logarithm, so the slot counts
    // doublings of the smallest size: four times kMinSpectrumBins lands in slot 2.
    const auto slot =
        static_cast<std::size_t>(std::countr_zero(bins) - std::countr_zero(std::size_t{kMinSpectrumBins}));
    if (!plans_[slot]) plans_[slot] = std::make_unique<Plan>(2 * bins);
    return *plans_[slot];
}

void SpectrumAnalyzer::analyze(const AudioClip& clip, double position_seconds, float gain, int channel,
                               FftWindow window, std::span<float> bins) {
    const std::size_t count = bins.size();
    if (!is_valid_spectrum_size(count) || channel < 0 || channel >= clip.channels ||
        static_cast<std::size_t>(window) >= kWindowCount) {
        std::fill(bins.begin(), bins.end(), 0.0f);
        return;
    }
    Plan& plan = plan_for(count);
    if (!plan.config) {
        std::fill(bins.begin(), bins.end(), 0.0f);
        return;
    }
    const std::vector<float>& w = plan.weights(window);
    const std::size_t size = plan.size;

    // A non-finite position counts as 0; the clamp below keeps the cast to a 64-bit integer within
    // range.
    const double centre =
        std::isfinite(position_seconds) ? std::floor(position_seconds * clip.frequency) : 0.0;
    const auto frames = static_cast<std::int64_t>(clip.frame_count());
    // The window starts count frames before the centre: 256 bins around frame 1000 read frames 744
    // to 1255.
    const auto first =
        static_cast<std::int64_t>(std::clamp(centre, -1e15, 1e15)) - static_cast<std::int64_t>(count);
    const auto stride = static_cast<std::size_t>(clip.channels);
    float* in = plan.input.data();
    // With the whole window inside the clip, no frame needs a range check. In a stereo clip, first
    // = 10 and channel 1 start at float 21.
    if (first >= 0 && first + static_cast<std::int64_t>(size) <= frames) {
        weigh(clip.samples.data() + static_cast<std::size_t>(first) * stride +
                  static_cast<std::size_t>(channel),
              stride, w.data(), in, size);
    } else {
        for (std::size_t n = 0; n < size; ++n) {
            const std::int64_t frame = first + static_cast<std::int64_t>(n);
            in[n] = frame >= 0 && frame < frames
                        ? clip.sample(static_cast<std::size_t>(frame), channel) * w[n]
                        : 0.0f;
        }
    }

    kiss_fftr(plan.config, in, plan.output.data());

    // Must follow weights(), which fills the sum.
    const double sum = plan.sums[static_cast<std::size_t>(window)];
    const float scale = static_cast<float>(2.0 * gain / sum);
    magnitudes(plan.output.data(), scale, bins.data(), count);
    // Other bins are doubled for their mirrored negative frequency; bin 0 has no mirror, so the
    // factor 2 is taken back.
    bins[0] *= 0.5f;
}

}  // namespace hw
