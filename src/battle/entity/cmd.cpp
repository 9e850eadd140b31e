/*
 * Carries commands to their handlers and returns them to their pools. Each result type has its own
 * table from command type to handler; Execute prepares the command, calls the handler from the
 * table of the requested result, then finishes the command. Pooled commands reset themselves in
 * Recycle, while the two shared ones are only cleared and stay with their owner.
 */
#include "battle/entity/cmd.h"

#include <algorithm>

#include "base/util/log.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_scene.h"

namespace stage {

template <class TResult>
std::unordered_map<int, typename CmdHandler<TResult>::Handler>& CmdHandler<TResult>::_Handlers() {
    // A static inside a template member, so each TResult gets a separate table, made at first use.
    static auto& handlers = Immortal<std::unordered_map<int, Handler>>();
    return handlers;
}

template <class TResult>
void CmdHandler<TResult>::AddHandler(CmdType type, Handler handler) {
    auto& handlers = _Handlers();
    if (handlers.contains(static_cast<int>(type))) {
        Log::Err("Cmd handler is register repeat：type = {0}", type);
        return;
    }
    handlers.emplace(static_cast<int>(type), std::move(handler));
}

template <class TResult>
TResult CmdHandler<TResult>::Call(Cmd& cmd) {
    auto& handlers = _Handlers();
    const auto found = handlers.find(static_cast<int>(cmd.type()));
    if (found == handlers.end()) {
        Log::Err("Cmd handler is not found：type = {0}", cmd.type());
        // Null for the pointer results, false for bool and nothing for void, so callers must be
        // ready for null.
        return TResult();
    }
    // A copy: the handler may register others while it runs.
    const Handler handler = found->second;
    return handler(cmd);
}

// The member bodies are visible only here, so a new result type needs a line here and an extern
// one in the header.
template class CmdHandler<void>;
template class CmdHandler<Entity*>;
template class CmdHandler<Actor*>;
template class CmdHandler<bool>;

void CreateEntityCmd::Init() {
    _obj = ObjPool::Get<CObj>();
}

void CreateEntityCmd::OnPreExecute() {
    if (!_obj) return;
    // Done at execution, so the type the issuer filled in decides the id; a positive rid is kept.
    if (_obj->rid <= 0) _obj->rid = EntityUtil::GenerateHostObjId(static_cast<int>(_obj->eType));
    // With a scene height of 1, a y of 0.2 becomes 1 and a y of 3 stays.
    _obj->pos.y = std::max(_obj->pos.y, BtleScene::sceneHeight);
}

// Leaves the command itself to the caller, so each Recycle can reset its own fields first and
// return the command under its own type.
void CreateEntityCmd::_RecycleFields() {
    onCreateComplete = nullptr;
    ObjPool::Reuse(_obj);
}

void CreateEntityCmd::Recycle() {
    _RecycleFields();
    ObjPool::Reuse(this);
}

void CreateAvatarCmd::Recycle() {
    _RecycleFields();
    ObjPool::Reuse(this);
}

void CreateTrapCmd::Recycle() {
    _RecycleFields();
    srcRid = 0;
    trapId = 0;
    ObjPool::Reuse(this);
}

void CreateActorCmd::Recycle() {
    parent = nullptr;
    size.clear();
    aniName.clear();
    layerName.clear();
    sortingLayer.clear();
    isSpriteAsset = false;
    sortingOrder = 0;
    modelId = 0;
    ObjPool::Reuse(this);
}

void PlayActionSetCmd::Init() {
    castArgs = ObjPool::Get<CastArgs>();
}

void PlayActionSetCmd::Recycle() {
    // A handler takes the arguments (and clears this field); with no handler they would be lost.
    ObjPool::Reuse(castArgs);
    ObjPool::Reuse(this);
}

void OnSkillAttackCmd::Recycle() {
    rid = skillId = rangeId = hitFxId = maxAttackNum = 0;
    // Back to 1, not 0, because hits are counted from 1.
    whatTimes = 1;
    isUseSelectType = false;
    ObjPool::Reuse(this);
}

// Runs after every execution of the shared instance, so neither the callbacks nor what they
// capture outlive the hit.
void OnAmmoAttackCmd::_Clear() {
    srcRid = skillId = addBuffId = ammoId = dmgId = maxNum = 0;
    size = 0;
    attackPos = Vec3(0);
    ammoObj = nullptr;
    OnHit = nullptr;
    OnHitCheck = nullptr;
}

void OnAmmoAttackCmd::Recycle() {
    _Clear();
    ObjPool::Reuse(this);
}

// Drops the borrowed pointers once the handler is done; the command does not own their targets.
void OnBuffDmgCmd::_Clear() {
    dmgId = 0;
    dbase = nullptr;
    target = nullptr;
}

void OnBuffDmgCmd::Recycle() {
    _Clear();
    ObjPool::Reuse(this);
}

void PlaySkillMoveCmd::Recycle() {
    ObjPool::Reuse(this);
}

}  // namespace stage
