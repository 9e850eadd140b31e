/*
 * Formats version codes, parses hex colours and draws id texts. Both colour entries turn away
 * empty text themselves, then hand the bare digits to ReadHex, which decides between a colour,
 * white and an error.
 */
#include "base/util/game_util.h"

#include <chrono>

#include "base/time/time_mgr.h"
#include "core/text/id_utility.h"
#include "core/text/string_builder_utility.h"
#include "platform/engine/clock.h"
#include "platform/util/error.h"

namespace stage {
namespace {

Color ReadHex(std::string_view digits) {
    // Length is judged before the digits, so the five characters "xyzzy" give white, while the six
    // of "xyzzyx" throw.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return Color{};
    // Color::FromHex would also take a second "#"; here it is a bad digit.
    const auto color = digits.starts_with('#') ? std::nullopt : Color::FromHex(digits);
    if (!color) throw Error("\"" + std::string(digits) + "\" is no hexadecimal colour");
    return *color;
}

}  // namespace

std::string GameUtil::Code2Desc(int code) {
    const std::string digits = std::to_string(code);
    // Room for n digits, n - 1 dots and a prefix of up to four characters: 5 becomes "0.0.5", five
    // characters in a capacity of six.
    IStringBuilder& builder = StringBuilderUtility::New(static_cast<int>(digits.size()) * 2 + 4);
    if (digits.size() == 1) builder.Append("0.0.");
    if (digits.size() == 2) builder.Append("0.");
    for (size_t index = 0; index < digits.size(); ++index) {
        if (index > 0) builder.Append('.');
        builder.Append(digits[index]);
    }
    return builder.GetAndRelease();
}

Color GameUtil::HexToColor(std::string_view hex) {
    if (hex.starts_with('#')) return HexToColorEx(hex);
    if (hex.empty()) throw Error("an empty text is no hexadecimal colour");
    return ReadHex(hex);
}

Color GameUtil::HexToColorEx(std::string_view hex) {
    // Must precede the substr(1) below, which throws std::out_of_range on empty text. A lone "#"
    // passes and ends up white.
    if (hex.empty()) throw Error("an empty text is no hexadecimal colour");
    return ReadHex(hex.substr(1));
}

std::string Rid::NewRid() {
    // Seeded with the low 32 bits of the pausable client clock in milliseconds.
    return IdUtility::RandomIdText(IdUtility::DateTicks(), static_cast<uint32_t>(TimeMgr::clientStartup()));
}

}  // namespace stage
