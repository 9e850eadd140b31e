#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "core/text/i_sys_ext.h"
#include "core/text/string_builder_utility.h"

namespace stage {

/// Small string and list operations: exact prefix and suffix tests, removal that swaps the last element into the
/// hole (so the order of the rest changes), and descending comparisons for sorts.
class SysExt {
public:
    /// False when either text is empty or `s` is shorter; otherwise whether `s` ends with `postfix`, byte for byte.
    static bool EndsWithOpt(std::string_view s, std::string_view postfix) {
        return !s.empty() && !postfix.empty() && s.ends_with(postfix);
    }
    static bool StartsWithOpt(std::string_view s, std::string_view prefix) { return ISysExt::StartsWithOpt(s, prefix); }

    /// Appends `str` and "\r\n".
    static void AppendLineEx(IStringBuilder& builder, std::string_view str) { builder.Append(str).Append("\r\n"); }

    /// -1 when `src` is larger, 1 when smaller: an ascending sort with it orders from the largest down.
    static int CompareToReverse(int src, int dst) { return src > dst ? -1 : src < dst ? 1 : 0; }
    /// The same; 0 when either is not a number.
    static int CompareToReverse(float src, float dst) { return src > dst ? -1 : src < dst ? 1 : 0; }

    /// False for a missing sequence.
    template <class Sequence, class TSource>
    static bool Contains(const Sequence* source, const TSource& value) {
        return Contains(source, value, [](const auto& a, const auto& b) { return a == b; });
    }
    template <class Sequence, class TSource, class Comparer>
    static bool Contains(const Sequence* source, const TSource& value, Comparer&& equal) {
        if (!source) return false;
        for (const auto& element : *source) {
            if (equal(element, value)) return true;
        }
        return false;
    }

    /// Raises the capacity; never lowers it.
    template <class T>
    static void SetCapacity(std::vector<T>& list, int capacity) {
        if (capacity > 0) list.reserve(static_cast<size_t>(capacity));
    }

    /// Removes the first element equal to `val` (for pointers: the same object) by swapping in the last one.
    template <class T, class V>
    static bool RemoveItem(std::vector<T>& list, const V& val) {
        for (size_t index = 0; index < list.size(); ++index) {
            if (list[index] == val) return RemoveAtOp(list, static_cast<int>(index));
        }
        return false;
    }

    /// False for an index outside the list; otherwise swaps the last element into `index` and drops the last slot.
    template <class T>
    static bool RemoveAtOp(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
        if (static_cast<size_t>(index) != list.size() - 1) list[static_cast<size_t>(index)] = std::move(list.back());
        list.pop_back();
        return true;
    }
};

}  // namespace stage
