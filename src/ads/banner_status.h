#pragma once
// The texts of the banner placements' two status labels.

#include <string_view>

namespace hw::banner_status {

/// `loadStatus` while a request is under way.
inline constexpr std::string_view kLoading = "(Loading Ad...)";
/// `adStatus` while an advert is loaded and not yet shown: a bullet (U+2022).
inline constexpr std::string_view kLoaded = "\u2022";

}  // namespace hw::banner_status
