#pragma once

#include <cstdint>
#include <string>

#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"

namespace stage {

class ActionData;
class ActionSet;
class Actor;
class CastArgs;

/// One entry of a playing set's timeline: made from the pool at its start time, started, updated each later frame
/// until it finishes, then ended and recycled by its set.
///
/// Start and Update may run a battle command, and so Lua, which may end this very action, its set or its actor:
/// a kind sets everything it owns before such a call and touches nothing after it.
class AcBase : public IReusableObj {
public:
    bool isStarted = false;
    /// The action has done its work; its set ends and recycles it in its next update.
    bool isFinished = false;
    bool isEnded = false;

    /// Stores the three references and clears the flags; each kind then reads its properties.
    virtual void Init(Actor* actor, ActionSet* actionSet, const ActionData* data);
    virtual void Start() { isStarted = true; }
    virtual void End(bool /*isCancel*/) { isEnded = true; }
    virtual void Update(float /*deltaTime*/) {}
    /// Back to the pool of its own kind.
    virtual void OnRecycle() = 0;
    void OnReuse() override;

    bool stopWhenCancel() const;
    /// Started and not ended.
    bool IsCanEnd() const { return isStarted && !isEnded; }

    /// Null once the actor has gone back to its pool.
    Actor* actor() const;
    ActionSet* actionSet() const;
    const ActionData* data() const { return _dataRef; }
    /// The cast of the playing set, or null once the set has gone.
    const CastArgs* castArgs() const;

protected:
    PooledRef<Actor> _actorRef;
    PooledRef<ActionSet> _setRef;
    const ActionData* _dataRef = nullptr;
};

/// A kind whose records go back to a pool of their own.
template <class T>
class AcKind : public AcBase {
public:
    void OnRecycle() override { ObjPool::Reuse(static_cast<T*>(this)); }
};

/// Plays one animation state at the cast's time scale and finishes when it is over (at normalized time 0.95), when
/// another state replaced it, or at once when the request is refused. A looping one finishes only when replaced.
class AcAnimation final : public AcKind<AcAnimation> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;
    /// Plays the transition at speed 1, also on a cancel.
    void End(bool isCancel) override;
    void Update(float deltaTime) override;

private:
    std::string _aniName;
    std::string _transition;
    bool _isLoop = false;
    bool _isReplay = true;
};

/// An effect on the actor or one of its hang nodes; a non-looping one finishes with the effect, a looping one lasts
/// until its set ends or a cancel stops it.
class AcActorFx final : public AcKind<AcActorFx> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;
    void End(bool isCancel) override;

private:
    int _uniqueId = 0;
    int _fxId = 0;
    Vec3 _offset{0};
    std::string _bindTarget;
};

/// An effect in the scene at an offset from the caster's placement at cast time, turned as the actor is now.
class AcSceneFx final : public AcKind<AcSceneFx> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;
    void End(bool isCancel) override;

private:
    int _fxId = 0;
    int _fxUniqueId = 0;
    Vec3 _offset{0};
};

/// "times" skill hits, the first at the start, then one at most a frame once "interval" ms of the pausable client
/// clock have passed; the last marks the action finished. With "times" 0 or below it hits nothing and never
/// finishes by itself.
class AcAttack final : public AcKind<AcAttack> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;
    void Update(float deltaTime) override;

private:
    void _TryDoOnceAttack();

    int _rangeId = 0;
    int _attackTimes = 0;
    int _attackInterval = 0;
    int _attackedTimes = 0;
    int _hitFxId = 0;
    int _maxNum = 0;
    int _isUseSelectType = 0;
    int64_t _nextAttackTimes = 0;
};

/// Asks for a skill movement of the actor's entity, and is done.
class AcSkillMove final : public AcKind<AcSkillMove> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;

private:
    int _moveType = 0;
    float _moveDis = 0;
    float _maxSpeed = 0;
};

/// A sound at the caster's position at cast time, and done; ending the action does not stop it.
class AcSound final : public AcKind<AcSound> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;

private:
    int _soundId = 0;
};

/// Asks for a trap at an offset from the caster's placement at cast time, and is done.
class AcTrap final : public AcKind<AcTrap> {
public:
    void Init(Actor* actor, ActionSet* actionSet, const ActionData* data) override;
    void Start() override;

private:
    int _trapId = 0;
    Vec3 _offset{0};
};

}  // namespace stage
