/*
 * Keeps the list of enabled grids and serves path requests from a pool. MakePath hands out a
 * request with a free id, StartPath queues it and posts _Deliver unless that is already pending,
 * and _Deliver searches on the first grid and calls the completions. ReturnPath may come at any
 * point: it raises the request's generation, by which _Deliver recognises queue entries that no
 * longer count.
 */
#include "platform/nav/nav_system.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "platform/engine/completions.h"
#include "platform/nav/nav_grid.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct Queued {
    NavPath* path;
    uint32_t generation;
};

struct NavState {
    std::vector<NavGrid*> graphs;
    // Owns the requests, while the pool and queues hold plain pointers. Nothing is removed from
    // it, so a queued pointer can still be read after its request was handed back.
    std::vector<std::unique_ptr<NavPath>> made;
    std::vector<NavPath*> spare;
    std::bitset<65536> idInUse;
    uint16_t lastId = 0;
    int outstanding = 0;
    std::vector<Queued> queue;
    std::vector<Queued> delivering;
    bool posted = false;
};

NavState& State() {
    return Immortal<NavState>();
}

}  // namespace

const std::vector<NavGrid*>& NavSystem::graphs() {
    return State().graphs;
}

NavGrid* NavSystem::firstGraph() {
    return State().graphs.empty() ? nullptr : State().graphs.front();
}

bool NavSystem::isScanning() {
    return std::ranges::any_of(State().graphs, [](const NavGrid* grid) { return !grid->isScanned(); });
}

NavPath* NavSystem::MakePath(const Vec3& start, const Vec3& end, std::function<void(NavPath&)> onComplete) {
    NavState& state = State();
    // Without a free id the loop below would never end.
    if (state.outstanding >= 65535) throw Error("path requests: all 65535 path ids are in use");
    do {
        ++state.lastId;  // wraps past 65535 to 0, which is skipped
    } while (state.lastId == 0 || state.idInUse[state.lastId]);
    NavPath* path = nullptr;
    if (state.spare.empty()) {
        path = state.made.emplace_back(std::make_unique<NavPath>()).get();
    } else {
        path = state.spare.back();
        state.spare.pop_back();
    }
    // Marked only after the request was obtained, so a failed allocation takes up no id.
    state.idInUse[state.lastId] = true;
    ++state.outstanding;
    path->_pathId = state.lastId;
    path->_start = start;
    path->_end = end;
    path->_onComplete = std::move(onComplete);
    return path;
}

void NavSystem::StartPath(NavPath* path) {
    NavState& state = State();
    if (!path || path->_pathId == 0 || path->_started) return;
    path->_started = true;
    state.queue.push_back({path, path->_generation});
    if (!std::exchange(state.posted, true)) Completions::Post(&NavSystem::_Deliver);
}

void NavSystem::ReturnPath(NavPath* path) {
    NavState& state = State();
    // Id 0 marks a request lying in the pool, so handing it back twice in a row does not pool it
    // twice.
    if (!path || path->_pathId == 0) return;
    state.idInUse[path->_pathId] = false;
    --state.outstanding;
    path->_pathId = 0;
    ++path->_generation;
    path->_error = path->_done = path->_started = false;
    path->_vectorPath.clear();
    path->_onComplete = nullptr;
    state.spare.push_back(path);
}

int NavSystem::outstandingCount() {
    return State().outstanding;
}

void NavSystem::UpdateGraphs(const Vec3& centre, const Vec3& extents) {
    // A copy, so that a change to the list during the updates cannot upset the loop.
    const std::vector<NavGrid*> grids = State().graphs;
    for (NavGrid* grid : grids) grid->UpdateBox(centre, extents);
}

void NavSystem::_Deliver() {
    NavState& state = State();
    // Cleared before any completion runs, so that a request started from one posts a new delivery.
    state.posted = false;
    // Those started from a completion below wait for the next stage.
    std::swap(state.delivering, state.queue);
    state.queue.clear();
    for (const Queued& queued : state.delivering) {
        NavPath* path = queued.path;
        if (path->_generation != queued.generation) continue;  // handed back meanwhile
        // Looked up for each request, as a completion may have enabled or disabled grids.
        NavGrid* grid = firstGraph();
        // Set beforehand: if FindPath throws, the assignment below does not happen and the error
        // stands.
        path->_error = true;
        Guarded([&] { path->_error = !grid || !grid->FindPath(path->_start, path->_end, path->_vectorPath); });
        path->_done = true;
        // Copied: the completion may hand the request back, which clears it.
        const auto complete = path->_onComplete;
        if (complete) Guarded([&] { complete(*path); });
    }
    state.delivering.clear();
}

void NavSystem::_AddGraph(NavGrid* grid) {
    // A grid already listed keeps its place; one disabled and enabled again goes to the end, which
    // can change the first grid.
    if (std::ranges::find(State().graphs, grid) == State().graphs.end()) State().graphs.push_back(grid);
}

void NavSystem::_RemoveGraph(NavGrid* grid) {
    std::erase(State().graphs, grid);
}

}  // namespace stage
