#pragma once
// The identities the game passes to the ad network: its application key and its four zones.

#include <string>

namespace hw {

/// The application key and the zone ids the game was built with. They come from the settings,
/// never from literals in the scripts. The application key is a secret: nothing writes it to the log.
struct AdIds {
    std::string application_key;       ///< 70 lowercase letters issued by the ad network
    std::string interstitial_zone;     ///< 24 lowercase hexadecimal digits, shared by both interstitials
    std::string rewarded_zone;         ///< 24 lowercase hexadecimal digits, shared by the rewarded videos
    std::string standard_banner_zone;  ///< 24 lowercase hexadecimal digits
    std::string native_banner_zone;    ///< 24 lowercase hexadecimal digits
};

}  // namespace hw
