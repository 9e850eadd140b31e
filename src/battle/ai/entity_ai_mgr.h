#pragma once

#include <cstdint>

#include "battle/ai/ai_node.h"
#include "battle/entity/entity_components.h"
#include "platform/math/vector.h"

namespace stage {

class AIRoot;

/// An entity's thinking: every 100 ms of the pausable battle clock, while switched on, it evaluates its tree, which
/// asks this component every question. Inactive after set-up; death and the pool switch it off. The next tick's time
/// advances while it is off too, so a component switched on thinks at its next due tick.
class EntityAIMgr : public EntityComponent, public IEntityAIMgr, public IAIProcessor {
public:
    static constexpr int FLAG_ACTIVE = 1;
    static constexpr int TICK_MS = 100;
    /// Owner ids of the walking mover's walks.
    static constexpr int MOVE_APPROACH = 1;
    static constexpr int MOVE_FORWARD = 2;

    void Init(Entity* e) override;
    void Update(float deltaTime) override;
    void OnDead() override { Deactive(); }
    void OnReuse() override;

    bool isActive() const { return IsSetFlag(FLAG_ACTIVE); }
    void Active() override { SetFlag(FLAG_ACTIVE); }
    /// Stops the forward march; an approach walk goes on.
    void Deactive() override;
    const AIRoot* aiRoot() const { return _aiRoot; }

    bool IsCanMove() override;
    bool StopMoveForward() override;
    bool MoveForward() override;

protected:
    virtual void InitAINodes() = 0;
    void OnUpdateAI();
    bool IsMovingBySysId(int id);

    int64_t _nextUpdateTime = 0;
    AIRoot* _aiRoot = nullptr;
    IEntitySkillMgr* _skillMgr = nullptr;
};

/// The battle trees, built once and shared: cast a skill in range, else stand while move-locked, else approach a
/// target in view, else stop marching at an enemy in view, else march to the far border. Buildings and traps only
/// cast.
class EntityBtleAIMgr : public EntityAIMgr {
public:
    void Change2BtleAI() override { _aiRoot = _btleAIRoot; }
    void Change2StayAI() override { _aiRoot = _stayAIRoot; }

    bool IsHasEnemyInView() override;
    /// The first usable skill, in the skills' order, with a target in its own range is cast; a cast that does not
    /// start is no success, and the next skill is tried.
    bool TryCastSkill() override;
    bool FindSkillTarget() override;

    static const AIRoot* btleAIRoot() { return _btleAIRoot; }
    static const AIRoot* stayAIRoot() { return _stayAIRoot; }

protected:
    void InitAINodes() override;
    /// Walks (owner 1) to the skill's range from the target on the entity's own side, on the target's lane.
    virtual void MoveToSkillTarget(EntitySkill* skill, Entity* target);

    static inline bool _isInit = false;
    static inline AIRoot* _btleAIRoot = nullptr;
    static inline AIRoot* _stayAIRoot = nullptr;
};

/// Heroes change lanes first: along z onto the target's lane, then along x to its range less half a unit.
class EntityHeroAIMgr final : public EntityBtleAIMgr {
public:
    void OnRecycle() override { ObjPool::Reuse(this); }

protected:
    void MoveToSkillTarget(EntitySkill* skill, Entity* target) override;

private:
    void _OnMoveComplete(int sysId, bool isSucc);

    Vec3 _dstPos{0};
    float _dstStopDis = 0;
};

class EntityMonsterAIMgr final : public EntityBtleAIMgr {
public:
    void OnRecycle() override { ObjPool::Reuse(this); }
};

/// The brain of a unit that holds its ground (a building or a trap): it starts on the stay tree.
class EntityStayAIMgr : public EntityBtleAIMgr {
protected:
    void InitAINodes() override {
        EntityBtleAIMgr::InitAINodes();
        Change2StayAI();
    }
};

class EntityBuildingAIMgr final : public EntityStayAIMgr {
public:
    void OnRecycle() override { ObjPool::Reuse(this); }
};

class EntityTrapAIMgr final : public EntityStayAIMgr {
public:
    void OnRecycle() override { ObjPool::Reuse(this); }
};

}  // namespace stage
