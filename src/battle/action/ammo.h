#pragma once

#include <cstdint>
#include <unordered_map>

#include "battle/action/ac_shoot.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace stage {

class ActionSet;
class Actor;
class GObject;
class OnAmmoAttackCmd;
struct AmmoCfg;

/// A projectile: a pooled record driving a pooled effect instance, its body. While it flies it tests for hits every
/// `hitInterval` ms of the pausable client clock through the shared ammo-attack command; it ends when its range or
/// flight time is used up or a hit that it does not pierce takes a target, and then leaves the row's traps where it
/// is. Its speed never falls below 0: a projectile slowed to a standstill ends there.
class AmmoBase : public IAmmo, public IReusableObj {
public:
    /// Makes the projectiles of the shoot action: ballistic for move type 2, else straight. Once, at start-up.
    static void Install();

    int groupIndex() const override { return _groupIndex; }
    int delayedTimerId() const override { return _delayedTimerId; }
    void delayedTimerId(int id) override { _delayedTimerId = id; }
    bool isEnd() const override { return _isEnd; }
    bool isBegin() const { return _isBegin; }
    GObject* ammoObj() const override;
    int ammoId() const { return _ammoId; }
    float speed() const { return _speed; }
    int hitedTotalTimes() const { return _hitedTotalTimes; }

    void InitAmmo(Actor* actor, ActionSet* actionSet, int ammoId, int index) override;
    bool LoadAmmo() override;
    void Place(const AmmoGroupCfg& group, bool hasTarget) override;
    void Begin() override;
    void Update(float deltaTime) override;
    /// Ended: caster and set forgotten, body recycled.
    void Stop();
    /// Uses up range; at 0 or below the traps are made and the projectile stops.
    void AddMoveDis(float dis);
    void OnReuse() override { Stop(); }

protected:
    void _DoAttack();
    void _OnHit(Actor* target);
    bool _OnHitCheck(Actor* target) const;
    void _CreateTrap();
    /// Without target: along the snapshot; with one: turned toward the cast's target point.
    void _InitNormalAmmo(const AmmoGroupCfg& group);
    void _InitTargetAmmo(const AmmoGroupCfg& group);
    /// Yaw from the group's list or its random spread, and pitch; zero when none.
    Vec3 _Spread(const AmmoGroupCfg& group) const;

    int _delayedTimerId = 0;
    int _ammoId = 0;
    int _groupIndex = 0;
    int _hitTimes = 0;
    int _hitTotalTimes = 0;
    int _hitedTotalTimes = 0;
    int64_t _nextAttackTime = 0;
    bool _isEnd = false;
    bool _isBegin = false;
    bool _isAddSpeed = false;
    float _speed = 0;
    float _maxMoveDis = 0;
    float _addSpeed = 0;
    float _maxSpeed = 0;
    PooledRef<Actor> _actorRef;
    PooledRef<ActionSet> _setRef;
    Ref<GObject> _ammoObj;
    const AmmoCfg* _ammoCfg = nullptr;
    std::unordered_map<int, int> _hitTimesInfo;
};

/// Flies straight along its 2D forward at launch.
class LinearAmmo final : public AmmoBase {
public:
    void Begin() override;
    void Update(float deltaTime) override;
    void OnRecycle() override;

private:
    Vec3 _moveForward{0};
};

/// Flies a ballistic arc to the cast's target point, or to its range ahead, and ends when its flight time is over.
/// A flight of no speed lasts no time.
class ParabolaAmmo final : public AmmoBase {
public:
    void Begin() override;
    void Update(float deltaTime) override;
    void OnRecycle() override;
    float flightTime() const { return _time; }

private:
    float _gravity = 0;
    float _time = 0;
    Vec3 _moveForward{0};
    Vec3 _currentAngle{0};
    Vec3 _moveSpeed{0};
};

}  // namespace stage
