/*
 * Parses hex colour text into bytes, then scales them to floats through Rgba8.
 */
#include "platform/math/color.h"

#include <charconv>

namespace stage {

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const size_t digits = text.size() <= 4 ? 1 : 2;
    // Alpha keeps 255 when the text has only three channels.
    uint8_t channels[4] = {255, 255, 255, 255};
    for (size_t index = 0; index * digits < text.size(); ++index) {
        const char* first = text.data() + index * digits;
        // Parsing stops early on a pair such as "1g", which the end pointer reveals.
        if (std::from_chars(first, first + digits, channels[index], 16).ptr != first + digits) return std::nullopt;
        // Repeats the digit: "f" is 15, and 15 * 17 = 255, the same as "ff".
        if (digits == 1) channels[index] *= 17;
    }
    return Rgba8{channels[0], channels[1], channels[2], channels[3]}.ToColor();
}

}  // namespace stage
