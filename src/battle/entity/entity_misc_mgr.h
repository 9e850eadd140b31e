#pragma once

#include "battle/entity/entity_components.h"
#include "platform/engine/routine.h"

namespace stage {

/// Every kind but the preview has one: a trap's life time and cast charges, and the death sequence that ends with the
/// entity's removal.
class EntityMiscMgr final : public EntityComponent, public IEntityMiscMgr {
public:
    /// Event 5212: rid, killer, type, cfgId, level, height; 5205 follows for the avatar.
    static constexpr int EventEntityDead = 5212;
    static constexpr int EventAvatarDead = 5205;

    void BeginDeadCoundown(int time) override;
    void InitSkillCastTimes(int times) override { _castSkillTimes = times; }
    /// The last allowed cast locks everything and ends the entity 3000 ms later.
    void OnSkillCastSucceed(int skillid) override;
    /// Stops the life time and starts the death sequence, whose first step runs at once.
    void OnDead() override;
    void OnRecycle() override;
    void OnReuse() override;

    bool isDying() const { return static_cast<bool>(_routine); }
    int deadTimer() const { return _deadTimer; }

private:
    void _StopDeadTimer();
    static Routine _OnEntityDead(PooledRef<EntityMiscMgr> self, PooledRef<Entity> entity);

    int _deadTimer = 0;
    int _castSkillTimes = 0;
    RoutineHandle _routine;
};

}  // namespace stage
