/*
 * Turns hit commands into damage or healing on the targets they reach. A skill or projectile
 * command first fills a pooled target list; HitEach then walks it, and each target passes through
 * dodge, base damage with critical, block, defence and restraint before the entity receives the
 * result. A buff tick names its target and joins this chain at the base damage, with no dodge or
 * block roll. Init must run before the first command: it fills the settings that all hits share
 * and registers the handlers. Because a hit can end entities, pooled references are tested again
 * after each step that may run outside handlers.
 */
#include "battle/rules/receive_dmg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/rules/entity_skill.h"
#include "battle/rules/skill_helper.h"
#include "battle/util/btle_scene.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"
#include "core/pool/g_object.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"

namespace stage {

namespace {

using Targets = std::vector<Entity*>;
using HeldTargets = std::vector<PooledRef<Entity>>;

// The settings, read once by Init. A bound of 0 is a roll switched off.
struct Settings {
    int maxDodge = 0;
    int maxCrit = 0;
    int maxBlock = 0;
    float blockReduceVal = 0;
    int defAddVal = 0;
    // Tells a missing row from a row that holds 0. With a stored 0, a defence of 50 gives 50 / 50
    // = 1 and removes all the damage; without the row, defence is ignored.
    bool hasDefAddVal = false;
};
Settings settings;

// The sum is formed in 64 bits because a signed int overflow would be undefined; Saturate then
// brings it back to an int.
int Add(int a, int b) {
    return BtleUtil::Saturate(int64_t{a} + b);
}

int Sub(int a, int b) {
    return BtleUtil::Saturate(int64_t{a} - b);
}

// ceil(rate * value) in single precision; a NaN rate gives 0.
int CeilOf(float rate, int value) {
    // Rounding up means that a fraction of a point counts as a whole one: rate 0.25 of 30 is 7.5
    // and gives 8. Above 16777216 the conversion to float can already round the value.
    return CeilToInt(rate * static_cast<float>(value));
}

// A roll from 1 to the table value; false without drawing when the roll is off.
bool RollAtMost(int bound, int64_t chance) {
    // Returning before the draw leaves the shared generator's sequence untouched by a roll that is
    // off. With a table value of 100 the bound is 101, and a chance of 25 succeeds for 25 of the
    // 100 possible draws; a chance of 100 or more succeeds every time.
    if (bound <= 1) return false;
    return Random::Shared().Range(1, bound) <= chance;
}

// The table value + 1, or 0 (the roll off) when the row is missing (the table's failure line) or its value is not
// above 0.
int ReadDenominator(const char* key) {
    const BattleGlobalConfigCfg* row = BattleGlobalConfigCfgMgr::GetById(key);
    if (!row) return 0;
    if (row->intData <= 0) {
        Log::Err("Battle setting {0} must be above 0, found {1}: its roll is off", key, row->intData);
        return 0;
    }
    // Adding 1 to the largest int would overflow, so that value is kept as it is.
    return row->intData == std::numeric_limits<int>::max() ? row->intData : row->intData + 1;
}

// v matches the mask m when it has no bit outside m: 0 matches every mask.
bool MatchesMask(int v, int m) {
    // A partial overlap is no match: v = 5 against m = 4 leaves 4, which differs from 5, while v =
    // 4 against m = 6 matches.
    return v == (m & v);
}

// Both area searches filter with this. A skill aimed at Self does not pass here, since its
// attacker is put in the list directly.
bool IsHittable(const Entity* e) {
    return !EntityExt::CheckDead(e) && e->IsReceiveDmg();
}

// Runs `hit(heldAttacker, held, target)` on each target still alive, in order, while the attacker lives; `hit` returns
// false to stop. The targets are held by generation: a death, dodge or cure handler in Lua may end the attacker, a
// target or the battle.
template <class Hit>
void HitEach(Entity* attacker, const Targets& list, const Hit& hit) {
    const PooledRef<Entity> heldAttacker(attacker);
    HeldTargets* targets = IListPool<PooledRef<Entity>>::Get(static_cast<int>(list.size()));
    // All references are taken before the first hit, while every pointer in the list is still
    // good. Taken one by one in the loop, a reference could bind to a record that an earlier hit
    // had already sent back to the pool.
    targets->assign(list.begin(), list.end());
    for (const PooledRef<Entity>& held : *targets) {
        // The held reference is tested before the raw pointer is read. A lost attacker ends the
        // whole loop, while a lost target is only skipped.
        if (!heldAttacker || attacker->isDestroyed()) break;
        Entity* target = held.Get();
        if (!target || target->isDestroyed()) continue;
        if (!hit(heldAttacker, held, target)) break;
    }
    // The loop is left by break, not by return, so that the list goes back to the pool on each of
    // its exits.
    IListPool<PooledRef<Entity>>::Release(targets);
}

void AddBuffTo(Entity* target, Entity* source, int buffId) {
    // The hit that brings the buff may just have killed the target, so death is tested here once
    // more.
    if (EntityExt::CheckDead(target)) return;
    if (IEntityBuffMgr* buffs = target->buffMgr()) buffs->AddBuff(source, buffId);
}

// The knock list's three values; a shorter list is an error line and no knock.
bool KnockValues(const std::vector<float>& list, int damageId, const char* column) {
    // An empty list is the ordinary case of a row without a knock and stays silent; only a list of
    // one or two values is logged.
    if (list.empty()) return false;
    if (list.size() >= 3) return true;
    Log::Err("Damage cfg {0} needs three values, id = {1}", column, damageId);
    return false;
}

}  // namespace

void ReceiveDmg::Init() {
    settings.maxDodge = ReadDenominator("DodgeDenominator");
    settings.maxCrit = ReadDenominator("CriticalDenominator");
    settings.maxBlock = ReadDenominator("BlockDenominator");
    if (const BattleGlobalConfigCfg* row = BattleGlobalConfigCfgMgr::GetById("BlockReduceValue")) {
        // An infinite or NaN setting becomes 0, so it never reaches the block arithmetic. A block
        // then still sets its flag but takes nothing off.
        settings.blockReduceVal = std::isfinite(row->floatData) ? row->floatData : 0.0f;
    }
    if (const BattleGlobalConfigCfg* row = BattleGlobalConfigCfgMgr::GetById("DefAdjVal")) {
        settings.defAddVal = row->intData;
        settings.hasDefAddVal = true;
    }
    CmdHandler<void>::AddHandler(CmdType::OnSkillAttack, &ReceiveDmg::_OnSkillAttackCmd);
    CmdHandler<void>::AddHandler(CmdType::OnBuffDmg, &ReceiveDmg::_OnBuffDmgCmd);
    // The projectile handler answers with a bool and is therefore registered on the bool handler;
    // the other two return nothing.
    CmdHandler<bool>::AddHandler(CmdType::OnAmmoAttack, &ReceiveDmg::_OnAmmoAttackCmd);
}

// ---- Skill hits ----

void ReceiveDmg::_OnSkillAttackCmd(Cmd& base) {
    // The cast is unchecked. It is right only because Init registers this handler under
    // OnSkillAttack, so the handler and its command type must change together.
    const auto& cmd = static_cast<const OnSkillAttackCmd&>(base);
    Entity* attacker = EntityMgr::Instance().GetEntity(cmd.rid);
    if (EntityExt::CheckDead(attacker) || !attacker->skillMgr()) return;
    const EntitySkill* skill = attacker->skillMgr()->TryGetSkill(cmd.skillId);
    if (!skill) return;
    // A skill without damage ids is left silently, and since this comes before the target search
    // it adds none of its buffs either. An id whose row is missing is logged below.
    const int id = skill->GetSkillDmgId(cmd.whatTimes);
    if (id <= 0) return;
    const DamageCfg* row = DamageCfgMgr::TryGetById(id);
    if (!row) {
        Log::Err("Damage cfg is not found, id = {0}", id);
        return;
    }
    const SkillCfg* skillCfg = skill->cfg();
    Targets* list = IListPool<Entity*>::Get(16);
    if (_FindSkillAttackTargets(attacker, cmd, *skill, *list)) {
        HitEach(attacker, *list,
                [&](const PooledRef<Entity>& heldAttacker, const PooledRef<Entity>& held, Entity* target) {
                    _OnHitTarget(attacker, target, *row, DamageFlags::SkillHitBit, cmd.hitFxId);
                    if (!skillCfg) return true;
                    // _OnHitTarget reports nothing back, so a dodged hit still brings the skill's
                    // buffs to a target that is alive.
                    for (int buffId : skillCfg->addBuff) {
                        // Both ends are tested before each buff, not once before the loop, because
                        // the hit or the buff before it may have ended either of them.
                        if (!heldAttacker || attacker->isDestroyed() || !held) break;
                        AddBuffTo(held.Get(), attacker, buffId);
                    }
                    return true;
                });
    }
    IListPool<Entity*>::Release(list);
}

bool ReceiveDmg::_FindSkillAttackTargets(Entity* attacker, const OnSkillAttackCmd& cmd, const EntitySkill& skill,
                                         Targets& list) {
    // Self needs no range row and ignores the attack limit: the list is just the attacker.
    if (skill.targetType() == SkillTargetType::Self) {
        list.push_back(attacker);
        return true;
    }
    const Targets& entities = EntityMgr::Instance().entityList();
    if (entities.empty()) return false;
    const RangeCfg* range = RangeCfgMgr::TryGetById(cmd.rangeId);
    if (!range) {
        Log::Err("Range cfg not found, id = {0}", cmd.rangeId);
        return false;
    }
    // Without a selection rule the first targets found will do, so the scan may stop at the limit.
    // With one, all targets in range must be gathered first: for a limit of 2 and ten in range,
    // the rule has to choose its 2 from the ten, not from the first 2. A limit of 0 or less means
    // no limit in both cases.
    const bool earlyStop = !cmd.isUseSelectType && cmd.maxAttackNum > 0;
    Targets* near = IListPool<Entity*>::Get(64);
    // The loop runs over the returned list and not over near, because RangeCandidates may hand
    // back the full entity list instead of filling the scratch one.
    for (Entity* e : SkillHelper::RangeCandidates(attacker, *range, skill.targetType(), *near)) {
        // The camp is tested again here because that full list is not filtered by camp. The range
        // test, which needs positions and shapes, comes last.
        if (!IsHittable(e) || !SkillHelper::IsMatchTargetType(skill.targetType(), attacker, e)) continue;
        if (!SkillHelper::IsInSkillRange(attacker, e, *range)) continue;
        list.push_back(e);
        if (earlyStop && static_cast<int>(list.size()) >= cmd.maxAttackNum) break;
    }
    IListPool<Entity*>::Release(near);
    if (cmd.isUseSelectType) {
        SkillHelper::SelectSkillTargets(attacker, skill.selectType(), skill.selectVal(), cmd.maxAttackNum, list);
    }
    return !list.empty();
}

// ---- Projectile hits ----

bool ReceiveDmg::_OnAmmoAttackCmd(Cmd& base) {
    const auto& cmd = static_cast<const OnAmmoAttackCmd&>(base);
    Entity* attacker = EntityMgr::Instance().GetEntity(cmd.srcRid);
    if (EntityExt::CheckDead(attacker) || !attacker->skillMgr()) return false;
    const EntitySkill* skill = attacker->skillMgr()->TryGetSkill(cmd.skillId);
    if (!skill) return false;
    const DamageCfg* row = DamageCfgMgr::TryGetById(cmd.dmgId);
    if (!row) {
        Log::Err("Damage cfg is not found, id = {0}", cmd.dmgId);
        return false;
    }
    Targets* list = IListPool<Entity*>::Get(16);
    // The answer is settled by the search, before any damage: a dodge, or an attacker lost halfway
    // through the list, does not turn it into false.
    const bool found = _FindAmmoAttackTargets(attacker, cmd, *skill, *list);
    if (found) {
        // A missing projectile row adds no buff.
        const AmmoCfg* ammo = AmmoCfgMgr::GetById(cmd.ammoId);
        const int addBuff = ammo ? ammo->addBuff : 0;
        // The callable is copied out of the command, so the calls in the loop do not depend on the
        // command's own member.
        const auto onHit = cmd.OnHit;
        HitEach(attacker, *list,
                [&](const PooledRef<Entity>& heldAttacker, const PooledRef<Entity>& held, Entity* target) {
                    if (onHit) onHit(target->actor());
                    // The callback has just run and may have ended either side. False stops the
                    // whole walk for a lost attacker; true on the next line moves on to the next
                    // target.
                    if (!heldAttacker || attacker->isDestroyed()) return false;
                    if (!held || target->isDestroyed()) return true;
                    _OnHitTarget(attacker, target, *row, DamageFlags::ProjectileHitBit, 0);
                    // The target pointer is used again after the hit, so its held reference has to
                    // be tested first.
                    if (addBuff > 0 && heldAttacker && !attacker->isDestroyed() && held)
                        AddBuffTo(target, attacker, addBuff);
                    return true;
                });
    }
    IListPool<Entity*>::Release(list);
    return found;
}

bool ReceiveDmg::_FindAmmoAttackTargets(Entity* attacker, const OnAmmoAttackCmd& cmd, const EntitySkill& skill,
                                        Targets& list) {
    // Aimed at Self, the projectile needs no body, and the command's own hit check is not asked.
    if (skill.targetType() == SkillTargetType::Self) {
        list.push_back(attacker);
        return true;
    }
    // A projectile without its body hits nothing; with one, only the entities near it can be in its circle.
    GObject* ammo = cmd.ammoObj.Get();
    const Transform* trans = ammo ? ammo->trans() : nullptr;
    if (!trans) return false;
    const Vec3 at = trans->position();
    Targets* near = IListPool<Entity*>::Get(64);
    const EntityGrid::Camps camps = SkillHelper::CampsOf(skill.targetType(), attacker);
    for (Entity* e : EntityMgr::Instance().Near(at.x, at.z, cmd.size, *near, camps)) {
        if (!IsHittable(e) || !SkillHelper::IsMatchTargetType(skill.targetType(), attacker, e)) continue;
        // Asked before the circle test, so the callback also sees entities that then prove out of
        // range; a yes from it does not yet mean a hit.
        if (cmd.OnHitCheck && !cmd.OnHitCheck(e->actor())) continue;
        if (!_IsInAmmoRange(cmd, *trans, e)) continue;
        list.push_back(e);
        // A limit of 0 or less means no limit. Otherwise the first matches in the grid's order are
        // kept, not the nearest ones.
        if (cmd.maxNum > 0 && static_cast<int>(list.size()) >= cmd.maxNum) break;
    }
    IListPool<Entity*>::Release(near);
    return !list.empty();
}

bool ReceiveDmg::_IsInAmmoRange(const OnAmmoAttackCmd& cmd, const Transform& ammo, const Entity* target) {
    Actor* actor = target->actor();
    if (!actor || !target->dbase()) return false;
    const Vec3 pos = actor->position();
    // The height is measured from the command's attack position, while the circle below is centred
    // on the projectile's body. The size serves as the reach both upwards and downwards.
    if (!SkillHelper::IsCanAttack4Height(cmd.attackPos.y, pos.y, target->dbase()->height(), cmd.size, cmd.size)) {
        return false;
    }
    return BtleUtil::IsIn2DShapeRange(ammo, ShapeType::Circle, cmd.size, 0, pos, target->dbase()->radius());
}

// ---- Buff ticks ----

void ReceiveDmg::_OnBuffDmgCmd(Cmd& base) {
    const auto& cmd = static_cast<const OnBuffDmgCmd&>(base);
    Entity* target = cmd.target;
    if (EntityExt::CheckDead(target) || !cmd.dbase) return;
    // In the hall, ticks work on heroes only.
    if (BtleScene::IsInTheHall() && !target->IsHero()) return;
    const DamageCfg* row = DamageCfgMgr::TryGetById(cmd.dmgId);
    if (!row) {
        Log::Err("Damage cfg is not found, id = {0}", cmd.dmgId);
        return;
    }
    int flags = 0;
    // The attacker's figures come from the command, so a tick resolves without looking up an
    // attacker entity. It can be critical like any other hit.
    const int damage = _CalcBaseDmg(*cmd.dbase, *row, &flags);
    // Set after _CalcBaseDmg, which assigns the flags instead of adding to them; the other way
    // round this bit would be lost.
    flags |= 1 << DamageFlags::BuffDamageBit;
    _OnDmg(*cmd.dbase, target, *row, damage, flags);
}

// ---- One hit ----

void ReceiveDmg::_OnHitTarget(Entity* attacker, Entity* target, const DamageCfg& row, int sourceBit, int hitFxId) {
    // In the hall, only a hero's hits have an effect.
    if (BtleScene::IsInTheHall() && !attacker->IsHero()) return;
    const EntityDbase& a = *attacker->dbase();
    // Settled once, before any handler runs. A hit on a friend skips both the dodge and the block
    // roll, so a cure on an ally cannot be dodged.
    const bool friendly = EntityExt::IsFriendly(attacker, target);
    const PooledRef<Entity> heldAttacker(attacker);
    const PooledRef<Entity> heldTarget(target);

    if (!friendly) {
        // Only the surplus over the attacker's hit value counts: dodge 130 against hit 100 leaves
        // 30, which is 30 in 1000 for a table value of 1000. With no surplus nothing is drawn.
        const int64_t d = int64_t{target->dbase()->dodge()} - a.hitVal();
        if (d >= 1 && RollAtMost(settings.maxDodge, d)) {
            EventMgr::Notify(EventEntityDodged, target->rid());
            // The event's listeners may have removed the target, so it is tested before its UI is
            // touched.
            if (!heldTarget || target->isDestroyed()) return;
            if (IEntityUIMgr* ui = target->uiMgr()) ui->ShowDodge();
            return;
        }
    }
    int flags = 0;
    int damage = _CalcBaseDmg(a, row, &flags);
    flags |= 1 << sourceBit;
    // The attacker's own block value, not the target's.
    if (!friendly && a.block() >= 1 && RollAtMost(settings.maxBlock, a.block())) {
        flags |= DamageFlags::Blocked;
        // Block works on the damage after the critical and before defence: 30 with a reduce value
        // of 0.25 loses 8 and leaves 22.
        damage = Sub(damage, CeilOf(settings.blockReduceVal, damage));
    }
    _OnDmg(a, target, row, damage, flags);

    // Lua may have answered the death or the cure by ending the attacker, the target or the battle.
    if (!heldTarget || EntityExt::CheckDead(target) || !heldAttacker || attacker->isDestroyed()) return;
    if (IEntitySkillMover* mover = target->skillMover()) {
        // A target already being moved is not pushed again. As the state is tested first, a list
        // that is too short is logged only when a knock is due.
        if (!target->IsSkillMove() && KnockValues(row.hitBack, row.id, "hitBack")) {
            // The push follows the way the attacker faces, not the line from attacker to target.
            mover->MoveTo(EntityExt::Get2DForward(attacker), row.hitBack[0], row.hitBack[1], row.hitBack[2]);
        }
        if (!target->IsSkillFly() && KnockValues(row.hitFly, row.id, "hitFly")) {
            mover->FlyTo(row.hitFly[0], row.hitFly[1], row.hitFly[2]);
        }
    }
    if (hitFxId > 0) {
        if (Actor* actor = target->actor()) actor->PlayFx(hitFxId);
    }
}

// Percentage part rounded down, fixed part added, then the critical on the sum. With percentVal
// 1.5, attack 101 and fixVal 10 this is 151 + 10 = 161; a critical of 0.5 adds 81 and gives 242.
// The shift is masked to 0..31 so that no row value can make it undefined.
int ReceiveDmg::_CalcBaseDmg(const IDamageDbase& attacker, const DamageCfg& row, int* flags) {
    *flags = 1 << (static_cast<unsigned>(row.dmgType) & 31);
    // A value of 2 scales with the attacker's maximum hp, not the target's; any other value uses
    // attack.
    const int base = row.bastAttrType == 2 ? attacker.maxHp() : attacker.atkVal();
    int damage = Add(FloorToInt(row.percentVal * static_cast<float>(base)), row.fixVal);
    // Cure rows pass through here too, so healing can be critical.
    if (RollAtMost(settings.maxCrit, attacker.crit())) {
        *flags |= DamageFlags::Critical;
        damage = Add(damage, CeilOf(attacker.critDmg(), damage));
    }
    return damage;
}

void ReceiveDmg::_OnDmg(const IDamageDbase& attacker, Entity* target, const DamageCfg& row, int damage, int flags) {
    const EntityDbase& t = *target->dbase();
    if (row.dmgType == 1 || row.dmgType == 2) {
        const int def = row.dmgType == 1 ? t.phyDef() : t.macDef();
        // Widened before adding, so that a large defence plus the setting cannot overflow.
        const int64_t denominator = int64_t{def} + settings.defAddVal;
        // Without the setting, or with a sum of 0 or less, defence reduces nothing.
        if (settings.hasDefAddVal && denominator > 0) {
            const float fraction = static_cast<float>(def) / static_cast<float>(denominator);
            // With defence 100 and a setting of 300 the fraction is 0.25, so 201 becomes 150.75
            // and is rounded up to 151. A negative defence raises the damage: -50 with a setting
            // of 150 gives -0.5, and 200 becomes 300.
            damage = CeilToInt((1.0f - fraction) * static_cast<float>(damage));
        }
    } else if (row.dmgType == 4) {
        // A cure leaves here, before defence and restraint, and its flags are not passed on.
        target->OnReceiveCure(attacker.rid(), damage);
        return;
    } else {
        // Only logged: a row of another type still deals its damage below, without defence.
        Log::Err("未知伤害类型：type = {0}", row.dmgType);
    }
    target->OnReceiveDmg(attacker.rid(), flags, _CalcRestraintDamage(attacker, target, damage));
}

// Applies the attacker's advantage first and the target's to the raised value, so the order
// affects the result: 100 with an add rate of 0.25 becomes 125, and a reduce rate of 0.5 then
// takes 63 and leaves 62.
int ReceiveDmg::_CalcRestraintDamage(const IDamageDbase& attacker, const Entity* target, int damage) {
    const EntityDbase& t = *target->dbase();
    if (attacker.restrainId() > 0) {
        if (const AdvantageCfg* row = AdvantageCfgMgr::TryGetById(attacker.restrainId())) {
            // One matching mask of the four is enough, and the bonus is added once however many
            // match. A type value of 0 on the target matches by itself.
            if (MatchesMask(t.cfgType(), row->addDmgType) || MatchesMask(t.cfgSubType(), row->addSubType) ||
                MatchesMask(t.cfgPosType(), row->addPositionType) ||
                MatchesMask(t.cfgAttackType(), row->addAttackType)) {
                damage = Add(damage, CeilOf(row->addDmgRate, damage));
            }
        }
    }
    if (t.restrainId() > 0) {
        if (const AdvantageCfg* row = AdvantageCfgMgr::TryGetById(t.restrainId())) {
            if (MatchesMask(attacker.cfgType(), row->reduceDmgType) ||
                MatchesMask(attacker.cfgSubType(), row->reduceSubType) ||
                MatchesMask(attacker.cfgPosType(), row->reducePositionType) ||
                MatchesMask(attacker.cfgAttackType(), row->reduceAttackType)) {
                damage = Sub(damage, CeilOf(row->reduceDmgRate, damage));
            }
        }
    }
    return damage;
}

}  // namespace stage
