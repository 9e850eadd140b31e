/*
 * Runs the buffs of one carrier. EntityBuffMgr::AddBuff finds or creates the buff of an id,
 * refreshes the snapshot of its source and calls Apply, which deals the damage first and then sets
 * the effect bits, the attribute changes and the fx. The manager's Update polls the buffs against
 * the client clock, and a buff that is finished asks the manager to remove it. Going back to the
 * pool is what undoes a buff: OnReuse takes off the amounts recorded in its BuffTempDbase. A
 * damage command can end the carrier, the manager or the buff itself, so PooledRef guards the
 * steps that follow one.
 */
#include "battle/rules/entity_buff.h"

#include <algorithm>
#include <limits>

#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_util.h"
#include "battle/rules/entity_skill.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"
#include "platform/math/scalar.h"

namespace stage {

namespace {

using AddAttribs = BuffTempDbase::AddAttribs;

// The int attributes of kinds 1 to 10, with the field of the change and the base of a percentage.
struct IntKind {
    // Matched against the second number of each triple in a row's `attribs`.
    int kind;
    int AddAttribs::*add;
    int (*base)(const EntityDbase&);
    int (*get)(const EntityDbase&);
    void (*set)(EntityDbase&, int);
};
// Kinds 4, 5 and 7 are floats and stand in FLOAT_KINDS; 11 and 12 change cooldowns and have no
// entry in either table. In each entry `get` and `set` must name the same attribute, because
// _AddTo reads, adds and writes back through them for applying as well as reverting.
constexpr IntKind INT_KINDS[] = {
    {1, &AddAttribs::addPhyDef, [](const EntityDbase& d) { return d.basePhyDef(); },
     [](const EntityDbase& d) { return d.phyDef(); }, [](EntityDbase& d, int v) { d.phyDef(v); }},
    {2, &AddAttribs::addMacDef, [](const EntityDbase& d) { return d.baseMacDef(); },
     [](const EntityDbase& d) { return d.macDef(); }, [](EntityDbase& d, int v) { d.macDef(v); }},
    {3, &AddAttribs::addAtkVal, [](const EntityDbase& d) { return d.baseAtkVal(); },
     [](const EntityDbase& d) { return d.atkVal(); }, [](EntityDbase& d, int v) { d.atkVal(v); }},
    // A percentage of crit is taken of the current value, which holds the other buffs.
    {6, &AddAttribs::addCrit, [](const EntityDbase& d) { return d.crit(); },
     [](const EntityDbase& d) { return d.crit(); }, [](EntityDbase& d, int v) { d.crit(v); }},
    {8, &AddAttribs::addHitVal, [](const EntityDbase& d) { return d.baseHitVal(); },
     [](const EntityDbase& d) { return d.hitVal(); }, [](EntityDbase& d, int v) { d.hitVal(v); }},
    {9, &AddAttribs::addDodge, [](const EntityDbase& d) { return d.baseDodge(); },
     [](const EntityDbase& d) { return d.dodge(); }, [](EntityDbase& d, int v) { d.dodge(v); }},
    {10, &AddAttribs::addBlock, [](const EntityDbase& d) { return d.baseBlock(); },
     [](const EntityDbase& d) { return d.block(); }, [](EntityDbase& d, int v) { d.block(v); }},
};

// The float twin of IntKind; its sums are not saturated.
struct FloatKind {
    int kind;
    float AddAttribs::*add;
    float (*base)(const EntityDbase&);
    float (*get)(const EntityDbase&);
    void (*set)(EntityDbase&, float);
};
// Percentages here are taken of the base value, for crit damage too, unlike crit in the table
// above.
constexpr FloatKind FLOAT_KINDS[] = {
    {4, &AddAttribs::addAtkSpeed, [](const EntityDbase& d) { return d.baseAtkSpeed(); },
     [](const EntityDbase& d) { return d.atkSpeed(); }, [](EntityDbase& d, float v) { d.atkSpeed(v); }},
    {5, &AddAttribs::addSpeed, [](const EntityDbase& d) { return d.baseSpeed(); },
     [](const EntityDbase& d) { return d.speed(); }, [](EntityDbase& d, float v) { d.speed(v); }},
    {7, &AddAttribs::addCritDmg, [](const EntityDbase& d) { return d.baseCritDmg(); },
     [](const EntityDbase& d) { return d.critDmg(); }, [](EntityDbase& d, float v) { d.critDmg(v); }},
};

constexpr int KIND_NORMAL_SKILL_TIME = 11;
// Also the upper bound of the kind check in _ApplyBuffAttribs, so a higher kind needs that check
// moved as well.
constexpr int KIND_SKILLS_TIME = 12;

// One stack of an int change: the value itself (calculation type 1), or floor(value * 0.01 * base).
int IntPerStack(int calc, int value, int base) {
    if (calc == 1) return value;
    // Rounds down, not towards zero, and before the stacks are multiplied in: 15 percent of 50
    // gives 7 and -15 percent gives -8, so three stacks of the first make 21, not 22.
    return FloorToInt(static_cast<float>(value) * 0.01f * static_cast<float>(base));
}

// A flat value is in hundredths: 25 adds 0.25 with calculation type 1. With another type it is a
// percentage, so 25 of a base of 4.0 adds 1.0.
float FloatPerStack(int calc, int value, float base) {
    if (calc == 1) return static_cast<float>(value) * 0.01f;
    return base * 0.01f * static_cast<float>(value);
}

// Null without a skill manager or a dbase, or when the attack id is not among the entity's skills.
EntitySkill* NormalAttackOf(Entity* e) {
    IEntitySkillMgr* skills = e->skillMgr();
    return skills && e->dbase() ? skills->TryGetSkill(e->dbase()->attackId()) : nullptr;
}

}  // namespace

// ---- BuffTempDbase ----

void BuffTempDbase::Update(const IDamageDbase& source) {
    // Filled by position, so the order must follow the members of Snapshot; nearly all are ints
    // and a swapped pair would still compile. Values are copied and no pointer to the source is
    // kept, so later ticks do not need it.
    _s = {source.rid(),           source.cfgType(), source.cfgSubType(), source.cfgPosType(),
          source.cfgAttackType(), source.hp(),      source.maxHp(),      source.phyDef(),
          source.macDef(),        source.atkVal(),  source.crit(),       source.hitVal(),
          source.critDmg(),       source.dodge(),   source.block(),      source.restrainId()};
}

// `sign` is 1 to apply and -1 to revert; sharing the code keeps both directions on the same
// attributes and skills.
void BuffTempDbase::_AddTo(Entity* target, int sign) const {
    EntityDbase* d = target ? target->dbase() : nullptr;
    if (!d) return;
    // Kinds the buff does not change have an amount of 0 and are written back as they were. The
    // sum is made in 64 bits, so it cannot overflow before Saturate.
    for (const IntKind& kind : INT_KINDS)
        kind.set(*d, BtleUtil::Saturate(int64_t{kind.get(*d)} + int64_t{sign} * (_a.*kind.add)));
    for (const FloatKind& kind : FLOAT_KINDS) kind.set(*d, kind.get(*d) + static_cast<float>(sign) * (_a.*kind.add));
    IEntitySkillMgr* skills = target->skillMgr();
    if (!skills) return;
    // Negated in 64 bits, since the negative of the lowest int does not fit an int.
    const auto signed_ = [sign](int amount) { return sign > 0 ? amount : BtleUtil::Saturate(-int64_t{amount}); };
    if (EntitySkill* attack = NormalAttackOf(target)) attack->AddCDTime(signed_(_a.addNormalSkillTime));
    // Skills are kept by id and looked up again, so one that is no longer there is passed over.
    for (const auto& [skillId, amount] : _a.addSkillsTime) {
        EntitySkill* skill = skills->TryGetSkill(skillId);
        if (skill && !skill->IsNormalAttack()) skill->AddCDTime(signed_(amount));
    }
}

void BuffTempDbase::ApplyAddAttribs(Entity* target) const {
    _AddTo(target, 1);
}

// Forgetting the amounts makes a second call subtract zeros, which is why EntityBuff::OnReuse may
// call this for a buff that changed nothing.
void BuffTempDbase::RevertAddAttribs(Entity* target) {
    _AddTo(target, -1);
    ResetAddAttribs();
}

// Only forgets the amounts; they must have been reverted on the carrier before.
void BuffTempDbase::OnReuse() {
    _s = {};
    _a = {};
}

// ---- EntityBuff ----

OnBuffDmgCmd& EntityBuff::_BuffDmgCmd() {
    // One command object serves all buffs, so _Tick writes its three fields anew before each
    // Execute.
    static OnBuffDmgCmd* const cmd = Cmd::Get<OnBuffDmgCmd>();
    return *cmd;
}

// Leaves the buff as not yet applied: `_overlay` 0 lets Apply add the first stack, and
// `_nextAppTime` 0 means that no tick is scheduled.
void EntityBuff::Init(Entity* carrier, EntityBuffMgr* container, int buffId) {
    _carrier = carrier;
    _mgr = container;
    _buffId = buffId;
    _overlay = 0;
    isApplyEffect = false;
    _nextAppTime = 0;
    _endTime = 0;
    _fxUniqueId = 0;
    _dbase = ObjPool::Get<BuffTempDbase>();
    _dbase->ResetAddAttribs();
    _cfg = BuffCfgMgr::GetById(buffId);
    _effectType = _cfg ? _cfg->efectType : 0;
    // Gives three lifetimes: with `applyTimes` above 0 the buff ends after that many ticks,
    // otherwise with `time` above 0 it ends by the clock, and with neither it stays until it is
    // removed. The tick flag is tested first, so `time` has no say in a tick buff.
    _isTimesBuff = _cfg && _cfg->applyTimes > 0;
    _isLoopBuff = _cfg && _cfg->time <= 0;
}

// After true the caller must return without touching a member, as the buff may be back in the pool
// with `_cfg` null.
bool EntityBuff::_Tick(bool countDown) {
    if (countDown) --_applyTimes;
    if (_cfg->dmgID > 0) {
        const PooledRef<EntityBuff> self(this);
        OnBuffDmgCmd& cmd = _BuffDmgCmd();
        cmd.dmgId = _cfg->dmgID;
        cmd.dbase = _dbase;
        cmd.target = _carrier;
        cmd.Execute();
        // A death handler in Lua may have ended the carrier and this buff with it.
        if (!self) return true;
    }
    // With `applyTimes` 3 the third tick brings the count to 0 and removes the buff.
    if (_isTimesBuff && _applyTimes <= 0) {
        _mgr->RemoveBuff(_buffId);
        return true;
    }
    return false;
}

void EntityBuff::Apply() {
    if (!_cfg) return;
    const int64_t now = TimeMgr::clientStartup();
    if (_isTimesBuff) {
        _applyTimes = _cfg->applyTimes;
        if (_cfg->immediately == 1) {
            // The immediate tick is one of the `applyTimes`: 3 times at an interval of 1000 tick
            // at about 0, 1000 and 2000 ms. With `applyTimes` 1 the buff is removed here and its
            // effect bits, attributes and fx are never applied.
            _nextAppTime = now + _cfg->interval;
            if (_Tick(true)) return;
        } else if (_nextAppTime == 0 || _nextAppTime < now) {
            // A pending tick keeps its time on a refresh. Otherwise a buff added again every 500
            // ms with an interval of 1000 would never tick.
            _nextAppTime = now + _cfg->interval;
        }
    } else {
        // A refresh replaces the end and does not extend it: 5000 ms added at 0 and again at 3000
        // end at 8000, not 10000. A buff without a duration gets an end too, but Update does not
        // look at it.
        _endTime = now + _cfg->time;
        if (_Tick(false)) return;
    }
    // Applying the effect may stop movers and cancel action sets, which can end the buff; the two
    // calls below would then read a null `_cfg`.
    const PooledRef<EntityBuff> self(this);
    _mgr->ApplyBuffEffect(this);
    if (!self) return;
    _ApplyBuffAttribs();
    _PlayBuffFx();
}

void EntityBuff::Update(int64_t now) {
    if (!_cfg) return;
    if (_isTimesBuff) {
        if (now >= _nextAppTime) {
            // Counted from now and not from the missed time, so a long frame gives one tick and no
            // burst: due at 5000 but seen at 7300, with an interval of 1000, the next is at 8300.
            _nextAppTime = now + _cfg->interval;
            _Tick(true);
        }
        return;
    }
    if (_isLoopBuff) return;
    if (now >= _endTime) _mgr->RemoveBuff(_buffId);
}

void EntityBuff::_ApplyBuffAttribs() {
    const std::vector<int>& attribs = _cfg->attribs;
    if (attribs.empty()) return;
    // The list is made of triples of calculation type, kind and value, each for one stack: {1, 3,
    // 20, 2, 5, -30} adds 20 attack and takes off 30 percent of the base speed. A list of another
    // length changes no attribute, while the effect bits and the fx still work.
    if (attribs.size() % 3 != 0) {
        Log::Err("Buff attribs numbers cfg error, id = {0}", _buffId);
        return;
    }
    // With `overlay` 3 the additions give 1, 2, 3 and again 3 stacks, and the last changes
    // nothing. A row with `overlay` 0 never changes an attribute.
    const int stacks = std::min(_overlay + 1, _cfg->overlay);
    if (stacks == _overlay) return;
    // The old stacks come off before the new amounts are worked out, because a percentage of crit
    // reads the current value. With crit 100 and 10 percent, the second stack starts again from
    // 100 and gives 120; from 110 it would count the first stack in its own base.
    if (_overlay > 0) _dbase->RevertAddAttribs(_carrier);
    _overlay = stacks;
    const EntityDbase* d = _carrier->dbase();
    if (!d) return;
    AddAttribs& adds = _dbase->adds();
    const auto times = [stacks](int perStack) { return BtleUtil::Saturate(int64_t{perStack} * stacks); };
    for (size_t at = 0; at + 2 < attribs.size(); at += 3) {
        const int calc = attribs[at];
        const int kind = attribs[at + 1];
        const int value = attribs[at + 2];
        // Only this triple is skipped; the others still count.
        if (kind < 1 || kind > KIND_SKILLS_TIME) {
            Log::Err("Error buff attrib type, buffId = {0}  attribType = {1}", _buffId, kind);
            continue;
        }
        if (const auto* k = std::find_if(std::begin(INT_KINDS), std::end(INT_KINDS),
                                         [kind](const IntKind& i) { return i.kind == kind; });
            k != std::end(INT_KINDS)) {
            adds.*k->add = times(IntPerStack(calc, value, k->base(*d)));
        } else if (const auto* f = std::find_if(std::begin(FLOAT_KINDS), std::end(FLOAT_KINDS),
                                                [kind](const FloatKind& i) { return i.kind == kind; });
                   f != std::end(FLOAT_KINDS)) {
            adds.*f->add = FloatPerStack(calc, value, f->base(*d)) * static_cast<float>(stacks);
        } else if (kind == KIND_NORMAL_SKILL_TIME) {
            // A percentage is of the row's `cdTime`, whatever other buffs have added to the
            // cooldown.
            if (const EntitySkill* attack = NormalAttackOf(_carrier); attack && attack->cfg()) {
                adds.addNormalSkillTime = times(IntPerStack(calc, value, attack->cfg()->cdTime));
            }
        } else if (IEntitySkillMgr* skills = _carrier->skillMgr()) {
            // A second triple of kind 12 in a row replaces the first, as every other kind does.
            adds.addSkillsTime.reserve(skills->skills().size());
            for (const EntitySkill* skill : skills->skills()) {
                if (skill->IsNormalAttack() || !skill->cfg()) continue;
                adds.addSkillsTime[skill->skillId()] = times(IntPerStack(calc, value, skill->cfg()->cdTime));
            }
        }
    }
    // Applied once for the whole set; the next stack or OnReuse takes the same amounts off.
    _dbase->ApplyAddAttribs(_carrier);
}

void EntityBuff::_PlayBuffFx() {
    if (_cfg->fxId <= 0) return;
    const EffectCfg* row = EffectCfgMgr::TryGetById(_cfg->fxId);
    Actor* actor = _carrier ? _carrier->actor() : nullptr;
    if (!row || !actor) return;
    if (!row->isLoop) {
        actor->PlayFx(_cfg->fxId);
        return;
    }
    // A refresh leaves a looping fx running, while a one-shot plays again each time.
    if (_fxUniqueId > 0 && actor->IsFxPlaying(_fxUniqueId)) return;
    const int id = actor->PlayFx(_cfg->fxId);
    // Only the id of a looping fx is kept, so OnReuse stops that one and lets one-shots play out.
    _fxUniqueId = id > 0 ? id : 0;
}

// The undoing comes first, since it needs `_carrier`, `_mgr`, `isApplyEffect` and `_effectType`;
// cleared earlier, the locks and attribute changes would stay on the carrier.
void EntityBuff::OnReuse() {
    if (_fxUniqueId > 0 && _carrier && _carrier->actor()) _carrier->actor()->StopFx(_fxUniqueId);
    if (_mgr) _mgr->RevertBuffEffect(this);
    if (_dbase) _dbase->RevertAddAttribs(_carrier);
    ObjPool::Reuse(_dbase);
    _cfg = nullptr;
    _carrier = nullptr;
    _mgr = nullptr;
    isApplyEffect = false;
    _buffId = 0;
    _overlay = 0;
    _applyTimes = 0;
    _effectType = 0;
    _fxUniqueId = 0;
    _isLoopBuff = false;
    _isTimesBuff = false;
    _nextAppTime = 0;
    _endTime = 0;
}

// ---- EntityBuffMgr ----

EntityBuff* EntityBuffMgr::GetBuff(int buffId) const {
    const auto found = _buffDic.find(buffId);
    return found == _buffDic.end() ? nullptr : found->second;
}

void EntityBuffMgr::AddBuff(Entity* src, int buffId) {
    const BuffCfg* row = BuffCfgMgr::TryGetById(buffId);
    if (!row) {
        Log::Err("Buff cfg not found, id = {0}", buffId);
        return;
    }
    // Tested before the lookup, so an immune carrier also refuses the refresh of a harmful buff it
    // already has.
    if (_isRefuseHarmfulBuff && row->type == 0) return;
    EntityBuff* buff = GetBuff(buffId);
    if (!buff) {
        buff = ObjPool::Get<EntityBuff>();
        buff->Init(_entityRef, this, buffId);
        // Listed before Apply, because a buff whose immediate tick is its last calls RemoveBuff
        // from inside Apply and must be found there.
        _buffDic.emplace(buffId, buff);
        _buffs.push_back(buff);
    }
    _buffCount = static_cast<int>(_buffs.size());
    // Must come before Apply, whose damage uses the snapshot. Without a source the earlier
    // snapshot stays.
    if (src && src->dbase()) buff->buffDbase()->Update(*src->dbase());
    buff->Apply();
}

// An id that is not there is ignored, so a buff that was already removed during its own tick does
// no harm here.
void EntityBuffMgr::RemoveBuff(int buffId) {
    EntityBuff* buff = GetBuff(buffId);
    if (!buff) return;
    _buffDic.erase(buffId);
    std::erase(_buffs, buff);
    _buffCount = static_cast<int>(_buffs.size());
    ObjPool::Reuse(buff);
}

// `bits` must not be 0, which would match any other buff.
bool EntityBuffMgr::_OtherHas(const EntityBuff* buff, int bits) const {
    return std::any_of(_buffs.begin(), _buffs.end(),
                       [&](const EntityBuff* other) { return other != buff && (other->effectType() & bits) == bits; });
}

void EntityBuffMgr::_StopAndCancel(int bits) {
    Entity* carrier = _entityRef;
    const PooledRef<Entity> held(carrier);
    if (IEntityMover* mover = carrier->mover()) mover->StopMove();
    if (!held) return;
    // For a move lock alone only the mover stops; a stun or freeze also stops movement by skills
    // and cancels the act sets.
    if (bits & (BuffEffect::Stun | BuffEffect::Freeze)) {
        if (IEntitySkillMover* skillMover = carrier->skillMover()) skillMover->StopMove();
        if (!held) return;
        if (Actor* actor = carrier->actor()) {
            if (bits & BuffEffect::Freeze) actor->SetFreezeAnim();
            actor->CancelActionSet(ActorActionSet::AST_ACT);
        }
    }
}

void EntityBuffMgr::ApplyBuffEffect(EntityBuff* buff) {
    if (!buff || buff->isApplyEffect || !_entityRef) return;
    // Set before the locks, so that a buff ended halfway through still has its locks taken off by
    // RevertBuffEffect.
    buff->isApplyEffect = true;
    // A copy, as effectType() is 0 once the buff is back in the pool.
    const int bits = buff->effectType();
    if (bits & BuffEffect::RefuseHarmful) _isRefuseHarmfulBuff = true;
    if (bits & BuffEffect::LockNormalAttack) _entityRef->SetLockNormalSkill(LockReason::BuffControl);
    if (bits & BuffEffect::LockSkill) _entityRef->SetLockSkill(LockReason::BuffControl);
    if (bits & BuffEffect::LockMove) {
        _StopAndCancel(BuffEffect::LockMove);
        if (!EntityExt::CheckValid(_entityRef)) return;
        _entityRef->SetLockMove(LockReason::BuffControl);
    }
    if (bits & (BuffEffect::Stun | BuffEffect::Freeze)) _StopAndCancel(bits);
}

void EntityBuffMgr::RevertBuffEffect(EntityBuff* buff) {
    if (!buff || !buff->isApplyEffect) return;
    buff->isApplyEffect = false;
    // Worked out from the remaining buffs and not just cleared, since another may still give the
    // immunity.
    _isRefuseHarmfulBuff = _OtherHas(buff, BuffEffect::RefuseHarmful);
    Entity* carrier = _entityRef;
    if (!carrier) return;
    const int bits = buff->effectType();
    // All buffs lock under the same reason, so a lock goes only with the last buff that has the
    // bit: of two buffs that lock movement, ending the first unlocks nothing. A stun has nothing
    // to take back.
    const auto reverts = [&](int bit) { return (bits & bit) != 0 && !_OtherHas(buff, bit); };
    if (reverts(BuffEffect::LockNormalAttack)) carrier->SetUnlockNormalSkill(LockReason::BuffControl);
    if (reverts(BuffEffect::LockSkill)) carrier->SetUnlockSkill(LockReason::BuffControl);
    if (reverts(BuffEffect::LockMove)) carrier->SetUnlockMove(LockReason::BuffControl);
    if (reverts(BuffEffect::Freeze)) {
        if (Actor* actor = carrier->actor()) actor->SetUnfreezeAnim();
    }
}

void EntityBuffMgr::Update(float deltaTime) {
    (void)deltaTime;
    if (_buffs.empty()) return;
    const int64_t now = TimeMgr::clientStartup();
    // Iterates over a copy, because a tick may add or remove buffs and so change `_buffs`. A buff
    // added meanwhile waits for the next frame, and one that went back to the pool yields null.
    auto* held = IListPool<PooledRef<EntityBuff>>::Get(static_cast<int>(_buffs.size()));
    held->assign(_buffs.begin(), _buffs.end());
    const PooledRef<EntityBuffMgr> self(this);
    for (const PooledRef<EntityBuff>& ref : *held) {
        // A tick may also end the carrier and this manager; leaving by break still returns the
        // pooled list.
        if (!self) break;
        if (EntityBuff* buff = ref.Get()) buff->Update(now);
    }
    IListPool<PooledRef<EntityBuff>>::Release(held);
}

void EntityBuffMgr::OnRecycle() {
    // Each leaves the list before it goes, so that no buff still counts as holding a lock or the immunity.
    while (!_buffs.empty()) {
        EntityBuff* buff = _buffs.back();
        _buffs.pop_back();
        _buffDic.erase(buff->buffId());
        ObjPool::Reuse(buff);
    }
    _buffDic.clear();
    _buffCount = 0;
    _isRefuseHarmfulBuff = false;
    ObjPool::Reuse(this);
}

// Gives no buff back, only drops the pointers; OnRecycle must have emptied the list first.
void EntityBuffMgr::OnReuse() {
    EntityComponent::OnReuse();
    _buffs.clear();
    _buffDic.clear();
    _buffCount = 0;
    _isRefuseHarmfulBuff = false;
}

}  // namespace stage
