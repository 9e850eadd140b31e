/*
 * Gives an enumeration a table of names, built on the first call of the NamesOf function that the
 * macro defines beside it. EnumName and ParseEnum find that function by the argument's type and
 * search its table, so an enumeration without one fails the NamedEnum concept.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace stage {

/// The names of an enumeration's values: for logs, content files and scripts.
class EnumNames {
public:
    struct Entry {
        // A view into the names passed to the constructor, not a copy, so that text must outlive
        // the table; the macro passes string literals.
        std::string_view name;
        int64_t value;
    };

    template <class E>
    EnumNames(std::string_view typeName, std::string_view commaSeparatedNames, std::initializer_list<E> values)
        : _typeName(typeName) {
        // Each call takes one name off the front, so names and values pair up by position.
        for (E value : values) _Add(commaSeparatedNames, static_cast<int64_t>(value));
    }

    std::string_view typeName() const { return _typeName; }
    const std::vector<Entry>& entries() const { return _entries; }
    /// Empty for a value without a name.
    std::string_view NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;

private:
    void _Add(std::string_view& remainingNames, int64_t value);

    std::string_view _typeName;
    std::vector<Entry> _entries;
};

/// Follows an enumeration, at namespace scope: STAGE_ENUM_NAMES(WrapMode, Clamp, Loop, PingPong)
#define STAGE_ENUM_NAMES(Enum, ...)                                                             \
    inline const ::stage::EnumNames& NamesOf(Enum) {                                            \
        using enum Enum;                                                                        \
        static const auto& names = *new ::stage::EnumNames(#Enum, #__VA_ARGS__, {__VA_ARGS__}); \
        return names;                                                                           \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    NamesOf(value);
};

template <NamedEnum E>
std::string_view EnumName(E value) {
    return NamesOf(value).NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    // E{} only selects the overload; its value is ignored.
    const auto value = NamesOf(E{}).ValueOf(name);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

}  // namespace stage
