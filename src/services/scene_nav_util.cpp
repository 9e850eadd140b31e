/*
 * Turns a path request into a pooled record, filed by path id, and routes the navigation system's
 * result back through that id to the requester's callback. NavTo files the record,
 * _OnPathFindingComplete delivers the result, and StopNav gives the record back to the pool. Two
 * flags in the record settle who frees it: StopNav after delivery, or the arriving result when the
 * request was stopped first.
 */
#include "services/scene_nav_util.h"

#include "base/util/log.h"
#include "platform/nav/nav_grid.h"
#include "platform/nav/nav_system.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct NavState {
    float _nodeSize = 0;
    std::unordered_map<int, SceneNavUtil::PathFindingInfo*> _paths;
};

NavState& S() {
    return Immortal<NavState>();
}

}  // namespace

int SceneNavUtil::PathFindingInfo::pathId() const {
    return _path ? _path->pathId() : 0;
}

void SceneNavUtil::PathFindingInfo::InitPath(const Vec3& start, const Vec3& end, OnPathFindingDelegate onPathComplete) {
    _onComplete = std::move(onPathComplete);
    isSetStop = false;
    _isDone = false;
    _path = NavSystem::MakePath(start, end, &SceneNavUtil::_OnPathFindingComplete);
    // Without a grid the size of the last one seen is kept.
    if (const NavGrid* grid = NavSystem::firstGraph()) S()._nodeSize = grid->nodeSize;
}

void SceneNavUtil::PathFindingInfo::OnPathFindingComplete() {
    // Set before the callback runs: a StopNav from inside it must find the request done and free
    // it, since no second result would come to do so.
    _isDone = true;
    // Copied: the callback may stop this very request.
    const OnPathFindingDelegate complete = _onComplete;
    if (complete) complete(_path->error(), _path->vectorPath());
}

void SceneNavUtil::PathFindingInfo::OnReuse() {
    isSetStop = false;
    _isDone = false;
    if (_path) NavSystem::ReturnPath(_path);
    _path = nullptr;
    _onComplete = nullptr;
}

int SceneNavUtil::NavTo(const Vec3& start, const Vec3& end, OnPathFindingDelegate onPathComplete) {
    if (!onPathComplete) {
        Log::Err<SceneNavUtil>("Path finding error, path delegate is null!");
        return 0;
    }
    auto* info = ObjPool::Get<PathFindingInfo>();
    info->InitPath(start, end, std::move(onPathComplete));
    const int pathId = info->pathId();
    S()._paths[pathId] = info;
    // Started only once filed, as the result is looked up by path id.
    NavSystem::StartPath(info->path());
    return pathId;
}

void SceneNavUtil::_OnPathFindingComplete(NavPath& path) {
    auto& paths = S()._paths;
    const auto found = paths.find(path.pathId());
    if (found == paths.end()) {
        Log::Err<SceneNavUtil>("Unknow path???");
        return;
    }
    PathFindingInfo* info = found->second;
    if (info->isSetStop) {
        paths.erase(found);
        ObjPool::Reuse(info);
        return;
    }
    info->OnPathFindingComplete();
}

void SceneNavUtil::_RemoveFindingInfo(PathFindingInfo* info) {
    if (info->isDone()) {
        // Erased first: after OnReuse the record's pathId() is 0 and the entry could no longer be
        // found by it.
        S()._paths.erase(info->pathId());
        ObjPool::Reuse(info);
    } else {
        info->isSetStop = true;
    }
}

void SceneNavUtil::StopNav(int pathId) {
    auto& paths = S()._paths;
    if (const auto found = paths.find(pathId); found != paths.end()) _RemoveFindingInfo(found->second);
}

void SceneNavUtil::StopAllNav() {
    std::vector<int> ids;
    ids.reserve(S()._paths.size());
    // StopNav erases delivered requests from the map, so the ids are collected first. Pending ones
    // stay registered until their result comes: of 2 delivered and 1 pending, 1 is left.
    for (const auto& [id, info] : S()._paths) ids.push_back(id);
    for (int id : ids) StopNav(id);
}

float SceneNavUtil::GetNodeSize() {
    return S()._nodeSize;
}

size_t SceneNavUtil::registeredCount() {
    return S()._paths.size();
}

}  // namespace stage
