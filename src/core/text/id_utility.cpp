#include "core/text/id_utility.h"

#include <chrono>
#include <ctime>
#include <string_view>

#include "platform/engine/clock.h"
#include "platform/math/random.h"

namespace stage {
namespace {

constexpr std::string_view encodeMap = "0123456789ACDEFGHIJKLMNOPQRSTUWXYZ";
constexpr int64_t unixEpochTicks = 621355968000000000;

uint32_t lastId = 0;

/// The clock's date in the device's time zone. A stepped run keeps to UTC: like its date, its zone must not depend on
/// the device, or the same run would draw other ids in another zone.
Clock::Duration LocalNow() {
    const Clock::Duration utc = Clock::UtcNow();
    if (Clock::isStepped()) return utc;
    const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(utc).count();
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return utc;
    return utc + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

int IdUtility::GetUniqueId() {
    return static_cast<int>(++lastId);
}

uint32_t IdUtility::DateTicks() {
    const auto since1970 =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(LocalNow());
    return static_cast<uint32_t>(static_cast<uint64_t>(since1970.count()) + unixEpochTicks);
}

std::string IdUtility::RandomIdText(uint32_t ticks, uint64_t seed) {
    Random random(seed);
    std::string text;
    text.reserve(16);
    for (int shift = 16; shift >= 0; shift -= 4) {
        text += encodeMap[static_cast<size_t>(random.Range(0, static_cast<int>(encodeMap.size())))];
        text += std::to_string((ticks >> shift) & 15);
    }
    text += encodeMap[static_cast<size_t>(random.Range(0, static_cast<int>(encodeMap.size())))];
    return text;
}

std::string IdUtility::GetUniqueRid() {
    // Seeded with the real time since the start, in whole milliseconds rounded up.
    const auto now = Clock::Now();
    const auto millis = std::chrono::ceil<std::chrono::milliseconds>(now).count();
    return RandomIdText(DateTicks(), static_cast<uint64_t>(millis));
}

}  // namespace stage
