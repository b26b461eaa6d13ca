#pragma once
// Which addresses the application hands to the system: http and https only.

#include <string>
#include <string_view>

namespace hw {

/// Why `url` must not be opened, or "" when it is a web address the system may open: an http or
/// https scheme (any case), "://", a non-empty host, and no spaces or control characters.
std::string web_address_problem(std::string_view url);

/// `url` as it may appear inside one log line: control characters shown as '?'.
std::string printable_address(std::string_view url);

}  // namespace hw
