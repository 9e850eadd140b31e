#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/vector.h"
#include "platform/util/enum_names.h"

namespace stage {

/// One value for a placeholder. It only views a string, so it lives no longer than the call that it is made for.
struct FormatArg {
    FormatArg(bool flag) : value(flag) {}
    FormatArg(std::signed_integral auto number) : value(int64_t{number}) {}
    FormatArg(std::unsigned_integral auto number) : value(uint64_t{number}) {}
    FormatArg(float number) : value(number) {}
    FormatArg(double number) : value(number) {}
    FormatArg(char letter) : value(std::string(1, letter)) {}
    FormatArg(const char* text) : value(std::string_view(text ? text : "")) {}
    FormatArg(std::string_view text) : value(text) {}
    FormatArg(const std::string& text) : value(std::string_view(text)) {}
    FormatArg(const Vec2& vector);
    FormatArg(const Vec3& vector);
    FormatArg(const void*) = delete;

    template <class E>
    FormatArg(E enumerator) requires std::is_enum_v<E> : value(static_cast<int64_t>(enumerator)) {
        if constexpr (NamedEnum<E>) {
            if (const auto name = EnumName(enumerator); !name.empty()) value = name;
        }
    }

    template <class T>
    FormatArg(const T& object) requires requires {
        object.ToString();
    } : value(std::string(object.ToString())) {
    }

    std::variant<bool, int64_t, uint64_t, float, double, std::string_view, std::string> value;
};

/// Fills the placeholders `{index[,width][:style]}` of a pattern; `{{` and `}}` are braces.
///
/// Styles are `D2`, `X4`, `F1`, `N0`, `P0` and digit pictures such as `0.0`, `00` or `#,##0.##`. Without one, floats
/// show 7 digits, doubles 15, booleans are `True` and `False`, and enumerations go by name. Patterns come from
/// content too, so nothing fails: a placeholder that is malformed or has no value stays in the text as written.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(pattern, list);
}

}  // namespace stage
