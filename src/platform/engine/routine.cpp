/*
 * Schedules coroutines on the frame loop. Starting a routine runs it at once up to its first wait;
 * each awaitable then records in the shared RoutineState what it waits for, and the Resume passes
 * called by the frame loop continue those that are due. A routine awaited by another shares its
 * state, and `current` tracks the innermost one, which is where resuming continues. Ended routines
 * keep an empty entry in the list until a sweep after a pass, so indices hold while routines start
 * and stop each other.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/clock.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

enum class RoutineWait { None, NextFrame, EndOfFrame, FixedStep, Seconds, Operation };

// Promises point to this object, so it is held by unique_ptr: its address stays the same when the
// list grows. An empty `outermost` marks a routine that has ended.
struct RoutineState {
    uint64_t id = 0;
    ObjectHandle host;
    Routine::Handle outermost;
    Routine::Handle current;  // the innermost routine, the one that waits
    RoutineWait wait = RoutineWait::None;
    uint64_t waitedAt = 0;  // the scheduler's count of waits when this one began
    int64_t frame = 0;
    double until = 0;
    const AsyncOperation* operation = nullptr;
    bool isRunning = false;
    bool isStopped = false;
};

namespace {

struct Scheduler {
    std::vector<std::unique_ptr<RoutineState>> routines;  // in the order that they started
    uint64_t lastId = 0;
    uint64_t waits = 0;
    bool isSweepDue = false;
};

Scheduler& TheScheduler() {
    return Immortal<Scheduler>();
}

void Wait(Routine::Handle routine, RoutineWait wait) {
    RoutineState& state = *routine.promise().state;
    state.current = routine;
    state.wait = wait;
    // If a pass begins at count 7 and a resumed routine waits again, it is stamped 8 and left for
    // a later pass. Without the stamp, an EndOfFrame loop whose entry comes later in the list
    // could run twice in one pass.
    state.waitedAt = ++TheScheduler().waits;
    state.frame = Clock::frameCount();
}

void End(RoutineState& state) {
    state.isStopped = true;
    state.wait = RoutineWait::None;
    // The handle is cleared before the frame is destroyed, so destructors in the frame that call
    // Stop or IsRunning already find the routine ended.
    if (state.outermost) std::exchange(state.outermost, {}).destroy();
    TheScheduler().isSweepDue = true;
}

void Resume(RoutineState& state) {
    state.wait = RoutineWait::None;
    // Tells Stop not to destroy a coroutine that is executing, and keeps a nested pass from
    // resuming it again.
    state.isRunning = true;
    state.current.resume();
    state.isRunning = false;
    if (state.outermost.done()) {
        // A nested routine's exception arrives here only if no awaiting routine caught it. It is
        // logged before End, which destroys the promise that holds it.
        if (const auto failure = state.outermost.promise().failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& exception) {
                LogException(exception);
            }
        }
        End(state);
    } else if (state.isStopped) {
        // Stopped while it ran; now that it is suspended, its frame can be destroyed.
        End(state);
    }
}

void Sweep() {
    auto& scheduler = TheScheduler();
    if (!scheduler.isSweepDue) return;
    scheduler.isSweepDue = false;
    std::erase_if(scheduler.routines, [](const auto& state) { return !state->outermost; });
}

RoutineState* Find(RoutineHandle routine) {
    for (const auto& state : TheScheduler().routines) {
        // An entry that has ended but is not yet swept counts as not found.
        if (state->id == routine.id) return state->outermost ? state.get() : nullptr;
    }
    return nullptr;
}

// Resumes, in starting order, each routine that already waited when the pass began and whose wait `isDue`.
template <class IsDue>
void ResumeWhere(IsDue isDue) {
    auto& scheduler = TheScheduler();
    const uint64_t waitsBefore = scheduler.waits;
    // Routines started during the pass are appended and skipped; indices stay valid because the list is only swept
    // after the pass.
    for (size_t index = 0, count = scheduler.routines.size(); index < count; ++index) {
        // Refers to the state, not to the list's element, because resuming may start a routine and
        // reallocate the list.
        RoutineState& state = *scheduler.routines[index];
        if (state.outermost && !state.isRunning && state.waitedAt <= waitsBefore && isDue(state)) Resume(state);
    }
    Sweep();
}

}  // namespace

// Returning the nested handle starts that routine immediately in place of its caller, without
// returning to the scheduler.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    _handle.promise().state = caller.promise().state;
    _handle.promise().caller = caller;
    caller.promise().state->current = _handle;
    return _handle;
}

void Routine::await_resume() {
    // Throws the nested routine's failure at the caller's co_await, where it can be caught.
    if (const auto failure = _handle.promise().failure) std::rethrow_exception(failure);
}

std::coroutine_handle<> Routine::promise_type::Return::await_suspend(Handle self) noexcept {
    const auto caller = self.promise().caller;
    // An outermost routine has no caller, so control returns to Resume, which then sees it done.
    if (!caller) return std::noop_coroutine();
    // Set before the caller continues, so that `current` no longer names the finished routine.
    self.promise().state->current = Handle::from_address(caller.address());
    return caller;
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    Wait(routine, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const noexcept {
    Wait(routine, RoutineWait::EndOfFrame);
}

void FixedStep::await_suspend(Routine::Handle routine) const noexcept {
    Wait(routine, RoutineWait::FixedStep);
}

void WaitSeconds::await_suspend(Routine::Handle routine) const noexcept {
    Wait(routine, RoutineWait::Seconds);
    // Uses scaled time, so the time scale stretches or shortens the wait.
    routine.promise().state->until = Clock::time() + seconds;
}

bool WaitOperation::await_ready() const noexcept {
    // A null or finished operation does not suspend, so ResumeFrame can rely on a non-null
    // pointer. The pointer does not own the operation, which has to outlive the wait.
    return !operation || operation->isDone();
}

void WaitOperation::await_suspend(Routine::Handle routine) const noexcept {
    Wait(routine, RoutineWait::Operation);
    routine.promise().state->operation = operation;
}

RoutineHandle Routines::Start(ObjectHandle host, Routine routine) {
    auto& scheduler = TheScheduler();
    auto state = std::make_unique<RoutineState>();
    state->id = ++scheduler.lastId;
    state->host = host;
    state->outermost = state->current = routine.Release();
    // Must precede Resume, because the first wait reaches the state through the promise.
    state->outermost.promise().state = state.get();
    RoutineState& started = *state;
    scheduler.routines.push_back(std::move(state));
    Resume(started);
    // Still readable if the routine has already finished, since ending it leaves the entry for the
    // sweep.
    return {started.id};
}

void Routines::Stop(RoutineHandle routine) {
    RoutineState* state = Find(routine);
    if (!state) return;
    if (state->isRunning) {
        // Only flagged: a running coroutine must not be destroyed, so Resume ends it at its next
        // wait.
        state->isStopped = true;
    } else {
        End(*state);
    }
}

void Routines::StopAll(ObjectHandle host) {
    // Reads the size anew each time, because destroying a routine may run code that starts
    // another.
    for (size_t index = 0; index < TheScheduler().routines.size(); ++index) {
        const auto& state = TheScheduler().routines[index];
        if (state->host == host && state->outermost) Stop({state->id});
    }
}

bool Routines::IsRunning(RoutineHandle routine) {
    const RoutineState* state = Find(routine);
    return state && !state->isStopped;
}

size_t Routines::count() {
    return std::ranges::count_if(TheScheduler().routines,
                                 [](const auto& state) { return state->outermost && !state->isStopped; });
}

void Routines::ResumeFrame() {
    const int64_t frame = Clock::frameCount();
    const double now = Clock::time();
    ResumeWhere([&](const RoutineState& state) {
        switch (state.wait) {
            case RoutineWait::NextFrame:
                // A routine that begins this wait in frame 5, before this pass, is passed over in
                // frame 5 and resumed in frame 6.
                return state.frame < frame;
            case RoutineWait::Seconds:
                // Within a nanosecond, the clock's own grain, so that 0.05 s + 0.1 s is due at 0.15 s.
                return state.frame < frame && state.until <= now + 1e-9;
            case RoutineWait::Operation:
                // No frame check, so an operation that finishes in time resumes its routine in the
                // frame where the wait began.
                return state.operation->isDone();
            default:
                return false;
        }
    });
}

void Routines::ResumeFixedStep() {
    // Runs once per fixed step, so a routine looping on this wait advances several times in a
    // frame with several steps.
    ResumeWhere([](const RoutineState& state) { return state.wait == RoutineWait::FixedStep; });
}

void Routines::ResumeEndOfFrame() {
    ResumeWhere([](const RoutineState& state) { return state.wait == RoutineWait::EndOfFrame; });
}

}  // namespace stage
