#pragma once
// The ad network as the game calls it: start-up, rewarded videos, interstitials, the standard
// banner and the native banner.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ads/ad_ids.h"
#include "platform/ads/ad_records.h"
#include "platform/ads/ad_response_memory.h"
#include "platform/world.h"

namespace hw {

/// The ad-network SDK, a world service reached as `world.service<AdNetwork>()` (or `ad_network(world)`).
/// Every call returns at once; its callbacks arrive later, always on the main thread through the
/// world's queue (frame step 3), never inside the call. A callback may arrive after the script that
/// made the call was removed: callbacks hold handles, never raw pointers to scripts. A response id
/// of none asks to show without a loaded advert; the network answers through the error callback.
class AdNetwork : public WorldService {
public:
    using StartSuccess = std::function<void(const std::string& network_name)>;
    using StartFailure = std::function<void(const AdInitError& error)>;
    using ResponseCallback = std::function<void(const AdResponse& response)>;
    using RequestErrorCallback = std::function<void(const AdRequestError& error)>;
    using ShowErrorCallback = std::function<void(const AdShowError& error)>;
    using NativeLoaded = std::function<void(const NativeBannerContent& content)>;

    /// Starts the network with the game's application key; later exactly one of the callbacks.
    virtual void StartNetwork(const std::string& application_key, StartSuccess onSuccess,
                              StartFailure onFailure) = 0;
    /// Records the user's data-protection consent.
    virtual void SetConsent(bool granted) = 0;
    /// Sets how much the network itself writes to the log (its own levels; the game passes 3).
    virtual void SetLogLevel(int level) = 0;

    /// Requests a rewarded video for `zone_id`; later one of the callbacks.
    virtual void RequestRewarded(const std::string& zone_id, ResponseCallback onResponse,
                                 RequestErrorCallback onError) = 0;
    /// Shows the rewarded video loaded under `response_id`: onOpened when it starts, onRewarded when
    /// the player has earned the reward, onClosed when it is closed, or onError.
    virtual void ShowRewarded(const std::optional<std::string>& response_id, ResponseCallback onOpened,
                              ResponseCallback onRewarded, ResponseCallback onClosed,
                              ShowErrorCallback onError) = 0;

    /// Requests a full-screen interstitial for `zone_id`; later one of the callbacks.
    virtual void RequestInterstitial(const std::string& zone_id, ResponseCallback onResponse,
                                     RequestErrorCallback onError) = 0;
    /// Shows the interstitial loaded under `response_id`: onOpened and onClosed, or onError.
    virtual void ShowInterstitial(const std::optional<std::string>& response_id, ResponseCallback onOpened,
                                  ResponseCallback onClosed, ShowErrorCallback onError) = 0;

    /// Requests a standard banner of the network's size code `size_code` for `zone_id`.
    virtual void RequestStandardBanner(const std::string& zone_id, int size_code, ResponseCallback onResponse,
                                       RequestErrorCallback onError) = 0;
    /// Shows the banner loaded under `response_id`, placed by the network's gravity codes.
    virtual void ShowStandardBanner(const std::optional<std::string>& response_id, int horizontal_gravity,
                                    int vertical_gravity, ResponseCallback onOpened,
                                    ShowErrorCallback onError) = 0;
    /// Hides the banner on screen (it can be displayed again).
    virtual void HideStandardBanner() = 0;
    /// Displays the hidden banner again.
    virtual void DisplayStandardBanner() = 0;
    /// Removes the banner loaded under `response_id` for good.
    virtual void DestroyStandardBanner(const std::optional<std::string>& response_id) = 0;

    /// Requests a native banner for `zone_id`; later one of the callbacks.
    virtual void RequestNativeBanner(const std::string& zone_id, ResponseCallback onResponse,
                                     RequestErrorCallback onError) = 0;
    /// Loads the content of the native banner under `response_id` as work owned by `owner` (the
    /// network may drop the work when the owner is removed): onLoaded with the content, or onError.
    virtual void ShowNativeBanner(const std::optional<std::string>& response_id, Script& owner,
                                  NativeLoaded onLoaded, ShowErrorCallback onError) = 0;

    /// The key and zone ids from the settings, for the scripts' calls.
    const AdIds& ids() const { return ids_; }
    /// The placements' remembered response ids (per world, kept across scene loads).
    AdResponseMemory& responses() { return responses_; }

protected:
    /// A network serving the game built with `ids`.
    explicit AdNetwork(AdIds ids) : ids_(std::move(ids)) {}

private:
    AdIds ids_;
    AdResponseMemory responses_;
};

/// The world's ad network; throws (caught at the hook boundary and logged) when none is installed.
inline AdNetwork& ad_network(World& world) {
    AdNetwork* network = world.service<AdNetwork>();
    if (!network) throw std::runtime_error("no ad network in this world");
    return *network;
}

}  // namespace hw
