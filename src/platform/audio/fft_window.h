#pragma once
// Window functions and sizes of the spectrum analysis of an audio source.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"

namespace hw {

/// The weighting applied to the samples before the transform. A sharper window (Blackman) leaks
/// less into distant bins and spreads a tone over more neighbouring ones.
enum class FftWindow {
    kRectangular,  ///< no weighting
    kTriangle,     ///< rises linearly to the middle and falls back (Bartlett)
    kHamming,      ///< 0.54 - 0.46 cos
    kHanning,      ///< 0.5 - 0.5 cos (Hann)
    kBlackman,     ///< 0.42 - 0.5 cos + 0.08 cos 2x
};

/// Window names for scene files.
template <>
struct EnumNames<FftWindow> {
    static constexpr std::array<std::pair<FftWindow, std::string_view>, 5> values{
        {{FftWindow::kRectangular, "Rectangular"},
         {FftWindow::kTriangle, "Triangle"},
         {FftWindow::kHamming, "Hamming"},
         {FftWindow::kHanning, "Hanning"},
         {FftWindow::kBlackman, "Blackman"}}};
};

/// Fewest bins a spectrum may be asked for.
inline constexpr int kMinSpectrumBins = 64;
/// Most bins a spectrum may be asked for.
inline constexpr int kMaxSpectrumBins = 8192;

/// True when `bins` is a power of two from kMinSpectrumBins to kMaxSpectrumBins.
constexpr bool is_valid_spectrum_size(std::size_t bins) {
    return bins >= static_cast<std::size_t>(kMinSpectrumBins) &&
           bins <= static_cast<std::size_t>(kMaxSpectrumBins) && (bins & (bins - 1)) == 0;
}

}  // namespace hw
