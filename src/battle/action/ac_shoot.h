#pragma once

#include <functional>
#include <vector>

#include "battle/action/ac_base.h"

namespace stage {

class GObject;
struct AmmoGroupCfg;

/// One projectile of a shoot action's group.
class IAmmo {
public:
    virtual ~IAmmo() = default;
    virtual int groupIndex() const = 0;
    /// The pending launch timer; 0 when none.
    virtual int delayedTimerId() const = 0;
    virtual void delayedTimerId(int id) = 0;
    virtual bool isEnd() const = 0;
    /// The body while it flies.
    virtual GObject* ammoObj() const = 0;
    virtual void InitAmmo(Actor* actor, ActionSet* actionSet, int ammoId, int index) = 0;
    /// Takes the body; false (and ended) when there is none.
    virtual bool LoadAmmo() = 0;
    /// Places the body from the cast and the group's offsets and spread: toward the target when the cast has one,
    /// else along the caster's placement.
    virtual void Place(const AmmoGroupCfg& group, bool hasTarget) = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void Begin() = 0;
    /// Stops it, gives its body back and returns the record to the pool of its kind.
    virtual void OnRecycle() = 0;
};

/// Makes the projectiles of the projectile table.
class AmmoUtil {
public:
    /// Makes a projectile record of the row's move kind; installed by the projectile module.
    using Maker = std::function<IAmmo*(int moveType)>;
    static void SetMaker(Maker maker);

    /// Null, with "Ammo cfg not found, id = {0}", without a row, and null without a maker.
    static IAmmo* CreateAmmo(Actor* actor, ActionSet* actionSet, int ammoId, int groupIndex);
};

/// Fires the projectile group "ammo_group": each projectile at once or after its own delay; finished when every
/// projectile has ended. Ending the action cancels pending launches and recycles every projectile.
class AcShoot final : public AcBase {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;
    void Update(float deltaTime) override;
    void End(bool isCancel) override;
    /// Also forgets the group row.
    void OnRecycle() override;

private:
    void _GenerateAmmo(IAmmo* ammo);
    static int _GetDelayedTime(const std::vector<int>& delayedTime, size_t index);

    int _groupId = 0;
    const AmmoGroupCfg* _groupCfg = nullptr;
    std::vector<IAmmo*> _ammos;
};

}  // namespace stage
