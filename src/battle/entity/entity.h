#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/util/log.h"
#include "battle/entity/entity_components.h"
#include "battle/entity/entity_dbase.h"
#include "battle/entity/entity_type.h"
#include "core/pool/dbase.h"
#include "core/pool/obj_pool.h"
#include "services/i_cam_target.h"

namespace stage {

class Actor;
struct CObj;
struct SObj;

/// A callback on one attribute; the entity releases each at uninstall.
class IAttribCallback {
public:
    virtual ~IAttribCallback() = default;
    virtual void Release() = 0;
};

/// An entity's identity, flag word and locks. A pooled record: whoever keeps an entity across a frame or a call into
/// Lua keeps it as a PooledRef<Entity>, or by rid through the registry.
class Property : public IReusableObj {
public:
    /// Target selection's scratch sort key.
    float sortVal = 0;

    int rid() const { return _rid; }
    EntityType eType() const { return _eType; }
    EntityDbase* dbase() const { return _dbase; }
    bool isDestroyed() const { return IsSetFlag(EntityFlag::Destroyed); }
    int flagWord() const { return static_cast<int>(_flag); }
    bool IsAvatar() const { return _eType == EntityType::Avatar; }
    bool IsHero() const { return _eType == EntityType::Hero; }
    bool IsMonster() const { return _eType == EntityType::Monster; }
    bool IsBuilding() const { return _eType == EntityType::Building; }
    bool IsTrap() const { return _eType == EntityType::Trap; }

    // The lock masks of the attribute record; `flag` is a LockReason.
    bool IsLockMove() const { return _dbase && _dbase->IsLockMove(); }
    bool IsSkillLocked() const { return _dbase && _dbase->IsLockSkill(); }
    bool IsNormalSkillLocked() const { return _dbase && _dbase->IsLockNormalSkill(); }
    void SetLockMove(int flag);
    void SetLockSkill(int flag);
    void SetLockNormalSkill(int flag);
    void SetUnlockMove(int flag);
    void SetUnlockSkill(int flag);
    void SetUnlockNormalSkill(int flag);
    virtual bool IsReceiveDmg() const { return _dbase && _dbase->IsReceiveDmg(); }
    void SetNotReceiveDmg(int flag);
    void SetReceiveDmg(int flag);
    /// All four masks at once: movement, skills, normal skills and damage taken.
    void SetLockAll(int flag);

    // States that set a flag bit and lock reasons together.
    bool IsSkillPrepareTime() const { return IsSetFlag(EntityFlag::SkillPrepareTime); }
    void SetSkillPrepareTime();
    void SetNotSkillPrepareTime();
    bool IsSkillMove() const { return IsSetFlag(EntityFlag::SkillMove); }
    void SetSkillMove();
    void SetNotSkillMove();
    bool IsSkillFly() const { return IsSetFlag(EntityFlag::SkillFly); }
    void SetSkillFly();
    void SetNotSkillFly();
    bool IsBuildingPart() const { return IsSetFlag(EntityFlag::BuildingPart); }
    virtual void SetAsBuildingPart();
    void SetNotAsBuildingPart();

    bool IsSetFlag(int flag) const { return (_flag & _Bit(flag)) != 0; }
    void SetFlag(int flag) { _flag |= _Bit(flag); }
    void RemoveFlag(int flag) { _flag &= ~_Bit(flag); }

    /// The word cleared; rid, type and record taken from the creation record.
    virtual void Install(CObj& obj);
    /// The record back to its pool, the attribute callbacks released.
    virtual void UnInstall();
    void OnReuse() override {}

    /// Nothing in the battle registers one; released at uninstall.
    std::unordered_map<std::string, std::vector<IAttribCallback*>>* attribCallbacks() { return &_attribCallbacks; }

protected:
    static uint32_t _Bit(int flag) { return uint32_t{1} << (static_cast<uint32_t>(flag) & 31); }

    uint32_t _flag = 0;
    int _rid = 0;
    EntityType _eType = EntityType::None;
    EntityDbase* _dbase = nullptr;
    std::unordered_map<std::string, std::vector<IAttribCallback*>> _attribCallbacks;
};

/// One thing on the battlefield: an attribute record, an actor that is its body in the scene, and components in the
/// order they were added, at most one of each class. Taken from its kind's pool, installed, later uninstalled and
/// given back; nothing is destroyed. An entity may be uninstalled from inside a component's callback or an event
/// handler, and Lua runs inside several of these operations: each checks after such a call that its entity is still
/// the one it started with.
class Entity : public Property, public ICamTarget {
public:
    /// Raised with the source's rid, the entity's rid and the whole amount of a cure.
    static constexpr int EventEntityCured = 105;

    Actor* actor() const { return _btleActor; }
    bool isActorLoaded() const { return IsSetFlag(EntityFlag::ActorLoaded); }
    bool IsDead() const { return IsSetFlag(EntityFlag::Dead); }

    float camTargetXPos() const override;
    float camTargetSpeed() const override;

    virtual void OnDead();
    virtual std::string GetLayerName() const = 0;
    /// False during a skill's lock time or while skills are locked; otherwise whether normal attacks are free.
    virtual bool IsCanCastSkill() const;
    /// Back to the pool of its own class.
    virtual void OnReuseEntity() = 0;
    /// The updated components in order, while the actor exists.
    virtual void Update(float deltaTime);

    // The components; null for a kind that lacks one. No kind has an animation component.
    IEntityAnimation* animation() const { return nullptr; }
    IEntityMover* mover() const { return _mover; }
    IEntityAIMgr* aiMgr() const { return _aiMgr; }
    IEntitySkillMgr* skillMgr() const { return _skillMgr; }
    IEntityBuffMgr* buffMgr() const { return _buffMgr; }
    IEntitySkillMover* skillMover() const { return _skillMover; }
    IEntityUIMgr* uiMgr() const { return _uiMgr; }
    IEntityBuildingMgr* buildingMgr() const { return _buildingMgr; }
    IEntityBuildingPart* buildingPart() const { return _buildingPart; }
    IEntityMiscMgr* miscMgr() const { return _miscMgr; }
    /// In the order they were added.
    const std::vector<std::pair<int, EntityComponent*>>& components() const { return _components; }

    /// Damage already computed by the rules; `dmgType` is its flag set. A negative damage counts as 0.
    void OnReceiveDmg(int srcRid, int dmgType, int dmg);
    /// Raises 105 (source rid, rid, value) unless already at full hp. A negative cure counts as 0.
    void OnReceiveCure(int srcRid, int val);
    /// Records the killer (0 for a life time or charges that ran out) and kills, once.
    void SetAsDead(int killer);

    /// A second component of a class is an error line and the first is returned.
    template <class T>
    T* AddEntityComponent(bool isUpdate);

    /// Actor first, then the kind's components, so that every component's Init sees the actor.
    void Install(CObj& obj) override;
    /// Once per install: components, actor, companion record, attribute record, then back to the pool.
    void UnInstall() override;

protected:
    virtual void InstallComponents() = 0;
    /// The kind's own fields, then the base's: every component recycled in order.
    virtual void UnInstallComponents();
    void UnInstallMisc();
    void UnInstallBtleActor();

    SObj* _sObj = nullptr;
    Actor* _btleActor = nullptr;
    IEntityMiscMgr* _miscMgr = nullptr;
    IEntityMover* _mover = nullptr;
    IEntityAIMgr* _aiMgr = nullptr;
    IEntitySkillMgr* _skillMgr = nullptr;
    IEntityBuffMgr* _buffMgr = nullptr;
    IEntitySkillMover* _skillMover = nullptr;
    IEntityUIMgr* _uiMgr = nullptr;
    IEntityBuildingMgr* _buildingMgr = nullptr;
    IEntityBuildingPart* _buildingPart = nullptr;
    std::vector<std::pair<int, EntityComponent*>> _components;
    std::vector<EntityComponent*> _updateComponents;
};

template <class T>
T* Entity::AddEntityComponent(bool isUpdate) {
    const int key = TypeHashCode<T>::GetTypeHashCode();
    for (const auto& [held, component] : _components) {
        if (held == key) {
            Log::Err<Entity>("The component by type = {0} is repeat!", TypeName<T>());
            return static_cast<T*>(component);
        }
    }
    T* component = ObjPool::Get<T>();
    component->Init(this);
    _components.emplace_back(key, component);
    if (isUpdate) _updateComponents.push_back(component);
    return component;
}

// The kinds. Each gives its scene layer, its pool and its components, in the order of installation.

class EntityAvatar final : public Entity {
public:
    std::string GetLayerName() const override { return "Avatar"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }

protected:
    void InstallComponents() override;
};

/// Misc; then skills, AI, walk mover, skill mover, floating numbers and buffs, from their own Parts.
class EntityHero final : public Entity {
public:
    std::string GetLayerName() const override { return "Player"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }

protected:
    void InstallComponents() override;
};

class EntityMonster final : public Entity {
public:
    /// Also adds the building-part component.
    void SetAsBuildingPart() override;
    std::string GetLayerName() const override { return "Monster"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }

protected:
    void InstallComponents() override;
};

class EntityPreview final : public Entity {
public:
    std::string GetLayerName() const override { return "UI"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }

protected:
    void InstallComponents() override {}
    void UnInstallComponents() override {}
};

class EntityBuilding final : public Entity {
public:
    /// Also adds the building-part component.
    void SetAsBuildingPart() override;
    std::string GetLayerName() const override { return "Obstacle"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }

protected:
    void InstallComponents() override;
};

class EntityTrap final : public Entity {
public:
    std::string GetLayerName() const override { return "Monster"; }
    void OnReuseEntity() override { ObjPool::Reuse(this); }
    /// Traps never receive damage.
    void Install(CObj& obj) override;

protected:
    void InstallComponents() override;
};

}  // namespace stage
