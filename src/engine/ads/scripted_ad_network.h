#pragma once
// An ad network for tests: it records every call and answers exactly when and how a test says.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/native_part_recorder.h"
#include "platform/ads/ad_network.h"

namespace hw {

/// Records the game's calls in order and keeps their callbacks; answers only when the test calls
/// one of the answer functions, which hand the callback to the world's main-thread queue (it runs
/// in frame step 3 of the next frame, as a real network's would). It checks nothing about the
/// answers: a test may answer twice, or out of order, to show what the game does then. Answering
/// a call that does not exist, or with a callback the call did not pass, throws std::out_of_range
/// (a mistake in the test).
class ScriptedAdNetwork final : public AdNetwork {
public:
    /// Which kind of advert a request or show was for.
    enum class Format { kRewarded, kInterstitial, kStandardBanner, kNativeBanner };

    /// One StartNetwork call.
    struct Start {
        std::string application_key;
        StartSuccess onSuccess;
        StartFailure onFailure;
    };
    /// One request call.
    struct Request {
        Format format = Format::kRewarded;
        std::string zone_id;
        int size_code = 0;  ///< standard banners only
        ResponseCallback onResponse;
        RequestErrorCallback onError;
    };
    /// One show call.
    struct Show {
        Format format = Format::kRewarded;
        std::optional<std::string> response_id;
        int horizontal_gravity = 0;  ///< standard banners only
        int vertical_gravity = 0;    ///< standard banners only
        Ref<Script> owner;           ///< native banners only
        ResponseCallback onOpened;
        ResponseCallback onRewarded;  ///< rewarded videos only
        ResponseCallback onClosed;    ///< rewarded videos and interstitials only
        ShowErrorCallback onError;
        NativeLoaded onLoaded;  ///< native banners only
    };

    /// A network for `world` (which owns it and outlives it) serving the game built with `ids`.
    ScriptedAdNetwork(World& world, AdIds ids) : AdNetwork(std::move(ids)), world_(world) {}

    // The AdNetwork calls: each is recorded (calls(), starts(), requests(), shows()) and none answers.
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

    /// Every call in order, as text: "StartNetwork", "SetConsent(true)", "SetLogLevel(3)",
    /// "RequestRewarded(<zone>)", "ShowRewarded(<id or none>)", "RequestStandardBanner(<zone>, 1)",
    /// "ShowStandardBanner(<id>, 2, 5)", "HideStandardBanner()", ... (the key is not in it).
    const std::vector<std::string>& calls() const { return calls_; }
    /// Forgets the text of the calls so far (the calls themselves can still be answered).
    void clear_calls() { calls_.clear(); }
    /// The StartNetwork calls in order.
    const std::vector<Start>& starts() const { return starts_; }
    /// The request calls (of every format) in order.
    const std::vector<Request>& requests() const { return requests_; }
    /// The show calls (of every format) in order.
    const std::vector<Show>& shows() const { return shows_; }
    /// The consent last given, if any.
    std::optional<bool> consent() const { return consent_; }
    /// The log level last set, if any.
    std::optional<int> log_level() const { return log_level_; }

    /// Answers start `index` with onSuccess(network_name).
    void succeed_start(std::size_t index, std::string network_name);
    /// Answers start `index` with onFailure(error).
    void fail_start(std::size_t index, AdInitError error);
    /// Answers request `index` with onResponse({response_id, the request's zone}).
    void respond(std::size_t index, std::string response_id);
    /// Answers request `index` with onError({the request's zone, message}).
    void fail_request(std::size_t index, std::string message);
    /// Calls onOpened of show `index` with ({the show's id or "", zone_id}).
    void open(std::size_t index, std::string zone_id);
    /// Calls onRewarded of show `index` (a rewarded video) likewise.
    void reward(std::size_t index, std::string zone_id);
    /// Calls onClosed of show `index` likewise.
    void close(std::size_t index, std::string zone_id);
    /// Calls onError of show `index` with {message}.
    void fail_show(std::size_t index, std::string message);
    /// Calls onLoaded of show `index` (a native banner) with `content`, whose registrations are
    /// recorded in registrations().
    void load_native(std::size_t index, NativeBannerContent content);
    /// The parts registered on content handed out by load_native, in order.
    const std::vector<NativePartRegistration>& registrations() const { return recorder_->registrations(); }

private:
    void record_request(Format format, const std::string& call, const std::string& zone_id, int size_code,
                        ResponseCallback onResponse, RequestErrorCallback onError);
    const Show& show_at(std::size_t index) const;
    void answer_show(std::size_t index, ResponseCallback Show::*callback, const char* name,
                     std::string zone_id);
    template <class Arg>
    void deliver(const std::function<void(const Arg&)>& callback, Arg arg) {
        world_.post([callback, arg = std::move(arg)] { callback(arg); });
    }

    World& world_;
    std::vector<std::string> calls_;
    std::vector<Start> starts_;
    std::vector<Request> requests_;
    std::vector<Show> shows_;
    std::optional<bool> consent_;
    std::optional<int> log_level_;
    std::shared_ptr<NativePartRecorder> recorder_ = std::make_shared<NativePartRecorder>();
};

}  // namespace hw
