/*
 * Makes an entity's battle decisions: a throttled tick runs a behaviour tree, whose nodes call
 * back into the component to cast, approach, stop or march. What belongs to one entity sits in the
 * component, while the two battle trees are static and behaviour changes by pointing _aiRoot at
 * the other one. Walks carry an owner id, so an approach and the forward march can be told apart.
 * Init has to come first, as it fetches the skill manager and picks a tree; Active then lets the
 * ticks through.
 */
#include "battle/ai/entity_ai_mgr.h"

#include <cmath>

#include "base/time/time_mgr.h"
#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_util.h"
#include "battle/rules/entity_skill.h"
#include "battle/util/btle_scene.h"
#include "config/battle_cfgs.h"

namespace stage {

// ---- EntityAIMgr ----

void EntityAIMgr::Init(Entity* e) {
    EntityComponent::Init(e);
    _nextUpdateTime = 0;
    _skillMgr = e ? e->skillMgr() : nullptr;
    InitAINodes();
}

void EntityAIMgr::Update(float /*deltaTime*/) {
    const int64_t now = TimeMgr::clientStartup();
    if (now < _nextUpdateTime) return;
    // Counts from now and not from the missed due time, so late frames are not made up: due at 100
    // but reached at 130, the next tick is due at 230.
    _nextUpdateTime = now + TICK_MS;
    OnUpdateAI();
}

void EntityAIMgr::OnUpdateAI() {
    if (isActive() && _aiRoot && _entityRef) _aiRoot->Process(*this);
}

void EntityAIMgr::Deactive() {
    if (!isActive()) return;
    RemoveFlag(FLAG_ACTIVE);
    if (_entityRef && _entityRef->mover()) StopMoveForward();
}

void EntityAIMgr::OnReuse() {
    _skillMgr = nullptr;
    // Runs ahead of the base reset because it needs the active flag and _entityRef to stop a march
    // still under way.
    Deactive();
    EntityComponent::OnReuse();
    _nextUpdateTime = 0;
}

bool EntityAIMgr::IsCanMove() {
    return _dbaseRef && !_dbaseRef->IsLockMove();
}

bool EntityAIMgr::IsMovingBySysId(int id) {
    IEntityMover* mover = _entityRef ? _entityRef->mover() : nullptr;
    return mover && mover->IsMovingBySysId(id);
}

bool EntityAIMgr::StopMoveForward() {
    IEntityMover* mover = _entityRef ? _entityRef->mover() : nullptr;
    return mover && mover->StopMove(MOVE_FORWARD);
}

bool EntityAIMgr::MoveForward() {
    if (IsMovingBySysId(MOVE_FORWARD)) return true;
    IEntityMover* mover = _entityRef ? _entityRef->mover() : nullptr;
    if (!mover || !_actorRef || !_dbaseRef) return false;
    const float border = _dbaseRef->aiMoveForward().x > 0 ? BtleScene::sceneRightBorder : BtleScene::sceneLeftBorder;
    const Vec3& pos = _actorRef->position();
    // Within one unit of the border the march counts as done and no walk starts: with the border
    // at 20, a unit at 19.4 stays put.
    if (std::fabs(border - pos.x) <= 1.0f) return true;
    return mover->MoveTo(MOVE_FORWARD, Vec3(border, pos.y, pos.z));
}

// ---- EntityBtleAIMgr ----

void EntityBtleAIMgr::InitAINodes() {
    // The trees are static, so the first component to get here builds them for all later ones;
    // state of a single entity must therefore stay out of the nodes.
    if (!_isInit) {
        _isInit = true;
        _btleAIRoot = ObjPool::Get<AIRoot>();
        auto* selector = ObjPool::Get<SelectorNode>();
        _btleAIRoot->AddChild(selector);
        selector->AddChild(ObjPool::Get<TryCastSkillNode>());
        auto* notNode = ObjPool::Get<NotNode>();
        notNode->AddChild(ObjPool::Get<IsCanMoveNode>());
        selector->AddChild(notNode);
        selector->AddChild(ObjPool::Get<FindSkillTargetNode>());
        auto* sequence = ObjPool::Get<SequenceNode>();
        sequence->AddChild(ObjPool::Get<stage::IsHasEnemyInView>());
        sequence->AddChild(ObjPool::Get<StopForwardMoveNode>());
        selector->AddChild(sequence);
        selector->AddChild(ObjPool::Get<MoveForwardNode>());

        _stayAIRoot = ObjPool::Get<AIRoot>();
        auto* staySelector = ObjPool::Get<SelectorNode>();
        _stayAIRoot->AddChild(staySelector);
        staySelector->AddChild(ObjPool::Get<TryCastSkillNode>());
    }
    // Outside the guard, since _aiRoot belongs to each component and would stay null in all but
    // the first.
    Change2BtleAI();
}

bool EntityBtleAIMgr::IsHasEnemyInView() {
    return EntityUtil::IsAnyEnemyInSight(_entityRef);
}

bool EntityBtleAIMgr::TryCastSkill() {
    if (!_entityRef || !_skillMgr) return false;
    if (_entityRef->IsSkillPrepareTime()) return true;
    // Both locks must hold to give up here; with one of them the loop still runs and IsCanUse
    // decides skill by skill.
    if (_entityRef->IsNormalSkillLocked() && _entityRef->IsSkillLocked()) return false;
    // The first usable skill with a target in its range is cast, and the tick ends there whether or not the cast
    // started: the unit is busy with it. The cast runs Lua, which may end this entity: nothing is read after it.
    for (EntitySkill* skill : _skillMgr->skills()) {
        if (!skill->IsCanUse()) continue;
        Entity* target = skill->FindSkillViewRangeTarget();
        if (!target) continue;
        _skillMgr->CastSkill(skill->skillId(), target);
        return true;
    }
    return false;
}

bool EntityBtleAIMgr::FindSkillTarget() {
    if (!_entityRef || !_skillMgr || !_dbaseRef) return false;
    if (!_entityRef->IsCanCastSkill()) return false;
    // An approach under way is left to finish, so neither skill nor target is chosen anew until it
    // ends.
    if (IsMovingBySysId(MOVE_APPROACH)) return true;
    const RangeCfg* view = RangeCfgMgr::GetById(_dbaseRef->viewRangeId());
    if (!view) return false;
    for (EntitySkill* skill : _skillMgr->skills()) {
        if (!skill->IsCanUse()) continue;
        if (Entity* target = skill->FindSkillViewRangeTarget(view)) {
            MoveToSkillTarget(skill, target);
            return true;
        }
    }
    return false;
}

void EntityBtleAIMgr::MoveToSkillTarget(EntitySkill* skill, Entity* target) {
    IEntityMover* mover = _entityRef ? _entityRef->mover() : nullptr;
    if (!mover || !_actorRef || !target || !target->actor()) return;
    const float r = skill->viewRange();
    const Vec3& own = _actorRef->position();
    const Vec3& at = target->actor()->position();
    // Stops on the side the unit comes from: for a target at x 2 and a range of 3, a unit at 10
    // goes to 5 and one at -6 goes to -1.
    const float x = own.x > at.x ? at.x + r : at.x - r;
    mover->MoveTo(MOVE_APPROACH, Vec3(x, own.y, at.z));
}

// ---- EntityHeroAIMgr ----

void EntityHeroAIMgr::MoveToSkillTarget(EntitySkill* skill, Entity* target) {
    IEntityMover* mover = _entityRef ? _entityRef->mover() : nullptr;
    if (!mover || !_actorRef || !target || !target->actor()) return;
    const Vec3& own = _actorRef->position();
    const Vec3& at = target->actor()->position();
    _dstPos = Vec3(at.x, own.y, at.z);
    // More than half a unit off the lane, the hero walks straight along z first, and
    // _OnMoveComplete starts the x leg from the fields saved here.
    if (std::fabs(own.z - at.z) > 0.5f) {
        _dstStopDis = skill->viewRange();
        const PooledRef<EntityHeroAIMgr> self(this);
        mover->MoveTo(MOVE_APPROACH, Vec3(own.x, own.y, at.z), [self](int sysId, bool isSucc) {
            if (EntityHeroAIMgr* ai = self.Get()) ai->_OnMoveComplete(sysId, isSucc);
        });
    } else {
        mover->MoveTo(MOVE_APPROACH, _dstPos);
    }
}

void EntityHeroAIMgr::_OnMoveComplete(int /*sysId*/, bool isSucc) {
    if (!isSucc || !_actorRef || !_entityRef || !_entityRef->mover()) return;
    const float stop = _dstStopDis - 0.5f;
    // The half unit puts the hero just inside the range: with a range of 3 and a target saved at x
    // 10, a hero at 4 stops at 7.5. The target's place is the one saved when the walk began.
    _dstPos.x = _actorRef->position().x > _dstPos.x ? _dstPos.x + stop : _dstPos.x - stop;
    _entityRef->mover()->MoveTo(MOVE_APPROACH, _dstPos);
}

}  // namespace stage
