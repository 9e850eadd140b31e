/*
 * Derives each draw from one 64-bit state that Next advances, so the order of calls decides the
 * results.
 */
#include "platform/math/random.h"

#include "platform/math/scalar.h"

namespace stage {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

// SplitMix64.
uint64_t Random::Next() {
    uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

float Random::Value() {
    // 24 bits fit a float exactly, so the largest result stays below 1 instead of rounding up to
    // it.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

int Random::Range(int min, int max) {
    const int64_t span = int64_t{max} - min;
    // Scales 32 random bits by the span. Range(5, 2) has a span of -3, so the offset is 0 to 2 and
    // the result 5, 4 or 3.
    const auto offset = static_cast<int64_t>((Next() >> 32) * static_cast<uint64_t>(std::abs(span)) >> 32);
    return static_cast<int>(span < 0 ? min - offset : min + offset);
}

float Random::Range(float min, float max) {
    return Lerp(min, max, Value());
}

}  // namespace stage
