#pragma once

#include <cstdint>

#include "base/time/time_ticker.h"
#include "platform/engine/clock.h"

namespace stage {

class IRealTimeProvider : public ITimeTicker {
public:
    virtual int64_t NowMillisecond() const = 0;
};

class ITimeProvider : public IRealTimeProvider {
public:
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
};

namespace time_detail {

// A start stamp carried forward on a stopwatch of the one clock.
class StampedStopwatch {
public:
    explicit StampedStopwatch(int64_t millisecondStamp)
        : _millisecondStamp(millisecondStamp), _tickStamp(millisecondStamp * ITimeTicker::TicksPerMillisecond) {
        _stopwatch.Start();
    }
    int64_t NowMillisecond() const { return _millisecondStamp + _stopwatch.elapsedMilliseconds(); }
    int64_t NowTick() const { return _tickStamp + _stopwatch.elapsed().count() / 100; }

protected:
    int64_t _millisecondStamp;
    int64_t _tickStamp;
    Stopwatch _stopwatch;
};

}  // namespace time_detail

/// Milliseconds from a start stamp; it stands still between `OnPause` and `OnResume`, then goes on from where it stood.
class TimeProvider final : public ITimeProvider, time_detail::StampedStopwatch {
public:
    explicit TimeProvider(int64_t millisecondStamp) : StampedStopwatch(millisecondStamp) {}
    void OnPause() override { _stopwatch.Stop(); }
    void OnResume() override { _stopwatch.Start(); }
    int64_t NowMillisecond() const override { return StampedStopwatch::NowMillisecond(); }
    int64_t NowTick() const override { return StampedStopwatch::NowTick(); }
};

/// Milliseconds from a start stamp, on real time: nothing stops it.
class RealTimeProvider final : public IRealTimeProvider, time_detail::StampedStopwatch {
public:
    explicit RealTimeProvider(int64_t millisecondStamp) : StampedStopwatch(millisecondStamp) {}
    int64_t NowMillisecond() const override { return StampedStopwatch::NowMillisecond(); }
    int64_t NowTick() const override { return StampedStopwatch::NowTick(); }
};

}  // namespace stage
