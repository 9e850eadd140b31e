/*
 * Joins paths in two ways, one that collapses slashes and one that lets an absolute second part
 * win, and unscrambles buffers.
 */
#include "core/util/file_utility.h"

#include <algorithm>

#include "platform/util/scramble.h"

namespace stage {

std::string FileUtility::Join(std::string_view path0, std::string_view varOtherPath) {
    std::string first(path0), second(varOtherPath);
    std::ranges::replace(first, '\\', '/');
    std::ranges::replace(second, '\\', '/');
    const bool firstEnds = !first.empty() && first.back() == '/';
    const bool secondStarts = !second.empty() && second.front() == '/';
    // Drops a single slash, so ("a/", "/b") gives "a/b".
    if (firstEnds && secondStarts) second.erase(0, 1);
    if (!firstEnds && !secondStarts) second.insert(0, 1, '/');
    return first + second;
}

Bytes& FileUtility::SampleDecrypt(Bytes& buff) {
    // The buffer is moved out and assigned back, so pointers into its old contents must not be
    // kept.
    buff = Unscramble(std::move(buff));
    return buff;
}

std::string FileUtility::CombinePath(std::string_view path0, std::string_view path1) {
    // Returning early on an empty first part also keeps back() below valid.
    if (path0.empty() || path1.starts_with('/')) return std::string(path1);
    std::string joined(path0);
    if (joined.back() != '/') joined += '/';
    joined += path1;
    return joined;
}

}  // namespace stage
