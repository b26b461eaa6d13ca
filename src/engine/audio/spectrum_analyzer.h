#pragma once
// Magnitude spectra of a clip's samples around a playback position, by a real FFT.

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "platform/audio/audio_clip.h"
#include "platform/audio/fft_window.h"

namespace hw {

/// Computes spectra for the audio service. Keeps one transform plan per size and one weight table
/// per window and size, made on first use; analysing allocates nothing after that. Main thread only.
///
/// What a spectrum holds: for B bins the transform takes N = 2B samples of one channel centred on
/// the playback position (frames floor(t * rate) - B to floor(t * rate) + B - 1; frames outside
/// the clip count as 0), weighted by the window w. With X the discrete Fourier transform of the
/// weighted samples, bin k >= 1 holds gain * 2 |X[k]| / sum(w) and bin 0 holds gain * |X[0]| / sum(w).
/// So a sine of amplitude A whose frequency lies on the centre of bin k (k * rate / N) reads A in
/// bin k with every window: a full-scale sine reads 1. A constant offset c reads c in bin 0. Bins
/// beside a tone read the window's leakage (none for the rectangular window and a tone on a bin
/// centre). The audio service passes the source's volume as the gain.
class SpectrumAnalyzer {
public:
    SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;
    ~SpectrumAnalyzer();

    /// Fills `bins` with the spectrum of `channel` of `clip` around `position_seconds`, as
    /// described above. A size that is_valid_spectrum_size refuses, or a channel the clip lacks,
    /// gives all zeros (the caller warns).
    void analyze(const AudioClip& clip, double position_seconds, float gain, int channel, FftWindow window,
                 std::span<float> bins);

private:
    struct Plan;
    Plan& plan_for(std::size_t bins);

    std::array<std::unique_ptr<Plan>, 8> plans_;
};

}  // namespace hw
