#pragma once

#include <chrono>

#include "support/console_test.h"

namespace stage {

/// Starts the real engine stepped (every frame takes exactly `step` seconds, nothing sleeps) and seeded, so that a
/// test drives the true frame loop.
class EngineTest : public ConsoleTest {
protected:
    static constexpr double STEP = 0.02;

    explicit EngineTest(double step = STEP);

    /// Runs that many frames.
    void Advance(int frames = 1);
    /// Runs frames until at least `span` of real time has passed: 100 ms is 5 frames of 20 ms.
    void Advance(std::chrono::nanoseconds span);

private:
    double _step;
};

}  // namespace stage
