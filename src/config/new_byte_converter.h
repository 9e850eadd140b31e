#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/new_tab_conf_reader.h"
#include "platform/math/vector.h"
#include "platform/util/error.h"
#include "platform/util/format.h"

namespace stage {

/// A text of a table row: interned, so equal texts share one stored copy, and kept for the whole run.
using CfgText = std::string_view;

/// Turns one cell of a table row into a value, scanning it in place.
///
/// Numbers are read as the export tool writes them and nothing fails: a byte whose low four bits are 0 to 9 is that
/// digit (so a blank is 0), other bytes are skipped, and a "-" ends a signed scan from the right. Booleans are "1",
/// or a longer cell whose bytes add up to 320 or 480 ("TRUE"). Only vectors without their "_" and dictionaries with
/// a repeated key throw.
class NewByteConverter {
public:
    static int32_t ToInt32(CellBytes cell) { return static_cast<int32_t>(_GetNumberByBytes(cell)); }
    static int64_t ToInt64(CellBytes cell) { return static_cast<int64_t>(_GetNumberByBytes(cell)); }
    static uint32_t ToUInt32(CellBytes cell) { return static_cast<uint32_t>(_GetUNumberByBytes(cell)); }
    static float ToSingle(CellBytes cell) { return static_cast<float>(_GetDoubleByBytes(cell)); }
    static bool ToBoolean(CellBytes cell);
    static CfgText ToString(CellBytes cell);
    /// The same in two steps, so that a row can start its texts' lookups before its other cells: the first returns the
    /// text's hash and starts fetching where it is kept, the second takes that hash.
    static size_t PrepareString(CellBytes cell);
    static CfgText ToString(CellBytes cell, size_t hash);
    static std::string ToStringNoIntern(CellBytes cell) { return std::string(_Text(cell)); }
    /// "x_y"; an empty cell is zero.
    static Vec2 ToVector2(CellBytes cell);
    /// "x_y_z"; an empty cell is zero.
    static Vec3 ToVector3(CellBytes cell);

    /// Calls `visit` with each segment between `sepChar`s outside brackets ("[" "{" up, "]" "}" down). The last
    /// segment counts only when it is not empty and its brackets are closed.
    template <class Visit>
    static void ForEachSegment(CellBytes cell, uint8_t sepChar, Visit&& visit) {
        int depth = 0;
        size_t start = 0;
        for (int at = 0; static_cast<size_t>(at) < cell.size(); ++at) {
            const uint8_t byte = cell[static_cast<size_t>(at)];
            if (!NewTabConfReader::IsSingleChar(byte, at)) continue;
            if (byte == '[' || byte == '{') {
                ++depth;
            } else if (byte == ']' || byte == '}') {
                --depth;
            } else if (byte == sepChar && depth == 0) {
                visit(cell.subspan(start, static_cast<size_t>(at) - start));
                start = static_cast<size_t>(at) + 1;
            }
        }
        if (start < cell.size() && depth == 0) visit(cell.subspan(start));
    }

    /// The byte lengths of the segments.
    static std::vector<int> ToSplitBytes(CellBytes cell, char sepChar);

    /// Comma list; an empty segment between commas converts like an empty cell.
    template <class T, class Converter>
    static std::vector<T> ToList(CellBytes cell, Converter&& converter) {
        std::vector<T> list;
        if (cell.empty()) return list;
        list.reserve(4);
        ForEachSegment(cell, ',', [&](CellBytes segment) { list.push_back(converter(segment)); });
        return list;
    }

    /// Comma list of key:value; a segment without ":" is skipped, a repeated key throws.
    template <class K, class V, class KeyConverter, class ValueConverter>
    static std::unordered_map<K, V> ToDict(CellBytes cell, KeyConverter&& keyConverter,
                                           ValueConverter&& valueConverter) {
        std::unordered_map<K, V> dict;
        ForEachSegment(cell, ',', [&](CellBytes segment) {
            const int colon = _GetRangeBytes(segment, ':');
            if (colon < 0) return;
            const K key = keyConverter(segment.first(static_cast<size_t>(colon)));
            if (!dict.try_emplace(key, valueConverter(segment.subspan(static_cast<size_t>(colon) + 1))).second) {
                throw Error(Format("repeated key {0} in a dictionary cell", key));
            }
        });
        return dict;
    }

    /// The offset of the first `sepChar` outside a UTF-8 character, or -1.
    static int _GetRangeBytes(CellBytes cell, uint8_t sepChar);
    static uint64_t _GetNumberByBytes(CellBytes cell);
    static uint64_t _GetUNumberByBytes(CellBytes cell);
    static double _GetDoubleByBytes(CellBytes cell);

private:
    static std::string_view _Text(CellBytes cell) { return {reinterpret_cast<const char*>(cell.data()), cell.size()}; }
};

/// A cell into a field, by the field's type: the one place that ties column types to converters.
inline void ReadCell(CellBytes cell, int& field) {
    field = NewByteConverter::ToInt32(cell);
}
inline void ReadCell(CellBytes cell, float& field) {
    field = NewByteConverter::ToSingle(cell);
}
inline void ReadCell(CellBytes cell, bool& field) {
    field = NewByteConverter::ToBoolean(cell);
}
inline void ReadCell(CellBytes cell, CfgText& field) {
    field = NewByteConverter::ToString(cell);
}
inline void ReadCell(CellBytes cell, Vec3& field) {
    field = NewByteConverter::ToVector3(cell);
}
template <class T>
void ReadCell(CellBytes cell, std::vector<T>& field) {
    field = NewByteConverter::ToList<T>(cell, [](CellBytes segment) {
        T element{};
        ReadCell(segment, element);
        return element;
    });
}
template <class K, class V>
void ReadCell(CellBytes cell, std::unordered_map<K, V>& field) {
    const auto read = [](auto tag) {
        return [](CellBytes part) {
            decltype(tag) value{};
            ReadCell(part, value);
            return value;
        };
    };
    field = NewByteConverter::ToDict<K, V>(cell, read(K{}), read(V{}));
}

}  // namespace stage
