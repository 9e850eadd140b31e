#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace stage {

/// The hash of every map keyed by text: eight bytes at a time, one multiply each, quick for the short names that
/// scripts look up on every call.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
        const char* chars = text.data();
        size_t left = text.size();
        uint64_t hash = 0x9e3779b97f4a7c15ULL ^ (left * 0xff51afd7ed558ccdULL);
        const auto mix = [&hash](uint64_t word) {
            hash = (hash ^ word) * 0xc4ceb9fe1a85ec53ULL;
            hash ^= hash >> 31;
        };
        const auto read = [](const char* at, auto word) {
            std::memcpy(&word, at, sizeof word);
            return static_cast<uint64_t>(word);
        };
        if (left >= 8) {
            for (; left > 8; chars += 8, left -= 8) mix(read(chars, uint64_t{}));
            mix(read(chars + left - 8, uint64_t{}));  // the last eight, which may overlap the words before
        } else if (left >= 4) {
            mix(read(chars, uint32_t{}) << 32 | read(chars + left - 4, uint32_t{}));
        } else if (left > 0) {
            const auto byte = [chars](size_t at) {
                return static_cast<uint64_t>(static_cast<unsigned char>(chars[at]));
            };
            mix(byte(0) << 16 | byte(left / 2) << 8 | byte(left - 1));
        }
        return static_cast<size_t>(hash);
    }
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
