#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/math/vector.h"

namespace stage {

/// The stages of a frame where a step added while the program runs (AddStep) takes its place.
enum class FrameStage { Input, Animation, CanvasLayout, Drawing };

/// The frame loop. What a frame runs, step by step, is the one table FRAME in engine.cpp. An exception from a
/// component, routine or step is logged and the frame goes on. Main thread only.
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

    /// Adds a step at the end of the stage, after the table's own steps there, from the next time the stage runs:
    /// for tests and tools; the engine's own steps are all in the table.
    static void AddStep(FrameStage stage, std::function<void()> step);
};

}  // namespace stage
