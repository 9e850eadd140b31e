/*
 * Collects callbacks from other threads under one mutex and runs them later on the thread that
 * calls Run. A stepped run also counts the PendingWork still held and blocks until it reaches
 * zero, so results posted before a release belong to that batch.
 */
#include "platform/engine/completions.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct CompletionQueue {
    std::mutex mutex;
    std::condition_variable workEnded;
    std::vector<std::function<void()>> posted;
    int pendingWork = 0;
};

}  // namespace

void Completions::Post(std::function<void()> action) {
    auto& queue = Immortal<CompletionQueue>();
    const std::lock_guard lock(queue.mutex);
    queue.posted.push_back(std::move(action));
}

void Completions::Run() {
    auto& queue = Immortal<CompletionQueue>();
    std::vector<std::function<void()>> due;
    {
        std::unique_lock lock(queue.mutex);
        if (Clock::isStepped()) queue.workEnded.wait(lock, [&] { return queue.pendingWork == 0; });
        // Taking the whole list lets the actions run unlocked, so an action may call Post; what it
        // adds waits for the next Run.
        due.swap(queue.posted);
    }
    for (const auto& action : due) Guarded(action);
}

PendingWork::PendingWork() {
    auto& queue = Immortal<CompletionQueue>();
    const std::lock_guard lock(queue.mutex);
    ++queue.pendingWork;
}

PendingWork::~PendingWork() {
    // A moved-from object has handed its count on.
    if (!_isHeld) return;
    auto& queue = Immortal<CompletionQueue>();
    const std::lock_guard lock(queue.mutex);
    --queue.pendingWork;
    queue.workEnded.notify_all();
}

}  // namespace stage
