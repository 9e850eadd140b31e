#pragma once

#include "core/pool/obj_pool.h"

namespace stage {

/// What an actor keeps of each action set playing on it. The action-set player builds its sets on this; the actor
/// drives them each frame and ends them when told.
///
/// A set's Update may call into Lua, and Lua may end this very set, every set of the actor, or the actor itself
/// (stopping all behaviours, playing a win pose, switching the scene). An ended set goes back to its pool while its
/// Update is still on the stack: after each call that can reach Lua, the set compares its generation with the one it
/// had on entry and returns at once when it changed.
class ActorActionSet : public IReusableObj {
public:
    /// The kinds of set: a new act set breaks the running ones; status sets run side by side.
    static constexpr int AST_ACT = 1;
    static constexpr int AST_STATUS = 2;

    virtual int cookie() const = 0;
    virtual int ASType() const = 0;
    /// True when the set has nothing left to do, or its actor has gone.
    virtual bool ShouldEnded() const = 0;
    virtual void Update(float deltaTime) = 0;
    /// Ends the running actions and gives the set back to its pool, with its cast arguments.
    virtual void End() = 0;
};

}  // namespace stage
