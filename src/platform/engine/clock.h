#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace stage {

/// The one clock. Nothing else reads the system's time, so a stepped run (`--step`) repeats exactly.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    /// Real time since the engine started; it ignores the time scale. Stepped, it moves only between frames.
    /// Safe on any thread.
    static Duration Now();
    /// Time since 1970 in UTC. A stepped run always starts at the same date. Safe on any thread.
    static Duration UtcNow();
    /// Now(), in seconds.
    static double realTime();

    /// Scaled seconds since the start, as of this frame's beginning.
    static double time();
    static double unscaledTime();
    /// Scaled seconds from the last frame to this one. A long hitch counts as a third of a second.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// 0 before the first frame, 1 during it.
    static int64_t frameCount();

    static float timeScale();
    /// Counts from the next frame. Clamped to 0..100.
    static void SetTimeScale(float scale);
    /// Scaled seconds between two fixed steps.
    static float fixedStep();
    static void SetFixedStep(float seconds);

    // For the frame loop.

    /// With a step, every frame takes exactly that many seconds.
    static void Start(std::optional<double> step);
    static bool isStepped();
    static void BeginFrame();
    /// True once for every fixed step that is due.
    static bool TakeFixedStep();
};

/// Measures real time on the Clock while it runs.
class Stopwatch {
public:
    void Start() {
        if (!_startedAt) _startedAt = Clock::Now();
    }
    void Stop() {
        _counted = elapsed();
        _startedAt.reset();
    }
    bool isRunning() const { return _startedAt.has_value(); }
    Clock::Duration elapsed() const { return _startedAt ? _counted + (Clock::Now() - *_startedAt) : _counted; }
    int64_t elapsedMilliseconds() const { return elapsed() / std::chrono::milliseconds(1); }

private:
    std::optional<Clock::Duration> _startedAt;
    Clock::Duration _counted{};
};

}  // namespace stage
