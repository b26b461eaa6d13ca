#pragma once
// The [ads] section of the settings file: the ad network's identities and the simulated network's
// behaviour.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_ids.h"

namespace hw {

/// How the simulated ad network behaves. Rates are shares from 0 to 1; times are seconds of real
/// (unscaled) time.
struct SimulatedAdSettings {
    double fill_rate = 0.9;             ///< share of requests that load an advert
    double start_failure_rate = 0.0;    ///< share of network starts that fail
    double failure_rate = 0.05;         ///< share of shows that fail
    double skip_rate = 0.1;             ///< share of rewarded videos closed before their end
    float latency_min = 0.3f;           ///< shortest wait before the network answers a call
    float latency_max = 1.5f;           ///< longest wait before the network answers a call
    float interstitial_seconds = 3.0f;  ///< time an interstitial stays open
    float video_seconds = 5.0f;         ///< length of a rewarded video
    std::uint64_t seed = 1;             ///< seed of every random draw
};

/// The ad settings as read at start-up. With no [ads] section the ids are empty and a start of
/// the network fails; a section that is present must hold every id, well formed.
struct AdSettings {
    AdIds ids;
    SimulatedAdSettings simulation;
};

/// Length of the application key.
inline constexpr std::size_t kApplicationKeyLength = 70;
/// Length of a zone id.
inline constexpr std::size_t kZoneIdLength = 24;

/// Reads the [ads] section (and [ads.simulation]) of the settings text into `out`, appending one
/// message per malformed value to `errors`; each names the key and what was expected, and never
/// repeats the value (the application key is a secret). Takes the text rather than a parsed table
/// so that no toml++ type appears in this header; `origin` names the file in messages. Text that
/// does not parse adds nothing (the caller reports it).
void read_ad_settings(std::string_view text, const std::string& origin, AdSettings& out,
                      std::vector<std::string>& errors);

}  // namespace hw
