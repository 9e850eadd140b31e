#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/util/i_flag_helper.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"

namespace stage {

class Actor;
class Entity;
class EntityBuff;
class EntityDbase;
class EntitySkill;
struct BuildingCfg;
struct BuildingHangerCfg;
struct SceneBuildingCfg;

/// A part of an entity's behaviour. The entity keeps its components in the order they were added.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual void Init(Entity* e) = 0;
    /// Releases what the component holds and gives it back to its pool.
    virtual void OnRecycle() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void OnDead() = 0;
};

/// The base of the components: the entity, its attribute record and its actor, and a flag word of its own. A pooled
/// record: a component that keeps anything across a frame or a call into Lua keeps its generation too.
class EntityComponent : public IFlagHelper, public IComponent, public IReusableObj {
public:
    /// Stores the entity, its record and its actor, and clears the flag word.
    void Init(Entity* e) override;
    void Update(float deltaTime) override { (void)deltaTime; }
    void OnDead() override {}
    /// Clears the three references.
    void OnReuse() override;

    Entity* entity() const { return _entityRef; }

protected:
    Entity* _entityRef = nullptr;
    EntityDbase* _dbaseRef = nullptr;
    Actor* _actorRef = nullptr;
};

/// Direction of a skill move.
enum class EntityMoveDir : int { Forward = 0, Back = 1 };

class IEntityMover {
public:
    virtual ~IEntityMover() = default;
    virtual bool MoveTo(int sysId, const Vec3& dstPos) = 0;
    virtual bool MoveTo(int sysId, const Vec3& dstPos, std::function<void(int, bool)> onMoveComplete) = 0;
    virtual bool StopMove() = 0;
    virtual bool StopMove(int sysId) = 0;
    virtual bool IsMovingBySysId(int sysId) = 0;
};

class IEntityAIMgr {
public:
    virtual ~IEntityAIMgr() = default;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
    virtual void Change2BtleAI() = 0;
    virtual void Change2StayAI() = 0;
};

class IEntitySkillMgr {
public:
    virtual ~IEntitySkillMgr() = default;
    virtual const std::vector<EntitySkill*>& skills() const = 0;
    virtual bool CastSkill(int skillId, Entity* target) = 0;
    /// Null when the entity has no such skill.
    virtual EntitySkill* TryGetSkill(int skillId) = 0;
};

class IEntityBuffMgr {
public:
    virtual ~IEntityBuffMgr() = default;
    virtual void AddBuff(Entity* src, int buffId) = 0;
    virtual void RemoveBuff(int buffId) = 0;
    virtual void ApplyBuffEffect(EntityBuff* buff) = 0;
    virtual void RevertBuffEffect(EntityBuff* buff) = 0;
};

class IEntitySkillMover {
public:
    virtual ~IEntitySkillMover() = default;
    virtual void MoveTo(EntityMoveDir dir, float moveDis, float speed, float maxSpeed) = 0;
    virtual void MoveTo(const Vec3& dir, float moveDis, float speed, float maxSpeed) = 0;
    virtual void FlyTo(float height, float speed, float maxSpeed) = 0;
    virtual bool StopMove() = 0;
};

class IEntityUIMgr {
public:
    virtual ~IEntityUIMgr() = default;
    virtual void ShowDodge() = 0;
    /// `dmgType` is the damage's flag set.
    virtual void ShowDamage(int dmgType, int val) = 0;
    virtual void ShowCure(int val) = 0;
};

class IEntityBuildingPart;

class IEntityBuildingMgr {
public:
    virtual ~IEntityBuildingMgr() = default;
    virtual int buildingId() const = 0;
    virtual bool isBuildingNav() const = 0;
    virtual Vec3 position() const = 0;
    virtual const std::vector<int>& pathIds() const = 0;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
    virtual void SetBuildingData(const SceneBuildingCfg& sceneBuildingCfg, const BuildingCfg& buildingCfg) = 0;
    virtual void SetObstacleSize(const Vec3& size) = 0;
    virtual IEntityBuildingMgr* GetParentBuildigMgr() = 0;
    virtual Vec3 GetBuildingTeleportPos() = 0;
    virtual void InstallChildBuildings() = 0;
    virtual void UpdateChildBuildingsPos() = 0;
    virtual void OpenDynamicObstacle() = 0;
    virtual void RemoveBuildingPart(IEntityBuildingPart* part) = 0;
};

class IEntityBuildingPart {
public:
    virtual ~IEntityBuildingPart() = default;
    virtual IEntityBuildingMgr* buildingMgr() const = 0;
    virtual void InitBuildingPart(IEntityBuildingMgr* buildingMgr, const BuildingHangerCfg& hangerCfg) = 0;
    virtual void OnBuildingMgrRemoved() = 0;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
    virtual void UpdatePos() = 0;
    virtual void DoBuildingNav() = 0;
};

class IEntityMiscMgr {
public:
    virtual ~IEntityMiscMgr() = default;
    /// The entity dies `time` ms from now; 0 or less does nothing.
    virtual void BeginDeadCoundown(int time) = 0;
    /// The number of casts after which the entity dies; 0 is no limit.
    virtual void InitSkillCastTimes(int times) = 0;
    virtual void OnSkillCastSucceed(int skillid) = 0;
};

/// No kind has one: `Entity::animation` is null for every entity.
class IEntityAnimation {
public:
    virtual ~IEntityAnimation() = default;
    virtual bool PlayAnim(const std::string& name) = 0;
};

}  // namespace stage
