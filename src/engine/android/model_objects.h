#pragma once
// The objects of the desktop Android model: intents, links and the game's activity.

#include <string>
#include <string_view>

#include "platform/android.h"

namespace hw {

/// Class name of the model's intents.
inline constexpr std::string_view kIntentClass = "android.content.Intent";
/// Class name of the model's links.
inline constexpr std::string_view kUriClass = "android.net.Uri";
/// Class name of the model's activity.
inline constexpr std::string_view kActivityClass = "android.app.Activity";

/// An android.content.Intent: an action, a link and a package, each "" until set.
struct IntentPeer final : AndroidPeer {
    std::string action;
    std::string data;
    std::string package;
    std::string class_name() const override { return std::string(kIntentClass); }
};

/// An android.net.Uri holding the text it was parsed from.
struct UriPeer final : AndroidPeer {
    std::string text;
    std::string class_name() const override { return std::string(kUriClass); }
};

/// The activity the game runs in.
struct ActivityPeer final : AndroidPeer {
    std::string class_name() const override { return std::string(kActivityClass); }
};

/// The scheme of link `text` ("bazaar" for "bazaar://details?id=x"), lower case; "" when the text
/// has no valid scheme (a letter, then letters, digits, '+', '-' or '.', then ':').
std::string uri_scheme(std::string_view text);

/// An intent as Android prints it: "Intent { act=<action> dat=<link> pkg=<package> }", leaving
/// out the parts that are not set.
std::string describe_intent(const IntentPeer& intent);

/// Java-style signature of a call for error messages: "setData(android.net.Uri)".
std::string call_signature(std::string_view method, const AndroidArgs& args);

}  // namespace hw
