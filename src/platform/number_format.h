#pragma once
// Numbers as text and back, exact and locale-free, for the scene reader, the trace and the console.
// Where the standard library has floating-point std::to_chars/from_chars they are used as they are; the
// web build's older libc++ lacks them, and there the same results come from printf/strtod of its libc,
// which has only the "C" locale. The fallback is also compiled natively so tests compare the two.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HW_HAVE_FLOAT_CHARCONV 1
#else
#define HW_HAVE_FLOAT_CHARCONV 0
#endif

namespace hw {

namespace number_fallback {

/// The shortest decimal digits of `value` that read back to it: `digits` holds them without a point,
/// `exponent` is the power of ten of the first digit. `value` must be finite and not zero.
template <typename T>
void shortest_digits(T value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[48];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                                  : static_cast<T>(std::strtod(text, nullptr));
        if (back == value || precision == kMaxDigits) break;
    }
    digits.clear();
    const char* c = text;
    if (*c == '-') ++c;
    for (; *c && *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

/// Plain decimal form of digits × 10^exponent (see shortest_digits); large integers print exactly.
template <typename T>
std::string fixed_from_digits(T value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    std::string out;
    if (exponent >= count - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
        out = text;
    } else if (exponent >= 0) {
        out = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
              digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

/// Scientific form of digits × 10^exponent as printf's %e writes it ("1.5e+20", "2e-07").
inline std::string scientific_from_digits(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return out + tail;
}

/// Text of a value that is zero, infinite or not a number, or empty for any other value.
template <typename T>
std::string special_text(T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    return {};
}

/// std::to_chars(value) without a format: the shorter of plain and scientific, plain on a tie.
template <typename T>
std::string shortest(T value) {
    if (std::string special = special_text(value); !special.empty()) return special;
    std::string digits;
    int exponent = 0;
    shortest_digits(value, digits, exponent);
    const std::string sign = value < 0 ? "-" : "";
    const std::string fixed = fixed_from_digits(value, digits, exponent);
    const std::string scientific = scientific_from_digits(digits, exponent);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

/// std::to_chars(value, chars_format::fixed): the shortest plain decimal that reads back to `value`.
template <typename T>
std::string shortest_fixed(T value) {
    if (std::string special = special_text(value); !special.empty()) return special;
    std::string digits;
    int exponent = 0;
    shortest_digits(value, digits, exponent);
    return (value < 0 ? "-" : "") + fixed_from_digits(value, digits, exponent);
}

/// std::from_chars for floating point: the longest prefix of [first, last) that is a number as
/// from_chars reads it (no leading '+' or spaces, no hexadecimal), read into `value`. On a failure
/// `value` is left as it was.
template <typename T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const char* c = first;
    if (c != last && *c == '-') ++c;
    auto lower = [](char ch) { return static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch); };
    auto word = [&](const char* at, const char* text) {
        const char* p = at;
        for (; *text; ++text, ++p)
            if (p == last || lower(*p) != *text) return static_cast<const char*>(nullptr);
        return p;
    };
    const char* end = nullptr;
    if (const char* inf = word(c, "inf")) {
        const char* infinity = word(c, "infinity");
        end = infinity ? infinity : inf;
    } else if (const char* nan = word(c, "nan")) {
        end = nan;
        if (end != last && *end == '(') {
            const char* p = end + 1;
            while (p != last && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_'))
                ++p;
            if (p != last && *p == ')') end = p + 1;
        }
    } else {
        const char* p = c;
        bool any = false;
        while (p != last && *p >= '0' && *p <= '9')
            ++p, any = true;
        if (p != last && *p == '.') {
            ++p;
            while (p != last && *p >= '0' && *p <= '9')
                ++p, any = true;
        }
        if (!any) return {first, std::errc::invalid_argument};
        end = p;
        if (p != last && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && *q >= '0' && *q <= '9') {
                while (q != last && *q >= '0' && *q <= '9')
                    ++q;
                end = q;
            }
        }
    }
    const std::string text(first, end);
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), nullptr))
                                                : static_cast<T>(std::strtod(text.c_str(), nullptr));
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace number_fallback

/// Shortest text that reads back to exactly `value` (plain or scientific, whichever is shorter).
template <typename T>
std::string format_number(T value) {
#if HW_HAVE_FLOAT_CHARCONV
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    return number_fallback::shortest(value);
#endif
}

/// Shortest plain decimal text (never an exponent) that reads back to exactly `value`.
template <typename T>
std::string format_fixed(T value) {
#if HW_HAVE_FLOAT_CHARCONV
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
#else
    return number_fallback::shortest_fixed(value);
#endif
}

/// `value` with exactly `decimals` decimals (0..30), rounded to nearest like printf's %.Nf.
inline std::string format_fixed(double value, int decimals) {
    decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
#if HW_HAVE_FLOAT_CHARCONV
    char fixed[400];
    const auto result = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, decimals);
    if (result.ec == std::errc()) return std::string(fixed, result.ptr);
#endif
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/// std::from_chars for float and double: reads a number at the start of [first, last).
template <typename T>
std::from_chars_result parse_number(const char* first, const char* last, T& value) {
#if HW_HAVE_FLOAT_CHARCONV
    return std::from_chars(first, last, value);
#else
    return number_fallback::read(first, last, value);
#endif
}

}  // namespace hw
