#pragma once
// Text length as the interface counts it: UTF-16 code units.

#include <cstddef>
#include <string_view>

namespace hw {

/// Number of UTF-16 code units of the UTF-8 text `utf8`: one per character of the Basic
/// Multilingual Plane (Latin, Persian), two per character beyond it (a surrogate pair). A byte
/// that does not start a well-formed sequence (stray continuation, truncated, overlong, surrogate
/// or above U+10FFFF) counts one unit, as the replacement character it decodes to.
std::size_t utf16_length(std::string_view utf8);

}  // namespace hw
