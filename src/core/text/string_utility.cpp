/*
 * Holds the non-template parts of the text helpers: removal of a substring, MD5 naming, and the
 * trimming and boolean parsing that ToValue reaches through _Convert.
 */
#include "core/text/string_utility.h"

#include "platform/util/md5.h"

namespace stage {

std::string StringUtility::CalculateStringMD5(std::string_view str) {
    return Md5Hex(str);
}

std::string StringUtility::RemoveEvery(std::string_view s, std::string_view part) {
    // An empty part would match at the same spot forever, as from would not advance.
    if (part.empty()) return std::string(s);
    std::string kept;
    kept.reserve(s.size());
    size_t from = 0;
    for (size_t at; (at = s.find(part, from)) != std::string_view::npos; from = at + part.size()) {
        kept.append(s.substr(from, at - from));
    }
    kept.append(s.substr(from));
    return kept;
}

std::string_view StringUtility::_TrimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Leaves value untouched on failure; ToValue then returns its default.
bool StringUtility::_Convert(std::string_view s, bool& value) {
    s = _TrimBlanks(s);
    const auto equalsIgnoringCase = [s](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            // Setting bit 0x20 lowers an ASCII capital, 'T' 0x54 to 't' 0x74, so word must be
            // given in lower case.
            if ((s[i] | 0x20) != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return value = true, true;
    if (equalsIgnoringCase("false")) return value = false, true;
    return false;
}

}  // namespace stage
