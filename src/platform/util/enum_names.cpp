/*
 * Fills and searches one list of name and value pairs; both lookups go through it in order, so the
 * first match wins when values repeat.
 */
#include "platform/util/enum_names.h"

#include <algorithm>

namespace stage {

void EnumNames::_Add(std::string_view& remainingNames, int64_t value) {
    // Skips the separators left by the previous call: ", Loop, PingPong" yields "Loop" and leaves
    // ", PingPong".
    remainingNames.remove_prefix(remainingNames.find_first_not_of(", "));
    const std::string_view name = remainingNames.substr(0, remainingNames.find_first_of(", "));
    remainingNames.remove_prefix(name.size());
    _entries.push_back({name, value});
}

std::string_view EnumNames::NameOf(int64_t value) const {
    const auto entry = std::ranges::find(_entries, value, &Entry::value);
    return entry == _entries.end() ? std::string_view() : entry->name;
}

std::optional<int64_t> EnumNames::ValueOf(std::string_view name) const {
    const auto entry = std::ranges::find(_entries, name, &Entry::name);
    return entry == _entries.end() ? std::nullopt : std::optional(entry->value);
}

}  // namespace stage
