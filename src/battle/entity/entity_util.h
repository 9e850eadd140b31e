#pragma once

#include <string>

#include "platform/math/vector.h"

namespace stage {

class Actor;
class Entity;

/// Tests and turns on entities that may be missing.
struct EntityExt {
    /// Exists and is not destroyed.
    static bool CheckValid(const Entity* e);
    /// Missing, destroyed or dead.
    static bool CheckDead(const Entity* e);
    /// The camps differ: the only test of enmity.
    static bool IsEnemy(const Entity* src, const Entity* dst);
    static bool IsFriendly(const Entity* src, const Entity* dst);
    static Vec3 Get2DForward(const Entity* src);
    /// Turns the actor about the world's up axis by 180 degrees when `pos` lies behind its 2D forward.
    static void FaceTo2D(Entity* src, const Vec3& pos);
    static void FaceTo2D(Entity* src, const Entity* dst);
    /// Faces `pos`, then tilts about z so that the 2D forward points at it.
    static void LookAt2D(Entity* src, const Vec3& pos);
};

struct EntityUtil {
    /// The next unique id or-ed with the type shifted left by 16, drawn again while a live entity has it.
    static int GenerateHostObjId(int eType);
    /// Plays the action set on the entity's actor through the command bus; true when the set was started.
    static bool PlayActionSet(Entity* e, const std::string& asName, int* cookie = nullptr);
    /// The walk's "Move" act set kept playing: `cookie` when that set still plays, else the cookie of a new one (0
    /// when it does not start). Playing may reach Lua: the caller checks that it still exists before storing it.
    static int KeepMoveAnim(Entity* e, int cookie);
    /// Cancels the walk's act set, when there is one.
    static void StopMoveAnim(Actor* actor, int cookie);
    /// Whether an enemy that the entity could hit is within its sight.
    static bool IsAnyEnemyInSight(const Entity* src);
};

}  // namespace stage
