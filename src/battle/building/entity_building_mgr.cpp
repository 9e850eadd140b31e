/*
 * Runs a building together with what hangs on it, and walks its hanging units down to the
 * battlefield. Once the config rows are set, a coroutine loads the children and links each both
 * ways: the building lists raw part pointers, the part holds a pooled handle back. Activation
 * spreads down this tree and, on a navigation building, starts a sight timer whose first sighting
 * sends the units off. Update then moves each one leg by leg until _Release hands it to its battle
 * AI. Parts must leave the list on death or recycling, because the building calls through it.
 */
#include "battle/building/entity_building_mgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "base/util/math_util.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/util/btle_scene.h"
#include "config/battle_cfgs.h"
#include "core/util/routine_utility.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/box_collider.h"

namespace stage {

namespace {

const std::vector<int>& NoIds() {
    static const std::vector<int> none;
    return none;
}

EntityBuildingMgr* Concrete(IEntityBuildingMgr* mgr) {
    return dynamic_cast<EntityBuildingMgr*>(mgr);
}

}  // namespace

// ---- EntityBuildingMgr ----

int EntityBuildingMgr::buildingId() const {
    return _buildingCfg ? _buildingCfg->id : 0;
}

int EntityBuildingMgr::sceneBuildingId() const {
    return _sceneBuildingCfg ? _sceneBuildingCfg->id : 0;
}

bool EntityBuildingMgr::isBuildingNav() const {
    return _buildingCfg && _buildingCfg->isBuildingNav == 1;
}

Vec3 EntityBuildingMgr::position() const {
    return _actorRef ? _actorRef->position() : Vec3(0);
}

const std::vector<int>& EntityBuildingMgr::pathIds() const {
    return _buildingCfg ? _buildingCfg->pathIds : NoIds();
}

void EntityBuildingMgr::SetBuildingData(const SceneBuildingCfg& sceneBuildingCfg, const BuildingCfg& buildingCfg) {
    // Keeps the addresses and no copies, so both rows have to outlive this building's use of them.
    _sceneBuildingCfg = &sceneBuildingCfg;
    _buildingCfg = &buildingCfg;
}

void EntityBuildingMgr::Active() {
    if (isActive() || !_entityRef) return;
    SetFlag(FLAG_ACTIVE);
    OpenDynamicObstacle();
    if (IEntityAIMgr* ai = _entityRef->aiMgr()) ai->Active();
    // Loops over a copy, because a part that dies on the way takes itself out of _buildParts,
    // which would invalidate the iteration.
    const std::vector<IEntityBuildingPart*> parts = _buildParts;
    for (IEntityBuildingPart* part : parts) part->Active();
    if (isBuildingNav() && _timerId == 0) {
        const PooledRef<EntityBuildingMgr> self(this);
        // Cancelled by the first sighting, by Deactive, by death or by recycling; the handle
        // covers a tick that comes after the component is back in the pool.
        _timerId = StaticTimerHeap::AddMillisecondTimer(SIGHT_FIRST_MS, SIGHT_INTERVAL_MS, [self] {
            if (EntityBuildingMgr* mgr = self.Get()) mgr->_CheckViewEnemy();
        });
    }
}

void EntityBuildingMgr::Deactive() {
    if (!isActive()) return;
    RemoveFlag(FLAG_ACTIVE);
    _RemoveTimer();
    CloseDynamicObstacle();
    if (_entityRef) {
        if (IEntityAIMgr* ai = _entityRef->aiMgr()) ai->Deactive();
    }
    const std::vector<IEntityBuildingPart*> parts = _buildParts;
    for (IEntityBuildingPart* part : parts) part->Deactive();
}

void EntityBuildingMgr::_RemoveTimer() {
    if (_timerId != 0) StaticTimerHeap::RemoveTimer(_timerId);
    _timerId = 0;
}

void EntityBuildingMgr::OpenDynamicObstacle() {
    // A building that hangs blocks nothing; OnBuildingMgrRemoved tries again once it is set down.
    if (!_entityRef || !_actorRef || _entityRef->IsBuildingPart() || isObstacleOpened()) return;
    if (_obstacleSize.x == 0 && _obstacleSize.y == 0 && _obstacleSize.z == 0) return;
    auto* collider = _actorRef->GetOrAddComponent<BoxCollider>();
    if (!collider) return;
    SetFlag(FLAG_OBSTACLE_OPENED);
    collider->size = _obstacleSize;
    collider->center = Vec3(0);
    collider->SetEnabled(true);
    // Has to follow the size and the enabling, as it hands the collider's current bounds to the
    // navigation graphs.
    _UpdateGrid();
}

void EntityBuildingMgr::CloseDynamicObstacle() {
    if (!isObstacleOpened()) return;
    RemoveFlag(FLAG_OBSTACLE_OPENED);
    Node* node = _actorRef ? _actorRef->sceneNode() : nullptr;
    auto* collider = node ? node->GetComponent<BoxCollider>() : nullptr;
    if (!collider) return;
    collider->SetEnabled(false);
    _UpdateGrid();
}

void EntityBuildingMgr::_UpdateGrid() {
    Node* node = _actorRef ? _actorRef->sceneNode() : nullptr;
    auto* collider = node ? node->GetComponent<BoxCollider>() : nullptr;
    if (!collider) return;
    const BoxCollider::Bounds bounds = collider->bounds();
    // Passes centre and half size: bounds from 2 to 6 on an axis give 4 and 2.
    NavSystem::UpdateGraphs((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
}

IEntityBuildingMgr* EntityBuildingMgr::GetParentBuildigMgr() {
    if (!_entityRef || !_entityRef->IsBuildingPart() || _entityRef->isDestroyed()) return nullptr;
    IEntityBuildingPart* part = _entityRef->buildingPart();
    return part ? part->buildingMgr() : nullptr;
}

Vec3 EntityBuildingMgr::GetBuildingTeleportPos() {
    return _sceneBuildingCfg ? _sceneBuildingCfg->teleportPos : Vec3(0);
}

void EntityBuildingMgr::InstallChildBuildings() {
    if (!_entityRef) return;
    RoutineUtility::KillRoutine(_installRoutine);
    const PooledRef<EntityBuildingMgr> self(this);
    const RoutineHandle routine =
        RoutineUtility::RunRoutine(_InstallChildBuildingsAsync(self, PooledRef<Entity>(_entityRef)));
    // The component may be gone by the time RunRoutine returns, so the handle is checked before
    // the member is written.
    if (self) _installRoutine = routine;
}

bool EntityBuildingMgr::_IsStillMine(const PooledRef<EntityBuildingMgr>& self, const PooledRef<Entity>& entity) const {
    return self && entity && !EntityExt::CheckDead(entity.Get()) && _entityRef == entity.Get();
}

// Climbs from this building through its parents looking for id, so that a hanger can be refused
// before it loads an ancestor again. If 7 hangs on 3, a hanger on 7 that names 3 is found on the
// second step. After 64 levels the climb gives up and answers true, which refuses the hanger.
bool EntityBuildingMgr::_IsInChain(int id) {
    IEntityBuildingMgr* at = this;
    for (int depth = 0; at && depth < 64; ++depth) {
        const EntityBuildingMgr* mgr = Concrete(at);
        if (!mgr) return false;
        if (mgr->sceneBuildingId() == id) return true;
        at = Concrete(at)->GetParentBuildigMgr();
    }
    return at != nullptr;
}

// Static and fed with handles by value, since the coroutine spans frames that the component and
// the entity may not survive. After a wait, and after the load, _IsStillMine decides whether to go
// on, and the manager is fetched from the handle again.
Routine EntityBuildingMgr::_InstallChildBuildingsAsync(PooledRef<EntityBuildingMgr> self, PooledRef<Entity> entity) {
    {
        EntityBuildingMgr* mgr = self.Get();
        if (!mgr || !mgr->_buildingCfg || mgr->_buildingCfg->hangers.empty()) co_return;
    }
    co_await RoutineUtility::endOfFrameWait;
    // The building may have died, or the scene been cleared, on any frame between: the installation stops.
    if (!self || !self.Get()->_IsStillMine(self, entity)) co_return;
    const BuildingCfg* building = self.Get()->_buildingCfg;
    // A copy, since the loop spans many frames and the component's config pointer can be cleared
    // in between.
    const std::vector<int> hangers = building->hangers;
    {
        EntityBuildingMgr& mgr = *self.Get();
        mgr._hasParts = true;
        mgr._buildParts.reserve(hangers.size());
    }
    const Vec3 basePos = self.Get()->position();
    for (const int hangerId : hangers) {
        if (!self || !self.Get()->_IsStillMine(self, entity)) co_return;
        EntityBuildingMgr& mgr = *self.Get();
        Entity* e = entity.Get();
        const BuildingHangerCfg* hanger = BuildingHangerCfgMgr::TryGetById(hangerId);
        if (!hanger) {
            Log::Err("建筑的挂点不存在，buildingId = {0}, handerId = {1}", e->dbase()->cfgId(), hangerId);
            continue;
        }
        int eType = 0;
        int cfgId = 0;
        // A hero id wins when the row has both, and it is loaded as a monster; a row with neither
        // is skipped without a log line.
        if (hanger->heroId > 0) {
            eType = static_cast<int>(EntityType::Monster);
            cfgId = hanger->heroId;
        } else if (hanger->buildingId > 0) {
            if (mgr._IsInChain(hanger->buildingId)) {
                Log::Err("Building hangers form a cycle, buildingId = {0}, hangerId = {1}", mgr.buildingId(), hangerId);
                continue;
            }
            eType = static_cast<int>(EntityType::Building);
            cfgId = hanger->buildingId;
        } else {
            continue;
        }
        // The z offset is capped at -0.1: 0.3 becomes -0.1, while -0.5 stays.
        const Vec3 childPos(basePos.x + hanger->pos.x, basePos.y + hanger->pos.y,
                            basePos.z + std::min(hanger->pos.z, -0.1f));
        const Vec3 dir = e->actor() ? e->actor()->eulerAngles() : Vec3(0);
        const int rid = EntityLoader::BeginLoad()
                            ->SetBaseAttrs(eType, cfgId, 1, e->dbase()->campType())
                            ->SetAsSpriteAsset()
                            ->SetPosAndRotation(childPos, dir)
                            ->SetAIMoveForward(e->dbase()->aiMoveForward())
                            ->Load();
        // Loading raises events, and Lua may have ended the building meanwhile.
        if (!self || !self.Get()->_IsStillMine(self, entity)) co_return;
        self.Get()->_InitChildBuilding(rid, *hanger);
        co_await RoutineUtility::endOfFrameWait;
    }
}

void EntityBuildingMgr::_InitChildBuilding(int rid, const BuildingHangerCfg& hanger) {
    Entity* child = EntityMgr::Instance().GetEntity(rid);
    if (!EntityExt::CheckValid(child) || !_entityRef) return;
    child->SetAsBuildingPart();
    IEntityBuildingPart* part = child->buildingPart();
    if (!part) return;
    part->InitBuildingPart(this, hanger);
    // The building may have been activated while its children were still loading; a late child
    // catches up here.
    if (isActive()) part->Active();
    _buildParts.push_back(part);
    const int parentRid = _entityRef->rid();
    const int childCfgId = child->dbase() ? child->dbase()->cfgId() : 0;
    EventMgr::Notify(EventChildBuildingAdded, parentRid, rid, child->IsBuilding(),
                     hanger.buildingId > 0 ? hanger.buildingId : hanger.heroId, childCfgId);
}

void EntityBuildingMgr::RemoveBuildingPart(IEntityBuildingPart* part) {
    // Does nothing for a part that is not listed, so death and a later recycling may both call it.
    std::erase(_buildParts, part);
}

void EntityBuildingMgr::UpdateChildBuildingsPos() {
    const std::vector<IEntityBuildingPart*> parts = _buildParts;
    for (IEntityBuildingPart* part : parts) part->UpdatePos();
}

void EntityBuildingMgr::DoChildBuildingsNav() {
    if (!isBuildingNav()) {
        Log::Err("此建筑不能执行寻路， id = {0}", buildingId());
        return;
    }
    // Leaves before the flag is set when no installation has begun, so the single run is not used
    // up.
    if (IsSetFlag(FLAG_DONE_BUILDING_NAV) || !_hasParts) return;
    SetFlag(FLAG_DONE_BUILDING_NAV);
    const std::vector<IEntityBuildingPart*> parts = _buildParts;
    for (IEntityBuildingPart* part : parts) part->DoBuildingNav();
}

void EntityBuildingMgr::_CheckViewEnemy() {
    if (!_entityRef || !EntityUtil::IsAnyEnemyInSight(_entityRef)) return;
    _RemoveTimer();
    DoChildBuildingsNav();
}

void EntityBuildingMgr::OnDead() {
    RoutineUtility::KillRoutine(std::exchange(_installRoutine, {}));
    _RemoveTimer();
    const std::vector<IEntityBuildingPart*> parts = std::move(_buildParts);
    // A moved-from vector has no guaranteed content, so it is cleared before the children are
    // called back.
    _buildParts.clear();
    for (IEntityBuildingPart* part : parts) part->OnBuildingMgrRemoved();
    CloseDynamicObstacle();
}

void EntityBuildingMgr::OnRecycle() {
    RoutineUtility::KillRoutine(std::exchange(_installRoutine, {}));
    _RemoveTimer();
    CloseDynamicObstacle();
    // Children still hanging forget this building through their handles.
    _buildParts.clear();
    ObjPool::Reuse(this);
}

void EntityBuildingMgr::OnReuse() {
    EntityComponent::OnReuse();
    // The id and the routine handle are merely dropped here; OnDead and OnRecycle are what stop
    // the timer and the routine.
    _timerId = 0;
    _obstacleSize = Vec3(0);
    _sceneBuildingCfg = nullptr;
    _buildingCfg = nullptr;
    _buildParts.clear();
    _hasParts = false;
    _installRoutine = {};
}

// ---- EntityBuildingPart ----

IEntityBuildingMgr* EntityBuildingPart::buildingMgr() const {
    return _buildingMgr.Get();
}

void EntityBuildingPart::InitBuildingPart(IEntityBuildingMgr* buildingMgr, const BuildingHangerCfg& hangerCfg) {
    _buildingMgr = PooledRef<EntityBuildingMgr>(Concrete(buildingMgr));
    _hangerCfg = &hangerCfg;
    _pathId = 0;
    // A hanging unit only casts, whoever switches its AI on: its building's activation, Lua or an AI event. It
    // goes back to the battle tree when it is set down.
    if (_entityRef && !_entityRef->IsBuilding()) {
        if (IEntityAIMgr* ai = _entityRef->aiMgr()) ai->Change2StayAI();
    }
    if (!buildingMgr || !buildingMgr->isBuildingNav()) return;
    float nearest = 0;
    // Picks the path whose exit is closest in height to the hanger. For a hanger at y 3 and exits
    // at 1, 4 and 8 the gaps are 2, 1 and 5, so the second wins; on a tie the earlier one stays. A
    // _pathId of 0 means none chosen yet.
    for (const int id : buildingMgr->pathIds()) {
        const BuildingPathCfg* path = BuildingPathCfgMgr::TryGetById(id);
        if (!path) continue;
        const float distance = std::fabs(path->exitPos.y - hangerCfg.pos.y);
        if (_pathId == 0 || distance < nearest) {
            _pathId = id;
            nearest = distance;
        }
    }
}

void EntityBuildingPart::Active() {
    if (IsSetFlag(FLAG_ACTIVE) || !_entityRef) return;
    SetFlag(FLAG_ACTIVE);
    if (_entityRef->IsBuilding()) {
        if (IEntityBuildingMgr* own = _entityRef->buildingMgr()) own->Active();
    } else if (IEntityAIMgr* ai = _entityRef->aiMgr()) {
        ai->Change2StayAI();
        ai->Active();
    }
}

void EntityBuildingPart::Deactive() {
    if (!IsSetFlag(FLAG_ACTIVE) || !_entityRef) return;
    RemoveFlag(FLAG_ACTIVE);
    if (_entityRef->IsBuilding()) {
        if (IEntityBuildingMgr* own = _entityRef->buildingMgr()) own->Deactive();
    } else if (IEntityAIMgr* ai = _entityRef->aiMgr()) {
        ai->Deactive();
    }
}

void EntityBuildingPart::UpdatePos() {
    EntityBuildingMgr* building = _buildingMgr.Get();
    if (!_entityRef || !_actorRef || !_hangerCfg || !building || !_entityRef->IsBuildingPart()) return;
    _actorRef->position(building->position() + _hangerCfg->pos);
    // Comes after its own move, because the children place themselves from this building's
    // position.
    if (_entityRef->IsBuilding()) {
        if (IEntityBuildingMgr* own = _entityRef->buildingMgr()) own->UpdateChildBuildingsPos();
    }
}

void EntityBuildingPart::OnBuildingMgrRemoved() {
    _buildingMgr = {};
    if (!_entityRef || !_actorRef || _entityRef->isDestroyed()) return;
    const bool wasWalking = isDoingBuildingNav();
    if (wasWalking) _EndNav();
    // A child that walked off earlier is still in the building's list and gets this call too; it
    // is left where it is.
    if (!_entityRef->IsBuildingPart() && !wasWalking) return;
    _entityRef->SetNotAsBuildingPart();
    Vec3 pos = _actorRef->position();
    pos.y = BtleScene::sceneHeight;
    _actorRef->position(pos);
    if (_entityRef->IsBuilding()) {
        if (auto* own = Concrete(_entityRef->buildingMgr())) {
            // OpenDynamicObstacle refuses while the building hangs and takes the bounds where it
            // stands, so it comes after the release and the drop.
            own->OpenDynamicObstacle();
            own->UpdateChildBuildingsPos();
        }
    } else if (IEntityAIMgr* ai = _entityRef->aiMgr()) {
        ai->Change2BtleAI();
        // A walk had switched the AI off: the child goes on fighting.
        if (wasWalking) ai->Active();
    }
}

void EntityBuildingPart::DoBuildingNav() {
    if (!_entityRef || !_actorRef || isDoneBuildingNav() || isDoingBuildingNav()) return;
    if (_entityRef->IsBuilding() || !_entityRef->IsBuildingPart()) return;
    EntityBuildingMgr* building = _buildingMgr.Get();
    if (!building || !_hangerCfg) return;
    const std::vector<int>& ids = building->pathIds();
    const auto at = std::find(ids.begin(), ids.end(), _pathId);
    if (at == ids.end()) {
        SetFlag(FLAG_DONE_BUILDING_NAV);
        Log::Err("建筑挂点[id = {0}]配置的路径ID = {1}，在建筑表[id = {2}]不存在!", _hangerCfg->id, _pathId,
                 building->buildingId());
        return;
    }
    // The walk starts at the chosen path and goes on to the end of the list: with ids 11, 12, 13
    // and path 12 it begins at index 1, and 11 is not walked.
    _curNavPathIndex = static_cast<int>(at - ids.begin());
    const BuildingPathCfg* path = BuildingPathCfgMgr::TryGetById(_pathId);
    if (!path) {
        SetFlag(FLAG_DONE_BUILDING_NAV);
        Log::Err("建筑路径不存在：id = {0}", _pathId);
        return;
    }
    // The walk moves the actor directly; the AI is switched back on where the walk ends, in
    // _Release or OnBuildingMgrRemoved.
    if (IEntityAIMgr* ai = _entityRef->aiMgr()) ai->Deactive();
    _curNavBuilding = PooledRef<EntityBuildingMgr>(building);
    _dstPathIds = ids;
    _BeginSegment(*building, *path, false, true);
    SetFlag(FLAG_DOING_BUILDING_NAV);
    const PooledRef<EntityBuildingPart> self(this);
    const int cookie = EntityUtil::KeepMoveAnim(_entityRef, _moveCookie);
    if (self) _moveCookie = cookie;
}

// Sets up one straight leg in x and y, with z kept. With the building at (10, 2), an entrance of
// (1, 0) and an exit of (4, 0), the child is placed at (11, 2) and has 3 units to go to (14, 2).
// Without fromEntrance it starts from where it stands, as it does when leaving its hanger.
void EntityBuildingPart::_BeginSegment(EntityBuildingMgr& building, const BuildingPathCfg& path, bool fromEntrance,
                                       bool tilt) {
    const Vec3 base = building.position();
    Vec3 pos = _actorRef->position();
    if (fromEntrance) {
        pos = Vec3(base.x + path.entrancePos.x, base.y + path.entrancePos.y, pos.z);
        _actorRef->position(pos);
    }
    _navDstPos = Vec3(base.x + path.exitPos.x, base.y + path.exitPos.y, pos.z);
    _dstDis = MathUtil::Distance(pos, _navDstPos);
    if (tilt) {
        EntityExt::LookAt2D(_entityRef, _navDstPos);
    } else {
        EntityExt::FaceTo2D(_entityRef, _navDstPos);
    }
    // Taken after the turn, since the entity's own forward serves as the walking direction.
    _moveDir = EntityExt::Get2DForward(_entityRef);
}

void EntityBuildingPart::Update(float deltaTime) {
    if (!isDoingBuildingNav() || !_entityRef || !_actorRef) return;
    // The building walked along has gone or died: the child is let go of where it is.
    if (EntityBuildingMgr* nav = _NavBuilding(); !nav || EntityExt::CheckDead(nav->entity())) {
        _EndNav();
        _Release(true);
        return;
    }
    const float speed = _dbaseRef ? std::max(_dbaseRef->speed(), 0.0f) : 0.0f;
    const float step = speed * deltaTime;
    // Snaps to the end of the leg instead of overshooting: at speed 2 and a deltaTime of 0.1 the
    // step is 0.2, so 0.15 left ends the leg here. The remaining 0.05 is not carried into the next
    // one.
    if (_dstDis <= step) {
        _actorRef->position(_navDstPos);
        _TryMove2NextPos();
        return;
    }
    _dstDis -= step;
    _actorRef->position(_actorRef->position() + _moveDir * step);
}

// Chooses what follows a finished leg: the next path of the list, else the first path of the
// nearest parent that has any, else the teleport position. For a child of A, which hangs on B,
// which hangs on C, with no paths on B, that is the rest of A's paths, then C's from index 0, then
// C's teleport position.
void EntityBuildingPart::_TryMove2NextPos() {
    ++_curNavPathIndex;
    EntityBuildingMgr* nav = _NavBuilding();
    if (!nav) {
        _EndNav();
        _Release(true);
        return;
    }
    if (_curNavPathIndex >= 0 && static_cast<size_t>(_curNavPathIndex) < _dstPathIds.size()) {
        const int id = _dstPathIds[static_cast<size_t>(_curNavPathIndex)];
        const BuildingPathCfg* path = BuildingPathCfgMgr::TryGetById(id);
        if (!path) {
            Log::Err("建筑路径不存在：id = {0}", id);
            _EndNav();
            _Release(true);
            return;
        }
        _BeginSegment(*nav, *path, true, true);
        return;
    }
    // On to the parents' paths; a parent without any is passed through.
    while (EntityBuildingMgr* parent = Concrete(nav->GetParentBuildigMgr())) {
        if (parent->pathIds().empty()) {
            nav = parent;
            continue;
        }
        _dstPathIds = parent->pathIds();
        const BuildingPathCfg* path = BuildingPathCfgMgr::TryGetById(_dstPathIds.front());
        if (!path) {
            Log::Err("建筑路径不存在：id = {0}", _dstPathIds.front());
            _EndNav();
            _Release(true);
            return;
        }
        _curNavBuilding = PooledRef<EntityBuildingMgr>(parent);
        _curNavPathIndex = 0;
        _BeginSegment(*parent, *path, true, false);
        return;
    }
    _actorRef->position(nav->GetBuildingTeleportPos());
    _EndNav();
    // The teleport position brings its own height, so the child is not dropped to the scene's.
    _Release(false);
}

// Callers run this before they switch the AI back on, so Update has stopped moving the child by
// then. The done flag keeps DoBuildingNav from starting a second walk.
void EntityBuildingPart::_EndNav() {
    EntityUtil::StopMoveAnim(_actorRef, _moveCookie);
    _moveCookie = 0;
    _curNavBuilding = {};
    _dstPathIds.clear();
    RemoveFlag(FLAG_DOING_BUILDING_NAV);
    SetFlag(FLAG_DONE_BUILDING_NAV);
}

void EntityBuildingPart::_Release(bool toGround) {
    if (!_entityRef || _entityRef->isDestroyed()) return;
    _entityRef->SetNotAsBuildingPart();
    if (toGround && _actorRef) {
        Vec3 pos = _actorRef->position();
        pos.y = BtleScene::sceneHeight;
        _actorRef->position(pos);
    }
    if (IEntityAIMgr* ai = _entityRef->aiMgr()) {
        ai->Change2BtleAI();
        ai->Active();
    }
}

void EntityBuildingPart::OnDead() {
    // Without this the building would go on calling a part whose entity is dead.
    if (EntityBuildingMgr* building = _buildingMgr.Get()) building->RemoveBuildingPart(this);
}

void EntityBuildingPart::OnRecycle() {
    // Covers a part recycled without dying, and has to come before the reset drops _buildingMgr.
    if (EntityBuildingMgr* building = _buildingMgr.Get()) building->RemoveBuildingPart(this);
    ObjPool::Reuse(this);
}

void EntityBuildingPart::OnReuse() {
    EntityComponent::OnReuse();
    // _navDstPos and _moveDir are not reset, because _BeginSegment writes them before Update can
    // read them.
    _pathId = 0;
    _curNavBuilding = {};
    _dstPathIds.clear();
    _buildingMgr = {};
    _hangerCfg = nullptr;
    _moveCookie = 0;
    _curNavPathIndex = 0;
    _dstDis = 0;
}

}  // namespace stage
