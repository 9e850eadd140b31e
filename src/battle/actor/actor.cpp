/*
 * Keeps the scene body of an entity: its node, its model, its animations and its running action
 * sets. Load builds the node at once while the model arrives later in a routine, so animation
 * requests are queued until then or held back while frozen. Update walks both action-set lists, in
 * which DoActionSet starts sets and from which the cancel and end methods remove them. Sets and
 * event handlers can change these lists or unload the actor from inside a call, so sets leave
 * their list before they are cancelled or ended, and a PooledRef tells whether the actor is still
 * in the same life.
 */
#include "battle/actor/actor.h"

#include <algorithm>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor_action_set.h"
#include "battle/actor/actor_mgr.h"
#include "battle/actor/btle_model.h"
#include "battle/actor/cast_args.h"
#include "battle/effect/actor_fx_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"
#include "core/util/routine_utility.h"
#include "platform/render/renderer.h"

namespace stage {

// ---- ActorObject ----

Transform* ActorObject::GetHangNode(const std::string& name) {
    Transform* own = transform();
    // Not cached, so that the same name finds the real node once the model is there.
    if (!_btleModel) return own;
    if (const Ref<Transform>* cached = FindValue(_hangNodes, name)) {
        Transform* found = cached->Get();
        return found ? found : own;
    }
    Transform* found = _btleModel->Find(name);
    if (!found) {
        Log::Err("节点不存在：模型ID = {0}， 节点 = {1}", _modleId, name);
        found = own;
    }
    // A missing node is cached as the actor's own transform, so its error is logged once and not
    // at every lookup. UnLoad empties the cache, since the nodes belong to the model.
    _hangNodes.insert_or_assign(name, Ref<Transform>(found));
    return found;
}

Vec3 ActorObject::Get2DPosByOffset(const Vec3& offset) const {
    const Transform* trans = transform();
    return trans ? BtleUtil::Get2DPosOffset(*trans, offset) : offset;
}

// Only the newest request is remembered, and not all of it: one made while frozen keeps its speed
// but later starts from 0, and one queued for the model keeps its name alone and plays at speed 1
// from 0.
bool ActorObject::PlayAnim(const std::string& aniName, float speed, float t) {
    if (_isFreezeAnim) {
        _freezeAnimName = aniName;
        _freezeAnimSpeed = speed;
        return false;
    }
    if (_btleModel) {
        // Otherwise _LoadModel, which still waits a step after attaching the model, would play the
        // older queued animation over this one.
        _waitPlayAniName.clear();
        return _btleModel->PlayAnim(aniName, speed, t);
    }
    // A model that failed never comes: nothing may wait for an animation that will not play.
    if (_isModelFailed) return false;
    _waitPlayAniName = aniName;
    return true;
}

void ActorObject::SetFreezeAnim() {
    if (!_btleModel || _isFreezeAnim) return;
    _isFreezeAnim = true;
    // A queued animation would be started by _LoadModel in spite of the freeze, so it is dropped.
    _waitPlayAniName.clear();
    _freezeAnimSpeed = _btleModel->GetAnimationSpeed();
    _btleModel->SetAnimationSpeed(0);
}

void ActorObject::SetUnfreezeAnim() {
    if (!_btleModel || !_isFreezeAnim) return;
    // Must come before PlayAnim below, which would otherwise store the request again instead of
    // playing it.
    _isFreezeAnim = false;
    // _freezeAnimSpeed has two meanings: without a request during the freeze it is the speed from
    // before it, which is restored; with one it is the speed of that request.
    if (_freezeAnimName.empty()) {
        _btleModel->SetAnimationSpeed(_freezeAnimSpeed);
        return;
    }
    const std::string name = std::exchange(_freezeAnimName, {});
    PlayAnim(name, _freezeAnimSpeed, 0);
}

bool ActorObject::IsPlayAnim(const std::string& aniName) const {
    return _btleModel && _btleModel->IsPlayingAnim(aniName);
}

float ActorObject::GetCurrentNormalizedTime() const {
    return _btleModel ? _btleModel->GetCurrentNormalizedTime(0) : 0.0f;
}

void ActorObject::Load(const std::string& name, const CreateActorCmd& cmd) {
    _modleId = cmd.modelId;
    _layerName = cmd.layerName;
    // SetFlag takes a bit number and not a mask: bit 3 is 1 << 3 = 0x8, which is FLAG_SPRITE.
    SetFlag(3, cmd.isSpriteAsset);
    _sortingLayer = cmd.sortingLayer;
    _sortingOrder = cmd.sortingOrder;
    // Absent sizes are 0.
    _radius = !cmd.size.empty() ? cmd.size[0] : 0.0f;
    _height = cmd.size.size() > 1 ? cmd.size[1] : 0.0f;
    // A record of the pool starts unfrozen, whatever its last life left.
    _isFreezeAnim = false;
    _freezeAnimName.clear();
    _freezeAnimSpeed = 1;
    _isModelFailed = false;

    Node* node = Node::Create(name);
    node->SurviveSceneLoads();
    SetSceneNode(node);
    Transform* parent = cmd.parent.Get();
    SetParent(parent ? parent : BtleMgr::root(), false);
    position(cmd.pos);
    if (Transform* trans = transform()) trans->SetEulerAngles(cmd.dir);
    if (isSpriteAsset()) {
        auto* group = node->GetOrAddComponent<SortingGroup>();
        group->sortingLayerName = _sortingLayer;
        group->sortingOrder = _sortingOrder;
    }
    // Set before the routine starts, because _LoadModel gives the model back when it finds the
    // actor not loaded. The first animation is queued here for the same routine to play.
    _isLoaded = true;
    _waitPlayAniName = cmd.aniName;
    RoutineUtility::RunRoutine(_LoadModel(PooledRef<ActorObject>(this), _modleId));
}

// Static and given a PooledRef, because the actor can be unloaded and its record reused during
// each wait; the reference is resolved again after every co_await.
Routine ActorObject::_LoadModel(PooledRef<ActorObject> self, int modelId) {
    BtleModel* model = ObjPool::Get<BtleModel>();
    co_await model->LoadModelAsync(modelId);
    ActorObject* actor = self.Get();
    if (!model->isLoaded() || !actor || !actor->_isLoaded) {
        // Failed, or this life of the actor ended meanwhile: the model goes back, and the actor stays without one.
        if (actor && actor->_isLoaded) {
            if (model->isDropped()) Log::Err<BtleModel>("Load model error with modeId = {0}", modelId);
            actor->_isModelFailed = true;
            actor->_waitPlayAniName.clear();
        }
        // The routine owns the model until it is attached to an actor, so it has to give it back
        // itself on this path.
        model->UnLoad();
        co_return;
    }
    actor->_btleModel = model;
    model->SetParent(actor->transform(), false);
    model->localPosition(Vec3(0));
    actor->SetLayer(actor->_layerName, true);
    model->SetActive(true);
    co_await RoutineUtility::fixedStepWait;
    actor = self.Get();
    // An empty name means that the request was settled during the wait: PlayAnim has started
    // something else, or a freeze has dropped it. The model is compared too, as the actor may have
    // let go of it.
    if (!actor || !actor->_isLoaded || actor->_btleModel != model || actor->_waitPlayAniName.empty()) co_return;
    const std::string name = std::exchange(actor->_waitPlayAniName, {});
    model->PlayAnim(name, 1, 0);
}

void ActorObject::UnLoad() {
    // Cleared first, so that a model load still under way finds the actor gone and returns its
    // model.
    _isLoaded = false;
    _hangNodes.clear();
    if (BtleModel* model = std::exchange(_btleModel, nullptr)) model->UnLoad();
    Destroy();
}

void ActorObject::OnReuse() {
    ActorTransform::OnReuse();
    _flag = 0;
    _modleId = 0;
    _sortingOrder = 0;
    _isLoaded = false;
    _isModelFailed = false;
    _radius = _height = 0;
    _layerName.clear();
    _sortingLayer.clear();
    _waitPlayAniName.clear();
    _hangNodes.clear();
    // Only the pointer is dropped; UnLoad has already given the model back.
    _btleModel = nullptr;
}

// ---- Actor ----

void Actor::Load(const std::string& name, const CreateActorCmd& cmd) {
    if (isLoaded()) {
        Log::Err("Actor is already loaded, name = {0}", _actorName);
        return;
    }
    _actorName = name;
    // Has to come before ActorObject::Load, which sets the sprite flag; clearing afterwards would
    // lose it.
    _flag = 0;
    _rid = cmd.rid;
    ActorObject::Load(name, cmd);
    _fxMgr = ActorComponent::Get<ActorFxMgr>(this);
    // Set last, so that isLoaded() is true only once the node and the effects component exist. The
    // separate _isLoaded is already set by then, for the model routine.
    _flag |= FLAG_LOADED;
}

void Actor::UnLoad() {
    if (!isLoaded()) {
        Log::Err("Actor is already unLoad!");
        return;
    }
    EndAllActionSet();
    // A handler of 53 may do anything; this life of the actor must still be the one that is unloading after it.
    const PooledRef<Actor> self(this);
    // A copy, because a handler that unloads the actor clears _actorName while the event is still
    // being sent.
    const std::string name = _actorName;
    EventMgr::Notify(ActorMgr::EventActorUnloaded, name);
    // If a handler has already unloaded the actor, going on would return the effects component and
    // the record to their pools a second time.
    if (!self || !isLoaded()) return;
    // The handlers may have played new sets meanwhile.
    EndAllActionSet();
    _actorName.clear();
    _flag &= ~FLAG_LOADED;
    ObjPool::Reuse(_fxMgr);
    ActorObject::UnLoad();
    // Last, as the record may be handed out for another actor from here on.
    ObjPool::Reuse(this);
}

IActorFx* Actor::_MakeFx(int fxId) {
    if (fxId <= 0 || !_fxMgr) return nullptr;
    const EffectCfg* row = EffectCfgMgr::TryGetById(fxId);
    if (!row) {
        Log::Err("Effect cfg not found, id = {0}", fxId);
        return nullptr;
    }
    return _fxMgr->PlayFx(fxId, row->isLoop, *row);
}

int Actor::PlayFx(int fxId) {
    IActorFx* fx = _MakeFx(fxId);
    if (!fx) return -1;
    // The effect needs its parent before Play starts it, so _MakeFx leaves both to the callers.
    fx->SetParent(transform());
    return fx->Play();
}

int Actor::PlayFx(int fxId, const Vec3& pos, const std::string& hangNode, std::function<void()> onComplete) {
    IActorFx* fx = _MakeFx(fxId);
    if (!fx) return -1;
    Transform* parent = hangNode.empty() ? nullptr : GetHangNode(hangNode);
    fx->SetParent(parent ? parent : transform());
    fx->SetPos(pos);
    fx->SetOnComplete(std::move(onComplete));
    return fx->Play();
}

void Actor::StopFx(int uniqueId) {
    if (_fxMgr) _fxMgr->StopFx(uniqueId);
}

bool Actor::IsFxPlaying(int uniqueId) const {
    return ActorFxMgr::IsFxPlaying(uniqueId);
}

bool Actor::DoActionSet(CastArgs* args) {
    // Checked before a set is created, so that a refusal leaves the running sets as they are.
    if (!isLoaded() || !activeSelf() || !args || !args->CheckArgs()) return false;
    ActionSet* set = ActionMgr::CreateActionSet(this, args);
    if (!set) return false;
    const int ast = set->ASType();
    if (ast == ActorActionSet::AST_ACT) {
        // Only an act set with isBreak clears the running ones; without it the new set joins them
        // on the list.
        if (set->isBreak()) CancelActionSet(ActorActionSet::AST_ACT);
    } else {
        CancelActionSet(args->cookie(), ast);
    }
    // Added after the cancelling, so that it does not cancel itself, and before Start, so that it
    // can already be found or cancelled by its cookie while it starts.
    ActionSetList(ast).push_back(set);
    set->Start();
    return true;
}

void Actor::CancelActionSet(int ast) {
    // Loops until the list is empty instead of over a fixed count, because a cancelled set may
    // change the list. Each pass takes out at least the set it cancels.
    auto& list = ActionSetList(ast);
    while (!list.empty()) _CancelActionSet(list.back(), ast);
}

void Actor::CancelActionSet(int cookie, int ast) {
    const auto& list = ActionSetList(ast);
    for (size_t at = list.size(); at-- > 0;) {
        if (list[at]->cookie() == cookie) {
            _CancelActionSet(list[at], ast);
            // Returns after one match: cancelling may have changed the list, so the index no
            // longer means anything.
            return;
        }
    }
}

void Actor::CancelActActionSet(int cookie) {
    CancelActionSet(cookie, ActorActionSet::AST_ACT);
}

void Actor::_CancelActionSet(ActorActionSet* actionSet, int ast) {
    auto& list = ActionSetList(ast);
    // Off the list before Cancel, so that calls made from inside it cannot find and cancel the set
    // again.
    std::erase(list, actionSet);
    // Every set on an actor's lists is a playing action set.
    auto* set = static_cast<ActionSet*>(actionSet);
    const PooledRef<ActionSet> held(set);
    set->Cancel();
    // Cancel may have recycled the set; only one still in the same life is handed on.
    if (held) ActionMgr::TransferActionSet(set);
}

void Actor::EndActionSet(int ast) {
    // Ended sets may reach Lua, which may play or end sets on this list: the list is emptied first and the sets that
    // were on it are ended, the last first.
    std::vector<ActorActionSet*> ending = std::move(ActionSetList(ast));
    // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly.
    ActionSetList(ast).clear();
    std::vector<PooledRef<ActorActionSet>> refs(ending.begin(), ending.end());
    for (auto at = refs.rbegin(); at != refs.rend(); ++at) {
        // A set may have been ended by one that was ended before it; its reference is then empty
        // and it is skipped.
        if (ActorActionSet* set = at->Get()) set->End();
    }
}

void Actor::EndAllActionSet() {
    EndActionSet(ActorActionSet::AST_STATUS);
    EndActionSet(ActorActionSet::AST_ACT);
}

bool Actor::IsActionSetPlaying(int cookie, int ast) const {
    const auto& list = ast == ActorActionSet::AST_ACT ? mActionSetActList : mActionSetStatusList;
    return std::any_of(list.begin(), list.end(),
                       [cookie](const ActorActionSet* set) { return set->cookie() == cookie; });
}

void Actor::Update(float deltaTime) {
    const PooledRef<Actor> self(this);
    _DriveList(ActorActionSet::AST_ACT, deltaTime);
    if (!self || !isLoaded()) return;
    _DriveList(ActorActionSet::AST_STATUS, deltaTime);
}

void Actor::_DriveList(int ast, float deltaTime) {
    const PooledRef<Actor> self(this);
    auto& list = ActionSetList(ast);
    for (size_t at = list.size(); at-- > 0;) {
        // Sets may have left the list since the last step. If the set at index 4 of 5 ends others
        // until 2 remain, the next index 3 is out of range: it is put back to 2, and the loop goes
        // on with index 1. With an empty list it becomes 0 and the walk stops.
        if (at >= list.size()) {
            at = list.size();
            continue;
        }
        ActorActionSet* set = list[at];
        if (set->ShouldEnded()) {
            // Erased before End, so that code reached from End no longer sees the set on the list.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            set->End();
        } else {
            set->Update(deltaTime);
        }
        // The list is a member of the actor; after an unload it would be empty or belong to the
        // record's next life.
        if (!self || !isLoaded()) return;
    }
}

void Actor::OnReuse() {
    ActorObject::OnReuse();
    _rid = 0;
    _actorName.clear();
    // The sets are not ended here; UnLoad has done that before it returns the record.
    mActionSetActList.clear();
    mActionSetStatusList.clear();
    _fxMgr = nullptr;
}

}  // namespace stage
