#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/async_operation.h"
#include "platform/scene/object.h"

namespace stage {

struct RoutineState;

/// A routine: a C++ coroutine that returns Routine and pauses with `co_await`. Hand it to Component::StartRoutine,
/// which runs its first step at once, inside that call, up to its first wait:
///
///     Routine Blink(Ref<Node> light) {
///         while (light) { light->SetActive(!light->activeSelf()); co_await WaitSeconds{0.5f}; }
///     }
///
/// A routine may wait on `nullptr` or NextFrame (resumed in the routines stage of the next frame), EndOfFrame (after
/// drawing), FixedStep (after the next fixed step), WaitSeconds (scaled time, at least one frame later), an
/// AsyncOperation (in the routines stage once it is done; at once when it already is; one awaited by reference must
/// outlive the wait, one awaited as a shared_ptr is kept by the routine) and another Routine, which runs
/// nested: its first step at once, and the caller goes on as soon as it ends. An exception from a nested routine
/// reaches its caller; one that leaves the outermost routine is logged and ends it.
///
/// A Routine that is never started or awaited never runs.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Awaiting a routine runs it nested.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume();

    /// For the host: takes the coroutine over.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

/// Names a started routine, to stop it. Stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The waits. Each is a plain value: one object may be shared by any number of routines.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};
/// Seconds of scaled time, counted from the moment that the routine waits.
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitOperation {
    const AsyncOperation* operation;
    std::shared_ptr<const AsyncOperation> kept;  // when the routine was given shared ownership
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> caller;  // set while running nested
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Return {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };
    Return final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    NextFrame await_transform(std::nullptr_t) { return {}; }
    WaitOperation await_transform(const AsyncOperation& operation) { return {&operation, nullptr}; }
    template <class Operation>
    WaitOperation await_transform(
        std::shared_ptr<Operation> operation) requires std::derived_from<Operation, AsyncOperation> {
        return {operation.get(), std::move(operation)};
    }
    template <class Awaitable>
    Awaitable&& await_transform(Awaitable&& awaitable) requires requires {
        awaitable.await_ready();
    }
    { return std::forward<Awaitable>(awaitable); }
};

/// The scheduler behind Component::StartRoutine. Main thread only.
class Routines {
public:
    /// Runs the first step at once. `host` only labels the routine, so that StopAll can find it.
    static RoutineHandle Start(ObjectHandle host, Routine routine);
    /// A routine that is running (it stops itself) ends at its next wait; the others at once. Finished: no-op.
    static void Stop(RoutineHandle routine);
    static void StopAll(ObjectHandle host);
    static bool IsRunning(RoutineHandle routine);
    static size_t count();

    // For the frame loop.
    static void ResumeFrame();
    static void ResumeFixedStep();
    static void ResumeEndOfFrame();
};

}  // namespace stage
