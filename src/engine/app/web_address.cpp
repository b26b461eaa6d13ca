// The checks an address passes before the system's opener sees it.

#include "engine/app/web_address.h"

#include <cctype>

namespace hw {

namespace {

bool is_control_or_space(char c) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative, and
    // the test below would take them for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string web_address_problem(std::string_view url) {
    std::string_view rest;
    if (starts_with_ignoring_case(url, "https://")) {
        rest = url.substr(8);
    } else if (starts_with_ignoring_case(url, "http://")) {
        rest = url.substr(7);
    } else {
        return "only http and https addresses are opened";
    }
    for (char c : url) {
        if (is_control_or_space(c)) return "the address holds a space or a control character";
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "the address names no host";
    return {};
}

std::string printable_address(std::string_view url) {
    std::string out(url);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        // A space stays as it is here, although the address check rejects it, since it cannot
        // break a log line.
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return out;
}

}  // namespace hw
