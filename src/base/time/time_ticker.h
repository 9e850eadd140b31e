#pragma once

#include <cstdint>

#include "platform/engine/clock.h"

namespace stage {

/// A time source in ticks of 100 ns.
class ITimeTicker {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;

    virtual ~ITimeTicker() = default;
    virtual int64_t NowTick() const = 0;
};

/// Ticks of real time since it was made.
class Stopwatcher : public ITimeTicker {
public:
    Stopwatcher() { _stopwatch.Start(); }
    int64_t NowTick() const override { return _stopwatch.elapsed().count() / 100; }

private:
    Stopwatch _stopwatch;
};

/// Ticks since 1970 in UTC. The date is read once, when it is made; from then on it advances with real time, so a
/// change of the device's clock does not move it and it never runs backwards.
class UtcTimeTicker : public ITimeTicker {
public:
    static UtcTimeTicker& Instance();

    UtcTimeTicker() : _utcTick(Clock::UtcNow().count() / 100) {}
    int64_t NowTick() const override { return _utcTick + _stopwatcher.NowTick(); }

private:
    int64_t _utcTick;
    Stopwatcher _stopwatcher;
};

}  // namespace stage
