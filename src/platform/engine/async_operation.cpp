/*
 * Queues actions until Finish runs them in order; done is set first, so an OnDone call from inside
 * an action runs at once.
 */
#include "platform/engine/async_operation.h"

#include <utility>

#include "platform/util/error.h"

namespace stage {

void AsyncOperation::OnDone(std::function<void()> action) {
    if (_isDone) return action();
    _actions.push_back(std::move(action));
}

void AsyncOperation::Finish() {
    _isDone = true;
    for (const auto& action : std::exchange(_actions, {})) Guarded(action);
}

}  // namespace stage
