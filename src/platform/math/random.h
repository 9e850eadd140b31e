#pragma once

#include <cstdint>

namespace stage {

/// A small generator whose sequence depends on the seed alone, on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 0) : _state(seed) {}

    /// The engine's one generator, which `--seed` seeds. Main thread only. Whatever needs a sequence of its own takes
    /// a seed from here.
    static Random& Shared();

    uint64_t Next();
    /// In [0, 1).
    float Value();
    /// From `min` up to but not including `max`; `min` when they are equal. Always one draw.
    int Range(int min, int max);
    /// Between `min` and `max`. Always one draw.
    float Range(float min, float max);

private:
    uint64_t _state;
};

}  // namespace stage
