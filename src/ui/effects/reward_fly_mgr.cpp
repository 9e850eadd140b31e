/*
 * Launches groups of pooled instances that fly across the Info layer and tells Lua when they land.
 * The Begin functions turn their start and end into points for PlayEffect, which files a group
 * under a new id and starts a routine that launches one fly per frame. A fly grows and fades in,
 * then moves; its landing comes back through _OnFlyComplete to the group, which calls Lua and says
 * whether it is done. Init has to run before the first launch, since it sets that callback:
 * without it a landing would not lower the group's count.
 */
#include "ui/effects/reward_fly_mgr.h"

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/pool/g_object.h"
#include "core/pool/pool_utility.h"
#include "core/text/id_utility.h"
#include "core/util/routine_utility.h"
#include "platform/canvas/graphic.h"
#include "platform/math/random.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/camera_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_layer_mgr.h"

namespace stage {

namespace {

float Draw(float min, float max) {
    return Random::Shared().Range(min, max);
}

}  // namespace

// ---- RewardFly ----

bool RewardFly::OnPlay(int fxId, const Vec3& fromVec, const Vec3& toVec, float ftime,
                       std::function<void(RewardFly*)> done) {
    // The row and the pooled instance are checked before any member changes, so a false result
    // leaves the fly idle and reusable.
    const UIFxCfg* row = UIFxCfgMgr::GetById(fxId);
    if (!row) return false;
    GObject* instance = PoolUtility::GetObject(row->assetPath, row->assetName);
    if (!instance) return false;
    _isPlaying = true;
    _resId = fxId;
    _onComplete = std::move(done);
    _flyObject = instance;
    Node* node = instance->node();
    UILayerMgr::AddChild(UILayerType::Info, node, false);
    RectTransform* rect = instance->AddRectTransform();
    rect->SetLocalPosition({fromVec.x + Draw(-50, 50), fromVec.y + Draw(-50, 50), fromVec.z});
    // Starts at nothing; the scale tween below grows it to the row's scale while the alpha tween
    // runs beside it.
    rect->SetLocalScale(Vec3(0));
    rect->SetLocalEulerAngles({0, 0, Draw(-20, 20)});
    instance->SetActive(true);
    _kinetraScaleId = Kinetra::scale(node, row->scale, Draw(0.3f, 1))
                          .setEase(KinetraType::easeInBounce)
                          .setLoopType(KinetraType::once)
                          .uniqueId();
    const Ref<Graphic> graphic(node->GetComponent<Graphic>());
    // Without a Graphic the tween runs from 1 to 1 and changes nothing to see, but it is still
    // needed, since its completion starts the move.
    const float fromAlpha = graphic ? graphic->alpha() : 1;
    const Ref<RectTransform> held(rect);
    // With an ftime of 1 the move takes 1.1 to 1.5. The fade before it adds 0.1 to 1, so the fly
    // lands between 1.2 and 2.5 after its start.
    const float flight = ftime + Draw(0.1f, 0.5f);
    _kinetraAlphaId = Kinetra::value(
                          node,
                          [graphic](float alpha) {
                              if (Graphic* g = graphic.Get()) g->SetAlpha(alpha);
                          },
                          fromAlpha, 1, Draw(0.1f, 1))
                          .setEase(KinetraType::linear)
                          .setLoopType(KinetraType::once)
                          .setOnComplete([this, held, toVec, flight] {
                              _kinetraAlphaId = 0;
                              RectTransform* moving = held.Get();
                              // The fly may have landed through OnStop, or its instance may be
                              // gone, by the time the fade ends.
                              if (!_isPlaying || !moving) return;
                              _kinetraMoveId = Kinetra::move(moving, toVec, flight)
                                                   .setEase(KinetraType::easeInBack)
                                                   .setLoopType(KinetraType::once)
                                                   .setOnComplete([this] { _OnComplete(); })
                                                   .uniqueId();
                          })
                          .uniqueId();
    return true;
}

void RewardFly::OnStop() {
    if (!_isPlaying) return;
    // Tweens go first: one left running would keep moving an instance that _OnComplete has handed
    // back to the pool.
    Kinetra::cancel(_kinetraMoveId);
    Kinetra::cancel(_kinetraAlphaId);
    Kinetra::cancel(_kinetraScaleId);
    _OnComplete();
}

void RewardFly::_OnComplete() {
    if (!_isPlaying) return;
    // Cleared before the callback, so a second landing returns at the check above and the fly
    // already counts as idle while Lua runs.
    _isPlaying = false;
    _kinetraMoveId = _kinetraScaleId = _kinetraAlphaId = 0;
    if (GObject* instance = _flyObject.Get()) instance->Recycle();
    _flyObject = nullptr;
    // Called through a copy, because a replay of this fly from inside the call would replace
    // _onComplete while it runs.
    const auto done = _onComplete;
    if (done) done(this);
}

// ---- RewardFlyGroup ----

bool RewardFlyGroup::OneFlyComplete() {
    ++_flyTimes;
    --flyCount;
    // A count of 0 is not the end while the routine still launches: if the first of three flies
    // lands before the second starts, isLast stays false and the group lives on.
    const bool isLast = flyCount <= 0 && !launching;
    // Everything needed later is copied first. A Lua function may stop other flies of the group,
    // which can end it and reset these members through OnReuse.
    const LuaFunction one = onOneComplete;
    const LuaFunction all = callback;
    const int id = groupId;
    const int landed = _flyTimes;
    try {
        if (one) one.Call(id, landed, isLast);
        if (isLast && all) all.Call(id);
    } catch (const LuaError& error) {
        // A Lua error is logged and goes no further, so the caller still gets isLast and can end
        // the group.
        LogUICallbackError(error);
    }
    return isLast;
}

// Closes the case that OneFlyComplete leaves open: the flies landed before launching ended, or
// none could be launched. With flies still in the air it returns false and the last landing ends
// the group.
bool RewardFlyGroup::LaunchesEnded() {
    launching = false;
    if (flyCount > 0) return false;
    const LuaFunction all = callback;
    const int id = groupId;
    try {
        if (all) all.Call(id);
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
    return true;
}

void RewardFlyGroup::OnReuse() {
    groupId = flyCount = _flyTimes = 0;
    launching = false;
    // Lets go of the script functions, so a group waiting in the pool does not keep them alive.
    callback.Reset();
    onOneComplete.Reset();
}

// ---- RewardFlyMgr ----

void RewardFlyMgr::Init() {
    _OnFlyComplete = _OnComplete;
}

// Counts idle flies kept for reuse as well as flying ones.
size_t RewardFlyMgr::flyCount(int fxId) {
    const auto found = _rewardFlyDict.find(fxId);
    return found == _rewardFlyDict.end() ? 0 : found->second.size();
}

bool RewardFlyMgr::_DstFound(UIBehaviour* dstUI, const std::string& dstUIName) {
    return dstUI && !dstUI->isDestroyed() && dstUI->HasChildUI(dstUIName);
}

int RewardFlyMgr::BeginFlyFromEntity(int fxId, int entityRid, float xOffset, float yOffset, UIBehaviour* dstUI,
                                     const std::string& dstUIName, float flyTime, int num, LuaFunction onComplete) {
    // With no locator installed, any rid takes the same error path as an unknown one.
    const std::optional<Vec3> body = _entityLocator ? _entityLocator(entityRid) : std::nullopt;
    if (!body) {
        Log::Err<RewardFlyMgr>("Rid is invalid, rid = {0}", entityRid);
        return 0;
    }
    if (!_DstFound(dstUI, dstUIName)) {
        Log::Err<RewardFlyMgr>("Dst ui is not found!");
        return 0;
    }
    // The offset is added in world space, before the projection, so its size on screen depends on
    // the camera.
    const Vec3 screen = CameraMgr::WorldToScreenPoint(*body + Vec3(xOffset, yOffset, 0));
    Vec2 local(0, 0);
    UILayerMgr::ScreenPointToLocalPointInRectangle(UILayerType::Info, Vec2(screen.x, screen.y), &local);
    const Vec3 end = dstUI->InverseTransformCenterPoint2UIRoot(dstUIName);
    return PlayEffect(fxId, Vec3(local, 0), end, flyTime, num, std::move(onComplete), {});
}

int RewardFlyMgr::BeginFlyFromUI(int fxId, UIBehaviour* srcUI, const std::string& srcUIName, UIBehaviour* dstUI,
                                 const std::string& dstUIName, float flyTime, int num, LuaFunction onComplete) {
    if (!_DstFound(srcUI, srcUIName)) {
        Log::Err<RewardFlyMgr>("Src ui is not found!");
        return 0;
    }
    if (!_DstFound(dstUI, dstUIName)) {
        Log::Err<RewardFlyMgr>("Dst ui is not found!");
        return 0;
    }
    Vec3 begin = srcUI->InverseTransformCenterPoint2UIRoot(srcUIName);
    // The start is flattened to z 0 while the end keeps its own z.
    begin.z = 0;
    const Vec3 end = dstUI->InverseTransformCenterPoint2UIRoot(dstUIName);
    return PlayEffect(fxId, begin, end, flyTime, num, std::move(onComplete), {});
}

int RewardFlyMgr::BeginFlyFromPos(int fxId, float x, float y, UIBehaviour* dstUI, const std::string& dstUIName,
                                  float flyTime, int num, LuaFunction onComplete, LuaFunction onOneComplete) {
    if (!_DstFound(dstUI, dstUIName)) {
        Log::Err<RewardFlyMgr>("Dst ui is not found!");
        return 0;
    }
    const Vec3 end = dstUI->InverseTransformCenterPoint2UIRoot(dstUIName);
    return PlayEffect(fxId, Vec3(x, y, 0), end, flyTime, num, std::move(onComplete), std::move(onOneComplete));
}

int RewardFlyMgr::PlayEffect(int fxId, const Vec3& beginVec, const Vec3& endVec, float flyTime, int num,
                             LuaFunction onComplete, LuaFunction onOneComplete) {
    // A group of a row that does not exist would never end.
    if (!UIFxCfgMgr::GetById(fxId)) return 0;
    const int id = IdUtility::GetUniqueId();
    auto& flies = _rewardFlyDict[fxId];
    if (flies.empty()) flies.reserve(16);
    RewardFlyGroup* group = ObjPool::Get<RewardFlyGroup>();
    group->groupId = id;
    group->callback = std::move(onComplete);
    group->onOneComplete = std::move(onOneComplete);
    group->launching = true;
    // The index operator adds a null entry for a new id. A group still filed under the same id
    // goes back to the pool before its entry is overwritten.
    if (RewardFlyGroup* replaced = _flyGroups[id]; replaced && replaced != group) ObjPool::Reuse(replaced);
    _flyGroups[id] = group;
    // Comes last, because the routine finds its group through _flyGroups.
    RoutineUtility::RunRoutine(_BeginPlayEffect(id, fxId, beginVec, endVec, flyTime, num));
    return id;
}

// Takes its points by value: the routine outlives the call that started it, and it shifts beginVec
// as it goes.
Routine RewardFlyMgr::_BeginPlayEffect(int groupId, int fxId, Vec3 beginVec, Vec3 endVec, float flyTime, int num) {
    const PooledRef<RewardFlyGroup> held(_flyGroups[groupId]);
    // A num of 0 or below still launches one fly, without the shift.
    const int count = num < 2 ? 1 : num;
    for (int i = 0; i < count; ++i) {
        if (num >= 2) {
            for (float* axis : {&beginVec.x, &beginVec.y}) {
                // A draw below 5 goes the negative way, others the positive, and the shifts add
                // up. From x 0, draws of 3 and 12 give -3 and then 9.
                const float offset = Draw(1, 15);
                *axis += offset < 5 ? -offset : offset;
            }
        }
        co_await EndOfFrame{};
        // Fetched again after the wait, since the group may have ended in the meantime.
        RewardFlyGroup* group = held.Get();
        if (!group || !_CreateRewardFly(group, fxId, beginVec, endVec, flyTime)) break;
    }
    if (RewardFlyGroup* group = held.Get(); group && group->LaunchesEnded()) _EndGroup(groupId);
}

bool RewardFlyMgr::_CreateRewardFly(RewardFlyGroup* group, int fxId, const Vec3& from, const Vec3& to, float time) {
    auto& flies = _rewardFlyDict[fxId];
    RewardFly* fly = nullptr;
    for (const auto& candidate : flies) {
        if (!candidate->isPlaying()) {
            fly = candidate.get();
            break;
        }
    }
    // Flies are held by pointer, so growth of the vector does not move them. Their tween callbacks
    // capture `this` and rely on it.
    if (!fly) fly = flies.emplace_back(std::make_unique<RewardFly>()).get();
    fly->groupId = group->groupId;
    // Counted before OnPlay and taken back on failure, so the fly is part of the group by the time
    // its callbacks can run.
    ++group->flyCount;
    if (fly->OnPlay(fxId, from, to, time, _OnFlyComplete)) return true;
    --group->flyCount;
    return false;
}

void RewardFlyMgr::_OnComplete(RewardFly* fly) {
    const auto found = _flyGroups.find(fly->groupId);
    if (found == _flyGroups.end()) return;
    // Read before the Lua calls inside OneFlyComplete, after which the fly may already serve
    // another group.
    const int id = fly->groupId;
    if (found->second->OneFlyComplete()) _EndGroup(id);
}

void RewardFlyMgr::_EndGroup(int groupId) {
    const auto found = _flyGroups.find(groupId);
    if (found == _flyGroups.end()) return;
    RewardFlyGroup* group = found->second;
    // Unfiled before it returns to the pool, so no id leads to a group that has been reset. An id
    // that is already gone is ignored above.
    _flyGroups.erase(found);
    ObjPool::Reuse(group);
}

void RewardFlyMgr::StopFlyEffect(int fxId, int id) {
    const auto found = _rewardFlyDict.find(fxId);
    if (found == _rewardFlyDict.end()) return;
    // Gathered first, because OnStop runs Lua, which may add to the containers being walked. A fly
    // that lands meanwhile is skipped by OnStop's own check.
    std::vector<RewardFly*> stopping;
    for (const auto& fly : found->second) {
        if (fly->groupId == id && fly->isPlaying()) stopping.push_back(fly.get());
    }
    for (RewardFly* fly : stopping) fly->OnStop();
}

}  // namespace stage
