/*
 * Counts how many UTF-16 units a UTF-8 text would take, without converting it. The text is decoded
 * one sequence at a time, and bytes that do not form a valid sequence count one unit each.
 */
#include "flow/utf16_length.h"

#include <cstdint>

namespace hw {
namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

/// Length in bytes of the well-formed sequence at `at` and its code point, or 0 when the bytes
/// there are not one.
std::size_t sequence_at(std::string_view text, std::size_t at, std::uint32_t& code_point) {
    // The caller must keep `at` below the size of the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80u) {
        code_point = lead;
        return 1;
    } else if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        minimum = 0x80u;
        code_point = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        minimum = 0x800u;
        code_point = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        minimum = 0x10000u;
        code_point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code_point = (code_point << 6) | (byte & 0x3Fu);
    }
    // Rejects overlong forms: C0 80 decodes to 0, below the two-byte minimum of 0x80.
    if (code_point < minimum || code_point > 0x10FFFFu) return 0;
    // Surrogates are not characters in their own right, so UTF-8 may not encode them.
    if (code_point >= 0xD800u && code_point <= 0xDFFFu) return 0;
    return length;
}

}  // namespace

std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::uint32_t code_point = 0;
        const std::size_t length = sequence_at(utf8, at, code_point);
        if (length == 0) {
            ++units;
            ++at;
            continue;
        }
        // Code points from 0x10000 up need a surrogate pair.
        units += code_point >= 0x10000u ? 2 : 1;
        at += length;
    }
    return units;
}

}  // namespace hw
