#pragma once

#include <cstdint>
#include <vector>

#include "battle/entity/entity_type.h"
#include "core/pool/dbase.h"
#include "platform/math/vector.h"

namespace stage {

struct HeroCfg;
struct HeroLevelCfg;
class Property;

/// What the damage rules read of an attacker: an entity's current values, or a buff's snapshot of its source.
class IDamageDbase {
public:
    virtual ~IDamageDbase() = default;
    virtual int rid() const = 0;
    virtual int cfgType() const = 0;
    virtual int cfgSubType() const = 0;
    virtual int cfgPosType() const = 0;
    virtual int cfgAttackType() const = 0;
    virtual int hp() const = 0;
    virtual int maxHp() const = 0;
    virtual int phyDef() const = 0;
    virtual int macDef() const = 0;
    virtual int atkVal() const = 0;
    virtual int crit() const = 0;
    virtual int hitVal() const = 0;
    virtual float critDmg() const = 0;
    virtual int dodge() const = 0;
    virtual int block() const = 0;
    virtual int restrainId() const = 0;
};

/// One mask of reasons, each a bit: locked while any bit is set.
struct LockMask {
    uint32_t bits = 0;

    void Set(int reason) { bits |= _Bit(reason); }
    void Clear(int reason) { bits &= ~_Bit(reason); }
    bool IsLocked() const { return bits != 0; }

private:
    static uint32_t _Bit(int reason) { return uint32_t{1} << (static_cast<uint32_t>(reason) & 31); }
};

/// An entity's numbers: identity and classification from the hero row, model, size, sight and base values from the
/// level row, the current values that the rules change, the four lock masks and the killer. Each combat value is
/// there twice: the base value, which nothing changes in a battle, and the current value. A pooled record owned by
/// its entity from install to uninstall; a reused record starts as a new one does.
class EntityDbase : public Dbase, public IDamageDbase {
public:
    /// Copies the entity's rid and type.
    void Init(const Property& property);
    /// The six values of the hero row.
    void Init(const HeroCfg& cfg);
    /// The level and everything of the level row, the sight from its range row, and the current values.
    void Init(int lv, const HeroLevelCfg& lvCfg);

    // IDamageDbase: the current values.
    int rid() const override { return _f._rid; }
    int cfgType() const override { return _f._cfgType; }
    int cfgSubType() const override { return _f._cfgSubType; }
    int cfgPosType() const override { return _f._cfgPosType; }
    int cfgAttackType() const override { return _f._cfgAttackType; }
    int hp() const override { return _f._hp; }
    int maxHp() const override { return _f._maxHp; }
    int phyDef() const override { return _f._phyDef; }
    int macDef() const override { return _f._macDef; }
    int atkVal() const override { return _f._atkVal; }
    int crit() const override { return _f._crit; }
    int hitVal() const override { return _f._hitVal; }
    float critDmg() const override { return _f._critDmg; }
    int dodge() const override { return _f._dodge; }
    int block() const override { return _f._block; }
    int restrainId() const override { return _f._restrainId; }

    void rid(int value) { _f._rid = value; }
    EntityType eType() const { return _f._eType; }
    void eType(EntityType value) { _f._eType = value; }
    int cfgId() const { return _f._cfgId; }
    void cfgId(int value) { _f._cfgId = value; }
    int level() const { return _f._level; }
    void level(int value) { _f._level = value; }
    void cfgType(int value) { _f._cfgType = value; }
    void cfgSubType(int value) { _f._cfgSubType = value; }
    void cfgPosType(int value) { _f._cfgPosType = value; }
    void cfgAttackType(int value) { _f._cfgAttackType = value; }
    void restrainId(int value) { _f._restrainId = value; }
    int modelId() const { return _f._modelId; }
    void modelId(int value) { _f._modelId = value; }
    int campType() const { return _f._campType; }
    void campType(int value);
    int attackId() const { return _f._attackId; }
    void attackId(int value) { _f._attackId = value; }
    const std::vector<int>& skills() const { return _f._skills; }
    void skills(std::vector<int> value) { _f._skills = std::move(value); }

    /// Element 0 is the radius and element 1 the height.
    const std::vector<float>& size() const { return _f._size; }
    /// Null sets radius and height to 0; an empty list leaves both; otherwise the radius is element 0, and the
    /// height element 1 only when there are exactly two.
    void size(const std::vector<float>* value);
    float radius() const { return _f._radius; }
    void radius(float value);
    float height() const { return _f._height; }
    void height(float value) { _f._height = value; }

    int viewRangeId() const { return _f._viewRangeId; }
    void viewRangeId(int value) { _f._viewRangeId = value; }
    float viewRange() const { return _f._viewRange; }
    void viewRange(float value) { _f._viewRange = value; }
    float viewRangeUp() const { return _f._viewRangeUp; }
    void viewRangeUp(float value) { _f._viewRangeUp = value; }
    float viewRangeDown() const { return _f._viewRangeDown; }
    void viewRangeDown(float value) { _f._viewRangeDown = value; }

    void baseHp(int value) { _f._baseHp = value; }
    /// Setting hp or maxHp keeps hpPercent at hp / maxHp, 0 when maxHp is 0.
    void hp(int value);
    void maxHp(int value);
    float hpPercent() const { return _f._hpPercent; }
    void hpPercent(float value) { _f._hpPercent = value; }

    int basePhyDef() const { return _f._basePhyDef; }
    void basePhyDef(int value) { _f._basePhyDef = value; }
    void phyDef(int value) { _f._phyDef = value; }
    int baseMacDef() const { return _f._baseMacDef; }
    void baseMacDef(int value) { _f._baseMacDef = value; }
    void macDef(int value) { _f._macDef = value; }
    int baseAtkVal() const { return _f._baseAtkVal; }
    void baseAtkVal(int value) { _f._baseAtkVal = value; }
    void atkVal(int value) { _f._atkVal = value; }
    float baseAtkSpeed() const { return _f._baseAtkSpeed; }
    void baseAtkSpeed(float value) { _f._baseAtkSpeed = value; }
    float atkSpeed() const { return _f._atkSpeed; }
    void atkSpeed(float value) { _f._atkSpeed = value; }
    float baseSpeed() const { return _f._baseSpeed; }
    void baseSpeed(float value) { _f._baseSpeed = value; }
    float speed() const { return _f._speed; }
    void speed(float value) { _f._speed = value; }
    void baseCrit(int value) { _f._baseCrit = value; }
    void crit(int value) { _f._crit = value; }
    int baseHitVal() const { return _f._baseHitVal; }
    void baseHitVal(int value) { _f._baseHitVal = value; }
    void hitVal(int value) { _f._hitVal = value; }
    float baseCritDmg() const { return _f._baseCritDmg; }
    void baseCritDmg(float value) { _f._baseCritDmg = value; }
    void critDmg(float value) { _f._critDmg = value; }
    int baseDodge() const { return _f._baseDodge; }
    void baseDodge(int value) { _f._baseDodge = value; }
    void dodge(int value) { _f._dodge = value; }
    int baseBlock() const { return _f._baseBlock; }
    void baseBlock(int value) { _f._baseBlock = value; }
    void block(int value) { _f._block = value; }

    const Vec3& aiMoveForward() const { return _f._aiMoveForward; }
    void aiMoveForward(const Vec3& value) { _f._aiMoveForward = value; }
    bool isBindCam() const { return _f._isBindCam; }
    void isBindCam(bool value) { _f._isBindCam = value; }
    int killer() const { return _f._killer; }
    void killer(int value) { _f._killer = value; }

    // The lock masks.
    bool IsLockMove() const { return _f._moveFlag.IsLocked(); }
    void SetLockMove(int flag) { _f._moveFlag.Set(flag); }
    void SetUnlockMove(int flag) { _f._moveFlag.Clear(flag); }
    bool IsLockSkill() const { return _f._skillFlag.IsLocked(); }
    void SetLockSkill(int flag) { _f._skillFlag.Set(flag); }
    void SetUnlockSkill(int flag) { _f._skillFlag.Clear(flag); }
    bool IsLockNormalSkill() const { return _f._normalSkillFlag.IsLocked(); }
    void SetLockNormalSkill(int flag) { _f._normalSkillFlag.Set(flag); }
    void SetUnlockNormalSkill(int flag) { _f._normalSkillFlag.Clear(flag); }
    /// Only while no reason holds the receive-damage mask.
    bool IsReceiveDmg() const { return !_f._receiveDmgFlag.IsLocked(); }
    void SetReceiveDmg(int flag) { _f._receiveDmgFlag.Clear(flag); }
    void SetNotReceiveDmg(int flag) { _f._receiveDmgFlag.Set(flag); }

    /// Everything back to the values of a new record, the base bag emptied.
    void OnReuse() override;

private:
    /// Everything that a reuse sets back, in one place.
    struct Fields {
        int _rid = 0;
        EntityType _eType = EntityType::None;
        int _cfgId = 0;
        int _level = 0;
        int _cfgType = 0;
        int _cfgSubType = 0;
        int _cfgPosType = 0;
        int _cfgAttackType = 0;
        int _restrainId = 0;
        int _modelId = 0;
        int _campType = 0;
        int _attackId = 0;
        std::vector<int> _skills;
        std::vector<float> _size;
        float _radius = 0;
        float _height = 0;
        int _viewRangeId = 0;
        float _viewRange = 0;
        float _viewRangeUp = 0;
        float _viewRangeDown = 0;
        int _baseHp = 0;
        int _hp = 1;
        int _maxHp = 1;
        float _hpPercent = 0;
        int _basePhyDef = 0, _phyDef = 0;
        int _baseMacDef = 0, _macDef = 0;
        int _baseAtkVal = 0, _atkVal = 0;
        float _baseAtkSpeed = 0, _atkSpeed = 0;
        float _baseSpeed = 0, _speed = 0;
        int _baseCrit = 0, _crit = 0;
        int _baseHitVal = 0, _hitVal = 0;
        float _baseCritDmg = 0, _critDmg = 0;
        int _baseDodge = 0, _dodge = 0;
        int _baseBlock = 0, _block = 0;
        Vec3 _aiMoveForward{0};
        bool _isBindCam = false;
        int _killer = 0;
        LockMask _moveFlag, _skillFlag, _normalSkillFlag, _receiveDmgFlag;
    };
    Fields _f;
};

}  // namespace stage
