/*
 * Plays effects attached to actors. PlayFx picks a stopped record of the actor or takes one from
 * the pool, gives it a new id and registers it in one map shared by all managers. The caller then
 * sets parent, position and completion before Play, since the instance is placed from those values
 * during that call. A non-looping effect ends by its timer, a looping one by StopFx or when its
 * component is recycled. StopFx and OnRecycle take the id out of the map before stopping the
 * record, because Stop zeroes the id.
 */
#include "battle/effect/actor_fx_mgr.h"

#include <unordered_map>

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "config/battle_cfgs.h"
#include "core/pool/pool_utility.h"
#include "core/text/id_utility.h"
#include "platform/render/renderer.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

constexpr int SortingRaise = 10000;

std::unordered_map<int, IActorFx*>& Id2Fx() {
    auto& map = Immortal<std::unordered_map<int, IActorFx*>>();
    // True only until the first reserve, which leaves at least 64 buckets, so later calls skip it.
    if (map.bucket_count() < 64) map.reserve(64);
    return map;
}

}  // namespace

// ---- ActorComponent ----

void ActorComponent::Init(Actor* actor) {
    _actorRef = actor;
}

void ActorComponent::OnReuse() {
    _actorRef = PooledRef<Actor>();
}

Actor* ActorComponent::actor() const {
    return _actorRef.Get();
}

// ---- ActorFx ----

void ActorFx::Init(Actor* actor, ActorFxMgr* mgr, int fxId, bool isLoop, float heightOffset) {
    // A new id for each play lets a late load or completion tell its own play from a newer one in
    // the same record.
    _uniqueId = IdUtility::GetUniqueId();
    _actorRef = actor;
    _fxMgr = mgr;
    _fxId = fxId;
    _isLoop = isLoop;
    // The offset is a fraction of the actor's height: height 2 with offset 0.5 gives y = 1.
    // Without an actor y is 0.
    _pos = Vec3(0, (actor ? actor->height() : 0.0f) * heightOffset, 0);
    _eulerAngles = Vec3(0);
    _isStop = false;
}

int ActorFx::Play() {
    _fxCfg = EffectCfgMgr::TryGetById(_fxId);
    if (!_fxCfg) {
        Log::Err("Effect cfg is not found, id = {0}", _fxId);
        if (_fxMgr) _fxMgr->StopFx(_uniqueId);
        return -1;
    }
    // Kept in a local because a failed load stops the effect and zeroes _uniqueId before the
    // return.
    const int id = _uniqueId;
    _isLoading = true;
    _OnFxAssetLoaded(PoolUtility::GetFx(std::string(_fxCfg->assetPath), std::string(_fxCfg->assetName)), id);
    return id;
}

void ActorFx::_OnFxAssetLoaded(GObject* instance, int id) {
    if (!_isLoading || id != _uniqueId) {
        if (instance) instance->Recycle();
        return;
    }
    if (!instance) {
        // Read before the callback, which may stop this effect and so clear _fxMgr. The id check
        // after it keeps a newer play in this record from being stopped.
        ActorFxMgr* mgr = _fxMgr;
        CallOnComplete();
        if (mgr && _uniqueId == id) mgr->StopFx(id);
        return;
    }
    OnFxLoaded(instance);
}

void ActorFx::OnFxLoaded(GObject* fxObj) {
    _isPlaying = true;
    _isLoading = false;
    _endTime = TimeMgr::clientStartup() + _fxCfg->time;
    _fxObject = fxObj;
    fxObj->SetParent(_parent.Get(), false);
    fxObj->trans()->SetLocalPosition(_pos);
    fxObj->trans()->SetLocalScale(_fxCfg->scale);
    // Above the scene's own orders; an instance that comes back from the pool already raised stays as it is.
    for (Renderer* renderer : fxObj->node()->GetComponentsInChildren<Renderer>(true)) {
        // An order of 5 becomes 10005 and is skipped on the next play; 9999 is the highest order
        // still raised.
        if (renderer->sortingOrder <= SortingRaise - 1) renderer->sortingOrder += SortingRaise;
    }
    fxObj->SetActive(true);
}

void ActorFx::CallOnComplete() {
    // Runs a copy, since a callback that stops the effect clears _onComplete while it is still
    // running.
    if (std::function<void()> onComplete = _onComplete) onComplete();
}

void ActorFx::Stop() {
    if (_isStop) return;
    _fxMgr = nullptr;
    _parent = nullptr;
    _fxCfg = nullptr;
    _onComplete = nullptr;
    _isLoading = false;
    if (_isPlaying) {
        if (GObject* instance = _fxObject.Get()) instance->Recycle();
        _fxObject = nullptr;
        _isPlaying = false;
    }
    // Marks the record free for the next PlayFx, so it is set only after the instance has been
    // given back.
    _isStop = true;
    _uniqueId = 0;
}

void ActorFx::OnReuse() {
    _actorRef = PooledRef<Actor>();
    _fxId = 0;
    _isLoop = false;
    _endTime = 0;
    _pos = _eulerAngles = Vec3(0);
}

// ---- ActorTimeFx ----

void ActorTimeFx::Stop() {
    if (_timerId != 0) StaticTimerHeap::RemoveTimer(std::exchange(_timerId, 0));
    ActorFx::Stop();
}

void ActorTimeFx::OnRecycle() {
    if (!_isStop) {
        // Must come before Stop, which zeroes the key; otherwise the map would keep pointing at a
        // pooled record.
        Id2Fx().erase(_uniqueId);
        Stop();
    }
    ObjPool::Reuse(this);
}

void ActorTimeFx::OnFxLoaded(GObject* fxObj) {
    ActorFx::OnFxLoaded(fxObj);
    if (_isLoop) return;
    if (_timerId != 0) {
        Log::Err("已经有定时器了?");
        StaticTimerHeap::RemoveTimer(_timerId);
    }
    // The record is never freed and a stop cancels the timer, so the timer may hold it.
    _timerId = StaticTimerHeap::AddMillisecondTimer(std::max(_fxCfg->time, 0), 0, [this] { _OnFxTimeout(); });
}

void ActorTimeFx::_OnFxTimeout() {
    if (_isStop) {
        Log::Err("特效已经结束？");
        return;
    }
    // Zeroed first, so the Stop that follows does not remove the timer that is now firing.
    _timerId = 0;
    const int id = _uniqueId;
    ActorFxMgr* mgr = _fxMgr;
    CallOnComplete();
    if (mgr && _uniqueId == id) mgr->StopFx(id);
}

// ---- ActorFxMgr ----

IActorFx* ActorFxMgr::PlayFx(int fxId, bool isLoop, const EffectCfg& cfg) {
    IActorFx* fx = nullptr;
    // Stopped records stay in the list and are taken first, so it grows only when all of them are
    // in use.
    for (IActorFx* held : _actorFxs) {
        if (held->isStop()) {
            fx = held;
            break;
        }
    }
    if (!fx) {
        if (_actorFxs.empty()) _actorFxs.reserve(8);
        fx = _actorFxs.emplace_back(ObjPool::Get<ActorTimeFx>());
    }
    fx->Init(actor(), this, fxId, isLoop, cfg.offset);
    Id2Fx().insert_or_assign(fx->uniqueId(), fx);
    return fx;
}

void ActorFxMgr::StopFx(int uniqueId) {
    auto& map = Id2Fx();
    const auto found = map.find(uniqueId);
    if (found == map.end()) return;
    IActorFx* fx = found->second;
    map.erase(found);
    fx->Stop();
}

bool ActorFxMgr::IsFxPlaying(int uniqueId) {
    return Id2Fx().contains(uniqueId);
}

size_t ActorFxMgr::playingCount() {
    return Id2Fx().size();
}

void ActorFxMgr::OnReuse() {
    std::vector<IActorFx*> fxs = std::move(_actorFxs);
    _actorFxs.clear();
    for (IActorFx* fx : fxs) fx->OnRecycle();
    ActorComponent::OnReuse();
}

}  // namespace stage
