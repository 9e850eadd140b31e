#pragma once

#include <cstdint>
#include <string>

namespace stage {

/// The process-wide id counter and random id texts. Main thread only.
class IdUtility {
public:
    /// 1, 2, 3 ... shared by every user of the counter; it wraps past the largest int.
    static int GetUniqueId();
    /// A random text of 11 to 16 characters from the clock; not guaranteed unique.
    static std::string GetUniqueRid();

    /// Six characters drawn from "0123456789ACDEFGHIJKLMNOPQRSTUWXYZ" by a generator seeded with `seed`, with the
    /// nibbles 4 down to 0 of `ticks` between them in decimal.
    static std::string RandomIdText(uint32_t ticks, uint64_t seed);
    /// The low 32 bits of the local date and time in ticks of 100 ns since the year 1. Stepped, the zone is UTC.
    static uint32_t DateTicks();
};

}  // namespace stage
