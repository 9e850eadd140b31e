#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/entity/entity_components.h"
#include "battle/entity/entity_dbase.h"
#include "core/pool/obj_pool.h"

namespace stage {

class Entity;
class EntityBuffMgr;
class OnBuffDmgCmd;
struct BuffCfg;

/// The effect bits of a buff row.
struct BuffEffect {
    static constexpr int LockNormalAttack = 0x1;
    static constexpr int LockSkill = 0x2;
    static constexpr int LockMove = 0x4;
    /// Stops the movers and cancels the act sets once, at the first application; locks nothing.
    static constexpr int Stun = 0x8;
    static constexpr int Freeze = 0x10;
    static constexpr int RefuseHarmful = 0x20;
};

/// A buff's snapshot of its source, which hits for it, and the changes the buff has made to its carrier. Pooled.
class BuffTempDbase : public IDamageDbase, public IReusableObj {
public:
    // The snapshot, refreshed each time the buff is added.
    int rid() const override { return _s.rid; }
    int cfgType() const override { return _s.cfgType; }
    int cfgSubType() const override { return _s.cfgSubType; }
    int cfgPosType() const override { return _s.cfgPosType; }
    int cfgAttackType() const override { return _s.cfgAttackType; }
    int hp() const override { return _s.hp; }
    int maxHp() const override { return _s.maxHp; }
    int phyDef() const override { return _s.phyDef; }
    int macDef() const override { return _s.macDef; }
    int atkVal() const override { return _s.atkVal; }
    int crit() const override { return _s.crit; }
    int hitVal() const override { return _s.hitVal; }
    float critDmg() const override { return _s.critDmg; }
    int dodge() const override { return _s.dodge; }
    int block() const override { return _s.block; }
    int restrainId() const override { return _s.restrainId; }

    /// The changes, by attribute kind 1 to 12 of the buff table.
    struct AddAttribs {
        int addPhyDef = 0;
        int addMacDef = 0;
        int addAtkVal = 0;
        float addAtkSpeed = 0;
        float addSpeed = 0;
        int addCrit = 0;
        float addCritDmg = 0;
        int addHitVal = 0;
        int addDodge = 0;
        int addBlock = 0;
        int addNormalSkillTime = 0;
        /// Skill id to ms, for the skills other than the normal attack.
        std::unordered_map<int, int> addSkillsTime;
    };
    const AddAttribs& adds() const { return _a; }
    AddAttribs& adds() { return _a; }

    void Update(const IDamageDbase& source);
    /// Adds the changes to the target's current values and its skills' cooldowns.
    void ApplyAddAttribs(Entity* target) const;
    /// Takes them off again, then forgets them.
    void RevertAddAttribs(Entity* target);
    void ResetAddAttribs() { _a = {}; }

    void OnReuse() override;

private:
    void _AddTo(Entity* target, int sign) const;

    struct Snapshot {
        int rid = 0, cfgType = 0, cfgSubType = 0, cfgPosType = 0, cfgAttackType = 0, hp = 0, maxHp = 0;
        int phyDef = 0, macDef = 0, atkVal = 0, crit = 0, hitVal = 0;
        float critDmg = 0;
        int dodge = 0, block = 0, restrainId = 0;
    };
    Snapshot _s;
    AddAttribs _a;
};

/// One buff on its carrier: its ticks of damage or healing (from the snapshot of its source), its locks, its
/// attribute changes by stacks and its effect on the actor. Ticks and ends count the pausable client clock. Pooled;
/// giving it back takes everything it did to the carrier off again.
class EntityBuff : public IReusableObj {
public:
    void Init(Entity* carrier, EntityBuffMgr* container, int buffId);
    /// A first addition or a refresh: ticks and duration restarted, one more stack up to the row's `overlay`, the
    /// one-off damage and the effect again; the effect bits only once. The buff may be gone when this returns (a tick
    /// buff that used its last tick, or a carrier that Lua ended).
    void Apply();
    /// Ticks, or ends a timed buff; the buff may be gone when this returns.
    void Update(int64_t now);

    int buffId() const { return _buffId; }
    int overlay() const { return _overlay; }
    int applyTimes() const { return _applyTimes; }
    int effectType() const { return _effectType; }
    int fxUniqueId() const { return _fxUniqueId; }
    const BuffCfg* cfg() const { return _cfg; }
    BuffTempDbase* buffDbase() const { return _dbase; }
    bool isApplyEffect = false;

    void OnReuse() override;

private:
    /// One application of the damage row; for a tick buff one tick counted down. True when the buff was removed.
    bool _Tick(bool countDown);
    void _ApplyBuffAttribs();
    void _PlayBuffFx();
    static OnBuffDmgCmd& _BuffDmgCmd();

    int _buffId = 0;
    int _overlay = 0;
    int _applyTimes = 0;
    int _effectType = 0;
    int _fxUniqueId = 0;
    bool _isLoopBuff = false;
    bool _isTimesBuff = false;
    int64_t _nextAppTime = 0;
    int64_t _endTime = 0;
    const BuffCfg* _cfg = nullptr;
    Entity* _carrier = nullptr;
    BuffTempDbase* _dbase = nullptr;
    EntityBuffMgr* _mgr = nullptr;
};

/// The buffs of a hero or a monster, at most one per buff id, in order of first addition.
class EntityBuffMgr final : public EntityComponent, public IEntityBuffMgr {
public:
    /// A missing row is an error line; a harmful buff (type 0) on an immune carrier is refused silently.
    void AddBuff(Entity* src, int buffId) override;
    void RemoveBuff(int buffId) override;
    void ApplyBuffEffect(EntityBuff* buff) override;
    void RevertBuffEffect(EntityBuff* buff) override;

    void Update(float deltaTime) override;
    void OnRecycle() override;
    void OnReuse() override;

    int buffCount() const { return _buffCount; }
    bool isRefuseHarmfulBuff() const { return _isRefuseHarmfulBuff; }
    const std::vector<EntityBuff*>& buffs() const { return _buffs; }
    EntityBuff* GetBuff(int buffId) const;

private:
    /// Some buff of the list other than `buff` has all of these effect bits.
    bool _OtherHas(const EntityBuff* buff, int bits) const;
    void _StopAndCancel(int bits);

    int _buffCount = 0;
    bool _isRefuseHarmfulBuff = false;
    std::unordered_map<int, EntityBuff*> _buffDic;
    std::vector<EntityBuff*> _buffs;
};

}  // namespace stage
