/*
 * Reads ini text into nested string maps and answers lookups from them. Both Parse methods cut the
 * text into lines, remember the section that the last header selected, and store each key line
 * under it. What was read stays between calls, so a later text extends or overwrites an earlier
 * one, but each text has to open its own section first. INIParserEx keeps third fields in a
 * separate map of views into _texts, so the entries of that set must outlive the map.
 */
#include "core/text/ini_parser.h"

#include <vector>

#include "core/log/logcat.h"
#include "core/text/i_sys_ext.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

constexpr char DELEMITER = '=';
constexpr std::string_view trimmed = " \t\r";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(trimmed);
    if (first == std::string_view::npos) return {};
    // A non-blank exists here, so the second search cannot fail: " a b\r" has first 1 and last 3,
    // which gives the 3 bytes "a b".
    return text.substr(first, text.find_last_not_of(trimmed) - first + 1);
}

/// Every piece between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // npos as the length takes the rest, and a separator at the very end leaves one last empty
        // piece: "ab=" gives "ab" and "".
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

/// The section pattern "\[(.*)\]", searched anywhere in the line.
bool TryParseSection(std::string_view line, std::string_view& section) {
    const size_t open = line.find('[');
    if (open == std::string_view::npos) return false;
    // The last bracket closes the name, so "[a]b]" names "a]b", and a line such as "k=[1]" is a
    // header for "1", not a key.
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < open) return false;
    section = line.substr(open + 1, close - open - 1);
    return true;
}

template <class Map>
const std::string* FindIn(const Map& sections, std::string_view section, std::string_view key) {
    const auto* values = FindValue(sections, section);
    return values ? FindValue(*values, key) : nullptr;
}

}  // namespace

void INIParser::Parse(std::string_view logTitle, std::string_view content) {
    if (content.empty()) {
        Logcat::Err<INIParser>("can not parse empty string");
        return;
    }
    Section* current = nullptr;
    for (std::string_view line : Split(content, '\n')) {
        line = Trim(line);
        if (ISysExt::StartsWithOpt(line, "//")) continue;
        std::string_view name;
        if (!line.empty() && TryParseSection(line, name)) {
            // An existing section is kept and continued when its header comes again.
            current = &_iniConfig.try_emplace(std::string(name)).first->second;
            continue;
        }
        if (!current) {
            Logcat::Err<INIParser>("[{0}] the ini file's format is error，lost [Section]'s information", logTitle);
            continue;
        }
        // Drops "a=" with its 2 bytes, while "ab=" passes and stores an empty value.
        if (line.size() <= 2) continue;
        const auto pieces = Split(line, DELEMITER);
        if (pieces.size() != 2) continue;
        const std::string_view key = Trim(pieces[0]);
        const std::string_view value = Trim(pieces[1]);
        if (auto* stored = FindValue(*current, key)) {
            *stored = value;
            Logcat::Err<INIParser>("[{0}] the Key[{1}] is appear repeat", logTitle, key);
        } else {
            current->emplace(std::string(key), std::string(value));
        }
    }
}

// The default stands in only for a missing section or key; a stored empty value is returned as
// empty.
std::string INIParser::GetString(std::string_view section, std::string_view key, std::string_view defaultVal) const {
    const std::string* value = FindIn(_iniConfig, section, key);
    return std::string(value ? std::string_view(*value) : defaultVal);
}

void INIParserEx::Parse(std::string_view content) {
    if (content.empty()) {
        Logcat::Err<INIParserEx>("can not parse empty string");
        return;
    }
    Section* current = nullptr;
    SectionEx* currentEx = nullptr;
    for (std::string_view line : Split(content, '\n')) {
        if (line.empty() || ISysExt::StartsWithOpt(line, "//")) continue;
        std::string_view name;
        if (TryParseSection(line, name)) {
            current = &_iniConfig.try_emplace(std::string(name)).first->second;
            // Both maps gain the section together, so the null test on current below covers
            // currentEx too.
            currentEx = &_iniConfigEx.try_emplace(std::string(name)).first->second;
            continue;
        }
        if (!current) {
            Logcat::Err<INIParserEx>("the ini file's format is error，lost [Section]'s information");
            continue;
        }
        if (line.size() <= 2) continue;
        const auto pieces = Split(line, DELEMITER);
        if (pieces.size() != 2 && pieces.size() != 3) continue;
        const std::string_view key = Trim(pieces[0]);
        const std::string_view value = Trim(pieces[1]);
        const std::string_view extra = pieces.size() == 3 ? Trim(pieces[2]) : std::string_view();
        // "icon=@=x" stores "icon" as the main value and "x" as the extra.
        const std::string_view mainValue = value == "@" ? key : value;
        if (auto* stored = FindValue(*current, key)) {
            Logcat::Err<INIParserEx>("the Key[{0}] is appear repeat", key);
            *stored = mainValue;
        } else {
            current->emplace(std::string(key), std::string(mainValue));
        }
        // A repeat without an extra keeps the earlier one: "k=a=x" and then "k=b" leave the value
        // "b" with the extra "x".
        if (!extra.empty()) {
            // The view points at the set's own copy, because content need not live past this call.
            const std::string_view shared = *_texts.emplace(extra).first;
            if (auto* storedEx = FindValue(*currentEx, key)) {
                *storedEx = shared;
            } else {
                currentEx->emplace(std::string(key), shared);
            }
        }
    }
}

std::string INIParserEx::GetString(std::string_view section, std::string_view key, std::string_view defaultVal) const {
    const std::string* value = FindIn(_iniConfig, section, key);
    return std::string(value ? std::string_view(*value) : defaultVal);
}

std::string INIParserEx::GetStringEx(std::string_view section, std::string_view key,
                                     std::string_view defaultVal) const {
    const auto* values = FindValue(_iniConfigEx, section);
    const auto* value = values ? FindValue(*values, key) : nullptr;
    return std::string(value ? *value : defaultVal);
}

}  // namespace stage
