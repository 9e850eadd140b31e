#pragma once

#include <functional>
#include <utility>

namespace stage {

/// Brings results to the main thread, in the completions stage of a frame.
class Completions {
public:
    /// Runs `action` in the next completions stage, in order of posting; an exception is logged. Safe on any thread.
    static void Post(std::function<void()> action);

    /// For the frame loop: runs what has been posted so far. A stepped run first waits for all PendingWork.
    static void Run();
};

/// Held by work on another thread that is sure to end: a web request, a connection attempt. A stepped run does not
/// begin its next frame while any is held, so post the result first and let go of this afterwards.
class PendingWork {
public:
    PendingWork();
    PendingWork(PendingWork&& other) noexcept : _isHeld(std::exchange(other._isHeld, false)) {}
    PendingWork& operator=(PendingWork&&) = delete;
    ~PendingWork();

private:
    bool _isHeld = true;
};

}  // namespace stage
