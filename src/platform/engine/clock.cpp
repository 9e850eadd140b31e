/*
 * Advances the engine's time once per BeginFrame, by the steady clock or, when Start was given a
 * step, by that amount. Frame times and deltas are what BeginFrame last stored, so they hold still
 * between frames, while Now keeps running unless stepped. TakeFixedStep lets fixed time catch up
 * with scaled time, one step per call that returns true.
 */
#include "platform/engine/clock.h"

#include <atomic>

#include "platform/math/scalar.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

using namespace std::chrono;
using Duration = Clock::Duration;

constexpr Duration LONGEST_FRAME = 333ms;
constexpr Duration STEPPED_EPOCH = sys_days(year(2025) / 1 / 1).time_since_epoch();

double ToSeconds(Duration span) {
    return duration<double>(span).count();
}

Duration FromSeconds(double value) {
    return round<Duration>(duration<double>(value));
}

// Times are kept in whole nanoseconds so that they do not drift.
struct ClockState {
    steady_clock::time_point origin = steady_clock::now();
    std::optional<Duration> step;
    // Atomic so that Now can be read on another thread while BeginFrame moves it.
    std::atomic<Duration> steppedNow{};
    Duration frameStart{}, time{}, unscaledTime{}, delta{}, unscaledDelta{};
    Duration fixedStep = 20ms, fixedTime{};
    float timeScale = 1;
    int64_t frameCount = 0;
};

ClockState& State() {
    return Immortal<ClockState>();
}

}  // namespace

Duration Clock::Now() {
    return isStepped() ? State().steppedNow.load() : steady_clock::now() - State().origin;
}

Duration Clock::UtcNow() {
    return isStepped() ? STEPPED_EPOCH + Now() : system_clock::now().time_since_epoch();
}

double Clock::realTime() {
    return ToSeconds(Now());
}
double Clock::time() {
    return ToSeconds(State().time);
}
double Clock::unscaledTime() {
    return ToSeconds(State().unscaledTime);
}
float Clock::deltaTime() {
    return static_cast<float>(ToSeconds(State().delta));
}
float Clock::unscaledDeltaTime() {
    return static_cast<float>(ToSeconds(State().unscaledDelta));
}
int64_t Clock::frameCount() {
    return State().frameCount;
}
float Clock::timeScale() {
    return State().timeScale;
}
void Clock::SetTimeScale(float scale) {
    // A negative scale becomes 0: scaled time can stop but not run backward.
    State().timeScale = Clamp(scale, 0, 100);
}
float Clock::fixedStep() {
    return static_cast<float>(ToSeconds(State().fixedStep));
}

void Clock::SetFixedStep(float seconds) {
    // Rounding to microseconds drops float error: 0.1f would otherwise be 100000001 ns. The lower
    // bound matters too, as with a step of 0 TakeFixedStep would keep returning true.
    State().fixedStep = round<microseconds>(FromSeconds(Clamp(seconds, 0.001f, 10)));
}

void Clock::Start(std::optional<double> step) {
    State().origin = steady_clock::now();
    if (step) State().step = FromSeconds(*step);
}

bool Clock::isStepped() {
    return State().step.has_value();
}

void Clock::BeginFrame() {
    auto& state = State();
    // Must precede Now, which returns steppedNow in stepped mode.
    if (state.step) state.steppedNow = state.steppedNow.load() + *state.step;
    const Duration now = Now();
    // After a stall of 2 s the frame counts as 333 ms, and the rest is dropped because frameStart
    // still moves to `now`. A given step is not capped.
    state.unscaledDelta = state.step.value_or(std::min(now - state.frameStart, LONGEST_FRAME));
    state.frameStart = now;
    state.delta = FromSeconds(ToSeconds(state.unscaledDelta) * state.timeScale);
    state.unscaledTime += state.unscaledDelta;
    state.time += state.delta;
    ++state.frameCount;
}

bool Clock::TakeFixedStep() {
    auto& state = State();
    // The remainder carries over: 50 ms behind with a 20 ms step, two calls return true and the
    // third leaves 10 ms for later.
    if (state.time - state.fixedTime < state.fixedStep) return false;
    state.fixedTime += state.fixedStep;
    return true;
}

}  // namespace stage
