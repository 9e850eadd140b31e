#pragma once

#include <vector>

#include "battle/entity/entity_components.h"
#include "platform/engine/routine.h"
#include "platform/math/vector.h"

namespace stage {

class EntityBuildingPart;
struct BuildingPathCfg;

/// A building: it blocks the grid with its box obstacle while active, carries children on its hangers (monsters, or
/// buildings with children of their own), and, as a navigation building, sends its monster children down its paths
/// once an enemy comes into sight. The children are installed one a frame, from the frame after creation, and the
/// installation stops when the building goes. A hanger that would hang a building inside itself is refused.
class EntityBuildingMgr final : public EntityComponent, public IEntityBuildingMgr {
public:
    static constexpr int FLAG_OBSTACLE_OPENED = 4;
    static constexpr int FLAG_ACTIVE = 5;
    static constexpr int FLAG_DONE_BUILDING_NAV = 6;
    static constexpr int EventChildBuildingAdded = 5215;
    /// The sight timer: first 1000 ms after activation, then every 500 ms.
    static constexpr int SIGHT_FIRST_MS = 1000;
    static constexpr int SIGHT_INTERVAL_MS = 500;

    int buildingId() const override;
    int sceneBuildingId() const;
    bool isBuildingNav() const override;
    Vec3 position() const override;
    const std::vector<int>& pathIds() const override;
    bool isActive() const { return IsSetFlag(FLAG_ACTIVE); }
    bool isObstacleOpened() const { return IsSetFlag(FLAG_OBSTACLE_OPENED); }
    /// Null until the installation has begun.
    const std::vector<IEntityBuildingPart*>* buildParts() const { return _hasParts ? &_buildParts : nullptr; }

    void Active() override;
    void Deactive() override;
    void SetBuildingData(const SceneBuildingCfg& sceneBuildingCfg, const BuildingCfg& buildingCfg) override;
    void SetObstacleSize(const Vec3& size) override { _obstacleSize = size; }
    /// The building this one hangs on, while it hangs.
    IEntityBuildingMgr* GetParentBuildigMgr() override;
    Vec3 GetBuildingTeleportPos() override;
    void InstallChildBuildings() override;
    void UpdateChildBuildingsPos() override;
    void OpenDynamicObstacle() override;
    void CloseDynamicObstacle();
    void RemoveBuildingPart(IEntityBuildingPart* part) override;
    /// Sends the monster children walking, once; an error line for a building that is not a navigation building.
    void DoChildBuildingsNav();

    /// Releases the children and frees the grid.
    void OnDead() override;
    void OnRecycle() override;
    void OnReuse() override;

private:
    static Routine _InstallChildBuildingsAsync(PooledRef<EntityBuildingMgr> self, PooledRef<Entity> entity);
    bool _IsStillMine(const PooledRef<EntityBuildingMgr>& self, const PooledRef<Entity>& entity) const;
    bool _IsInChain(int sceneBuildingId);
    void _InitChildBuilding(int rid, const BuildingHangerCfg& hanger);
    void _CheckViewEnemy();
    void _RemoveTimer();
    void _UpdateGrid();

    int _timerId = 0;
    Vec3 _obstacleSize{0};
    const SceneBuildingCfg* _sceneBuildingCfg = nullptr;
    const BuildingCfg* _buildingCfg = nullptr;
    std::vector<IEntityBuildingPart*> _buildParts;
    bool _hasParts = false;
    RoutineHandle _installRoutine;
};

/// What lets a monster or a building hang on a building: it follows its hanger, takes no damage while it hangs, and
/// a monster child of a navigation building walks from its hanger to the exit of the path nearest its hanger's
/// height, then along its building's remaining paths and each parent's, and is set down at the outermost building's
/// teleport position with the battle tree switched on. A child whose building goes, or whose path cannot be walked,
/// is set down where it is with the battle tree on: nothing is left hanging invulnerable.
class EntityBuildingPart final : public EntityComponent, public IEntityBuildingPart {
public:
    static constexpr int FLAG_ACTIVE = 5;
    static constexpr int FLAG_DONE_BUILDING_NAV = 6;
    static constexpr int FLAG_DOING_BUILDING_NAV = 7;

    IEntityBuildingMgr* buildingMgr() const override;
    int pathId() const { return _pathId; }
    bool isDoingBuildingNav() const { return IsSetFlag(FLAG_DOING_BUILDING_NAV); }
    bool isDoneBuildingNav() const { return IsSetFlag(FLAG_DONE_BUILDING_NAV); }

    void InitBuildingPart(IEntityBuildingMgr* buildingMgr, const BuildingHangerCfg& hangerCfg) override;
    void OnBuildingMgrRemoved() override;
    void Active() override;
    void Deactive() override;
    void UpdatePos() override;
    void DoBuildingNav() override;

    void Update(float deltaTime) override;
    void OnDead() override;
    void OnRecycle() override;
    void OnReuse() override;

private:
    void _TryMove2NextPos();
    /// Walks from `entrance` (when given) to `exit` of a path row, relative to `building`.
    void _BeginSegment(EntityBuildingMgr& building, const BuildingPathCfg& path, bool fromEntrance, bool tilt);
    void _EndNav();
    /// Off the building, on the ground where it stands, battle tree on.
    void _Release(bool toGround);
    EntityBuildingMgr* _NavBuilding() const { return _curNavBuilding.Get(); }

    int _curNavPathIndex = 0;
    float _dstDis = 0;
    int _moveCookie = 0;
    int _pathId = 0;
    Vec3 _navDstPos{0};
    Vec3 _moveDir{0};
    PooledRef<EntityBuildingMgr> _curNavBuilding;
    std::vector<int> _dstPathIds;
    PooledRef<EntityBuildingMgr> _buildingMgr;
    const BuildingHangerCfg* _hangerCfg = nullptr;
};

}  // namespace stage
