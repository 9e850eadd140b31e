#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/entity/entity_grid.h"
#include "battle/entity/entity_type.h"
#include "core/pool/obj_pool.h"
#include "core/util/singleton.h"

namespace stage {

class Cmd;
class Entity;
class IEntityAIMgr;
struct HeroLevelCfg;

/// The live entities of the battle: by rid, by type and in creation order, the three always holding the same ones.
/// Creates them on the creation commands, updates them once a frame and removes them. Main thread only.
class EntityMgr : public Singleton<EntityMgr> {
public:
    static constexpr int EventAvatarCreating = 61;
    static constexpr int EventAvatarCreated = 5209;
    static constexpr int EventAvatarCreateBegin = 5210;
    static constexpr int EventBeginEntityAI = 5213;
    static constexpr int EventDeactiveEntityAI = 5214;

    /// The type lists, the command handlers and the AI switches.
    void Init();
    /// The entities registered when the pass starts, in order; one destroyed meanwhile is skipped, one created
    /// meanwhile waits for the next pass.
    void Update(float deltaTime);
    /// Null when none.
    Entity* GetEntity(int rid) const;
    /// The AI of the entity, or null after logging the missing entity or AI behind `failPrefix`.
    IEntityAIMgr* GetEntityAI(int rid, std::string_view failPrefix = "") const;
    const std::vector<Entity*>& entityList() const { return _entityList; }
    /// The registered entities of `camps` whose actors may be within `reach` of (`x`, `z`) on the ground plane, in
    /// registry order, in `scratch`; or the whole list when the grid cannot narrow it. The caller tests each one.
    const std::vector<Entity*>& Near(float x, float z, float reach, std::vector<Entity*>& scratch,
                                     EntityGrid::Camps camps = EntityGrid::Camps::All()) {
        return _grid.Gather(x, z, reach, scratch, camps) ? scratch : _entityList;
    }
    /// The same entities by `EntityGrid::Scan`, nearest cells first; false when the caller must walk the list.
    template <class Visit, class More>
    bool Scan(float x, float z, float reach, EntityGrid::Camps camps, Visit&& visit, More&& more) {
        return _grid.Scan(x, z, reach, camps, std::forward<Visit>(visit), std::forward<More>(more));
    }
    /// Empty for a type outside 1 to 7.
    const std::vector<Entity*>& GetEntities(EntityType type) const;
    /// Missing or destroyed: nothing.
    void RemoveEntity(Entity* e);
    /// Every entity uninstalled in order, then all lists emptied. An entity made by a handler while they go stays.
    void Clear();
    static const HeroLevelCfg* GetHeroLvCfg(int cfgId, int lv);

    /// The player's avatar: the last one installed, null when none or once it has gone.
    Entity* avatar() const;
    void avatar(Entity* e);

private:
    Entity* _OnCreateEntityCmd(Cmd& cmd);
    void _OnCreateAvatarCmd(Cmd& cmd);
    void _OnCreateTrapCmd(Cmd& cmd);
    void _OnPlaySkillMoveCmd(Cmd& cmd);
    void _OnBeginEntityAI(const int& rid);
    void _OnDeactiveEntityAI(const int& rid);

    Entity* _BeginGenerateEntity(Cmd& cmd);
    Entity* _OnCreateEntity(Cmd& cmd);
    Entity* _OnCreateBuilding(Cmd& cmd);
    template <class T>
    Entity* _InstallEntity(Cmd& cmd);

    std::unordered_map<int, Entity*> _entities;
    std::unordered_map<int, std::vector<Entity*>> _typeEntities;
    std::vector<Entity*> _entityList;
    EntityGrid _grid;
    /// The pass's copy, kept for its room.
    std::vector<PooledRef<Entity>> _updating;
    bool _isUpdating = false;
    PooledRef<Entity> _avatar;
};

}  // namespace stage
