#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"

namespace stage {

class NavPath;

/// A requester's callback: the error flag, and the way as world points from the start to the end. The points stay
/// valid, and may be changed, until the requester stops the request.
using OnPathFindingDelegate = std::function<void(bool error, std::vector<Vec3>& path)>;

/// The client's path requests on the scene's grid, one record each, kept by path id from NavTo until StopNav
/// releases it. A callback runs once, on a later frame, for each request that was not stopped before its result
/// came; after StopNav it never runs. In a scene without a grid the callback runs with the error set.
///
/// For the scene switcher: call StopAllNav at every switch, and wait while NavSystem::isScanning(); the borders are
/// the first and last nodes of NavSystem::firstGraph(). Main thread only.
class SceneNavUtil {
public:
    /// One pooled record a request.
    class PathFindingInfo : public IReusableObj {
    public:
        bool isSetStop = false;
        bool isDone() const { return _isDone; }
        NavPath* path() const { return _path; }
        int pathId() const;

        void InitPath(const Vec3& start, const Vec3& end, OnPathFindingDelegate onPathComplete);
        void OnPathFindingComplete();
        void OnReuse() override;

    private:
        bool _isDone = false;
        OnPathFindingDelegate _onComplete;
        NavPath* _path = nullptr;
    };

    /// The id of the new request, or 0 (with the error "Path finding error, path delegate is null!") without a
    /// callback.
    static int NavTo(const Vec3& start, const Vec3& end, OnPathFindingDelegate onPathComplete);
    /// Releases a delivered request, or cancels a pending one, which is then released when its result comes.
    /// Unknown ids, 0 among them, are ignored.
    static void StopNav(int pathId);
    static void StopAllNav();
    /// The grid's node size at the last request; 0 before the first.
    static float GetNodeSize();
    /// Requests registered, delivered or pending.
    static size_t registeredCount();

private:
    static void _OnPathFindingComplete(NavPath& path);
    static void _RemoveFindingInfo(PathFindingInfo* info);
};

}  // namespace stage
