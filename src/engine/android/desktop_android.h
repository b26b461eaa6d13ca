#pragma once
// The desktop model of the Android bridge: the few Android classes the game uses, with the store
// apps that count as installed taken from the settings.

#include <string>
#include <string_view>
#include <vector>

#include "platform/android.h"
#include "platform/log.h"

namespace hw {

/// One intent an activity of the model started, and the app that took it.
struct StartedIntent {
    std::string action;    ///< "" when none was set
    std::string data;      ///< the link, "" when none was set
    std::string package;   ///< the package the intent was limited to, "" for any
    std::string taken_by;  ///< package id of the store app that took it
};

/// Models "android.content.Intent" (no-argument constructor; static texts ACTION_VIEW and
/// ACTION_EDIT; setAction, setData, setPackage, each returning the intent), "android.net.Uri"
/// (static parse) and the engine's player class (static "currentActivity", an
/// "android.app.Activity" whose startActivity takes an intent). startActivity succeeds only when
/// an installed store app takes the intent's link scheme and action (and its package, when the
/// intent names one); otherwise it throws android.content.ActivityNotFoundException as a device
/// would. Unknown classes, fields and methods and wrong arguments throw the Java errors a device
/// gives. Each started intent is logged as one info line and kept in started_intents().
class DesktopAndroid final : public AndroidBridge {
public:
    /// A model with the store apps `installed` (package ids; ones the model does not know are
    /// ignored with a warning) writing to `log`, which must outlive it.
    DesktopAndroid(Log& log, std::vector<std::string> installed);

    AndroidObject new_object(std::string_view class_name, const AndroidArgs& args = {}) override;
    std::string get_static_text(std::string_view class_name, std::string_view field) override;
    AndroidObject get_static_object(std::string_view class_name, std::string_view field) override;
    AndroidObject call_static_object(std::string_view class_name, std::string_view method,
                                     const AndroidArgs& args) override;
    void call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) override;
    AndroidObject call_object(const AndroidObject& target, std::string_view method,
                              const AndroidArgs& args) override;

    /// Package ids of the store apps counted as installed, in the order given.
    const std::vector<std::string>& installed() const { return installed_; }
    /// Every intent started so far, in order.
    const std::vector<StartedIntent>& started_intents() const { return started_; }

private:
    AndroidObject invoke(const AndroidObject& target, std::string_view method, const AndroidArgs& args,
                         bool wants_result);
    void start_activity(const AndroidArgs& args);

    Log& log_;
    std::vector<std::string> installed_;
    std::vector<StartedIntent> started_;
    AndroidObject activity_;
};

}  // namespace hw
