#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

/// Texts split into typed pieces and converted with a default, and the MD5 names of text assets.
class StringUtility {
public:
    /// `s` cut at every one of the separator characters, empty pieces kept; a piece that does not convert is
    /// `defaultValue`.
    template <class Ty>
    static std::vector<Ty> SplitArray(std::string_view s, Ty defaultValue, std::string_view separator) {
        std::vector<Ty> pieces;
        size_t start = 0;
        for (;;) {
            const size_t end = s.find_first_of(separator, start);
            pieces.push_back(
                ToValue<Ty>(s.substr(start, end == std::string_view::npos ? end : end - start), defaultValue));
            if (end == std::string_view::npos) return pieces;
            start = end + 1;
        }
    }
    template <class Ty>
    static std::vector<Ty> SplitArray(std::string_view s, std::string_view separator) {
        return SplitArray<Ty>(s, Ty{}, separator);
    }

    /// Text as it is; numbers in decimal with blanks around and a sign allowed; booleans as "true" or "false" in
    /// any case. Empty or unconvertible text gives `defaultValue`.
    template <class Ty>
    static Ty ToValue(std::string_view s, Ty defaultValue) {
        if constexpr (std::same_as<Ty, std::string> || std::same_as<Ty, std::string_view>) {
            return Ty(s);
        } else {
            Ty value{};
            return _Convert(s, value) ? value : defaultValue;
        }
    }

    /// `s` without any occurrence of `part`, in one pass from the left as a replace with nothing does: a match that
    /// only forms where two cut ends meet stays, so "x.l.luaua.lua" without ".lua" is "x.lua". An empty `part`
    /// removes nothing. Text-asset names lose their ending this way, in the loader and in the packer alike.
    static std::string RemoveEvery(std::string_view s, std::string_view part);

    /// 32 lower-case hex digits of the MD5 of the UTF-8 bytes.
    static std::string CalculateStringMD5(std::string_view str);

private:
    static bool _Convert(std::string_view s, bool& value);
    template <class Number>
    requires std::is_arithmetic_v<Number>
    static bool _Convert(std::string_view s, Number& value) {
        s = _TrimBlanks(s);
        if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
        if (s.empty()) return false;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        return error == std::errc() && end == s.data() + s.size();
    }
    static std::string_view _TrimBlanks(std::string_view s);
};

}  // namespace stage
