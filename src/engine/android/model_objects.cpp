// Links, intents and signatures of the desktop Android model.

#include "engine/android/model_objects.h"

#include <cctype>

namespace hw {

// Reads the scheme of a link and builds the texts used in log lines and error messages. The scheme
// is checked and lowered in one pass over the characters before the first colon, and one bad
// character makes the whole result empty.
std::string uri_scheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        // The cctype functions are undefined for negative values, which a plain char can hold for
        // non-ASCII text.
        const auto c = static_cast<unsigned char>(text[i]);
        // The first character must be a letter: "a1:" gives "a1", but "1a:" gives "".
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::string describe_intent(const IntentPeer& intent) {
    std::string text = "Intent {";
    if (!intent.action.empty()) text += " act=" + intent.action;
    if (!intent.data.empty()) text += " dat=" + intent.data;
    if (!intent.package.empty()) text += " pkg=" + intent.package;
    return text + " }";
}

std::string call_signature(std::string_view method, const AndroidArgs& args) {
    std::string text(method);
    text += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        if (std::holds_alternative<std::string>(args[i])) {
            text += "java.lang.String";
        } else {
            const AndroidObject& object = std::get<AndroidObject>(args[i]);
            // A null argument is printed as "null" and is not asked for its class name.
            text += object.is_null() ? "null" : object.class_name();
        }
    }
    return text + ')';
}

}  // namespace hw
