#pragma once

#include <vector>

namespace stage {

class Cmd;
class Entity;
class IDamageDbase;
class OnAmmoAttackCmd;
class OnSkillAttackCmd;
class Transform;
class EntitySkill;
struct DamageCfg;

/// The bits that go with every damage to the entity and on to its floating numbers.
struct DamageFlags {
    /// 1 << the damage row's type: 0x2 physical, 0x4 magic, 0x10 cure.
    static constexpr int Critical = 0x800;
    static constexpr int Blocked = 0x1000;
    static constexpr int SkillHitBit = 21;
    static constexpr int BuffDamageBit = 22;
    static constexpr int ProjectileHitBit = 23;
};

/// The resolver of every hit in battle, on the command bus: skill hits, projectile hit tests and buff ticks. It finds
/// the targets, rolls dodge, critical and block on the platform's one generator (in that order, each only when it
/// applies, the critical always), applies the damage row's formula with the target's defence and the restraint rows,
/// hands the result to the target, knocks it back or up, plays the hit effect and adds the on-hit buffs. A handler
/// that reaches Lua (deaths, cures, dodges) checks afterwards that the attacker and each later target still exist.
/// Main thread only.
class ReceiveDmg {
public:
    /// Raised with the rid of the target that dodged; Lua's alone.
    static constexpr int EventEntityDodged = 104;

    /// Reads the battle settings and registers the three handlers. A denominator that is missing or not above 0 is
    /// an error line and switches its roll off; a missing "DefAdjVal" or "BlockReduceValue" reduces nothing.
    static void Init();

    static void _OnSkillAttackCmd(Cmd& cmd);
    /// True when at least one target was hit.
    static bool _OnAmmoAttackCmd(Cmd& cmd);
    static void _OnBuffDmgCmd(Cmd& cmd);

    // The steps, public for the tests that work damage out by hand.
    static bool _FindSkillAttackTargets(Entity* attacker, const OnSkillAttackCmd& cmd, const EntitySkill& skill,
                                        std::vector<Entity*>& list);
    static bool _FindAmmoAttackTargets(Entity* attacker, const OnAmmoAttackCmd& cmd, const EntitySkill& skill,
                                       std::vector<Entity*>& list);
    /// `ammo` is the projectile's body.
    static bool _IsInAmmoRange(const OnAmmoAttackCmd& cmd, const Transform& ammo, const Entity* target);
    static void _OnHitTarget(Entity* attacker, Entity* target, const DamageCfg& row, int sourceBit, int hitFxId);
    /// The damage before defence, with its type bit and the critical bit.
    static int _CalcBaseDmg(const IDamageDbase& attacker, const DamageCfg& row, int* flags);
    static void _OnDmg(const IDamageDbase& attacker, Entity* target, const DamageCfg& row, int damage, int flags);
    static int _CalcRestraintDamage(const IDamageDbase& attacker, const Entity* target, int damage);
};

}  // namespace stage
