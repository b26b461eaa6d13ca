#pragma once
// The game's default ad network: a local simulation with test adverts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/ad_random.h"
#include "engine/ads/native_part_recorder.h"
#include "engine/settings/ad_settings.h"
#include "platform/ads/ad_network.h"

namespace hw {

/// A simulated ad network. Starts answer success or failure; requests answer after a latency with a
/// fresh response id or an error ("no fill"); shows open, reward and close over the configured
/// durations, or fail; a rewarded video pays only when it runs to its end. Every response id can
/// be shown once. Only one full-screen advert (video or interstitial) is open at a time.
///
/// Its clock is real time: it advances by the world's unscaled delta in on_frame_begin, so an
/// advert still plays while the time scale is 0, and a headless run with a fixed frame step and
/// seed gives the same answers. Answers are handed to the world's main-thread queue as they fall
/// due, so they reach the game in frame step 3 of the next frame.
///
/// Banner codes: size 1 (320x50), 2 (320x100), 3 (300x250), 4 (468x60), 5 (728x90); horizontal
/// gravity 1 left, 2 centre, 3 right; vertical gravity 4 top, 5 bottom, 6 middle.
///
/// Its own log lines begin with "ads: " and depend on the level the game sets: 0 none,
/// 1 failures, 2 also results (started, loaded, opened, rewarded, closed, banner changes), 3 also
/// every call the game makes, 4 and above also when each answer falls due. The level is 1 until
/// the game sets one. The application key never appears in them.
class SimulatedAdNetwork final : public AdNetwork {
public:
    /// Name the network reports when it comes up and in native content.
    static constexpr std::string_view kNetworkName = "Simulated";
    /// Level of the network's own log until the game sets one.
    static constexpr int kDefaultLogLevel = 1;

    /// Progress of the network start.
    enum class StartState { kNotStarted, kStarting, kStarted, kFailed };
    /// The standard banner on screen.
    struct Banner {
        std::string response_id;
        int size_code = 0;
        int horizontal_gravity = 0;
        int vertical_gravity = 0;
        bool visible = true;
    };

    /// A network for `world` (which owns it and outlives it) with the given ids and behaviour.
    SimulatedAdNetwork(World& world, const AdSettings& settings);

    // The AdNetwork calls, answered as the class comment describes.
    void StartNetwork(const std::string& application_key, StartSuccess onSuccess,
                      StartFailure onFailure) override;
    void SetConsent(bool granted) override;
    void SetLogLevel(int level) override;
    void RequestRewarded(const std::string& zone_id, ResponseCallback onResponse,
                         RequestErrorCallback onError) override;
    void ShowRewarded(const std::optional<std::string>& response_id, ResponseCallback onOpened,
                      ResponseCallback onRewarded, ResponseCallback onClosed,
                      ShowErrorCallback onError) override;
    void RequestInterstitial(const std::string& zone_id, ResponseCallback onResponse,
                             RequestErrorCallback onError) override;
    void ShowInterstitial(const std::optional<std::string>& response_id, ResponseCallback onOpened,
                          ResponseCallback onClosed, ShowErrorCallback onError) override;
    void RequestStandardBanner(const std::string& zone_id, int size_code, ResponseCallback onResponse,
                               RequestErrorCallback onError) override;
    void ShowStandardBanner(const std::optional<std::string>& response_id, int horizontal_gravity,
                            int vertical_gravity, ResponseCallback onOpened,
                            ShowErrorCallback onError) override;
    void HideStandardBanner() override;
    void DisplayStandardBanner() override;
    void DestroyStandardBanner(const std::optional<std::string>& response_id) override;
    void RequestNativeBanner(const std::string& zone_id, ResponseCallback onResponse,
                             RequestErrorCallback onError) override;
    void ShowNativeBanner(const std::optional<std::string>& response_id, Script& owner, NativeLoaded onLoaded,
                          ShowErrorCallback onError) override;

    /// Advances the network's clock by the frame's unscaled delta and hands due answers to the queue.
    void on_frame_begin(World& world) override;

    /// Where the network start stands.
    StartState start_state() const { return start_state_; }
    /// The consent the game gave (false until it gives one).
    bool consent() const { return consent_; }
    /// The network's own log level.
    int log_level() const { return log_level_; }
    /// Seconds of real time the network has seen.
    double clock() const { return clock_; }
    /// The standard banner on screen (shown and not destroyed), if any.
    const std::optional<Banner>& banner() const { return banner_; }
    /// The registered parts of the native banner shown under `response_id` (empty when none).
    std::vector<NativePartRegistration> native_parts(std::string_view response_id) const;
    /// A tap on `object`: true (and counted) when it is a registered part of a native banner.
    bool tap(const ObjectRef& object);
    /// Adverts loaded so far (requests that were filled).
    int adverts_loaded() const { return adverts_served_; }
    /// Taps counted on native banners.
    int native_taps() const { return native_taps_; }

private:
    enum class Format { kRewarded, kInterstitial, kStandardBanner, kNativeBanner };
    struct Loaded {
        Format format = Format::kRewarded;
        std::string zone_id;
        int size_code = 0;       ///< standard banners only
        bool used = false;       ///< shown (or destroyed): the id cannot be shown again
        bool destroyed = false;  ///< standard banners only
    };

    void request(Format format, const std::string& zone_id, int size_code, ResponseCallback onResponse,
                 RequestErrorCallback onError);
    std::optional<std::string> refuse_show(const std::optional<std::string>& response_id,
                                           Format format) const;
    Loaded& take(const std::string& response_id);
    void at(double delay, std::function<void()> action);
    void note(int level, const std::string& text);
    void refuse(const std::string& call, const std::string& reason, const ShowErrorCallback& onError);
    /// The start of a full-screen show (`what` is "rewarded video" or "interstitial"): refused,
    /// or the advert taken and the draw of whether it plays and how long it takes to open; a
    /// failure is scheduled (`failure` its line) and gives nothing, else the "opened" call is
    /// scheduled and the response and seconds to opening are returned.
    std::optional<std::pair<AdResponse, double>> open_fullscreen(
        const std::optional<std::string>& response_id, Format format, const std::string& what,
        const std::string& failure, ResponseCallback onOpened, ShowErrorCallback onError);
    /// Schedules the close of the full-screen advert after `delay` seconds: its line `closed`
    /// ("rewarded video ID closed"), then `onClosed`.
    void close_fullscreen(double delay, const AdResponse& response, std::string closed,
                          ResponseCallback onClosed);
    template <class Arg>
    void deliver(const std::function<void(const Arg&)>& callback, Arg arg) {
        if (callback) world_.post([callback, arg = std::move(arg)] { callback(arg); });
    }
    static const char* format_name(Format format);
    std::string zone_of(Format format) const;

    World& world_;
    SimulatedAdSettings settings_;
    AdRandom random_;
    double clock_ = 0.0;
    std::uint64_t next_order_ = 0;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> due_;
    std::map<std::string, Loaded, std::less<>> loaded_;
    std::map<std::string, std::shared_ptr<NativePartRecorder>, std::less<>> native_parts_;
    StartState start_state_ = StartState::kNotStarted;
    bool consent_ = false;
    int log_level_ = kDefaultLogLevel;
    bool fullscreen_open_ = false;
    std::optional<Banner> banner_;
    int adverts_served_ = 0;
    int natives_loaded_ = 0;
    int native_taps_ = 0;
};

}  // namespace hw
