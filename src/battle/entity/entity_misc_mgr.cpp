/*
 * Brings entities to their end, by a countdown, by spent casts or through the death sequence. The
 * countdown marks the entity dead; the sequence raises the death events, plays "Die" and has
 * EntityMgr remove the entity. Timer and routine can outlast this component, so both reach it and
 * the entity through PooledRefs, and OnRecycle stops both.
 */
#include "battle/entity/entity_misc_mgr.h"

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/actor/actor_mgr.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "config/battle_cfgs.h"
#include "core/util/routine_utility.h"

namespace stage {

namespace {

void KillOnTimer(const PooledRef<Entity>& entity) {
    if (Entity* alive = entity.Get(); alive && !alive->isDestroyed()) alive->SetAsDead(0);
}

}  // namespace

void EntityMiscMgr::BeginDeadCoundown(int time) {
    // A time of 0 or less leaves a running countdown alone; a positive one replaces it. A trap
    // with 1000 ms left that makes its last cast therefore lives 3000 ms more.
    if (time <= 0) return;
    _StopDeadTimer();
    const PooledRef<EntityMiscMgr> self(this);
    const PooledRef<Entity> entity(_entityRef);
    _deadTimer = StaticTimerHeap::AddMillisecondTimer(time, 0, [self, entity] {
        // The timer has fired, so its id is forgotten before the kill; a later _StopDeadTimer then
        // has nothing to remove.
        if (EntityMiscMgr* misc = self.Get()) misc->_deadTimer = 0;
        KillOnTimer(entity);
    });
}

void EntityMiscMgr::OnSkillCastSucceed(int skillid) {
    (void)skillid;
    // 0 means no limit. With 2 charges the first cast leaves 1 and returns, the second reaches 0
    // and starts the countdown, and later casts stop at this test.
    if (_castSkillTimes <= 0) return;
    if (--_castSkillTimes > 0) return;
    if (_entityRef) _entityRef->SetLockAll(LockReason::Dead);
    BeginDeadCoundown(3000);
}

void EntityMiscMgr::_StopDeadTimer() {
    if (_deadTimer > 0) StaticTimerHeap::RemoveTimer(_deadTimer);
    _deadTimer = 0;
}

void EntityMiscMgr::OnDead() {
    // Otherwise the countdown could fire while the death sequence is under way.
    _StopDeadTimer();
    const PooledRef<EntityMiscMgr> self(this);
    const RoutineHandle routine = RoutineUtility::RunRoutine(_OnEntityDead(self, PooledRef<Entity>(_entityRef)));
    // The first step ran Lua, which may have ended the entity and this component with it.
    if (self && Routines::IsRunning(routine)) _routine = routine;
}

// Static, with the refs taken by value: the coroutine's frame owns them, and no this pointer is
// held across a wait.
Routine EntityMiscMgr::_OnEntityDead(PooledRef<EntityMiscMgr> self, PooledRef<Entity> entity) {
    {
        Entity* e = entity.Get();
        const EntityDbase* dbase = e ? e->dbase() : nullptr;
        if (!dbase) co_return;
        // Read before the first event, whose handlers may end the entity.
        const bool isAvatar = e->IsAvatar();
        EventMgr::Notify(EventEntityDead, e->rid(), dbase->killer(), static_cast<int>(dbase->eType()), dbase->cfgId(),
                         dbase->level(), dbase->height());
        if (isAvatar) EventMgr::Notify(EventAvatarDead);
    }
    co_await NextFrame{};

    // Called before each removal: RemoveEntity may recycle this component, and OnRecycle would
    // then kill the very routine that is running.
    auto finish = [&self] {
        if (EntityMiscMgr* misc = self.Get()) misc->_routine = {};
    };
    Entity* e = entity.Get();
    if (!e || e->isDestroyed()) {
        finish();
        co_return;
    }
    if (Actor* actor = e->actor()) {
        actor->SetUnfreezeAnim();
        actor->EndActionSet(ActorActionSet::AST_STATUS);
        actor->EndActionSet(ActorActionSet::AST_ACT);
    }
    // The actor calls above may have ended the entity, so it is fetched anew.
    e = entity.Get();
    if (!e || e->isDestroyed()) {
        finish();
        co_return;
    }
    // A trap goes at once, without effect or animation.
    if (e->IsTrap()) {
        finish();
        EntityMgr::Instance().RemoveEntity(e);
        co_return;
    }
    bool played = false;
    if (Actor* actor = e->actor()) {
        const HeroCfg* row = e->dbase() ? HeroCfgMgr::GetById(e->dbase()->cfgId()) : nullptr;
        if (row && row->deadEffect > 0) FxMgr::PlaySceneFx(row->deadEffect, actor->position() + Vec3(0, 0, -0.1f));
        played = actor->PlayAnim("Die", 1, 0);
    }
    if (!played) {
        co_await RoutineUtility::fixedStepWait;
    } else {
        co_await RoutineUtility::halfSecondWait;
        while (true) {
            e = entity.Get();
            Actor* actor = e && !e->isDestroyed() ? e->actor() : nullptr;
            // Polled once a frame until the actor is gone, another animation has replaced "Die",
            // or 95 percent of it has played.
            if (!ActorExt::CheckValid(actor) || !actor->IsPlayAnim("Die") ||
                actor->GetCurrentNormalizedTime() >= 0.95f) {
                co_await NextFrame{};
                break;
            }
            co_await NextFrame{};
        }
    }
    finish();
    // Removed whether or not the model ever loaded, so that no dead entity stays behind.
    e = entity.Get();
    if (e && !e->isDestroyed()) EntityMgr::Instance().RemoveEntity(e);
}

void EntityMiscMgr::OnRecycle() {
    _castSkillTimes = 0;
    _StopDeadTimer();
    // The handle is emptied before the kill, so the component no longer shows as dying.
    if (_routine) RoutineUtility::KillRoutine(std::exchange(_routine, {}));
    // Comes last, since the object belongs to the pool from here on.
    ObjPool::Reuse(this);
}

void EntityMiscMgr::OnReuse() {
    EntityComponent::OnReuse();
    _deadTimer = 0;
    _castSkillTimes = 0;
    _routine = {};
}

}  // namespace stage
