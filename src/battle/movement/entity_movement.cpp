/*
 * Moves an actor along waypoints found by the scene's navigation, for owned walks and for skill
 * pushes, and also throws it up and lets it fall. A walk goes from StartPath through the search
 * result in _OnPathComplete to _TryMove2NextPos, which picks a leg, and _WalkStep, which covers it
 * update by update until no waypoint is left and OnMoveCompelte clears the state. One flag marks
 * the wait for a path and the other the walk itself, and path steps are taken only under the
 * second. Calls that may run outside code are followed by a check of the pooled record and its
 * entity before members are used again.
 */
#include "battle/movement/entity_movement.h"

#include <cmath>
#include <utility>

#include "base/util/math_util.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_util.h"
#include "services/scene_nav_util.h"

namespace stage {

namespace {

// Height is ignored: from (0, 5, 0) to (3, 9, 4) the distance is 5.
float GroundDistance(const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---- EntityMovement ----

void EntityMovement::Init(Entity* e) {
    EntityComponent::Init(e);
    _pathId = 0;
    _pathIndex = -1;
    _moveNextDis = 0;
    _paths = nullptr;
}

void EntityMovement::StartPath() {
    _pathIndex = 1;
    if (_pathId > 0) {
        SceneNavUtil::StopNav(_pathId);
        _pathId = 0;
    }
    _paths = nullptr;
    if (!_actorRef) return;
    SetFlag(FLAG_FINDING_PATH);
    // The record may be reused before a result comes; a result for an earlier life is dropped.
    const PooledRef<EntityMovement> self(this);
    _pathId = SceneNavUtil::NavTo(_actorRef->position(), _dstPos, [self](bool error, std::vector<Vec3>& points) {
        if (EntityMovement* movement = self.Get()) movement->_OnPathComplete(error, points);
    });
    // Id 0 means that no search is under way, so the waiting flag is lifted and isMoving() does
    // not stay true for a result that will not come.
    if (_pathId == 0) RemoveFlag(FLAG_FINDING_PATH);
}

void EntityMovement::_OnPathComplete(bool error, std::vector<Vec3>& points) {
    RemoveFlag(FLAG_FINDING_PATH);
    if (error || points.empty() || !_actorRef) {
        OnPathFindingFailed();
        return;
    }
    // With two or more points the walk heads for the second one and skips the first; a lone point
    // is itself the target.
    _pathIndex = points.size() > 1 ? 1 : 0;
    const float nodeSize = SceneNavUtil::GetNodeSize();
    // An end point within one node of the wanted place is replaced by that place, so the walk ends
    // exactly on _dstPos and not on the grid's point.
    if (MathUtil::SqrDistance(points.back(), _dstPos) <= nodeSize * nodeSize) points.back() = _dstPos;
    _paths = &points;
    OnPathFindingSucc();
}

void EntityMovement::OnPathFindingSucc() {
    if (_TryMove2NextPos()) {
        SetFlag(FLAG_MOVING_PATH);
    } else {
        OnMoveCompelte(true, true);
    }
}

// Picks the leg to the waypoint at _pathIndex, then advances the index, so the index names the
// waypoint after the current target. False means that the path is used up or absent, which callers
// take as the end of the walk.
bool EntityMovement::_TryMove2NextPos() {
    if (!_paths || !_actorRef || _pathIndex < 0 || static_cast<size_t>(_pathIndex) >= _paths->size()) return false;
    const Vec3& actorPos = _actorRef->position();
    _moveNextPos = (*_paths)[static_cast<size_t>(_pathIndex)];
    // The waypoint takes the actor's height, so the leg's length is measured on the ground alone
    // and matches the x and z steps of _WalkStep.
    _moveNextPos.y = actorPos.y;
    Face2NextPos();
    const Vec3 from = _actorRef->position();
    _moveNextDir = MathUtil::Normalize(from, _moveNextPos);
    _moveNextDir.y = 0;
    _moveNextDis = MathUtil::Distance(from, _moveNextPos);
    ++_pathIndex;
    return true;
}

void EntityMovement::OnMoveCompelte(bool /*sendCallback*/, bool /*isSucc*/) {
    _pathIndex = -1;
    _moveNextDis = 0;
    RemoveFlag(FLAG_FINDING_PATH);
    RemoveFlag(FLAG_MOVING_PATH);
    // The pointer is dropped before the request that owns the points is released.
    _paths = nullptr;
    SceneNavUtil::StopNav(_pathId);
    _pathId = 0;
}

// Without _dbaseRef the speed is 0, which holds the actor in place with its path kept. A negative
// speed would carry it away from the waypoint.
float EntityMovement::GetMoveSpeed() {
    const float speed = _dbaseRef ? _dbaseRef->speed() : 0;
    return speed > 0 ? speed : 0;
}

void EntityMovement::Face2NextPos() {
    if (_entityRef) EntityExt::FaceTo2D(_entityRef, _moveNextPos);
}

void EntityMovement::Update(float deltaTime) {
    _WalkStep(GetMoveSpeed(), deltaTime);
}

void EntityMovement::_WalkStep(float speed, float deltaTime) {
    if (!IsSetFlag(FLAG_MOVING_PATH) || !_actorRef) return;
    const float step = speed * deltaTime;
    // A leg shorter than the step ends on its waypoint, and the step is then taken along the next
    // leg. With 0.3 left and a step of 0.5, the actor is put on the waypoint; if the next leg is 2
    // long, it goes 0.5 along it and 1.5 remains.
    if (_moveNextDis < step) {
        Vec3 pos = _actorRef->position();
        pos.x = _moveNextPos.x;
        pos.z = _moveNextPos.z;
        _actorRef->position(pos);
        if (!_TryMove2NextPos()) {
            OnMoveCompelte(true, true);
            return;
        }
    }
    _moveNextDis -= step;
    Vec3 pos = _actorRef->position();
    pos.x += step * _moveNextDir.x;
    pos.z += step * _moveNextDir.z;
    _actorRef->position(pos);
}

void EntityMovement::OnDead() {
    StopMove();
}

void EntityMovement::OnReuse() {
    EntityComponent::OnReuse();
    StopMove();
}

// ---- EntityMover ----

bool EntityMover::MoveTo(int sysId, const Vec3& dstPos, std::function<void(int, bool)> onMoveComplete) {
    if (!_entityRef || !_actorRef || !_dbaseRef || _dbaseRef->IsLockMove()) return false;
    // A walk in progress is either taken over by another owner, kept as it is, or redirected by
    // its own owner. On a redirect the earlier callback is replaced without being called.
    if (isMoving()) {
        if (sysId != _sysId) {
            // The old owner hears of it; it may run anything, this entity's end included.
            const PooledRef<EntityMover> self(this);
            const Entity* entity = _entityRef;
            // The callback is taken out of the member before it runs, so a MoveTo made inside it
            // cannot report the same loss twice.
            if (auto old = std::exchange(_onMoveComplete, nullptr)) old(_sysId, false);
            if (!self || entity != _entityRef || !_actorRef || entity->isDestroyed()) return false;
        } else if (dstPos.x == _dstPos.x && dstPos.z == _dstPos.z) {
            return true;
        }
        // The actor stops stepping along the old path while the new search runs; StartPath or
        // OnMoveCompelte then releases the old request.
        RemoveFlag(FLAG_MOVING_PATH);
    }
    _onMoveComplete = std::move(onMoveComplete);
    _sysId = sysId;
    const Vec3& actorPos = _actorRef->position();
    _dstPos = Vec3(dstPos.x, actorPos.y, dstPos.z);
    if (GroundDistance(actorPos, _dstPos) <= SceneNavUtil::GetNodeSize()) {
        _actorRef->position(_dstPos);
        OnMoveCompelte(true, true);
    } else {
        StartPath();
    }
    return true;
}

bool EntityMover::StopMove() {
    if (!isMoving()) return false;
    OnMoveCompelte(false, false);
    return true;
}

// Only the current owner can end the walk this way; any other id leaves it running and gets false.
bool EntityMover::StopMove(int sysId) {
    return sysId == _sysId && StopMove();
}

void EntityMover::Update(float deltaTime) {
    // The path and flags stay untouched during a lock, so the walk resumes from the same spot
    // afterwards.
    if (_dbaseRef && _dbaseRef->IsLockMove()) return;
    EntityMovement::Update(deltaTime);
}

void EntityMover::OnPathFindingSucc() {
    EntityMovement::OnPathFindingSucc();
    // The base may already have completed the walk when there was no waypoint to take, and then no
    // animation must start.
    if (IsSetFlag(FLAG_MOVING_PATH)) _PlayMoveAnim();
}

void EntityMover::OnMoveCompelte(bool sendCallback, bool isSucc) {
    // The base clears the flags first, so isMoving() after the callback can only mean that the
    // callback started a new walk.
    EntityMovement::OnMoveCompelte(sendCallback, isSucc);
    if (sendCallback && _onMoveComplete) {
        const PooledRef<EntityMover> self(this);
        const Entity* entity = _entityRef;
        // A copy is called because the callback may start another walk, which assigns
        // _onMoveComplete while the function is still running.
        const auto callback = _onMoveComplete;
        callback(_sysId, isSucc);
        if (!self || entity != _entityRef) return;
        // The new walk has its own owner, callback and animation, which the clearing below would
        // wipe out.
        if (isMoving()) return;
    }
    _onMoveComplete = nullptr;
    _sysId = 0;
    _StopMoveAnim();
}

void EntityMover::_PlayMoveAnim() {
    if (!_entityRef || !_actorRef) return;
    const PooledRef<EntityMover> self(this);
    const int cookie = EntityUtil::KeepMoveAnim(_entityRef, _moveCookie);
    if (self) _moveCookie = cookie;
}

void EntityMover::_StopMoveAnim() {
    EntityUtil::StopMoveAnim(_actorRef, _moveCookie);
    _moveCookie = 0;
}

void EntityMover::OnRecycle() {
    StopMove();
    ObjPool::Reuse(this);
}

void EntityMover::OnReuse() {
    // Runs before the base reset, while _actorRef is still the one the animation was started for.
    _StopMoveAnim();
    EntityMovement::OnReuse();
    _onMoveComplete = nullptr;
    _sysId = 0;
}

// ---- EntitySkillMover ----

void EntitySkillMover::MoveTo(EntityMoveDir dir, float moveDis, float speed, float maxSpeed) {
    if (!_entityRef || _entityRef->IsSkillMove()) return;
    Vec3 offset = EntityExt::Get2DForward(_entityRef) * moveDis;
    if (dir == EntityMoveDir::Back) offset = -offset;
    // For now _dstPos holds an offset from the actor; _BeginMove adds the actor's position to make
    // it a destination.
    _dstPos = offset;
    _BeginMove(moveDis, speed, maxSpeed);
}

void EntitySkillMover::MoveTo(const Vec3& dir, float moveDis, float speed, float maxSpeed) {
    if (!_entityRef || _entityRef->IsSkillMove()) return;
    _dstPos = dir * moveDis;
    _BeginMove(moveDis, speed, maxSpeed);
}

void EntitySkillMover::_BeginMove(float moveDis, float speed, float maxSpeed) {
    // A push of no distance, or one that could never gain speed, would hold the entity for ever.
    if (!_actorRef || !(moveDis > 0) || !(speed > 0 || maxSpeed > 0)) return;
    _isMaxSpeed = false;
    _speed = speed;
    _maxSpeed = maxSpeed;
    // Constant acceleration over a distance: (v1² - v0²) / (2 * distance). From 2 to 6 over a
    // distance of 4 it is (36 - 4) / 8 = 4, reached in one second. A lower end speed gives a
    // negative value, a slowing push.
    _addSpeed = (maxSpeed * maxSpeed - speed * speed) / (2 * moveDis);
    _dstPos = _dstPos + _actorRef->position();
    const PooledRef<EntitySkillMover> self(this);
    const Entity* entity = _entityRef;
    // The entity's ordinary walk is ended first, so that two movers do not steer the same actor.
    if (IEntityMover* mover = _entityRef->mover()) mover->StopMove();
    if (!self || entity != _entityRef || !_actorRef) return;
    _entityRef->SetSkillMove();
    StartPath();
}

void EntitySkillMover::FlyTo(float height, float speed, float maxSpeed) {
    if (!_entityRef || !_actorRef || _entityRef->IsSkillFly()) return;
    // No height, or no launch speed: the entity would never come down.
    if (!(height > 0) || !(maxSpeed > 0) || speed < 0) return;
    const PooledRef<EntitySkillMover> self(this);
    const Entity* entity = _entityRef;
    if (IEntityMover* mover = _entityRef->mover()) mover->StopMove();
    if (!self || entity != _entityRef || !_actorRef) return;
    _entityRef->SetSkillFly();
    _flyBeginPos = _actorRef->position().y;
    _flyDstPos = _flyBeginPos + height;
    // The rise slows from maxSpeed to speed and the fall gains it back. With height 2, speed 0 and
    // maxSpeed 4 the rate is 16 / 4 = 4, so the rise takes about one second.
    _flyAddSpeed = (maxSpeed * maxSpeed - speed * speed) / (2 * height);
    _flySpeed = speed;
    _flyMaxSpeed = maxSpeed;
    _curFlySpeed = maxSpeed;
    _isFlyUp = true;
}

bool EntitySkillMover::StopMove() {
    if (!isMoving()) return false;
    OnMoveCompelte(false, false);
    return true;
}

void EntitySkillMover::OnMoveCompelte(bool sendCallback, bool isSucc) {
    // The skill-move lock is lifted here, so stopped, slowed-out and finished pushes all let go of
    // the entity.
    if (_entityRef) _entityRef->SetNotSkillMove();
    EntityMovement::OnMoveCompelte(sendCallback, isSucc);
}

void EntitySkillMover::OnPathFindingFailed() {
    if (_entityRef) _entityRef->SetNotSkillMove();
    OnMoveCompelte(false, false);
}

void EntitySkillMover::Update(float deltaTime) {
    // The flight changes only y and the push only x and z, so both can run in the same update, and
    // a flight goes on without a push.
    _FlyStep(deltaTime);
    if (!IsSetFlag(FLAG_MOVING_PATH)) return;
    if (!_isMaxSpeed) {
        _speed += _addSpeed * deltaTime;
        // Which side counts as reached depends on the sign of the acceleration. Equal speeds give
        // 0 and count as reached at once. From then on the speed stays constant.
        _isMaxSpeed = _addSpeed > 0 ? _speed >= _maxSpeed : _speed <= _maxSpeed;
    }
    // Slowed to a standstill for good: the push ends where it is.
    if (_speed <= 0 && (_isMaxSpeed || _addSpeed <= 0)) {
        OnMoveCompelte(true, false);
        return;
    }
    _WalkStep(GetMoveSpeed(), deltaTime);
}

void EntitySkillMover::_FlyStep(float deltaTime) {
    if (!_entityRef || !_actorRef || !_entityRef->IsSkillFly()) return;
    Vec3 pos = _actorRef->position();
    if (_isFlyUp) {
        pos.y += _curFlySpeed * deltaTime;
        // A rise that has run out of speed has reached its top too.
        if (pos.y >= _flyDstPos || _curFlySpeed <= 0) {
            // A rise that ran out of speed may still be below the target height, so the top is the
            // lower of the two.
            pos.y = std::min(pos.y, _flyDstPos);
            _isFlyUp = false;
        }
        _actorRef->position(pos);
        if (_curFlySpeed > _flySpeed) _curFlySpeed -= _flyAddSpeed * deltaTime;
        return;
    }
    pos.y -= _curFlySpeed * deltaTime;
    const bool landed = pos.y <= _flyBeginPos;
    // The landing height is the launch height exactly, whatever the last step overshot.
    if (landed) pos.y = _flyBeginPos;
    _actorRef->position(pos);
    if (landed) {
        _Land();
        return;
    }
    if (_curFlySpeed < _flyMaxSpeed) _curFlySpeed += _flyAddSpeed * deltaTime;
    // A fall that cannot gain speed falls at the launch speed.
    if (_curFlySpeed <= 0) _curFlySpeed = _flyMaxSpeed;
}

void EntitySkillMover::_Land() {
    _isFlyUp = false;
    if (_entityRef) _entityRef->SetNotSkillFly();
}

void EntitySkillMover::OnRecycle() {
    StopMove();
    // A flight outlives StopMove, so its lock is lifted separately before the record goes back to
    // the pool.
    if (_entityRef && _entityRef->IsSkillFly()) _Land();
    ObjPool::Reuse(this);
}

}  // namespace stage
