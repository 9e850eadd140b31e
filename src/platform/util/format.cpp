/*
 * Fills placeholders such as {0,8:F2} in a pattern from a list of arguments. FormatList scans the
 * pattern and hands each closed placeholder to PlaceholderText, which picks the argument, has
 * ArgText turn it into text and pads that to the width. Styled numbers mostly pass through
 * Decimal, which rounds on decimal digits, either by a letter style in NumberText or by a picture
 * in PictureText. A placeholder that cannot be read is no error: its characters are copied as
 * plain text.
 */
#include "platform/util/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace stage {
namespace {

constexpr int MAX_PRECISION = 99;
constexpr int MAX_WIDTH = 1000;

// The whole text must be one number: empty text, a plus sign, a space or an overflow gives
// nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

/// A number as decimal digits, so that rounding sees the digits that a reader would (2.675f rounds to 2.68).
struct Decimal {
    template <class T>
    explicit Decimal(T number) {
        if constexpr (std::is_floating_point_v<T>) {
            // Scientific notation with 7 or 15 significant digits: 2.675f becomes 2.675000e+00, so
            // digits is 2675000 and point is 0 + 1.
            const auto text = fmt::format("{:.{}e}", std::abs(number), std::is_same_v<T, float> ? 6 : 14);
            const size_t exponent = text.find('e');
            digits = text.substr(0, 1) + text.substr(2, exponent - 2);
            point = number == 0 ? 0 : std::stoi(text.substr(exponent + 1)) + 1;
            negative = number < 0;
        } else {
            digits = fmt::format("{}", number);
            negative = digits.starts_with('-');
            if (negative) digits.erase(0, 1);
            point = static_cast<int>(digits.size());
        }
    }

    /// Rounds half away from zero, to between `minDecimals` and `maxDecimals` places.
    std::string Text(size_t minWhole, size_t minDecimals, size_t maxDecimals, bool grouped) const {
        // The leading zero takes the carry.
        std::string all = std::string(1 + std::max(-point, 0), '0') + digits;
        const size_t wholeSize = 1 + std::max(point, 0);
        all.resize(wholeSize + maxDecimals + 1, '0');
        // One digit beyond the last place decides. For 9.995 at two places, all is 09995; the 5 is
        // dropped and carries through 0999 to 1000, which reads 10.00.
        bool carry = all.back() >= '5';
        all.pop_back();
        for (auto digit = all.rbegin(); carry; ++digit) {
            carry = *digit == '9';
            *digit = carry ? '0' : static_cast<char>(*digit + 1);
        }

        std::string whole = all.substr(0, wholeSize);
        // Removes every leading zero, even the only one: 0.5 gives .5 with a minWhole of 0, and
        // 0.5 with 1.
        whole.erase(0, whole.find_first_not_of('0'));
        if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
        // Works from the right: 1234567 becomes 1234,567 and then 1,234,567.
        for (size_t at = whole.size(); grouped && at > 3; at -= 3) whole.insert(at - 3, 1, ',');

        std::string decimals = all.substr(wholeSize);
        while (decimals.size() > minDecimals && decimals.back() == '0') decimals.pop_back();

        // A number that rounds to zero loses its sign: -0.001 at two places is 0.00.
        const bool showSign = negative && all.find_first_not_of('0') != std::string::npos;
        return (showSign ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals;
    }

    std::string digits;
    int point = 0;  ///< How many of the digits stand before the decimal point.
    bool negative = false;
};

std::string PictureText(Decimal number, std::string_view picture) {
    const size_t first = picture.find_first_of("0#.");
    const size_t last = picture.find_last_of("0#.");
    if (first == std::string_view::npos) return std::string(picture);
    // Moving the point two places multiplies by 100 without new rounding.
    if (picture.find('%') != std::string_view::npos) number.point += 2;

    const std::string_view body = picture.substr(first, last - first + 1);
    const std::string_view whole = body.substr(0, body.find('.'));
    const std::string_view decimals = body.substr(std::min(whole.size() + 1, body.size()));
    const size_t minWhole = std::ranges::count(whole, '0');
    const size_t minDecimals = decimals.rfind('0') + 1;
    const bool grouped = whole.find(',') != std::string_view::npos;
    return fmt::format("{}{}{}", picture.substr(0, first), number.Text(minWhole, minDecimals, decimals.size(), grouped),
                       picture.substr(last + 1));
}

template <class T>
std::string NumberText(T number, std::string_view style) {
    if constexpr (std::is_floating_point_v<T>) {
        // Decimal needs digits and an exponent to parse, so NaN and the infinities must leave
        // first.
        if (std::isnan(number)) return "NaN";
        if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
        // The comparison turns negative zero into plain zero.
        if (style.empty()) return fmt::format("{:.{}G}", number == 0 ? 0 : number, std::is_same_v<T, float> ? 7 : 15);
    } else if (style.empty()) {
        return fmt::format("{}", number);
    }

    const std::optional<int> given = ParseInt(style.substr(1));
    // A letter alone or with a number, as in F2, is a letter style; anything else, as in 0.00, is
    // a picture.
    if (!std::isalpha(static_cast<unsigned char>(style[0])) || (style.size() > 1 && !given)) {
        return PictureText(Decimal(number), style);
    }
    const auto precision = [&](int fallback) { return std::clamp(given.value_or(fallback), 0, MAX_PRECISION); };
    Decimal decimal(number);
    switch (std::toupper(static_cast<unsigned char>(style[0]))) {
        case 'D':
            return decimal.Text(std::max(precision(1), 1), 0, 0, false);
        case 'F':
            return decimal.Text(1, precision(2), precision(2), false);
        case 'N':
            return decimal.Text(1, precision(2), precision(2), true);
        case 'P':
            decimal.point += 2;
            return decimal.Text(1, precision(2), precision(2), true) + "%";
        case 'X':
            if constexpr (std::is_integral_v<T>) {
                return fmt::format(fmt::runtime(style[0] == 'x' ? "{:0{}x}" : "{:0{}X}"), number, precision(1));
            }
    }
    // Reached by unknown letters and by X on a floating-point number; the empty style returns
    // above, so this recurses only once.
    return NumberText(number, {});
}

std::string ArgText(const FormatArg& arg, std::string_view style) {
    return std::visit(
        [style]<class T>(const T& value) -> std::string {
            // bool counts as arithmetic, so it must be tested first.
            if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else if constexpr (std::is_arithmetic_v<T>) {
                return NumberText(value, style);
            } else {
                return std::string(value);
            }
        },
        arg.value);
}

/// `placeholder` is what stands between the braces.
std::optional<std::string> PlaceholderText(std::string_view placeholder, std::span<const FormatArg> args) {
    // For 0,8:F2 the index is 0, the width 8 and the style F2, so 3.14159 gets four spaces before
    // 3.14.
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    const std::string_view style = placeholder.substr(std::min(head.size() + 1, placeholder.size()));
    const size_t comma = head.find(',');
    const std::optional<int> index = ParseInt(head.substr(0, comma));
    const std::optional<int> width = comma == std::string_view::npos ? 0 : ParseInt(head.substr(comma + 1));
    // A negative index casts to a huge size_t and fails the same test.
    if (!index || static_cast<size_t>(*index) >= args.size()) return std::nullopt;
    if (!width || *width < -MAX_WIDTH || *width > MAX_WIDTH) return std::nullopt;

    std::string text = ArgText(args[*index], style);
    const size_t columns = std::abs(*width);
    if (text.size() < columns) text.insert(*width < 0 ? text.size() : 0, columns - text.size(), ' ');
    return text;
}

}  // namespace

FormatArg::FormatArg(const Vec2& vector) : value(Format("({0:F2}, {1:F2})", vector.x, vector.y)) {}

FormatArg::FormatArg(const Vec3& vector) : value(Format("({0:F2}, {1:F2}, {2:F2})", vector.x, vector.y, vector.z)) {}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string result;
    result.reserve(pattern.size());
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char letter = pattern[at];
        // Of a doubled brace, one is skipped here and the other written below.
        if ((letter == '{' || letter == '}') && at + 1 < pattern.size() && pattern[at + 1] == letter) {
            ++at;
        } else if (letter == '{') {
            // Stops at either brace, so in {x {0} the first brace is plain text and {0} is still
            // filled.
            const size_t end = pattern.find_first_of("{}", at + 1);
            const bool closed = end != std::string_view::npos && pattern[end] == '}';
            if (const auto text = closed ? PlaceholderText(pattern.substr(at + 1, end - at - 1), args) : std::nullopt) {
                result += *text;
                at = end;
                continue;
            }
        }
        result += letter;
    }
    return result;
}

}  // namespace stage
