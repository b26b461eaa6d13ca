// The scripted ad network: a journal of calls and answers on the test's command.

#include "engine/ads/scripted_ad_network.h"

#include <stdexcept>

namespace hw {

namespace {

// Gives the journal a readable word for an absent id. The Show record keeps the optional itself,
// so a test can still tell that no id was passed.
std::string id_text(const std::optional<std::string>& response_id) {
    return response_id.value_or("none");
}

// Turns a bad index into an exception that names the list and the number. Indexes count from 0, so
// with two starts recorded, asking for index 2 throws "no start number 2". The returned reference
// points into the vector and may dangle once another call of that kind is recorded.
template <class Item>
const Item& item_at(const std::vector<Item>& items, std::size_t index, const char* what) {
    if (index >= items.size())
        throw std::out_of_range(std::string("scripted ad network: no ") + what + " number " +
                                std::to_string(index));
    return items[index];
}

}  // namespace

void ScriptedAdNetwork::StartNetwork(const std::string& application_key, StartSuccess onSuccess,
                                     StartFailure onFailure) {
    calls_.push_back("StartNetwork");
    // The position in this list is the index that succeed_start and fail_start take.
    starts_.push_back({application_key, std::move(onSuccess), std::move(onFailure)});
}

void ScriptedAdNetwork::SetConsent(bool granted) {
    calls_.push_back(granted ? "SetConsent(true)" : "SetConsent(false)");
    // Holds just the latest value; earlier ones remain visible only in the journal text.
    consent_ = granted;
}

void ScriptedAdNetwork::SetLogLevel(int level) {
    calls_.push_back("SetLogLevel(" + std::to_string(level) + ")");
    log_level_ = level;
}

// Shared tail of the four request calls. All formats go into one list, so an answer index counts
// across formats: a rewarded request followed by an interstitial one gives indexes 0 and 1.
// Clearing the journal text does not shift these indexes.
void ScriptedAdNetwork::record_request(Format format, const std::string& call, const std::string& zone_id,
                                       int size_code, ResponseCallback onResponse,
                                       RequestErrorCallback onError) {
    calls_.push_back(call);
    requests_.push_back({format, zone_id, size_code, std::move(onResponse), std::move(onError)});
}

void ScriptedAdNetwork::RequestRewarded(const std::string& zone_id, ResponseCallback onResponse,
                                        RequestErrorCallback onError) {
    // This format has no size, so 0 is stored as a filler, matching the field's default.
    record_request(Format::kRewarded, "RequestRewarded(" + zone_id + ")", zone_id, 0, std::move(onResponse),
                   std::move(onError));
}

void ScriptedAdNetwork::RequestInterstitial(const std::string& zone_id, ResponseCallback onResponse,
                                            RequestErrorCallback onError) {
    record_request(Format::kInterstitial, "RequestInterstitial(" + zone_id + ")", zone_id, 0,
                   std::move(onResponse), std::move(onError));
}

void ScriptedAdNetwork::RequestStandardBanner(const std::string& zone_id, int size_code,
                                              ResponseCallback onResponse, RequestErrorCallback onError) {
    // The size code goes into both the journal text and the record, so a test can check it either
    // way.
    record_request(Format::kStandardBanner,
                   "RequestStandardBanner(" + zone_id + ", " + std::to_string(size_code) + ")", zone_id,
                   size_code, std::move(onResponse), std::move(onError));
}

void ScriptedAdNetwork::RequestNativeBanner(const std::string& zone_id, ResponseCallback onResponse,
                                            RequestErrorCallback onError) {
    record_request(Format::kNativeBanner, "RequestNativeBanner(" + zone_id + ")", zone_id, 0,
                   std::move(onResponse), std::move(onError));
}

// The only show call that stores onRewarded. Each show call fills in just the fields it was given;
// the rest keep their defaults, and an empty callback is how the answer functions detect that the
// call never passed one.
void ScriptedAdNetwork::ShowRewarded(const std::optional<std::string>& response_id, ResponseCallback onOpened,
                                     ResponseCallback onRewarded, ResponseCallback onClosed,
                                     ShowErrorCallback onError) {
    calls_.push_back("ShowRewarded(" + id_text(response_id) + ")");
    Show show;
    show.format = Format::kRewarded;
    show.response_id = response_id;
    show.onOpened = std::move(onOpened);
    show.onRewarded = std::move(onRewarded);
    show.onClosed = std::move(onClosed);
    show.onError = std::move(onError);
    shows_.push_back(std::move(show));
}

// No onRewarded is stored here, so reward() on this show throws instead of posting anything.
void ScriptedAdNetwork::ShowInterstitial(const std::optional<std::string>& response_id,
                                         ResponseCallback onOpened, ResponseCallback onClosed,
                                         ShowErrorCallback onError) {
    calls_.push_back("ShowInterstitial(" + id_text(response_id) + ")");
    Show show;
    show.format = Format::kInterstitial;
    show.response_id = response_id;
    show.onOpened = std::move(onOpened);
    show.onClosed = std::move(onClosed);
    show.onError = std::move(onError);
    shows_.push_back(std::move(show));
}

void ScriptedAdNetwork::ShowStandardBanner(const std::optional<std::string>& response_id,
                                           int horizontal_gravity, int vertical_gravity,
                                           ResponseCallback onOpened, ShowErrorCallback onError) {
    calls_.push_back("ShowStandardBanner(" + id_text(response_id) + ", " +
                     std::to_string(horizontal_gravity) + ", " + std::to_string(vertical_gravity) + ")");
    // Neither onRewarded nor onClosed is set for a banner, which leaves open() and fail_show() as
    // its possible answers.
    Show show;
    show.format = Format::kStandardBanner;
    show.response_id = response_id;
    show.horizontal_gravity = horizontal_gravity;
    show.vertical_gravity = vertical_gravity;
    show.onOpened = std::move(onOpened);
    show.onError = std::move(onError);
    shows_.push_back(std::move(show));
}

// Hiding and displaying take no callback, so they leave a journal line and add nothing to shows_;
// the indexes of later shows are unaffected.
void ScriptedAdNetwork::HideStandardBanner() {
    calls_.push_back("HideStandardBanner()");
}

void ScriptedAdNetwork::DisplayStandardBanner() {
    calls_.push_back("DisplayStandardBanner()");
}

// Only the journal changes. The banner's Show record stays in place and can still be answered
// afterwards, which lets a test send a late callback.
void ScriptedAdNetwork::DestroyStandardBanner(const std::optional<std::string>& response_id) {
    calls_.push_back("DestroyStandardBanner(" + id_text(response_id) + ")");
}

void ScriptedAdNetwork::ShowNativeBanner(const std::optional<std::string>& response_id, Script& owner,
                                         NativeLoaded onLoaded, ShowErrorCallback onError) {
    calls_.push_back("ShowNativeBanner(" + id_text(response_id) + ")");
    Show show;
    show.format = Format::kNativeBanner;
    show.response_id = response_id;
    // Kept for the test to inspect through shows(). load_native posts its answer without
    // consulting the owner.
    show.owner = Ref<Script>(&owner);
    show.onLoaded = std::move(onLoaded);
    show.onError = std::move(onError);
    shows_.push_back(std::move(show));
}

// --- answers -------------------------------------------------------------------------------

void ScriptedAdNetwork::succeed_start(std::size_t index, std::string network_name) {
    // A missing start and a missing callback are checked separately, both before anything is
    // posted, so a failed answer leaves the queue untouched. deliver copies the callback into the
    // posted task, so the record stays whole for a second answer and the task does not depend on
    // starts_ keeping its storage.
    const Start& start = item_at(starts_, index, "start");
    if (!start.onSuccess) throw std::out_of_range("scripted ad network: the start passed no onSuccess");
    deliver(start.onSuccess, std::move(network_name));
}

void ScriptedAdNetwork::fail_start(std::size_t index, AdInitError error) {
    const Start& start = item_at(starts_, index, "start");
    if (!start.onFailure) throw std::out_of_range("scripted ad network: the start passed no onFailure");
    deliver(start.onFailure, std::move(error));
}

void ScriptedAdNetwork::respond(std::size_t index, std::string response_id) {
    const Request& request = item_at(requests_, index, "request");
    if (!request.onResponse) throw std::out_of_range("scripted ad network: the request passed no onResponse");
    // The zone is taken from the recorded request, so the test supplies only the id and the
    // response matches the zone that was asked for.
    deliver(request.onResponse, AdResponse{std::move(response_id), request.zone_id});
}

void ScriptedAdNetwork::fail_request(std::size_t index, std::string message) {
    const Request& request = item_at(requests_, index, "request");
    if (!request.onError) throw std::out_of_range("scripted ad network: the request passed no onError");
    deliver(request.onError, AdRequestError{request.zone_id, std::move(message)});
}

const ScriptedAdNetwork::Show& ScriptedAdNetwork::show_at(std::size_t index) const {
    return item_at(shows_, index, "show");
}

// Common path of open, reward and close. The member pointer selects which callback of the Show to
// run, and `name` serves only the exception text. For example, close(0, zone) on a banner finds
// onClosed empty and throws "the show passed no onClosed".
void ScriptedAdNetwork::answer_show(std::size_t index, ResponseCallback Show::*callback, const char* name,
                                    std::string zone_id) {
    const Show& show = show_at(index);
    const ResponseCallback& call = show.*callback;
    if (!call) throw std::out_of_range(std::string("scripted ad network: the show passed no ") + name);
    // Show calls carry no zone, hence the test must name one. An absent id reaches the game as an
    // empty string here, although the journal writes it as "none".
    deliver(call, AdResponse{show.response_id.value_or(""), std::move(zone_id)});
}

void ScriptedAdNetwork::open(std::size_t index, std::string zone_id) {
    answer_show(index, &Show::onOpened, "onOpened", std::move(zone_id));
}

void ScriptedAdNetwork::reward(std::size_t index, std::string zone_id) {
    answer_show(index, &Show::onRewarded, "onRewarded", std::move(zone_id));
}

void ScriptedAdNetwork::close(std::size_t index, std::string zone_id) {
    answer_show(index, &Show::onClosed, "onClosed", std::move(zone_id));
}

void ScriptedAdNetwork::fail_show(std::size_t index, std::string message) {
    const Show& show = show_at(index);
    if (!show.onError) throw std::out_of_range("scripted ad network: the show passed no onError");
    // The error holds only the message, so the callback gets neither the id nor the zone of the
    // show that failed.
    deliver(show.onError, AdShowError{std::move(message)});
}

void ScriptedAdNetwork::load_native(std::size_t index, NativeBannerContent content) {
    const Show& show = show_at(index);
    if (!show.onLoaded) throw std::out_of_range("scripted ad network: the show passed no onLoaded");
    // Replaces whatever registrar the test put in the content, and must happen before the content
    // is moved into the posted task. The same recorder serves every native show, so parts
    // registered on several of them accumulate in one list in registration order.
    content.registrar = recorder_;
    deliver(show.onLoaded, std::move(content));
}

}  // namespace hw
