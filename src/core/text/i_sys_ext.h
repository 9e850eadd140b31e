#pragma once

#include <string_view>
#include <vector>

namespace stage {

/// An ordinal prefix test and a list resize.
class ISysExt {
public:
    /// False when either text is empty; otherwise whether `s` begins with `prefix`, byte for byte.
    static bool StartsWithOpt(std::string_view s, std::string_view prefix) {
        return !s.empty() && !prefix.empty() && s.starts_with(prefix);
    }

    /// Exactly `toSize` long: cut, or filled up with copies of `dftValue`.
    template <class T>
    static void Resize(std::vector<T>& lst, int toSize, const T& dftValue) {
        lst.resize(toSize > 0 ? static_cast<size_t>(toSize) : 0, dftValue);
    }
};

}  // namespace stage
