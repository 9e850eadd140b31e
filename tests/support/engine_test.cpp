/*
 * Starts the engine stepped and headless, and turns spans of time into whole frames.
 */
#include "support/engine_test.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace stage {

EngineTest::EngineTest(double step) : _step(step) {
    Engine::Start({.step = step, .seed = 1, .headless = true});
}

void EngineTest::Advance(int frames) {
    for (int frame = 0; frame < frames; ++frame) Engine::RunFrame();
}

void EngineTest::Advance(std::chrono::nanoseconds span) {
    const double seconds = std::chrono::duration<double>(span).count();
    // The small subtraction absorbs rounding: 100 ms at 0.02 s stays 5 frames even if the quotient
    // lands just above 5.
    Advance(static_cast<int>(std::ceil(seconds / _step - 1e-9)));
}

}  // namespace stage
