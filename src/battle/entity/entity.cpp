/*
 * Runs a battle entity through one pooled life: Install takes over the attribute record, creates
 * the actor and adds the components of its kind, and UnInstall undoes this and returns the entity
 * to its pool. Locks, hit points and the killer live in the attribute record, while the flag word
 * holds states such as ActorLoaded, Dead and Destroyed that gate the methods. Damage that empties
 * the hit points goes through SetAsDead to OnDead, which locks the entity and tells its
 * components. OnDead itself uninstalls nothing.
 */
#include "battle/entity/entity.h"

#include <algorithm>

#include "base/event/event_mgr.h"
#include "battle/actor/actor.h"
#include "battle/ai/entity_ai_mgr.h"
#include "battle/building/entity_building_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/cobj.h"
#include "battle/entity/entity_misc_mgr.h"
#include "battle/movement/entity_movement.h"
#include "battle/numbers/entity_ui_mgr.h"
#include "battle/rules/entity_buff.h"
#include "battle/rules/entity_skill.h"
#include "services/camera_mgr.h"

namespace stage {

// ---- Property ----

void Property::SetLockMove(int flag) {
    if (_dbase) _dbase->SetLockMove(flag);
}
void Property::SetLockSkill(int flag) {
    if (_dbase) _dbase->SetLockSkill(flag);
}
void Property::SetLockNormalSkill(int flag) {
    if (_dbase) _dbase->SetLockNormalSkill(flag);
}
void Property::SetUnlockMove(int flag) {
    if (_dbase) _dbase->SetUnlockMove(flag);
}
void Property::SetUnlockSkill(int flag) {
    if (_dbase) _dbase->SetUnlockSkill(flag);
}
void Property::SetUnlockNormalSkill(int flag) {
    if (_dbase) _dbase->SetUnlockNormalSkill(flag);
}
void Property::SetNotReceiveDmg(int flag) {
    if (_dbase) _dbase->SetNotReceiveDmg(flag);
}
void Property::SetLockAll(int flag) {
    SetLockMove(flag);
    SetLockSkill(flag);
    SetLockNormalSkill(flag);
    SetNotReceiveDmg(flag);
}
void Property::SetReceiveDmg(int flag) {
    if (_dbase) _dbase->SetReceiveDmg(flag);
}

// Only movement is locked here; casting is refused because IsCanCastSkill tests the flag itself.
void Property::SetSkillPrepareTime() {
    SetFlag(EntityFlag::SkillPrepareTime);
    SetLockMove(LockReason::SkillLockTime);
}
void Property::SetNotSkillPrepareTime() {
    RemoveFlag(EntityFlag::SkillPrepareTime);
    SetUnlockMove(LockReason::SkillLockTime);
}

void Property::SetSkillMove() {
    SetFlag(EntityFlag::SkillMove);
    SetLockMove(LockReason::SkillMove);
    SetLockSkill(LockReason::SkillMove);
    SetLockNormalSkill(LockReason::SkillMove);
}
// Must release the same three locks under the same reason that SetSkillMove took them with.
void Property::SetNotSkillMove() {
    RemoveFlag(EntityFlag::SkillMove);
    SetUnlockMove(LockReason::SkillMove);
    SetUnlockSkill(LockReason::SkillMove);
    SetUnlockNormalSkill(LockReason::SkillMove);
}

void Property::SetSkillFly() {
    SetFlag(EntityFlag::SkillFly);
    SetLockMove(LockReason::SkillFly);
    SetLockSkill(LockReason::SkillFly);
    SetLockNormalSkill(LockReason::SkillFly);
}
void Property::SetNotSkillFly() {
    RemoveFlag(EntityFlag::SkillFly);
    SetUnlockMove(LockReason::SkillFly);
    SetUnlockSkill(LockReason::SkillFly);
    SetUnlockNormalSkill(LockReason::SkillFly);
}

void Property::SetAsBuildingPart() {
    SetFlag(EntityFlag::BuildingPart);
    SetNotReceiveDmg(LockReason::BuildingPart);
}
void Property::SetNotAsBuildingPart() {
    RemoveFlag(EntityFlag::BuildingPart);
    SetReceiveDmg(LockReason::BuildingPart);
}

void Property::Install(CObj& obj) {
    // A reused entity still carries the Destroyed bit of its last life, and with it UnInstall
    // would return at once.
    _flag = 0;
    _rid = obj.rid;
    _eType = obj.eType;
    // Ownership moves here: the creation record's pointer is nulled so that CObj::OnReuse can't
    // return a record this entity is using.
    _dbase = std::exchange(obj.dbase, nullptr);
    // Comes after the rid and type are set, because the record copies both from this object.
    if (_dbase) _dbase->Init(*this);
}

void Property::UnInstall() {
    ObjPool::Reuse(_dbase);
    for (auto& [name, callbacks] : _attribCallbacks) {
        for (IAttribCallback* callback : callbacks) callback->Release();
    }
    // Emptied so that the next life of this pooled entity doesn't release the same callbacks
    // again.
    _attribCallbacks.clear();
}

// ---- Entity ----

float Entity::camTargetXPos() const {
    return _btleActor ? _btleActor->xPos() : 0.0f;
}

float Entity::camTargetSpeed() const {
    return _dbase ? _dbase->speed() : 0.0f;
}

void Entity::Install(CObj& obj) {
    Property::Install(obj);
    _sObj = ObjPool::Get<SObj>();
    _sObj->Init();

    auto* cmd = Cmd::Get<CreateActorCmd>();
    cmd->rid = _rid;
    cmd->modelId = _dbase ? _dbase->modelId() : 0;
    cmd->layerName = GetLayerName();
    cmd->parent = obj.parent;
    cmd->aniName = obj.aniName;
    cmd->pos = obj.pos;
    cmd->dir = obj.dir;
    if (_dbase) cmd->size = _dbase->size();
    cmd->isSpriteAsset = obj.isSpriteAsset;
    cmd->sortingLayer = obj.sortingLayer;
    cmd->sortingOrder = obj.sortingOrder;
    _btleActor = cmd->Execute<Actor*>();
    // Set only when there is an actor: Update and UnInstallBtleActor do nothing without this bit.
    if (_btleActor) SetFlag(EntityFlag::ActorLoaded);
    // Follows the actor's creation, since camTargetXPos reads 0 until there is one.
    if (_dbase && _dbase->isBindCam()) CameraMgr::SetCamFollowTarget(this);

    InstallComponents();
}

void Entity::UnInstall() {
    if (isDestroyed()) return;
    // Raised before any teardown, so an UnInstall reached again from a component's recycle returns
    // at the check above.
    SetFlag(EntityFlag::Destroyed);
    UnInstallComponents();
    UnInstallMisc();
    // The attribute record goes after the actor, whose removal still reads isBindCam from it.
    Property::UnInstall();
    // Must stay last: from here on the pool may hand this object to someone else.
    OnReuseEntity();
}

void Entity::UnInstallComponents() {
    _mover = nullptr;
    _aiMgr = nullptr;
    _skillMgr = nullptr;
    _buffMgr = nullptr;
    _skillMover = nullptr;
    _uiMgr = nullptr;
    _buildingMgr = nullptr;
    _buildingPart = nullptr;
    _miscMgr = nullptr;
    // Emptied before the components go: a component's recycle may reach code that looks them up.
    auto components = std::move(_components);
    _components.clear();
    _updateComponents.clear();
    for (auto& [key, component] : components) component->OnRecycle();
}

void Entity::UnInstallMisc() {
    UnInstallBtleActor();
    ObjPool::Reuse(_sObj);
}

void Entity::UnInstallBtleActor() {
    if (!isActorLoaded()) return;
    if (_dbase && _dbase->isBindCam()) CameraMgr::RemoveCamFollowTarget(this);
    // The field and the flag are cleared before UnLoad, so code reached from it finds no actor and
    // can't unload it twice.
    Actor* actor = std::exchange(_btleActor, nullptr);
    RemoveFlag(EntityFlag::ActorLoaded);
    if (actor) actor->UnLoad();
}

void Entity::Update(float deltaTime) {
    if (!isActorLoaded()) return;
    // A component may end this entity (or every entity) from inside its update: the walk stops when it has.
    const PooledRef<Entity> self(this);
    // Walked by index with the size read anew, because a component added during an update, as
    // SetAsBuildingPart can do, may reallocate the list. It is then updated in the same pass.
    for (size_t at = 0; at < _updateComponents.size(); ++at) {
        _updateComponents[at]->Update(deltaTime);
        // The flag alone isn't enough: if the object has been reused already, Install has cleared
        // Destroyed, and only the pooled reference tells the two lives apart.
        if (!self || isDestroyed()) return;
    }
}

bool Entity::IsCanCastSkill() const {
    if (IsSkillPrepareTime() || IsSkillLocked()) return false;
    return !IsNormalSkillLocked();
}

void Entity::OnReceiveDmg(int srcRid, int dmgType, int dmg) {
    // Also false without an attribute record, so the hit points below are read without a null
    // check.
    if (!IsReceiveDmg()) return;
    dmg = std::max(dmg, 0);
    const int hp = _dbase->hp() - dmg;
    // With 30 hp and 50 damage the difference is -20, so 0 is stored, the number shown is still
    // 50, and the entity dies below.
    _dbase->hp(hp > 0 ? hp : 0);
    if (_uiMgr) _uiMgr->ShowDamage(dmgType, dmg);
    if (!isDestroyed() && _dbase && _dbase->hp() == 0) SetAsDead(srcRid);
}

void Entity::OnReceiveCure(int srcRid, int val) {
    if (!IsReceiveDmg()) return;
    if (_dbase->hp() >= _dbase->maxHp()) return;
    val = std::max(val, 0);
    // At 90 of 100 hp a cure of 30 adds 10, but the event and the floating number both carry 30.
    _dbase->hp(_dbase->hp() + std::min(val, _dbase->maxHp() - _dbase->hp()));
    const PooledRef<Entity> self(this);
    const int rid = _rid;
    EventMgr::Notify(EventEntityCured, srcRid, rid, val);
    // Lua may have ended this entity.
    if (!self || isDestroyed()) return;
    if (_uiMgr) _uiMgr->ShowCure(val);
}

void Entity::SetAsDead(int killer) {
    // The first killer stays on record: later calls for a dead entity change nothing.
    if (IsDead() || isDestroyed()) return;
    if (_dbase) _dbase->killer(killer);
    OnDead();
}

void Entity::OnDead() {
    // Set before the components are told, so a SetAsDead from one of their callbacks returns
    // early.
    SetFlag(EntityFlag::Dead);
    if (_btleActor) _btleActor->SetDead();
    if (_dbase) {
        // A death that isn't caused by damage can arrive here with hit points left.
        _dbase->hp(0);
        _dbase->hpPercent(0);
    }
    // The damage lock stops cures too, since OnReceiveCure also asks IsReceiveDmg.
    SetLockAll(LockReason::Dead);
    // The misc component raises 5212 at once, and Lua may end this entity, or all of them, from its handler: the
    // components are walked from a copy, and the walk stops when this entity has gone.
    const PooledRef<Entity> self(this);
    std::vector<PooledRef<EntityComponent>> components;
    components.reserve(_components.size());
    for (const auto& [key, component] : _components) components.emplace_back(component);
    for (const PooledRef<EntityComponent>& held : components) {
        if (!self || isDestroyed()) return;
        if (EntityComponent* component = held.Get()) component->OnDead();
    }
}

// ---- The kinds ----

void EntityAvatar::InstallComponents() {
    _miscMgr = AddEntityComponent<EntityMiscMgr>(false);
}

void EntityHero::InstallComponents() {
    // The order added is the order of OnDead, recycling and, for those passed true, Update: misc
    // hears of a death first, and the AI updates before the movers.
    _miscMgr = AddEntityComponent<EntityMiscMgr>(false);
    _skillMgr = AddEntityComponent<EntitySkillMgr>(false);
    _aiMgr = AddEntityComponent<EntityHeroAIMgr>(true);
    _mover = AddEntityComponent<EntityMover>(true);
    _skillMover = AddEntityComponent<EntitySkillMover>(true);
    _uiMgr = AddEntityComponent<EntityUIMgr>(true);
    _buffMgr = AddEntityComponent<EntityBuffMgr>(true);
}

void EntityMonster::InstallComponents() {
    _miscMgr = AddEntityComponent<EntityMiscMgr>(false);
    _skillMgr = AddEntityComponent<EntitySkillMgr>(false);
    _aiMgr = AddEntityComponent<EntityMonsterAIMgr>(true);
    _mover = AddEntityComponent<EntityMover>(true);
    _skillMover = AddEntityComponent<EntitySkillMover>(true);
    _uiMgr = AddEntityComponent<EntityUIMgr>(true);
    _buffMgr = AddEntityComponent<EntityBuffMgr>(true);
}

void EntityBuilding::InstallComponents() {
    _miscMgr = AddEntityComponent<EntityMiscMgr>(false);
    _uiMgr = AddEntityComponent<EntityUIMgr>(true);
    _buildingMgr = AddEntityComponent<EntityBuildingMgr>(false);
    // With attackId 0 and no skills, the skill and AI managers stay null, so callers must check
    // them on a building.
    if (_dbase && (_dbase->attackId() > 0 || !_dbase->skills().empty())) {
        _skillMgr = AddEntityComponent<EntitySkillMgr>(false);
        _aiMgr = AddEntityComponent<EntityBuildingAIMgr>(true);
    }
}

void EntityMonster::SetAsBuildingPart() {
    Entity::SetAsBuildingPart();
    // SetNotAsBuildingPart leaves the component in place, so this check spares a repeated call the
    // error line of AddEntityComponent.
    if (!_buildingPart) _buildingPart = AddEntityComponent<EntityBuildingPart>(true);
}

void EntityBuilding::SetAsBuildingPart() {
    Entity::SetAsBuildingPart();
    if (!_buildingPart) _buildingPart = AddEntityComponent<EntityBuildingPart>(false);
}

void EntityTrap::Install(CObj& obj) {
    Entity::Install(obj);
    // Has to follow Entity::Install, which brings in the attribute record holding this lock.
    SetNotReceiveDmg(LockReason::Trap);
}

void EntityTrap::InstallComponents() {
    _miscMgr = AddEntityComponent<EntityMiscMgr>(false);
    _skillMgr = AddEntityComponent<EntitySkillMgr>(false);
    _aiMgr = AddEntityComponent<EntityTrapAIMgr>(true);
}

}  // namespace stage
