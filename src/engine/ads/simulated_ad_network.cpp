// The simulated ad network: seeded answers on a clock of real time.

#include "engine/ads/simulated_ad_network.h"

#include <cstdio>

namespace hw {

namespace {

/// Seconds between the end of a rewarded video and its closing (the player taps the close button).
constexpr double kCloseDelay = 0.5;
/// Shortest and longest share of a video a player watches before closing it early.
constexpr double kShortestSkip = 0.1;
// A share of `video_seconds`, not a time: for a 30 s video an early close falls from 3 s up to 27
// s after opening.
constexpr double kLongestSkip = 0.9;
/// Two due times closer than this are the same moment.
constexpr double kClockEpsilon = 1e-9;

// Both ends are accepted; request() checks this range for standard banners only.
constexpr int kSmallestSizeCode = 1;
constexpr int kLargestSizeCode = 5;
// Horizontal codes run from 1 to 3 and vertical ones from 4 to 6. The ranges do not overlap, so a
// call with the two swapped, such as (5, 2), is refused.
constexpr int kLeft = 1;
constexpr int kRight = 3;
constexpr int kTop = 4;
constexpr int kMiddle = 6;

// For log text only; the check for a missing id is in refuse_show().
std::string id_text(const std::optional<std::string>& response_id) {
    return response_id.value_or("none");
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

// One generator serves starts, requests and shows, so an outcome depends on the seed and on every
// draw made before it. Adding, removing or reordering a draw changes all later results for the
// same seed.
SimulatedAdNetwork::SimulatedAdNetwork(World& world, const AdSettings& settings)
    : AdNetwork(settings.ids),
      world_(world),
      settings_(settings.simulation),
      random_(settings.simulation.seed) {}

const char* SimulatedAdNetwork::format_name(Format format) {
    switch (format) {
        case Format::kRewarded:
            return "rewarded video";
        case Format::kInterstitial:
            return "interstitial";
        case Format::kStandardBanner:
            return "standard banner";
        case Format::kNativeBanner:
            return "native banner";
    }
    return "advert";
}

// The configured zone a request of this format must name. request() also turns away an empty zone
// id, so a format with no zone configured cannot be matched by passing nothing.
std::string SimulatedAdNetwork::zone_of(Format format) const {
    switch (format) {
        case Format::kRewarded:
            return ids().rewarded_zone;
        case Format::kInterstitial:
            return ids().interstitial_zone;
        case Format::kStandardBanner:
            return ids().standard_banner_zone;
        case Format::kNativeBanner:
            return ids().native_banner_zone;
    }
    return {};
}

// Higher levels say more: 1 gives refusals and failures, 2 outcomes, 3 the calls themselves, 4 the
// delay of each scheduled answer.
void SimulatedAdNetwork::note(int level, const std::string& text) {
    if (log_level_ >= level) world_.log().info(text);
}

// Schedules `action` for `delay` seconds after the current clock, which moves only in
// on_frame_begin(). The running order number is the second half of the key, so actions due at the
// same moment run in the order they were scheduled; an advert's opening therefore stays ahead of
// its closing even when no time lies between them.
void SimulatedAdNetwork::at(double delay, std::function<void()> action) {
    note(4, "ads: answer due in " + seconds_text(delay) + " s");
    due_.emplace(std::make_pair(clock_ + delay, next_order_++), std::move(action));
}

void SimulatedAdNetwork::on_frame_begin(World& world) {
    // Unscaled time keeps adverts running at their own pace whatever the game's time scale is.
    clock_ += world.unscaled_delta_time();
    // Runs everything that has come due, earliest first, so one long frame of 2 s handles answers
    // due at 0.3 s and 1.1 s together. The epsilon absorbs rounding in the summed clock: ten
    // frames of 0.1 s add up to slightly less than 1.0 and must still reach an answer due at 1.0.
    while (!due_.empty() && due_.begin()->first.first <= clock_ + kClockEpsilon) {
        // Moved out and erased before the call, so the action may change the queue without
        // touching the entry it is running from.
        std::function<void()> action = std::move(due_.begin()->second);
        due_.erase(due_.begin());
        action();
    }
}

// --- start-up ------------------------------------------------------------------------------

void SimulatedAdNetwork::StartNetwork(const std::string& application_key, StartSuccess onSuccess,
                                      StartFailure onFailure) {
    note(3, "ads: StartNetwork");
    std::string problem;
    // The outcome is settled now and only reported later. The empty key is tested first, since an
    // empty argument would otherwise equal an empty configured key. The failure rate is drawn only
    // once the key has passed.
    if (ids().application_key.empty())
        problem = "no application key is configured for this build";
    else if (application_key != ids().application_key)
        problem = "the application key is not this game's";
    else if (random_.chance(settings_.start_failure_rate))
        problem = "the simulated network did not come up";
    // A repeated start leaves a running network started, so requests keep working while the second
    // answer is pending.
    if (start_state_ != StartState::kStarted) start_state_ = StartState::kStarting;
    const double delay = random_.between(settings_.latency_min, settings_.latency_max);
    at(delay, [this, problem, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (problem.empty()) {
            // The state changes only when the answer is due; requests made between StartNetwork
            // and this moment are refused as not started.
            start_state_ = StartState::kStarted;
            note(2, "ads: started");
            deliver(onSuccess, std::string(kNetworkName));
            return;
        }
        // A late failure does not undo an earlier success: if one start succeeds at 0.2 s and
        // another fails at 0.5 s, the network stays started, though the second caller still gets
        // onFailure.
        if (start_state_ != StartState::kStarted) start_state_ = StartState::kFailed;
        note(1, "ads: start failed: " + problem);
        deliver(onFailure, AdInitError{{std::string(kNetworkName)}, problem});
    });
}

void SimulatedAdNetwork::SetConsent(bool granted) {
    // Kept and logged only; request() and refuse_show() do not consult it.
    consent_ = granted;
    note(3, granted ? "ads: SetConsent(true)" : "ads: SetConsent(false)");
}

void SimulatedAdNetwork::SetLogLevel(int level) {
    // Set before the note, so the new level already decides whether this call is logged: 3 logs
    // itself, 2 does not.
    log_level_ = level;
    note(3, "ads: SetLogLevel(" + std::to_string(level) + ")");
}

// --- requests ------------------------------------------------------------------------------

void SimulatedAdNetwork::request(Format format, const std::string& zone_id, int size_code,
                                 ResponseCallback onResponse, RequestErrorCallback onError) {
    const std::string name = format_name(format);
    std::string problem;
    // The first check that fails supplies the message. These refusals are answered without a
    // simulated delay and use no random draws, so a refused request does not shift later outcomes.
    if (start_state_ != StartState::kStarted)
        problem = "the ad network is not started";
    else if (zone_id.empty() || zone_id != zone_of(format))
        problem = "the zone is not this game's " + name + " zone";
    else if (format == Format::kStandardBanner &&
             (size_code < kSmallestSizeCode || size_code > kLargestSizeCode))
        problem = "unknown banner size code " + std::to_string(size_code);
    if (!problem.empty()) {
        note(1, "ads: " + name + " request refused: " + problem);
        deliver(onError, AdRequestError{zone_id, problem});
        return;
    }
    // All draws happen at the call, not when the answer is due, so results follow the order of
    // calls rather than frame timing. The id is drawn even for an unfilled request, which keeps
    // the number of draws the same whether or not it fills.
    const bool filled = random_.chance(settings_.fill_rate);
    std::string id = random_.id();
    const double delay = random_.between(settings_.latency_min, settings_.latency_max);
    at(delay, [this, format, name, filled, id = std::move(id), zone_id, size_code,
               onResponse = std::move(onResponse), onError = std::move(onError)] {
        if (!filled) {
            note(1, "ads: no " + name + " to fill the request");
            deliver(onError, AdRequestError{zone_id, "no advert to fill the request"});
            return;
        }
        // Stored before onResponse is delivered, so the callback can show the advert by its id
        // straight away. Entries are never erased afterwards; later steps only mark them, and the
        // banner code relies on finding them again.
        loaded_[id] = Loaded{format, zone_id, size_code};
        ++adverts_served_;
        note(2, "ads: " + name + " " + id + " loaded");
        deliver(onResponse, AdResponse{id, zone_id});
    });
}

void SimulatedAdNetwork::RequestRewarded(const std::string& zone_id, ResponseCallback onResponse,
                                         RequestErrorCallback onError) {
    note(3, "ads: RequestRewarded(rewarded zone)");
    // The size code 0 is a filler: request() checks sizes for standard banners only.
    request(Format::kRewarded, zone_id, 0, std::move(onResponse), std::move(onError));
}

void SimulatedAdNetwork::RequestInterstitial(const std::string& zone_id, ResponseCallback onResponse,
                                             RequestErrorCallback onError) {
    note(3, "ads: RequestInterstitial(interstitial zone)");
    request(Format::kInterstitial, zone_id, 0, std::move(onResponse), std::move(onError));
}

void SimulatedAdNetwork::RequestStandardBanner(const std::string& zone_id, int size_code,
                                               ResponseCallback onResponse, RequestErrorCallback onError) {
    note(3, "ads: RequestStandardBanner(standard banner zone, " + std::to_string(size_code) + ")");
    request(Format::kStandardBanner, zone_id, size_code, std::move(onResponse), std::move(onError));
}

void SimulatedAdNetwork::RequestNativeBanner(const std::string& zone_id, ResponseCallback onResponse,
                                             RequestErrorCallback onError) {
    note(3, "ads: RequestNativeBanner(native banner zone)");
    request(Format::kNativeBanner, zone_id, 0, std::move(onResponse), std::move(onError));
}

// --- shows ---------------------------------------------------------------------------------

std::optional<std::string> SimulatedAdNetwork::refuse_show(const std::optional<std::string>& response_id,
                                                           Format format) const {
    // Returns the reason a show must be refused, or nothing when it may go ahead. It changes no
    // state; a caller that goes on must call take() to use the advert up.
    if (start_state_ != StartState::kStarted) return "the ad network is not started";
    if (!response_id) return "no advert is loaded: the show has no response id";
    auto it = loaded_.find(*response_id);
    if (it == loaded_.end()) return "no advert is loaded under this response id";
    if (it->second.format != format) return "the response id was loaded for another kind of advert";
    // Each advert can be shown once. A destroyed banner is caught here too, because destroying
    // also marks it used.
    if (it->second.used) return "the advert under this response id was already shown";
    // Only full-screen formats exclude each other; banners can be shown while a video is open.
    if ((format == Format::kRewarded || format == Format::kInterstitial) && fullscreen_open_)
        return "another advert is already showing";
    return std::nullopt;
}

// Uses up the advert at the moment of the show call, so a show that later fails has still spent
// it. The id must already have passed refuse_show(), as the lookup is not checked here.
SimulatedAdNetwork::Loaded& SimulatedAdNetwork::take(const std::string& response_id) {
    Loaded& advert = loaded_.find(response_id)->second;
    advert.used = true;
    return advert;
}

// Answers a refused show without scheduling it through at(), unlike a show that is accepted and
// then fails after its latency.
void SimulatedAdNetwork::refuse(const std::string& call, const std::string& reason,
                                const ShowErrorCallback& onError) {
    note(1, "ads: " + call + " refused: " + reason);
    deliver(onError, AdShowError{reason});
}

// Shared first half of both full-screen shows. It returns the response and the delay until
// opening, from which the caller times the remaining events. An empty result means the show was
// refused or will fail; onError is then already taken care of and the caller must schedule nothing
// more.
std::optional<std::pair<AdResponse, double>> SimulatedAdNetwork::open_fullscreen(
    const std::optional<std::string>& response_id, Format format, const std::string& what,
    const std::string& failure, ResponseCallback onOpened, ShowErrorCallback onError) {
    if (auto reason = refuse_show(response_id, format)) {
        refuse(what + " show", *reason, onError);
        return std::nullopt;
    }
    const AdResponse response{*response_id, take(*response_id).zone_id};
    const bool fails = random_.chance(settings_.failure_rate);
    const double open = random_.between(settings_.latency_min, settings_.latency_max);
    // A failing show never sets `fullscreen_open_`, so another advert can be shown without waiting
    // for this error to arrive.
    if (fails) {
        at(open, [this, failure, onError = std::move(onError)] {
            note(1, "ads: " + failure);
            deliver(onError, AdShowError{"the advert failed to play"});
        });
        return std::nullopt;
    }
    // Set at the call rather than at the opening, so a second full-screen show made during the
    // latency is refused.
    fullscreen_open_ = true;
    at(open, [this, what, response, onOpened = std::move(onOpened)] {
        note(2, "ads: " + what + " " + response.response_id + " opened");
        deliver(onOpened, response);
    });
    return std::make_pair(response, open);
}

// The one place that clears `fullscreen_open_`. Every successful open_fullscreen() needs exactly
// one call to it, or all later full-screen shows would be refused.
void SimulatedAdNetwork::close_fullscreen(double delay, const AdResponse& response, std::string closed,
                                          ResponseCallback onClosed) {
    at(delay, [this, response, closed = std::move(closed), onClosed = std::move(onClosed)] {
        // Cleared before onClosed is delivered, so that callback can show the next advert.
        fullscreen_open_ = false;
        note(2, "ads: " + closed);
        deliver(onClosed, response);
    });
}

void SimulatedAdNetwork::ShowRewarded(const std::optional<std::string>& response_id,
                                      ResponseCallback onOpened, ResponseCallback onRewarded,
                                      ResponseCallback onClosed, ShowErrorCallback onError) {
    note(3, "ads: ShowRewarded(" + id_text(response_id) + ")");
    const auto opened =
        open_fullscreen(response_id, Format::kRewarded, "rewarded video", "rewarded video failed to play",
                        std::move(onOpened), std::move(onError));
    if (!opened) return;
    const auto& [response, open] = *opened;
    const bool skipped = random_.chance(settings_.skip_rate);
    const double video = settings_.video_seconds;
    // With opening at 0.4 s and a 30 s video, a full watch gives the reward at 30.4 s and the
    // close at 30.9 s. A skip at share 0.5 closes at 15.4 s.
    const double watched = skipped ? random_.between(kShortestSkip, kLongestSkip) * video : video;
    // A skipped video schedules no reward at all, so onClosed can arrive without onRewarded; when
    // both come, the reward is due first.
    if (!skipped) {
        at(open + video, [this, response = response, onRewarded = std::move(onRewarded)] {
            note(2, "ads: rewarded video " + response.response_id + " watched to its end");
            deliver(onRewarded, response);
        });
    }
    close_fullscreen(
        open + watched + (skipped ? 0.0 : kCloseDelay), response,
        "rewarded video " + response.response_id + (skipped ? " closed before its end" : " closed"),
        std::move(onClosed));
}

void SimulatedAdNetwork::ShowInterstitial(const std::optional<std::string>& response_id,
                                          ResponseCallback onOpened, ResponseCallback onClosed,
                                          ShowErrorCallback onError) {
    note(3, "ads: ShowInterstitial(" + id_text(response_id) + ")");
    const auto opened =
        open_fullscreen(response_id, Format::kInterstitial, "interstitial", "interstitial failed to show",
                        std::move(onOpened), std::move(onError));
    if (!opened) return;
    const auto& [response, open] = *opened;
    // Interstitials have no early skip and no extra closing delay: opening at 0.4 s with 5 s
    // configured closes at 5.4 s.
    close_fullscreen(open + settings_.interstitial_seconds, response,
                     "interstitial " + response.response_id + " closed", std::move(onClosed));
}

// --- standard banner -----------------------------------------------------------------------

void SimulatedAdNetwork::ShowStandardBanner(const std::optional<std::string>& response_id,
                                            int horizontal_gravity, int vertical_gravity,
                                            ResponseCallback onOpened, ShowErrorCallback onError) {
    note(3, "ads: ShowStandardBanner(" + id_text(response_id) + ", " + std::to_string(horizontal_gravity) +
                ", " + std::to_string(vertical_gravity) + ")");
    std::optional<std::string> reason = refuse_show(response_id, Format::kStandardBanner);
    // Checked before take(), so a show with bad gravity codes does not use up the advert and can
    // be repeated with valid ones.
    if (!reason && (horizontal_gravity < kLeft || horizontal_gravity > kRight || vertical_gravity < kTop ||
                    vertical_gravity > kMiddle))
        reason = "unknown banner gravity codes " + std::to_string(horizontal_gravity) + ", " +
                 std::to_string(vertical_gravity);
    if (reason) {
        refuse("standard banner show", *reason, onError);
        return;
    }
    const Loaded& advert = take(*response_id);
    // Copied out of the stored entry because the scheduled answer runs in a later frame and keeps
    // its own values.
    const AdResponse response{*response_id, advert.zone_id};
    const int size_code = advert.size_code;
    const bool fails = random_.chance(settings_.failure_rate);
    const double open = random_.between(settings_.latency_min, settings_.latency_max);
    at(open, [this, response, size_code, horizontal_gravity, vertical_gravity, fails,
              onOpened = std::move(onOpened), onError = std::move(onError)] {
        // Failure is tested before destruction, so a show drawn to fail reports onError even if
        // its banner was destroyed meanwhile.
        if (fails) {
            note(1, "ads: standard banner failed to show");
            deliver(onError, AdShowError{"the banner failed to show"});
            return;
        }
        // The banner may be destroyed while its show is pending. It then never appears, and
        // neither onOpened nor onError is called.
        if (loaded_.find(response.response_id)->second.destroyed) {
            note(2, "ads: standard banner " + response.response_id + " was destroyed before it showed");
            return;
        }
        // Replaces whichever banner was current, and starts visible even if the previous one was
        // hidden.
        banner_ = Banner{response.response_id, size_code, horizontal_gravity, vertical_gravity, true};
        note(2, "ads: standard banner " + response.response_id + " shown");
        deliver(onOpened, response);
    });
}

void SimulatedAdNetwork::HideStandardBanner() {
    note(3, "ads: HideStandardBanner()");
    if (!banner_) {
        note(2, "ads: no standard banner to hide");
        return;
    }
    // The banner stays current and only its flag changes, so DisplayStandardBanner() can bring it
    // back without a new request.
    banner_->visible = false;
    note(2, "ads: standard banner hidden");
}

void SimulatedAdNetwork::DisplayStandardBanner() {
    note(3, "ads: DisplayStandardBanner()");
    if (!banner_) {
        note(2, "ads: no standard banner to display");
        return;
    }
    // Acts only on a banner that has already opened; one still waiting out its latency is not in
    // `banner_` yet.
    banner_->visible = true;
    note(2, "ads: standard banner displayed");
}

void SimulatedAdNetwork::DestroyStandardBanner(const std::optional<std::string>& response_id) {
    note(3, "ads: DestroyStandardBanner(" + id_text(response_id) + ")");
    // A missing id is treated like an unknown one, so both end in the same harmless note below.
    auto it = response_id ? loaded_.find(*response_id) : loaded_.end();
    if (it == loaded_.end() || it->second.format != Format::kStandardBanner || it->second.destroyed) {
        note(2, "ads: no standard banner under this response id to destroy");
        return;
    }
    // Two marks with different jobs: `used` refuses any later show of this id, while `destroyed`
    // stops a show that is already scheduled.
    it->second.used = true;
    it->second.destroyed = true;
    // Destroying a banner that is not the current one leaves the banner on display alone.
    if (banner_ && banner_->response_id == *response_id) banner_.reset();
    note(2, "ads: standard banner " + *response_id + " destroyed");
}

// --- native banner -------------------------------------------------------------------------

void SimulatedAdNetwork::ShowNativeBanner(const std::optional<std::string>& response_id, Script& owner,
                                          NativeLoaded onLoaded, ShowErrorCallback onError) {
    note(3, "ads: ShowNativeBanner(" + id_text(response_id) + ")");
    if (auto reason = refuse_show(response_id, Format::kNativeBanner)) {
        refuse("native banner show", *reason, onError);
        return;
    }
    const std::string zone_id = take(*response_id).zone_id;
    const bool fails = random_.chance(settings_.failure_rate);
    const double delay = random_.between(settings_.latency_min, settings_.latency_max);
    const int serial = ++natives_loaded_;
    // Held as a reference that can be checked later, since the owner may be removed before the
    // answer is due.
    Ref<Script> owner_ref(&owner);
    at(delay, [this, id = *response_id, zone_id, fails, serial, owner_ref, onLoaded = std::move(onLoaded),
               onError = std::move(onError)] {
        // Comes before the failure check, so an owner already gone gets neither onLoaded nor
        // onError.
        if (!owner_ref.get()) {
            note(2, "ads: native banner " + id + " dropped: its owner was removed");
            return;
        }
        if (fails) {
            note(1, "ads: native banner failed to load");
            deliver(onError, AdShowError{"the native banner failed to load"});
            return;
        }
        // One recorder is shared by `native_parts_` and the content's registrar. Parts the game
        // registers after onLoaded therefore become visible to native_parts() and tap() with no
        // further call.
        auto recorder = std::make_shared<NativePartRecorder>();
        native_parts_[id] = recorder;
        const std::string folder = "sim://native/" + std::to_string(serial) + "/";
        NativeBannerContent content;
        content.response_id = id;
        content.zone_id = zone_id;
        content.ad_network = std::string(kNetworkName);
        content.title = "Test advert " + std::to_string(serial);
        content.description = "A test advert served by the simulated ad network.";
        content.call_to_action_text = "Install";
        content.portrait_image = folder + "portrait.png";
        content.landscape_image = folder + "landscape.png";
        content.icon_image = folder + "icon.png";
        content.registrar = recorder;
        note(2, "ads: native banner " + id + " loaded");
        deliver(onLoaded, std::move(content));
    });
}

// Gives a copy, which later registrations do not change. An unknown id and an advert with no parts
// registered yet both give an empty list.
std::vector<NativePartRegistration> SimulatedAdNetwork::native_parts(std::string_view response_id) const {
    auto it = native_parts_.find(response_id);
    if (it == native_parts_.end()) return {};
    return it->second->registrations();
}

// Finds the native advert that has `object` among its registered parts and counts the tap. Returns
// false when the object is empty or belongs to no advert.
bool SimulatedAdNetwork::tap(const ObjectRef& object) {
    if (!object) return false;
    for (const auto& [id, recorder] : native_parts_) {
        if (!recorder->contains(object)) continue;
        ++native_taps_;
        note(2, "ads: native banner " + id + " tapped");
        // Stops at the first match, so an object registered with several adverts counts as one
        // tap.
        return true;
    }
    return false;
}

}  // namespace hw
