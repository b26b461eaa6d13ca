// The desktop model of the Android classes the game uses.

#include "engine/android/desktop_android.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/android/model_objects.h"
#include "engine/android/store_apps.h"

namespace hw {

namespace {

// Answers requests for a few Java classes by comparing class, field and method names as text.
// Constructor and static requests check the class name first and then the member, and a mismatch
// throws AndroidError with the name of a Java error. Instance calls all pass through invoke, which
// chooses what to do by the type of the target's peer. The usual path makes an intent, fills it
// with setters that change that peer in place, and passes it to startActivity, which looks for a
// taker among installed_ and records the result in started_.
constexpr std::string_view kClassNotFound = "java.lang.ClassNotFoundException";
constexpr std::string_view kNoSuchField = "java.lang.NoSuchFieldError";
constexpr std::string_view kNoSuchMethod = "java.lang.NoSuchMethodError";
constexpr std::string_view kNullPointer = "java.lang.NullPointerException";
constexpr std::string_view kActivityNotFound = "android.content.ActivityNotFoundException";

// Being noreturn, this lets functions that return a value end in a failure call without a dummy
// return.
[[noreturn]] void fail(std::string_view java_class, const std::string& message) {
    throw AndroidError(std::string(java_class), message);
}

[[noreturn]] void no_such_method(std::string_view class_name, std::string_view method,
                                 const AndroidArgs& args) {
    fail(kNoSuchMethod, std::string(class_name) + "." + call_signature(method, args));
}

bool is_known_class(std::string_view name) {
    return name == kIntentClass || name == kUriClass || name == kActivityClass ||
           name == AndroidBridge::kPlayerClass;
}

void require_class(std::string_view name) {
    if (!is_known_class(name)) fail(kClassNotFound, std::string(name));
}

/// The single text argument of a call, or nullptr when the arguments are not exactly one text.
const std::string* one_text(const AndroidArgs& args) {
    return args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
}

/// The single object argument of a call when it is of type Peer, or nullptr.
template <class Peer>
Peer* one_object(const AndroidArgs& args) {
    // The size is checked before args[0] is read, as an empty list has no first element. An object
    // of another class yields nullptr through the dynamic_cast, so the caller goes on to report a
    // missing method.
    if (args.size() != 1) return nullptr;
    const auto* object = std::get_if<AndroidObject>(&args[0]);
    return object ? dynamic_cast<Peer*>(object->peer()) : nullptr;
}

/// True when `app` takes `intent`: an action it answers, its link scheme and, if the intent names one, its
/// package.
bool takes(const StoreApp& app, const IntentPeer& intent) {
    // Needed before the search below: an unused entry of app.actions is "", so an intent without
    // an action would otherwise match the second entry of "ir.mservices.market".
    if (intent.action.empty()) return false;
    if (!intent.package.empty() && intent.package != app.package) return false;
    if (uri_scheme(intent.data) != app.scheme) return false;
    return std::find(app.actions.begin(), app.actions.end(), intent.action) != app.actions.end();
}

}  // namespace

DesktopAndroid::DesktopAndroid(Log& log, std::vector<std::string> installed)
    : log_(log), activity_(std::make_shared<ActivityPeer>()) {
    // The list is taken by value, so accepted names can be moved out of it. Unknown ids are
    // dropped with a warning and repeats silently: {"ir.mservices.market", "x",
    // "ir.mservices.market"} leaves one entry and one warning.
    for (std::string& package : installed) {
        if (!find_store_app(package)) {
            log_.warning("android model: \"" + package + "\" is not a store app the model knows; ignored");
            continue;
        }
        if (std::find(installed_.begin(), installed_.end(), package) == installed_.end())
            installed_.push_back(std::move(package));
    }
}

AndroidObject DesktopAndroid::new_object(std::string_view class_name, const AndroidArgs& args) {
    require_class(class_name);
    // Only an intent without arguments can be constructed. A known class such as android.net.Uri
    // ends here with NoSuchMethodError on "<init>", while an unknown one has already failed with
    // ClassNotFoundException.
    if (class_name != kIntentClass || !args.empty()) no_such_method(class_name, "<init>", args);
    return AndroidObject(std::make_shared<IntentPeer>());
}

std::string DesktopAndroid::get_static_text(std::string_view class_name, std::string_view field) {
    require_class(class_name);
    if (class_name == kIntentClass) {
        if (field == "ACTION_VIEW") return std::string(kActionView);
        if (field == "ACTION_EDIT") return std::string(kActionEdit);
    }
    // Reached for an unknown field of the intent class and for every field asked of the other
    // known classes, since only intents have static texts here.
    fail(kNoSuchField, std::string(class_name) + "." + std::string(field) + " of type java.lang.String");
}

AndroidObject DesktopAndroid::get_static_object(std::string_view class_name, std::string_view field) {
    require_class(class_name);
    // Hands out the activity made in the constructor instead of making a new one per request.
    if (class_name == kPlayerClass && field == "currentActivity") return activity_;
    fail(kNoSuchField, std::string(class_name) + "." + std::string(field));
}

AndroidObject DesktopAndroid::call_static_object(std::string_view class_name, std::string_view method,
                                                 const AndroidArgs& args) {
    require_class(class_name);
    // The text is stored without a check of its form, so a link with no scheme parses here and
    // only fails to find a taker at startActivity. Anything but exactly one text argument falls
    // through to NoSuchMethodError.
    if (class_name == kUriClass && method == "parse") {
        if (const std::string* text = one_text(args)) {
            auto uri = std::make_shared<UriPeer>();
            uri->text = *text;
            return AndroidObject(std::move(uri));
        }
    }
    no_such_method(class_name, method, args);
}

void DesktopAndroid::call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) {
    invoke(target, method, args, false);
}

AndroidObject DesktopAndroid::call_object(const AndroidObject& target, std::string_view method,
                                          const AndroidArgs& args) {
    return invoke(target, method, args, true);
}

// Shared by call and call_object. The setters work with either, and call simply drops the returned
// intent; startActivity gives no object, so it is matched only when wants_result is false and
// otherwise ends as a missing method.
AndroidObject DesktopAndroid::invoke(const AndroidObject& target, std::string_view method,
                                     const AndroidArgs& args, bool wants_result) {
    // Must come first, because the peer casts below and the class name in the final error need an
    // object that is not null.
    if (target.is_null()) fail(kNullPointer, "call of " + call_signature(method, args) + " on a null object");
    if (auto* intent = dynamic_cast<IntentPeer*>(target.peer())) {
        if (method == "setAction" && one_text(args)) {
            intent->action = *one_text(args);
            return target;
        }
        if (method == "setPackage" && one_text(args)) {
            intent->package = *one_text(args);
            return target;
        }
        // The link's text is copied into the intent, so the intent does not depend on the Uri
        // object afterwards.
        if (method == "setData" && one_object<UriPeer>(args)) {
            intent->data = one_object<UriPeer>(args)->text;
            return target;
        }
    } else if (dynamic_cast<ActivityPeer*>(target.peer()) && method == "startActivity" && !wants_result &&
               one_object<IntentPeer>(args)) {
        start_activity(args);
        return {};
    }
    no_such_method(target.class_name(), method, args);
}

// Requires that args is exactly one intent: the pointer is dereferenced unchecked because invoke
// has already tested it.
void DesktopAndroid::start_activity(const AndroidArgs& args) {
    const IntentPeer& intent = *one_object<IntentPeer>(args);
    for (const std::string& package : installed_) {
        const StoreApp* app = find_store_app(package);
        if (!app || !takes(*app, intent)) continue;
        // The record holds copies of the texts, so reusing the intent with other setters later
        // does not alter it.
        started_.push_back(StartedIntent{intent.action, intent.data, intent.package, package});
        log_.info("android: " + describe_intent(intent) + " started in " + package);
        return;
    }
    // Nothing has been recorded or logged when this throws, so started_ holds successful starts
    // only.
    fail(kActivityNotFound, "No Activity found to handle " + describe_intent(intent));
}

}  // namespace hw
