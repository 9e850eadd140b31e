#include "platform/engine/engine.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/engine/device.h"
#include "platform/engine/routine.h"
#include "platform/input/input_playback.h"
#include "platform/math/random.h"
#include "platform/particles/particle_system.h"
#include "platform/render/graphics.h"
#include "platform/render/window.h"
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
    std::array<std::vector<std::function<void()>>, 4> added;  // by FrameStage
};

EngineState& State() {
    return Immortal<EngineState>();
}

template <FrameStage stage>
void RunAdded() {
    // By index: a step may add another, which runs from the next frame.
    auto& steps = State().added[static_cast<size_t>(stage)];
    for (size_t index = 0, count = steps.size(); index < count; ++index) {
        const auto step = steps[index];
        Guarded(step);
    }
}

void RunFixedSteps() {
    while (Clock::TakeFixedStep()) {
        Behaviours::RunFixedUpdates();
        Routines::ResumeFixedStep();
    }
}

/// One step of the frame. A guarded step's exception is logged and the frame goes on; the others log their own.
struct FrameStep {
    void (*run)();
    bool guarded;
};

// The frame, in order. A subsystem that is not in use (no window, no recorded input, no canvas, no sound, drawing
// not started) does nothing in its steps.
constexpr FrameStep FRAME[] = {
    // input
    {&Clock::BeginFrame, false},            // every clock advances
    {&Window::PollEvents, true},            // the window's events
    {&Graphics::PresentIfDrawn, true},      // the last frame, shown if the driver has finished it
    {&InputPlayback::PlayFrame, true},      // the recorded input that is due
    {&RunAdded<FrameStage::Input>, false},  // steps added for the input stage (AddStep)
    // updates
    {&Completions::Run, false},        // loads, requests and connections that have finished
    {&Behaviours::RunStarts, false},   // Start of components enabled since
    {&RunFixedSteps, false},           // each fixed step: FixedUpdate, then the routines waiting on it
    {&Behaviours::RunUpdates, false},  // Update
    {&Routines::ResumeFrame, false},   // routines waiting for the next frame or a time
    // animation
    {&Animator::AdvanceAll, true},              // animators
    {&Audio::Update, true},                     // sounds that have ended free their voices
    {&ParticleSystem::StepAll, true},           // particles
    {&RunAdded<FrameStage::Animation>, false},  // steps added for the animation stage
    {&Behaviours::RunLateUpdates, false},       // LateUpdate
    {&Objects::RunDestruction, false},          // what was destroyed this frame goes
    // canvas layout
    {&Canvas::ForceUpdateCanvases, true},  // layout, meshes and what each canvas draws
    {&RunAdded<FrameStage::CanvasLayout>, false},
    // drawing
    {&Graphics::DrawFrame, true},  // every camera draws
    {&RunAdded<FrameStage::Drawing>, false},
    {&Routines::ResumeEndOfFrame, false},  // routines waiting for the end of the frame
};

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
    for (const FrameStep& step : FRAME) {
        if (step.guarded) {
            Guarded(step.run);
        } else {
            step.run();
        }
    }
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

void Engine::AddStep(FrameStage stage, std::function<void()> step) {
    State().added[static_cast<size_t>(stage)].push_back(std::move(step));
}

int Engine::targetFrameRate() {
    return State().targetFrameRate;
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

}  // namespace stage
