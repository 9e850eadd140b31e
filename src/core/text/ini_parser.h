#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "platform/util/enum_names.h"
#include "platform/util/error.h"
#include "platform/util/string_map.h"

namespace stage {

/// Sections of key=value lines, read from whole texts. Texts are bytes: nothing read can run past them.
///
/// Each line is trimmed of blanks, tabs and carriage returns; "//" starts a comment line; a line holding "[" and,
/// later, "]" anywhere names the section between the first "[" and the last "]". Key lines hold exactly one "=".
/// Empty input, a key line before the first section and a repeated key are logged, and the last value wins.
class INIParser {
public:
    /// Adds the text's sections to those read before; `logTitle` names it in the error lines.
    void Parse(std::string_view logTitle, std::string_view content);

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultVal) const;

    /// A member name in exact case or a decimal number; empty or absent gives `defaultVal`. Anything else throws.
    template <class T>
    requires std::is_enum_v<T> T GetEnum(std::string_view section, std::string_view key, T defaultVal)
    const {
        const std::string value = GetString(section, key, "");
        if (value.empty()) return defaultVal;
        if constexpr (NamedEnum<T>) {
            if (const auto member = ParseEnum<T>(value)) return *member;
        }
        long long number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size()) {
            throw Error("\"" + value + "\" of [" + std::string(section) + "] " + std::string(key) +
                        " is no member of the enumeration");
        }
        return static_cast<T>(number);
    }

private:
    using Section = StringMap<std::string>;

    StringMap<Section> _iniConfig;
};

/// The extended form: a key line may carry a second value (key=value=extra), and the value "@" stands for the key.
/// Lines are not trimmed before the comment and section tests, and empty lines are dropped.
class INIParserEx {
public:
    void Parse(std::string_view content);

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultVal) const;
    std::string GetStringEx(std::string_view section, std::string_view key, std::string_view defaultVal) const;
    bool IsSectionExist(std::string_view section) const { return _iniConfig.contains(section); }
    /// Equal extra values already share one stored text; kept for the callers that ask for it after parsing.
    void InternValuesEx() {}

private:
    using Section = StringMap<std::string>;
    using SectionEx = StringMap<std::string_view>;

    StringMap<Section> _iniConfig;
    StringMap<SectionEx> _iniConfigEx;
    StringSet _texts;
};

}  // namespace stage
