#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/vector.h"

namespace stage {

class NavGrid;

/// A request for a way from `start` to `end`, made by NavSystem::MakePath and handed back with ReturnPath. Its id is
/// never 0 and no other request that has not been handed back has it.
class NavPath {
public:
    uint16_t pathId() const { return _pathId; }
    const Vec3& start() const { return _start; }
    const Vec3& end() const { return _end; }
    /// Set once the search has run: true when there was no grid, no walkable node or no way.
    bool error() const { return _error; }
    bool isDone() const { return _done; }
    /// World points from the start to the end; the requester may change them until it hands the request back.
    std::vector<Vec3>& vectorPath() { return _vectorPath; }

private:
    friend class NavSystem;
    uint16_t _pathId = 0;
    uint32_t _generation = 0;
    bool _error = false;
    bool _done = false;
    bool _started = false;
    Vec3 _start{0}, _end{0};
    std::vector<Vec3> _vectorPath;
    std::function<void(NavPath&)> _onComplete;
};

/// The path finding of the scene: its grids, in the order they were enabled (a scene asset places them), and the
/// requests on the first. A started request is searched and its completion called in the completions stage of a
/// later frame, requests in the order they were started; a request started from a completion waits for the next
/// frame. With no grid a request completes with its error set. Main thread only.
class NavSystem {
public:
    static const std::vector<NavGrid*>& graphs();
    /// The first grid, or null: the one that requests use.
    static NavGrid* firstGraph();
    /// True while an enabled grid has not scanned yet: grids scan when they start, after their scene has loaded.
    static bool isScanning();

    /// A request from the pool. `onComplete` runs once, unless the request is handed back first.
    static NavPath* MakePath(const Vec3& start, const Vec3& end, std::function<void(NavPath&)> onComplete);
    /// Queues it for a later completions stage. A request already started is left alone.
    static void StartPath(NavPath* path);
    /// Back to the pool, pending or not; a pending one is then never searched nor completed.
    static void ReturnPath(NavPath* path);
    /// Requests made and not handed back.
    static int outstandingCount();

    /// Every grid tests again the nodes within the box about `centre`, `extents` each way, against the colliders.
    static void UpdateGraphs(const Vec3& centre, const Vec3& extents);

    /// For NavGrid.
    static void _AddGraph(NavGrid* grid);
    static void _RemoveGraph(NavGrid* grid);

private:
    static void _Deliver();
};

}  // namespace stage
