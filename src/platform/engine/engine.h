#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/math/vector.h"

namespace stage {

/// The stages of a frame that later layers fill in. Each hook runs once a frame, in the order of adding.
enum class FrameStage {
    Input,         // first: events from the window or the recorded input
    Animation,     // after the routines: animators and particles
    CanvasLayout,  // after destruction: canvas layout and meshes
    Drawing,
};

/// The frame loop. A frame runs: input; completions; start callbacks; fixed steps (each one's FixedUpdate, then the
/// routines waiting on it); frame callbacks; routines; animation; after-frame callbacks; destruction; canvas layout;
/// drawing; end-of-frame routines. An exception from a component, routine or hook is logged and the frame goes on.
/// Main thread only.
class Engine {
public:
    struct Options {
        /// Each frame advances every clock by exactly this many seconds, and nothing sleeps.
        std::optional<double> step;
        /// Seeds the one random generator; by default the time of day does.
        std::optional<uint64_t> seed;
        bool headless = false;
        /// The screen, until a window reports its own.
        Vec2i screenSize{1280, 720};
        float dpi = 160;
    };

    static void Start(const Options& options);
    static bool isStarted();
    static void RunFrame();
    /// Runs frames until Quit, or until `frames` frames have run, sleeping to the target frame rate unless stepped;
    /// then calls the quit callbacks.
    static void Run(std::optional<int64_t> frames = std::nullopt);
    /// The loop ends after the present frame. The process then exits with the highest status asked for: 1 for a
    /// game that failed to start.
    static void Quit(int exitStatus = 0);
    static int exitStatus();
    static bool isQuitting();
    /// OnApplicationQuit for every awake component; only the first call does anything.
    static void Shutdown();

    /// Frames a second to sleep to; 0 or less runs as fast as it can. 60 at first.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static void AddHook(FrameStage stage, std::function<void()> hook);
};

}  // namespace stage
