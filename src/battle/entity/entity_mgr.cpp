/*
 * Indexes the battle's live entities and runs their creation, frame updates and removal. Creation
 * commands arrive through the handlers that Init registers, so Init comes before the first of
 * them. Each path looks up its table rows, completes the command's record and ends in
 * _InstallEntity; buildings and traps first translate their own ids into a hero id and then join
 * the common path. Updates, installs and events can all reach Lua that ends an entity, so pointers
 * are checked again after such calls.
 */
#include "battle/entity/entity_mgr.h"

#include <algorithm>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "battle/entity/cmd.h"
#include "battle/entity/cobj.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_dbase.h"
#include "battle/entity/entity_util.h"
#include "battle/numbers/entity_ui_cache_mgr.h"
#include "battle/util/btle_scene.h"
#include "config/battle_cfgs.h"

namespace stage {

namespace {

const std::vector<Entity*>& NoEntities() {
    // GetEntities returns a reference, so a type without a list needs an empty one that outlives
    // the call.
    static const std::vector<Entity*> none;
    return none;
}

}  // namespace

void EntityMgr::Init() {
    _entities.reserve(64);
    _entityList.reserve(64);
    _updating.reserve(64);
    for (int type = static_cast<int>(EntityType::Avatar); type <= static_cast<int>(EntityType::Trap); ++type) {
        // Indexing is enough to create the empty list for each type from 1 to 7.
        _typeEntities[type];
    }
    // Only this handler gives back a result, the entity whose rid EntityLoader::Load reads. The
    // handlers capture this, so the manager has to outlive their registration.
    CmdHandler<Entity*>::AddHandler(CmdType::CreateEntity, [this](Cmd& cmd) { return _OnCreateEntityCmd(cmd); });
    CmdHandler<void>::AddHandler(CmdType::CreateAvatar, [this](Cmd& cmd) { _OnCreateAvatarCmd(cmd); });
    CmdHandler<void>::AddHandler(CmdType::CreateTrap, [this](Cmd& cmd) { _OnCreateTrapCmd(cmd); });
    EventMgr::Register(EventBeginEntityAI, EventCallback<int>::Of<&EntityMgr::_OnBeginEntityAI>(this));
    EventMgr::Register(EventDeactiveEntityAI, EventCallback<int>::Of<&EntityMgr::_OnDeactiveEntityAI>(this));
    CmdHandler<void>::AddHandler(CmdType::PlaySkillMove, [this](Cmd& cmd) { _OnPlaySkillMoveCmd(cmd); });
}

void EntityMgr::Update(float deltaTime) {
    // A nested pass (Lua reaching here from inside an update) would overwrite the copy being walked.
    if (_isUpdating) return;
    _isUpdating = true;
    // The copy holds PooledRefs, not plain pointers: an entity that has gone back to its pool by
    // the time its turn comes reads as null.
    _updating.assign(_entityList.begin(), _entityList.end());
    for (const PooledRef<Entity>& held : _updating) {
        Entity* e = held.Get();
        if (e && !e->isDestroyed()) e->Update(deltaTime);
    }
    _updating.clear();
    _isUpdating = false;
}

Entity* EntityMgr::GetEntity(int rid) const {
    const auto found = _entities.find(rid);
    return found == _entities.end() ? nullptr : found->second;
}

const std::vector<Entity*>& EntityMgr::GetEntities(EntityType type) const {
    const auto found = _typeEntities.find(static_cast<int>(type));
    return found == _typeEntities.end() ? NoEntities() : found->second;
}

void EntityMgr::RemoveEntity(Entity* e) {
    if (!e || e->isDestroyed()) return;
    const auto found = _entities.find(e->rid());
    // The map slot is erased only while it still names this entity. _InstallEntity uses
    // insert_or_assign, so the rid may since have passed to another one, which must stay findable.
    if (found != _entities.end() && found->second == e) _entities.erase(found);
    if (e->dbase()) {
        if (auto typed = _typeEntities.find(static_cast<int>(e->dbase()->eType())); typed != _typeEntities.end()) {
            std::erase(typed->second, e);
        }
    }
    // std::erase closes the gap and keeps the rest in creation order, which Update relies on.
    std::erase(_entityList, e);
    _grid.Remove(e);
    // Uninstalled last, for the same reason as in Clear: handlers of its events no longer find it
    // by rid or in a list.
    e->UnInstall();
}

void EntityMgr::Clear() {
    // The lists are emptied first: an uninstall raises events, and their handlers find a registry without the
    // entities that are going.
    std::vector<PooledRef<Entity>> going(_entityList.begin(), _entityList.end());
    _entities.clear();
    _entityList.clear();
    _grid.Clear();
    // Only the contents go; the keys made by Init stay.
    for (auto& [type, list] : _typeEntities) list.clear();
    for (const PooledRef<Entity>& held : going) {
        // Handlers of an earlier uninstall may already have ended this one, and its ref is then
        // null.
        if (Entity* e = held.Get()) e->UnInstall();
    }
    EntityUICacheMgr::ClearCacheUIs();
}

Entity* EntityMgr::avatar() const {
    return _avatar.Get();
}

void EntityMgr::avatar(Entity* e) {
    _avatar = PooledRef<Entity>(e);
}

const HeroLevelCfg* EntityMgr::GetHeroLvCfg(int cfgId, int lv) {
    // Null when the table has no row for this pair of id and level; _BeginGenerateEntity logs that
    // case.
    return HeroLevelCfgMgr::TryGetByLevelId(HeroLevelCfg::LevelId(cfgId, lv));
}

Entity* EntityMgr::_OnCreateEntityCmd(Cmd& cmd) {
    const CObj* obj = static_cast<CreateEntityCmd&>(cmd).cobj();
    if (!obj) return nullptr;
    // A building's cfgId is a scene-building id, so it cannot go to the hero tables before
    // _OnCreateBuilding has translated it.
    return obj->eType == EntityType::Building ? _OnCreateBuilding(cmd) : _BeginGenerateEntity(cmd);
}

// The step shared by all creation paths: it turns hero and level rows into an EntityDbase on the
// record. Both rows are checked before anything is taken from the pool, so a missing one gives
// null with the record unchanged.
Entity* EntityMgr::_BeginGenerateEntity(Cmd& cmd) {
    CObj& obj = *static_cast<CreateEntityCmd&>(cmd).cobj();
    const HeroCfg* cfg = HeroCfgMgr::TryGetById(obj.cfgId);
    if (!cfg) {
        Log::Err("Hero cfg is not found, cfgId = {0}", obj.cfgId);
        return nullptr;
    }
    const HeroLevelCfg* lvCfg = GetHeroLvCfg(obj.cfgId, obj.level);
    if (!lvCfg) {
        Log::Err("Hero level cfg is not found, cfgId = {0}, level = {1}", obj.cfgId, obj.level);
        return nullptr;
    }
    // A dbase already on the record goes back to the pool before the new one takes its place.
    ObjPool::Reuse(obj.dbase);
    auto* dbase = ObjPool::Get<EntityDbase>();
    obj.dbase = dbase;
    dbase->campType(obj.campType);
    dbase->aiMoveForward(obj.aiMoveForward);
    dbase->isBindCam(obj.isBindCam);
    dbase->Init(*cfg);
    dbase->Init(obj.level, *lvCfg);
    // Layer and order are defaulted together: an order of 5 given without a layer name ends as
    // "Objects" with order 0, while a named layer keeps its own order.
    if (obj.isSpriteAsset && obj.sortingLayer.empty()) {
        obj.sortingLayer = "Objects";
        obj.sortingOrder = 0;
    }
    return _OnCreateEntity(cmd);
}

Entity* EntityMgr::_OnCreateEntity(Cmd& cmd) {
    const CObj& obj = *static_cast<CreateEntityCmd&>(cmd).cobj();
    switch (obj.eType) {
        case EntityType::Avatar: {
            Entity* e = _InstallEntity<EntityAvatar>(cmd);
            // Installing runs Lua, so the avatar is stored and announced only if it survived.
            if (!e || e->isDestroyed()) return nullptr;
            avatar(e);
            EventMgr::Notify(EventAvatarCreated);
            // Handlers of the event just raised may have ended it, hence the second check.
            return EntityExt::CheckValid(e) ? e : nullptr;
        }
        case EntityType::Hero:
            return _InstallEntity<EntityHero>(cmd);
        case EntityType::Monster:
            return _InstallEntity<EntityMonster>(cmd);
        case EntityType::Preview:
            return _InstallEntity<EntityPreview>(cmd);
        case EntityType::Building:
            return _InstallEntity<EntityBuilding>(cmd);
        case EntityType::Trap:
            return _InstallEntity<EntityTrap>(cmd);
        // None, SceneObj and numbers outside the enum end here, even when their hero and level
        // rows exist.
        default:
            Log::Err<EntityMgr>("Unknow entityType = {0}", obj.eType);
            return nullptr;
    }
}

// Takes an entity of the class from the pool, enters it in every index, installs it and then runs
// the completion callback.
template <class T>
Entity* EntityMgr::_InstallEntity(Cmd& cmd) {
    auto& create = static_cast<CreateEntityCmd&>(cmd);
    CObj& obj = *create.cobj();
    T* e = ObjPool::Get<T>();
    // Registered before it installs, so that its components find it by rid while they set up.
    _entities.insert_or_assign(obj.rid, e);
    _typeEntities[static_cast<int>(obj.eType)].push_back(e);
    _entityList.push_back(e);
    _grid.Add(e);
    e->Install(obj);
    const PooledRef<Entity> self(e);
    if (create.onCreateComplete) {
        // The callback is copied so that the callable stays alive during its own call, whatever
        // that call does to the command.
        const auto onCreateComplete = create.onCreateComplete;
        onCreateComplete(e);
    }
    // If the callback ended the entity, the ref is null, and so is the result, not a pointer into
    // the pool.
    return self ? e : nullptr;
}

// Goes from scene-building row to building row to hero id: a record that comes in with cfgId 12,
// whose row names building 3 with heroId 900, goes on with cfgId 900.
Entity* EntityMgr::_OnCreateBuilding(Cmd& cmd) {
    CObj& obj = *static_cast<CreateEntityCmd&>(cmd).cobj();
    const SceneBuildingCfg* sceneBuilding = SceneBuildingCfgMgr::TryGetById(obj.cfgId);
    if (!sceneBuilding) {
        Log::Err("Scene building cfg not found, id = {0}", obj.cfgId);
        return nullptr;
    }
    const BuildingCfg* building = BuildingCfgMgr::TryGetById(sceneBuilding->buildingId);
    if (!building) {
        Log::Err("Building cfg not found, id = {0}", sceneBuilding->buildingId);
        return nullptr;
    }
    obj.cfgId = building->heroId;
    Entity* e = _BeginGenerateEntity(cmd);
    if (!e) return nullptr;
    if (IEntityBuildingMgr* buildingMgr = e->buildingMgr()) {
        // The data and the obstacle size are set before the children are installed, so that these
        // find a filled parent.
        buildingMgr->SetBuildingData(*sceneBuilding, *building);
        buildingMgr->SetObstacleSize(sceneBuilding->obstacleSize);
        buildingMgr->InstallChildBuildings();
    }
    // Installing children can load further entities and reach Lua, so the building is checked once
    // more.
    return EntityExt::CheckValid(e) ? e : nullptr;
}

void EntityMgr::_OnCreateTrapCmd(Cmd& cmd) {
    auto& trap = static_cast<CreateTrapCmd&>(cmd);
    CObj& obj = *trap.cobj();
    const TrapCfg* cfg = TrapCfgMgr::TryGetById(trap.trapId);
    if (!cfg) {
        Log::Err("Trap cfg not found, id = {0}", trap.trapId);
        return;
    }
    const Entity* src = GetEntity(trap.srcRid);
    obj.eType = EntityType::Trap;
    obj.cfgId = cfg->heroId;
    obj.level = 1;
    // A trap takes the camp of its source, so IsEnemy judges it as it would the source. If the
    // source is missing or destroyed by now, the camp is 8.
    obj.campType = EntityExt::CheckValid(src) && src->dbase() ? src->dbase()->campType() : 8;
    obj.isBindCam = false;
    obj.isSpriteAsset = true;
    obj.sortingLayer = "Objects";
    obj.sortingOrder = 0;
    // Only the height is replaced; x and z stay as the command gave them.
    if (cfg->isSetGround == 1) obj.pos.y = BtleScene::sceneHeight;
    Entity* e = _BeginGenerateEntity(cmd);
    if (!EntityExt::CheckValid(e)) return;
    e->SetNotReceiveDmg(LockReason::Trap);
    if (IEntityMiscMgr* misc = e->miscMgr()) {
        // The life time is in milliseconds. The trap ends by time or by spent casts, whichever
        // comes first; a value of 0 or less switches that limit off.
        misc->BeginDeadCoundown(cfg->liveTime);
        misc->InitSkillCastTimes(cfg->liveNum);
    }
    // The AI starts last, so that the life time and the cast charges are in place before it can
    // act.
    if (IEntityAIMgr* ai = e->aiMgr()) ai->Active();
}

void EntityMgr::_OnCreateAvatarCmd(Cmd& cmd) {
    if (avatar() && !avatar()->isDestroyed()) {
        Log::Err("Avatar is Created!");
        return;
    }
    // The order matters to listeners: begin, then creating, which hands over the record itself
    // while it can still be changed, and then EventAvatarCreated from _OnCreateEntity once the
    // entity is installed.
    EventMgr::Notify(EventAvatarCreateBegin);
    CObj* obj = static_cast<CreateEntityCmd&>(cmd).cobj();
    EventMgr::Notify(EventAvatarCreating, obj);
    _BeginGenerateEntity(cmd);
}

IEntityAIMgr* EntityMgr::GetEntityAI(int rid, std::string_view failPrefix) const {
    Entity* e = GetEntity(rid);
    if (!e) {
        Log::Err("{0}Entity is not found, rid = {1}", failPrefix, rid);
    } else if (!e->aiMgr()) {
        Log::Err("{0}Entity missing AI components, rid = {1}", failPrefix, rid);
    } else {
        return e->aiMgr();
    }
    return nullptr;
}

void EntityMgr::_OnBeginEntityAI(const int& rid) {
    // A missing entity or AI has already been logged by GetEntityAI, so nothing more is done here.
    if (IEntityAIMgr* ai = GetEntityAI(rid)) ai->Active();
}

void EntityMgr::_OnDeactiveEntityAI(const int& rid) {
    if (IEntityAIMgr* ai = GetEntityAI(rid)) ai->Deactive();
}

void EntityMgr::_OnPlaySkillMoveCmd(Cmd& cmd) {
    const auto& move = static_cast<PlaySkillMoveCmd&>(cmd);
    Entity* e = GetEntity(move.rid);
    // CheckDead is also true for null, so e can be used freely below.
    if (EntityExt::CheckDead(e)) return;
    if (IEntitySkillMover* mover = e->skillMover()) {
        mover->MoveTo(static_cast<EntityMoveDir>(move.moveType), move.moveDis, move.minSpeed, move.maxSpeed);
    } else {
        Log::Err("Missing <IEntitySkillMover> Complete, eType = {0}, cfgId = {1}", e->eType(),
                 e->dbase() ? e->dbase()->cfgId() : 0);
    }
}

}  // namespace stage
