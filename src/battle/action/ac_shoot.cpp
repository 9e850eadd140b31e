/*
 * Turns one row of the projectile group table into projectiles and holds them until the action
 * ends. Start makes a record for each listed id that has a row and a maker, and launches it at
 * once or through a timer. Update drives the records and finishes the action once none is still
 * running; End cancels pending timers and recycles the records. The maker must be installed before
 * Start, or the group stays empty and the first Update finishes the action.
 */
#include "battle/action/ac_shoot.h"

#include <utility>

#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "config/battle_cfgs.h"
#include "platform/util/immortal.h"
#include "services/sound_mgr.h"

namespace stage {

// ---- AmmoUtil ----

void AmmoUtil::SetMaker(Maker maker) {
    Immortal<Maker>() = std::move(maker);
}

IAmmo* AmmoUtil::CreateAmmo(Actor* actor, ActionSet* actionSet, int ammoId, int groupIndex) {
    const AmmoCfg* row = AmmoCfgMgr::TryGetById(ammoId);
    if (!row) {
        Log::Err("Ammo cfg not found, id = {0}", ammoId);
        return nullptr;
    }
    const Maker& maker = Immortal<Maker>();
    IAmmo* ammo = maker ? maker(row->moveType) : nullptr;
    if (ammo) ammo->InitAmmo(actor, actionSet, ammoId, groupIndex);
    return ammo;
}

// ---- AcShoot ----

void AcShoot::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _groupId = data ? data->Get("ammo_group", 0) : 0;
    _groupCfg = nullptr;
    _ammos.clear();
}

void AcShoot::Start() {
    isStarted = true;
    if (_groupId <= 0) {
        isFinished = true;
        return;
    }
    _groupCfg = AmmoGroupCfgMgr::TryGetById(_groupId);
    if (!_groupCfg) {
        isFinished = true;
        Log::Err("Ammo group cfg not found, id = {0}", _groupId);
        return;
    }
    const AmmoGroupCfg& group = *_groupCfg;
    _ammos.reserve(group.ammoIds.size());
    if (Actor* actor = this->actor()) SoundMgr::PlaySoundAtPos(group.bornSound, actor->position(), true);
    for (size_t index = 0; index < group.ammoIds.size(); ++index) {
        IAmmo* ammo = AmmoUtil::CreateAmmo(actor(), actionSet(), group.ammoIds[index], static_cast<int>(index));
        if (!ammo) continue;
        // Listed before the launch, so End recycles the record even when LoadAmmo fails. A skipped
        // id does not shift the later ones: if the second of three ids has no row, the third still
        // gets group index 2 and the delay at place 2.
        _ammos.push_back(ammo);
        const int delay = _GetDelayedTime(group.delayedTime, index);
        if (delay <= 0) {
            _GenerateAmmo(ammo);
        } else {
            // The end of the action cancels the timer, so it may hold the action and the projectile.
            ammo->delayedTimerId(StaticTimerHeap::AddMillisecondTimer(delay, 0, [this, ammo] { _GenerateAmmo(ammo); }));
        }
    }
}

void AcShoot::_GenerateAmmo(IAmmo* ammo) {
    // Cleared first, because End removes the timer of any record whose id is not 0, and this one
    // has fired or was never set.
    ammo->delayedTimerId(0);
    if (!ammo->LoadAmmo()) return;
    const CastArgs* args = castArgs();
    if (_groupCfg) ammo->Place(*_groupCfg, args && args->isHasTarget);
    ammo->Begin();
}

void AcShoot::Update(float deltaTime) {
    // By index against the present count: a hit may run Lua, which may end this action.
    const PooledRef<AcShoot> self(this);
    bool allEnded = true;
    for (size_t at = 0; at < _ammos.size(); ++at) {
        IAmmo* ammo = _ammos[at];
        if (ammo->isEnd()) continue;
        ammo->Update(deltaTime);
        if (!self) return;
        if (!ammo->isEnd()) allEnded = false;
    }
    if (allEnded) isFinished = true;
}

void AcShoot::End(bool /*isCancel*/) {
    // Moved out first, so a nested End finds an empty list and recycles nothing twice.
    std::vector<IAmmo*> ammos = std::move(_ammos);
    _ammos.clear();
    for (IAmmo* ammo : ammos) {
        if (ammo->delayedTimerId() != 0) {
            StaticTimerHeap::RemoveTimer(ammo->delayedTimerId());
            ammo->delayedTimerId(0);
        }
        ammo->OnRecycle();
    }
    isEnded = true;
}

void AcShoot::OnRecycle() {
    // ActionSet::End skips End for an action that may not end yet, so timers and projectiles are
    // then released here.
    if (!isEnded) End(false);
    _groupCfg = nullptr;
    ObjPool::Reuse(this);
}

int AcShoot::_GetDelayedTime(const std::vector<int>& delayedTime, size_t index) {
    // A list shorter than the group means no delay for the rest: with {0, 200} the third
    // projectile launches at once.
    return index < delayedTime.size() ? delayedTime[index] : 0;
}

}  // namespace stage
