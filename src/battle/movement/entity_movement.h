#pragma once

#include <functional>
#include <vector>

#include "battle/entity/entity_components.h"
#include "platform/math/vector.h"

namespace stage {

/// The path-following base of the movers: asks the scene's grid for a way to `_dstPos` and walks it waypoint by
/// waypoint on x and z at the speed its kind gives, keeping the actor's height. The delivered points are the request's
/// own, valid exactly while the walk lasts: every end of a walk releases the request. A search that finds no point is
/// a failed search.
class EntityMovement : public EntityComponent {
public:
    static constexpr int FLAG_MOVING_PATH = 1;
    static constexpr int FLAG_FINDING_PATH = 2;

    void Init(Entity* e) override;
    /// The walk step while walking along a found path.
    void Update(float deltaTime) override;
    void OnDead() override;
    void OnReuse() override;

    /// Ends the walk; false when there was none.
    virtual bool StopMove() = 0;
    /// Walking along a path or waiting for one.
    bool isMoving() const { return IsSetFlag(FLAG_MOVING_PATH) || IsSetFlag(FLAG_FINDING_PATH); }
    const Vec3& dstPos() const { return _dstPos; }

protected:
    /// Releases the request before, then asks for a way from the actor to `_dstPos`.
    void StartPath();
    virtual void OnPathFindingFailed() {}
    virtual void OnPathFindingSucc();
    /// Idle again: flags cleared, request released.
    virtual void OnMoveCompelte(bool sendCallback, bool isSucc);
    /// Never below 0.
    virtual float GetMoveSpeed();
    virtual void Face2NextPos();
    bool _TryMove2NextPos();
    /// The walk step at `speed`.
    void _WalkStep(float speed, float deltaTime);

    int _pathId = 0;
    int _pathIndex = -1;
    float _moveNextDis = 0;
    Vec3 _dstPos{0};
    Vec3 _moveNextDir{0};
    Vec3 _moveNextPos{0};

private:
    void _OnPathComplete(bool error, std::vector<Vec3>& points);

    std::vector<Vec3>* _paths = nullptr;
};

/// The walking mover of heroes and monsters: a walk belongs to an owner id (1 the approach to a skill target, 2 the
/// forward march) whose callback hears how it ended. A move-locked entity is refused a new walk and stands still on
/// the one it has. Plays "Move" while it walks.
class EntityMover final : public EntityMovement, public IEntityMover {
public:
    bool MoveTo(int sysId, const Vec3& dstPos) override { return MoveTo(sysId, dstPos, nullptr); }
    /// A walk taken over by another owner reports (old owner, false) to the old callback; the same owner to the same
    /// x and z changes nothing. A destination within one grid node is reached at once.
    bool MoveTo(int sysId, const Vec3& dstPos, std::function<void(int, bool)> onMoveComplete) override;
    /// Ends the walk without calling the owner.
    bool StopMove() override;
    bool StopMove(int sysId) override;
    bool IsMovingBySysId(int sysId) override { return isMoving() && sysId == _sysId; }
    int sysId() const { return _sysId; }

    void Update(float deltaTime) override;
    void OnRecycle() override;
    void OnReuse() override;

protected:
    void OnPathFindingSucc() override;
    void OnPathFindingFailed() override { OnMoveCompelte(false, false); }
    void OnMoveCompelte(bool sendCallback, bool isSucc) override;

private:
    void _PlayMoveAnim();
    void _StopMoveAnim();

    int _sysId = 0;
    int _moveCookie = 0;
    std::function<void(int, bool)> _onMoveComplete;
};

/// The skill-driven mover: pushes the entity a distance with uniform acceleration from a start speed to a maximum
/// speed, without turning it, and throws it up a height and lets it fall back. Both lock the entity (skill move, skill
/// fly) until they end. A push or flight that could never end (no distance, no height, no speed) is ignored, and one
/// whose speed falls to 0 for good ends where it is.
class EntitySkillMover final : public EntityMovement, public IEntitySkillMover {
public:
    void MoveTo(EntityMoveDir dir, float moveDis, float speed, float maxSpeed) override;
    /// `dir` is a unit direction.
    void MoveTo(const Vec3& dir, float moveDis, float speed, float maxSpeed) override;
    void FlyTo(float height, float speed, float maxSpeed) override;
    /// Ends a push; a flight goes on.
    bool StopMove() override;

    void Update(float deltaTime) override;
    void OnRecycle() override;

protected:
    void OnPathFindingFailed() override;
    void OnMoveCompelte(bool sendCallback, bool isSucc) override;
    float GetMoveSpeed() override { return _speed > 0 ? _speed : 0; }
    void Face2NextPos() override {}

private:
    void _BeginMove(float moveDis, float speed, float maxSpeed);
    void _FlyStep(float deltaTime);
    void _Land();

    float _speed = 0;
    float _maxSpeed = 0;
    float _addSpeed = 0;
    bool _isMaxSpeed = false;
    float _flyBeginPos = 0;
    float _flyDstPos = 0;
    float _flySpeed = 0;
    float _flyMaxSpeed = 0;
    float _flyAddSpeed = 0;
    float _curFlySpeed = 0;
    bool _isFlyUp = false;
};

}  // namespace stage
