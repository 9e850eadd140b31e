#pragma once

#include <functional>
#include <vector>

namespace stage {

/// Something that the engine finishes in a later frame. A routine can `co_await` it. Main thread only.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return _isDone; }
    /// Calls `action` when the operation ends; at once when it already has.
    void OnDone(std::function<void()> action);
    /// For whoever does the work.
    void Finish();

private:
    bool _isDone = false;
    std::vector<std::function<void()>> _actions;
};

}  // namespace stage
