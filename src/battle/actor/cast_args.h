#pragma once

#include <string>

#include "core/pool/obj_pool.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"

namespace stage {

class Actor;

/// The caster's placement frozen at cast time.
class TransformInfo : public IReusableObj {
public:
    /// A record from the pool, filled from the actor's cached position and its transform.
    static TransformInfo* Get(Actor& actor);

    const Vec3& pos() const { return _pos; }
    const Quat& rotation() const { return _rotation; }
    /// The transform's right axis.
    const Vec3& forward() const { return _forward; }
    /// The transform's forward axis negated.
    const Vec3& right() const { return _right; }
    /// The point at a 2D offset (forward, up, right) from the frozen position, along the frozen axes.
    Vec3 GetPosByOffset(const Vec3& offset) const;

    void OnReuse() override {}

private:
    Vec3 _pos{0};
    Quat _rotation{1, 0, 0, 0};
    Vec3 _forward{0};
    Vec3 _right{0};
};

/// The arguments of one cast: owned by its command until a set starts, then by the set.
class CastArgs : public IReusableObj {
public:
    /// 0 for a set played without a skill.
    int skillId = 0;
    std::string actionSet;
    /// The timeline's tempo; skills pass the caster's attack speed.
    float timeScale = 1;
    float sceneHeight = 0;
    bool isHasTarget = false;
    Vec3 targetPos{0};

    /// The caster, null once it has been given back to its pool.
    Actor* actor() const;
    const TransformInfo* transInfo() const { return _transInfo; }
    int cookie() const { return _cookie; }
    void cookie(int value) { _cookie = value; }

    /// Stores the caster and a new snapshot of its placement.
    void SetActor(Actor* actor);
    /// An empty set name is an error; a cookie of 0 or less is replaced by a new unique id.
    bool CheckArgs();

    void OnReuse() override;

private:
    PooledRef<Actor> _actor;
    TransformInfo* _transInfo = nullptr;
    int _cookie = 0;
};

}  // namespace stage
