// Numbers as text: the printf/strtod fallback (the web build's) must write and read exactly what the
// standard library's charconv does, so scene files, traces and console lines match across builds.

#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace hw {
namespace {

// Checks the number formatting and reading code twice over: against tables of expected results
// that hold on every build, and, where HW_HAVE_FLOAT_CHARCONV is set, against charconv itself. The
// number_fallback functions are called by name, so they are tested even on a build whose library
// has floating-point charconv. Writing is compared as text, which tells -0 from 0. Reading is
// compared by error code, end position and value together.
struct Written {
    float value;
    // The fewest characters that still read back as the same float. 1e7 becomes "1e+07" (5
    // characters, not 8), while 0.001 stays plain because "1e-03" is no shorter.
    const char* shortest;
    // The same value without an exponent however long it gets: the largest float takes 39 digits.
    const char* fixed;
};

// Each row: a float, its shortest text and its shortest plain decimal text.
const std::vector<Written> kWritten = {
    {0.0f, "0", "0"},
    {-0.0f, "-0", "-0"},
    {1.0f, "1", "1"},
    {0.1f, "0.1", "0.1"},
    {-2.5f, "-2.5", "-2.5"},
    {100.0f, "100", "100"},
    {1e7f, "1e+07", "10000000"},
    {123456789.0f, "123456792", "123456792"},
    {1e-5f, "1e-05", "0.00001"},
    {0.001f, "0.001", "0.001"},
    {3.4028235e38f, "3.4028235e+38", "340282346638528859811704183484516925440"},
    {1.17549435e-38f, "1.1754944e-38", "0.000000000000000000000000000000000000011754944"},
    {16777216.0f, "16777216", "16777216"},
    {9.81f, "9.81", "9.81"},
    {std::numeric_limits<float>::infinity(), "inf", "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
};

TEST(NumberFormat, FallbackWritesTheShortestTextOfAFloat) {
    for (const Written& row : kWritten) {
        EXPECT_EQ(number_fallback::shortest(row.value), row.shortest) << row.shortest;
        EXPECT_EQ(number_fallback::shortest_fixed(row.value), row.fixed) << row.shortest;
        EXPECT_EQ(format_number(row.value), row.shortest);
        EXPECT_EQ(format_fixed(row.value), row.fixed);
    }
}

TEST(NumberFormat, FallbackMatchesCharconvOnASweepOfFloatsAndDoubles) {
#if HW_HAVE_FLOAT_CHARCONV
    // A fixed seed gives the same sweep on every run, and the failure message prints the bits that
    // reproduce a case.
    std::uint32_t bits = 0x9e3779b9u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        // Copying the bits, rather than converting the number, reaches both signs, tiny denormals
        // and infinities.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) continue;
        ASSERT_EQ(number_fallback::shortest(value), format_number(value)) << bits;
        // The factor needs more precision than a float holds, so the double writer gets long digit
        // strings too.
        const double wide = static_cast<double>(value) * 1.0000001;
        ASSERT_EQ(number_fallback::shortest(wide), format_number(wide)) << bits;
        // Plain decimals are swept between 1e-6 and 1e6; the table above covers zeros, infinities
        // and the extremes.
        if (std::fabs(value) < 1e6f && std::fabs(value) > 1e-6f) {
            ASSERT_EQ(number_fallback::shortest_fixed(value), format_fixed(value)) << bits;
        }
    }
#else
    GTEST_SKIP() << "this standard library has no floating-point charconv to compare with";
#endif
}

struct Read {
    const char* text;
    std::size_t used;  // characters read; 0 means refused
    // Rows that expect 7.0 say the output was left alone, since the test loads 7.0 before each
    // read.
    double value;
    std::errc error;
};

TEST(NumberFormat, FallbackReadsLikeFromChars) {
    const double kInf = std::numeric_limits<double>::infinity();
    // Several rows are places where plain strtod differs from from_chars: it would skip the space
    // in " 1", take the plus in "+1" and read "0x10" as 16, where here the reading stops after the
    // 0.
    const std::vector<Read> rows = {
        {"1.5", 3, 1.5, std::errc()},
        {"-0.25e2", 7, -25.0, std::errc()},
        {"3e", 1, 3.0, std::errc()},
        {"2.5x", 3, 2.5, std::errc()},
        {".5", 2, 0.5, std::errc()},
        {"inf", 3, kInf, std::errc()},
        {"-Infinity", 9, -kInf, std::errc()},
        {"+1", 0, 7.0, std::errc::invalid_argument},
        {" 1", 0, 7.0, std::errc::invalid_argument},
        {"", 0, 7.0, std::errc::invalid_argument},
        {"-", 0, 7.0, std::errc::invalid_argument},
        {".", 0, 7.0, std::errc::invalid_argument},
        {"0x10", 1, 0.0, std::errc()},
        {"1e400", 5, 7.0, std::errc::result_out_of_range},
    };
    for (const Read& row : rows) {
        const char* first = row.text;
        const char* last = first + std::strlen(first);
        double value = 7.0;
        const auto result = number_fallback::read(first, last, value);
        EXPECT_EQ(result.ec, row.error) << row.text;
        // The end position is compared for accepted text; the value below is compared for refused
        // text as well.
        if (row.error == std::errc()) {
            EXPECT_EQ(result.ptr, first + row.used) << row.text;
        }
        EXPECT_EQ(value, row.value) << row.text;
#if HW_HAVE_FLOAT_CHARCONV
        // The same text goes through the standard function, which also proves the expected rows
        // right.
        double standard = 7.0;
        const auto expected = std::from_chars(first, last, standard);
        EXPECT_EQ(result.ec, expected.ec) << row.text;
        if (expected.ec == std::errc()) {
            EXPECT_EQ(result.ptr, expected.ptr) << row.text;
        }
        EXPECT_EQ(value, standard) << row.text;
#endif
    }
    // Reading into a float must give the float nearest to 0.1, not just something close.
    float narrow = 0.0f;
    const char* text = "0.1";
    number_fallback::read(text, text + 3, narrow);
    EXPECT_EQ(narrow, 0.1f);
}

TEST(NumberFormat, FixedDecimalsRound) {
    // The double nearest to 1.005 lies slightly below it, hence "1.00". -0.125 is an exact tie and
    // goes to the even digit, "-0.12".
    EXPECT_EQ(format_fixed(1.005, 2), "1.00");
    EXPECT_EQ(format_fixed(2.0, 2), "2.00");
    EXPECT_EQ(format_fixed(-0.125, 2), "-0.12");
    EXPECT_EQ(format_fixed(12.3456, 0), "12");
}

}  // namespace
}  // namespace hw
