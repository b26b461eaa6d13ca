// Text length in UTF-16 code units, as the loader's widths count it.

#include <gtest/gtest.h>

#include <string>

#include "flow/utf16_length.h"

namespace hw {
namespace {

// Checks utf16_length on UTF-8 text with two tables. Well-formed sequences of up to three bytes
// count as one unit and four-byte ones as two; in malformed text each byte counts as one. The
// loader's rectangle widths are built on this count.
TEST(Utf16Length, CountsOneUnitPerBmpCharacterAndTwoBeyondIt) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t units;
    };
    // The last row passes an explicit length of 3, since a plain literal would end at the nul.
    const Case cases[] = {
        {"empty", "", 0},
        {"latin", "Loading", 7},
        {"persian", "\xD8\xA8\xD8\xA7\xD8\xB1\xDA\xAF\xD8\xB0\xD8\xA7\xD8\xB1\xDB\x8C", 8},
        {"three-byte BMP", "\xE2\x82\xAC", 1},            // euro sign
        {"last BMP character", "\xEF\xBF\xBF", 1},        // U+FFFF
        {"first beyond the BMP", "\xF0\x90\x80\x80", 2},  // U+10000
        {"last code point", "\xF4\x8F\xBF\xBF", 2},       // U+10FFFF
        {"embedded nul", std::string("a\0b", 3), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16_length(c.text), c.units) << c.name;
}

TEST(Utf16Length, EachByteOfAMalformedSequenceCountsAsOneReplacementCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t units;
    };
    // "\xF4\x90\x80\x80" would decode to 0x110000, past the last code point, so its four bytes
    // count one by one. In the row with the ASCII letter the literal is split because the hex
    // escape would otherwise take in the A.
    const Case cases[] = {
        {"stray continuation", "\x80", 1},
        {"truncated at the end", "a\xD8", 2},
        {"truncated four-byte", "\xF0\x9F\x9A", 3},
        {"lead followed by ascii",
         "\xD8"
         "A",
         2},
        {"overlong slash", "\xC0\xAF", 2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"invalid lead byte", "\xFF", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16_length(c.text), c.units) << c.name;
}

}  // namespace
}  // namespace hw
