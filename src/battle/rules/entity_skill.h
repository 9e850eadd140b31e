#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "battle/entity/entity_components.h"
#include "battle/rules/skill_helper.h"
#include "core/pool/obj_pool.h"

namespace stage {

class Entity;
struct RangeCfg;
struct SkillCfg;

/// One skill of an entity, bound to its table row: whether it can be used now (locks, cooldown or charges, the
/// caster's post-cast lock time), where it looks for a target, and its cast, which plays the row's action set on the
/// caster's actor with the caster's attack speed as tempo. Cooldown ends count the pausable client clock; charges and
/// lock times are real-time timers, which a pause does not hold. A pooled record owned by its container.
class EntitySkill : public IReusableObj {
public:
    /// Binds the skill to its owner and row; false, with the table's failure line, when the row is missing.
    bool SetSkill(Entity* e, int skillId);

    int skillId() const { return _skillId; }
    int weight() const { return _weight; }
    SkillTargetType targetType() const { return _targetType; }
    SkillSelectType selectType() const { return _selectType; }
    int selectVal() const { return _selectVal; }
    const SkillCfg* cfg() const { return _cfg; }
    /// Where the skill looks for a target; null when its range row is missing.
    const RangeCfg* viewRangeCfg() const { return _viewRangeCfg; }
    /// The view range's first size; 0 without one.
    float viewRange() const;
    int skillTimes() const { return _skillTimes; }
    int addCDTime() const { return _addCDTime; }
    bool isByTimes() const { return _isByTimes; }
    bool hasChargeTimer() const { return _timesTimerId != 0; }

    virtual bool IsCanUse() const;
    virtual bool IsNormalAttack() const { return false; }
    /// False in charge mode; otherwise whether the client clock is still before the cooldown's end.
    bool IsInCDTime() const;
    /// True unless in charge mode with no charge left.
    bool IsHasTimes() const { return !_isByTimes || _skillTimes > 0; }
    /// Buffs add their extra cooldown when applied and take it back when reverted.
    void AddCDTime(int time);

    /// A target in the view range (or the range given), by the skill's camp filter and selection rule; null when
    /// none, or without a range.
    Entity* FindSkillViewRangeTarget() const { return FindSkillViewRangeTarget(_viewRangeCfg); }
    Entity* FindSkillViewRangeTarget(const RangeCfg* range) const;
    /// Turns to the target and plays the action set; false, spending nothing, when the skill cannot be used, has no
    /// action set or the set did not start.
    bool DoCast(Entity* target);
    /// The damage id of the `times`-th hit, counted from 1; a hit beyond the list uses the first; 0 without ids.
    int GetSkillDmgId(int times) const;

    /// Back to the pool of its own class.
    virtual void Recycle() = 0;
    void OnReuse() override;

protected:
    Entity* carrier() const { return _carrier; }

private:
    void _OnSkillCastAfter();
    void _StartChargeTimer();
    void _OnAddSkillTimes();
    void _OnSkillLockTimeout();

    int _skillId = 0;
    int _weight = 0;
    int _skillTimes = 0;
    int _timesTimerId = 0;
    int _lockTime = 0;
    int _lockTimerId = 0;
    int _dmgTimes = 0;
    int _addCDTime = 0;
    int _selectVal = 0;
    bool _isByTimes = false;
    int64_t _cdTime = 0;
    SkillTargetType _targetType = SkillTargetType::Enemy;
    SkillSelectType _selectType = SkillSelectType::Nearest;
    Entity* _carrier = nullptr;
    const SkillCfg* _cfg = nullptr;
    const RangeCfg* _viewRangeCfg = nullptr;
    const RangeCfg* _attackRangeCfg = nullptr;
};

/// A skill other than the normal attack: held by the skill lock mask.
class NormalSkill final : public EntitySkill {
public:
    bool IsCanUse() const override;
    void Recycle() override { ObjPool::Reuse(this); }
};

/// The normal attack: held by the normal-attack lock mask only.
class NormalAttack final : public EntitySkill {
public:
    bool IsCanUse() const override;
    bool IsNormalAttack() const override { return true; }
    void Recycle() override { ObjPool::Reuse(this); }
};

/// An entity's skills in casting order: its skills by priority, highest first (equal priorities in table order),
/// then its normal attack, always last. A skill id without a row, or repeated (the normal attack's included), is an
/// error line and left out.
class EntitySkillMgr final : public EntityComponent, public IEntitySkillMgr {
public:
    void Init(Entity* e) override;
    void OnRecycle() override;
    void OnReuse() override;

    const std::vector<EntitySkill*>& skills() const override { return _skills; }
    /// The skill's cast; on success the walk mover, when there is one, stops.
    bool CastSkill(int skillId, Entity* target) override;
    EntitySkill* TryGetSkill(int skillId) override;

private:
    template <class T>
    void _AddSkill(Entity* e, int skillId);

    std::vector<EntitySkill*> _skills;
    std::unordered_map<int, EntitySkill*> _id2Skills;
};

}  // namespace stage
