#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace stage {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// Containers keyed by text that can be searched with a string_view, without allocating.
template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

/// The value under `key` in any map, or null.
template <class Map, class Key>
auto* FindValue(Map& map, const Key& key) {
    const auto entry = map.find(key);
    return entry == map.end() ? nullptr : &entry->second;
}

}  // namespace stage
