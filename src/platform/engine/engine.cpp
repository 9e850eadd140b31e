#include "platform/engine/engine.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/engine/device.h"
#include "platform/engine/routine.h"
#include "platform/math/random.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct EngineState {
    bool isStarted = false;
    bool isQuitting = false;
    int exitStatus = 0;
    bool hasShutDown = false;
    int targetFrameRate = 60;
    std::array<std::vector<std::function<void()>>, 4> hooks;
};

EngineState& State() {
    return Immortal<EngineState>();
}

void RunHooks(FrameStage stage) {
    // By index: a hook may add another, which runs from the next frame.
    auto& hooks = State().hooks[static_cast<size_t>(stage)];
    for (size_t index = 0, count = hooks.size(); index < count; ++index) {
        const auto hook = hooks[index];
        Guarded(hook);
    }
}

}  // namespace

void Engine::Start(const Options& options) {
    auto& state = State();
    state.isStarted = true;
    Clock::Start(options.step);
    const uint64_t seed = options.seed.value_or(static_cast<uint64_t>(Clock::UtcNow().count()));
    Random::Shared() = Random(seed);
    Device::SetScreen(options.screenSize, options.dpi);
    Device::SetHeadless(options.headless);
}

bool Engine::isStarted() {
    return State().isStarted;
}

void Engine::RunFrame() {
    Clock::BeginFrame();
    RunHooks(FrameStage::Input);
    Completions::Run();
    Behaviours::RunStarts();
    while (Clock::TakeFixedStep()) {
        Behaviours::RunFixedUpdates();
        Routines::ResumeFixedStep();
    }
    Behaviours::RunUpdates();
    Routines::ResumeFrame();
    RunHooks(FrameStage::Animation);
    Behaviours::RunLateUpdates();
    Objects::RunDestruction();
    RunHooks(FrameStage::CanvasLayout);
    RunHooks(FrameStage::Drawing);
    Routines::ResumeEndOfFrame();
}

void Engine::Run(std::optional<int64_t> frames) {
    for (int64_t frame = 0; !State().isQuitting && (!frames || frame < *frames); ++frame) {
        const Clock::Duration began = Clock::Now();
        RunFrame();
        if (Clock::isStepped() || State().targetFrameRate <= 0) continue;
        const Clock::Duration frameTime = std::chrono::nanoseconds(1'000'000'000 / State().targetFrameRate);
        const Clock::Duration spent = Clock::Now() - began;
        if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
    }
    Shutdown();
}

void Engine::Quit(int exitStatus) {
    State().isQuitting = true;
    State().exitStatus = std::max(State().exitStatus, exitStatus);
}

int Engine::exitStatus() {
    return State().exitStatus;
}

bool Engine::isQuitting() {
    return State().isQuitting;
}

void Engine::Shutdown() {
    if (std::exchange(State().hasShutDown, true)) return;
    Behaviours::RunQuit();
}

int Engine::targetFrameRate() {
    return State().targetFrameRate;
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

void Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    State().hooks[static_cast<size_t>(stage)].push_back(std::move(hook));
}

}  // namespace stage
