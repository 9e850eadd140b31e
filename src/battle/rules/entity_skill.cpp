/*
 * Casts an entity's skills and keeps their cooldowns, charges and choice of target.
 * EntitySkillMgr::Init builds a skill for each configured id, and CastSkill hands over to DoCast,
 * which starts an action set and, if that succeeds, books the cost of the cast. A skill with
 * several charges spends one and regains it by timer, while the others compare the client clock
 * with a ready time. A lock time also puts the whole carrier into prepare time until a second
 * timer ends it. Both timers hold a PooledRef, since the skill may be recycled before they fire.
 */
#include "battle/rules/entity_skill.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_scene.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"

namespace stage {

// ---- EntitySkill ----

bool EntitySkill::SetSkill(Entity* e, int skillId) {
    _skillId = skillId;
    _carrier = e;
    _cfg = SkillCfgMgr::GetById(skillId);
    // On false _AddSkill recycles the skill without listing it.
    if (!_cfg) return false;
    _weight = _cfg->priority;
    _targetType = static_cast<SkillTargetType>(_cfg->target);
    _selectType = static_cast<SkillSelectType>(_cfg->targetType);
    _selectVal = _cfg->targetVal;
    _skillTimes = _cfg->maxTimes;
    // A maximum of 1 or less means an ordinary cooldown skill; above that the skill starts with
    // all its charges.
    _isByTimes = _cfg->maxTimes > 1;
    _lockTime = _cfg->lockTime;
    _dmgTimes = static_cast<int>(_cfg->dmgID.size());
    _viewRangeCfg = RangeCfgMgr::GetById(_cfg->rangeID);
    _attackRangeCfg = RangeCfgMgr::TryGetById(_cfg->attackRangeID);
    return true;
}

float EntitySkill::viewRange() const {
    return _viewRangeCfg ? _viewRangeCfg->rangeSize1 : 0.0f;
}

bool EntitySkill::IsCanUse() const {
    if (!_carrier || !_cfg) return false;
    // Prepare time belongs to the carrier, so the lock time of one skill holds back all its
    // others.
    if (_carrier->IsSkillPrepareTime() || IsInCDTime()) return false;
    return !(_isByTimes && _skillTimes <= 0);
}

bool EntitySkill::IsInCDTime() const {
    // A skill with charges is never in cooldown; its waiting shows as `_skillTimes` at 0.
    return !_isByTimes && TimeMgr::clientStartup() < _cdTime;
}

// Buffs add and take off their amounts here. The sum is read at the next cast, so a cooldown
// already running keeps its end, and the charge timer does not use it.
void EntitySkill::AddCDTime(int time) {
    _addCDTime = BtleUtil::Saturate(int64_t{_addCDTime} + time);
}

Entity* EntitySkill::FindSkillViewRangeTarget(const RangeCfg* range) const {
    // Needs neither a range nor a list of entities.
    if (_targetType == SkillTargetType::Self) return _carrier;
    const std::vector<Entity*>& entities = EntityMgr::Instance().entityList();
    if (entities.empty() || !range || !_carrier) return nullptr;
    const auto fits = [&](const Entity* e) {
        return !EntityExt::CheckDead(e) && e->IsReceiveDmg() &&
               SkillHelper::IsMatchTargetType(_targetType, _carrier, e) &&
               SkillHelper::IsInSkillRange(_carrier, e, *range);
    };
    if (SkillHelper::PicksNearest(_selectType)) {
        // A result that is set is final, even when it holds null; only an empty optional goes on
        // to the full scan.
        if (const std::optional<Entity*> nearest = SkillHelper::FindNearest(_carrier, *range, _targetType, fits)) {
            return *nearest;
        }
    }
    std::vector<Entity*>* list = IListPool<Entity*>::Get(16);
    std::vector<Entity*>* near = IListPool<Entity*>::Get(64);
    for (Entity* e : SkillHelper::RangeCandidates(_carrier, *range, _targetType, *near)) {
        if (fits(e)) list->push_back(e);
    }
    // Lent to RangeCandidates for the loop, so it goes back only after it.
    IListPool<Entity*>::Release(near);
    Entity* target = SkillHelper::SelectSkillTarget(_carrier, _selectType, _selectVal, *list);
    IListPool<Entity*>::Release(list);
    return target;
}

bool EntitySkill::DoCast(Entity* target) {
    // Past this check `_carrier` and `_cfg` are not null, which the rest relies on.
    if (!IsCanUse()) return false;
    if (_cfg->actionSet.empty()) {
        Log::Err("Skill actionSet is not config, skillId = {0}", _skillId);
        return false;
    }
    EntityExt::FaceTo2D(_carrier, target);

    auto* cmd = Cmd::Get<PlayActionSetCmd>();
    CastArgs& args = *cmd->castArgs;
    args.SetActor(_carrier->actor());
    args.skillId = _skillId;
    args.actionSet = std::string(_cfg->actionSet);
    args.sceneHeight = BtleScene::sceneHeight;
    args.timeScale = _carrier->dbase() ? _carrier->dbase()->atkSpeed() : 1.0f;
    args.isHasTarget = false;
    // The aimed position comes from a new search in the attack range; `target` only turns the
    // caster. It is copied, so the set does not follow a target that moves on.
    if (_cfg->inheritTarget == 1 && _attackRangeCfg) {
        if (Entity* aimed = FindSkillViewRangeTarget(_attackRangeCfg); aimed && aimed->actor()) {
            args.isHasTarget = true;
            args.targetPos = aimed->actor()->position();
        }
    }
    // Starting the set may reach Lua, which may end the caster and this skill with it.
    const PooledRef<EntitySkill> self(this);
    const PooledRef<Entity> carrier(_carrier);
    if (!cmd->Execute<bool>()) return false;
    // The set has started, so the cast still counts as done when the caster is gone; only the
    // booking is left out.
    if (self && carrier && !carrier.Get()->isDestroyed()) _OnSkillCastAfter();
    return true;
}

void EntitySkill::_OnSkillCastAfter() {
    if (IEntityMiscMgr* misc = _carrier->miscMgr()) misc->OnSkillCastSucceed(_skillId);
    if (_isByTimes) {
        --_skillTimes;
        // A single timer runs at a time and starts itself again until the charges are full. With 3
        // charges and a `cdTime` of 5000, casts at 0 and 1000 leave 1 charge, and the two come
        // back at 5000 and 10000.
        if (_timesTimerId == 0) _StartChargeTimer();
    } else {
        // A `cdTime` of 8000 with -2000 from buffs is ready 6000 ms after the cast.
        _cdTime = TimeMgr::clientStartup() + _cfg->cdTime + _addCDTime;
    }
    if (_lockTime > 0) {
        _carrier->SetSkillPrepareTime();
        // An earlier lock timer must go first, or it would end the new prepare time too soon.
        StaticTimerHeap::RemoveTimer(std::exchange(_lockTimerId, 0));
        const PooledRef<EntitySkill> self(this);
        _lockTimerId = StaticTimerHeap::AddMillisecondTimer(_lockTime, 0, [self] {
            if (EntitySkill* skill = self.Get()) skill->_OnSkillLockTimeout();
        });
    }
}

void EntitySkill::_StartChargeTimer() {
    const PooledRef<EntitySkill> self(this);
    _timesTimerId = StaticTimerHeap::AddMillisecondTimer(std::max(_cfg->cdTime, 0), 0, [self] {
        if (EntitySkill* skill = self.Get()) skill->_OnAddSkillTimes();
    });
}

void EntitySkill::_OnAddSkillTimes() {
    // 0 means that no charge timer runs; left set, it would keep later casts from starting one.
    _timesTimerId = 0;
    ++_skillTimes;
    if (_cfg && _skillTimes < _cfg->maxTimes) _StartChargeTimer();
}

void EntitySkill::_OnSkillLockTimeout() {
    _lockTimerId = 0;
    if (EntityExt::CheckValid(_carrier)) _carrier->SetNotSkillPrepareTime();
}

int EntitySkill::GetSkillDmgId(int times) const {
    if (!_cfg || _cfg->dmgID.empty()) return 0;
    // `times` counts from 1, and a number out of range falls back to the first id: with three ids,
    // 2 gives the second, while 0 and 4 give the first.
    const int index = times > _dmgTimes || times < 1 ? 0 : times - 1;
    return _cfg->dmgID[static_cast<size_t>(index)];
}

void EntitySkill::OnReuse() {
    // Both timers go before the object is used again, so neither can fire for its next skill.
    StaticTimerHeap::RemoveTimer(std::exchange(_timesTimerId, 0));
    StaticTimerHeap::RemoveTimer(std::exchange(_lockTimerId, 0));
    _cdTime = 0;
    _dmgTimes = 0;
    _addCDTime = 0;
    _carrier = nullptr;
    _cfg = nullptr;
    _viewRangeCfg = nullptr;
    _attackRangeCfg = nullptr;
}

// Skills and the normal attack have separate locks, so a buff can block one and leave the other.
bool NormalSkill::IsCanUse() const {
    return carrier() && !carrier()->IsSkillLocked() && EntitySkill::IsCanUse();
}

bool NormalAttack::IsCanUse() const {
    return carrier() && !carrier()->IsNormalSkillLocked() && EntitySkill::IsCanUse();
}

// ---- EntitySkillMgr ----

template <class T>
void EntitySkillMgr::_AddSkill(Entity* e, int skillId) {
    // The first skill with an id stays, so an attack id that is also in the skill list remains a
    // NormalSkill.
    if (_id2Skills.contains(skillId)) {
        Log::Err("Skill is repeated, skillId = {0}, cfgId = {1}", skillId, e->dbase()->cfgId());
        return;
    }
    T* skill = ObjPool::Get<T>();
    if (!skill->SetSkill(e, skillId)) {
        skill->Recycle();
        return;
    }
    _skills.push_back(skill);
    _id2Skills.emplace(skillId, skill);
}

void EntitySkillMgr::Init(Entity* e) {
    EntityComponent::Init(e);
    const EntityDbase* dbase = e ? e->dbase() : nullptr;
    if (!dbase) return;
    _skills.reserve(dbase->skills().size() + 1);
    for (int id : dbase->skills()) _AddSkill<NormalSkill>(e, id);
    // Highest weight first; equal weights keep the order of the entity's list.
    std::stable_sort(_skills.begin(), _skills.end(),
                     [](const EntitySkill* a, const EntitySkill* b) { return a->weight() > b->weight(); });
    // Added after the sort, so the normal attack stands last whatever its weight.
    if (dbase->attackId() > 0) _AddSkill<NormalAttack>(e, dbase->attackId());
}

bool EntitySkillMgr::CastSkill(int skillId, Entity* target) {
    EntitySkill* skill = TryGetSkill(skillId);
    if (!skill) return false;
    const PooledRef<EntitySkillMgr> self(this);
    // A cast that fails leaves the entity moving; only a successful one stops it below.
    if (!skill->DoCast(target)) return false;
    if (self && _entityRef && !_entityRef->isDestroyed()) {
        if (IEntityMover* mover = _entityRef->mover()) mover->StopMove();
    }
    return true;
}

EntitySkill* EntitySkillMgr::TryGetSkill(int skillId) {
    const auto found = _id2Skills.find(skillId);
    return found == _id2Skills.end() ? nullptr : found->second;
}

void EntitySkillMgr::OnRecycle() {
    // The manager owns its skills and recycles them here, while OnReuse only drops the pointers.
    for (EntitySkill* skill : _skills) skill->Recycle();
    _skills.clear();
    _id2Skills.clear();
    ObjPool::Reuse(this);
}

void EntitySkillMgr::OnReuse() {
    EntityComponent::OnReuse();
    _skills.clear();
    _id2Skills.clear();
}

}  // namespace stage
