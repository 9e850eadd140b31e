#pragma once

#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace stage {

/// Version codes as dotted texts, and hex colour texts as colours.
class GameUtil {
public:
    /// 5 is "0.0.5", 12 "0.1.2", 1024 "1.0.2.4": a dot between each two characters of the decimal text.
    static std::string Code2Desc(int code);
    /// RGB, RGBA, RRGGBB or RRGGBBAA, with or without "#"; any other length is white. A bad digit throws.
    static Color HexToColor(std::string_view hex);
    /// The same, the first character (the "#") skipped.
    static Color HexToColorEx(std::string_view hex);
};

/// Random id texts for scripts.
class Rid {
public:
    /// 11 to 16 characters; two ids in the same millisecond draw the same letters.
    static std::string NewRid();
};

}  // namespace stage
