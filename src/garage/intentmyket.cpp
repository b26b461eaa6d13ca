#include "garage/intentmyket.h"

#include <string>

#include "platform/android.h"
#include "platform/application.h"
#include "platform/world.h"

namespace hw {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kUriClass = "android.net.Uri";
/// The Bazaar app's package: a Bazaar intent is limited to it.
constexpr std::string_view kBazaarPackage = "com.farsitel.bazaar";
constexpr std::string_view kFailureLine = "bazaar or myket nasb nist!";

/// The intent for `link` with the action in the static field `action_field`, limited to `package`
/// unless that is empty, started from the current activity.
void start_store_intent(AndroidBridge& bridge, std::string_view action_field, const std::string& link,
                        std::string_view package) {
    AndroidObject intent = bridge.new_object(kIntentClass);
    bridge.call(intent, "setAction", {bridge.get_static_text(kIntentClass, action_field)});
    bridge.call(intent, "setData", {bridge.call_static_object(kUriClass, "parse", {link})});
    if (!package.empty()) bridge.call(intent, "setPackage", {std::string(package)});
    AndroidObject activity = bridge.get_static_object(AndroidBridge::kPlayerClass, "currentActivity");
    bridge.call(activity, "startActivity", {intent});
}

}  // namespace

void intentmyket::getRateToGame() {
    try {
        switch (whereRateing) {
            case whereRate::myket: {
                const std::string& id = application(world()).package_id();
                start_store_intent(android_bridge(world()), "ACTION_VIEW", "myket://comment?id=" + id, {});
                break;
            }
            case whereRate::bazar: {
                const std::string& id = application(world()).package_id();
                start_store_intent(android_bridge(world()), "ACTION_EDIT", "bazaar://details?id=" + id,
                                   kBazaarPackage);
                break;
            }
        }
    } catch (...) {
        world().log().info(kFailureLine);
    }
}

}  // namespace hw
