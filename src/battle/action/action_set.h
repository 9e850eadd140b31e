#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/action/action_set_data.h"
#include "battle/actor/actor_action_set.h"

namespace stage {

class AcBase;
class Actor;
class CastArgs;
class Cmd;

/// One playing instance of an action set on an actor: each frame it starts the actions that are due on its timeline
/// and updates the running ones; it ends when every action was created and has finished. Its tempo is its own cast's
/// time scale, so two casters of one definition never retime each other.
///
/// A pooled record. Starting or updating an action may run Lua, which may cancel or end this set or unload its actor:
/// after each such call the set checks that it is still the same life and returns at once when it is not.
class ActionSet final : public ActorActionSet {
public:
    /// Seconds since the start, advanced after each update.
    float liveTime = 0;

    const CastArgs* castArgs() const { return _castArgs; }
    int cookie() const override;
    Actor* btleActor() const;
    int ASType() const override;
    const std::string& actorName() const;
    bool isCanceled() const { return _isCanceled; }
    bool isBreak() const { return _data && _data->isBreak; }
    float timeScale() const;
    const ActionSetData* data() const { return _data; }
    const std::vector<AcBase*>& actionList() const { return _actionList; }

    /// Takes ownership of the cast arguments.
    void Init(Actor* actor, const ActionSetData* data, CastArgs* args);
    void Start();
    void Update(float deltaTime) override;
    /// Marks the set cancelled and ends at once, with isCancel, the started actions that stop on a cancel; the others
    /// run on.
    void Cancel();
    bool ShouldEnded() const override;
    void End() override;
    void OnReuse() override;

private:
    /// A running action's place in the list, or -1.
    int _IndexOf(const AcBase* action) const;

    int _actionCount = 0;
    bool _isCanceled = false;
    /// A set cancelled in the middle of its update moves to the independent list, which must not drive it again in
    /// the same frame.
    int64_t _updatedFrame = -1;
    PooledRef<Actor> _actor;
    const ActionSetData* _data = nullptr;
    int _nextCreateIndex = 0;
    std::vector<AcBase*> _actionList;
    CastArgs* _castArgs = nullptr;
};

/// The action sets: the definitions read at start-up, the play command, and the cancelled sets that finish their
/// remaining actions on their own. Main thread only.
class ActionMgr {
public:
    /// Reads the files that the battle constant "ActionSetFiles" lists, then handles event 53 and the play command.
    static void Init();
    /// Null when the name is not registered.
    static const ActionSetData* GetActionSetData(std::string_view asName);
    static bool GetActionSetData(std::string_view asName, const ActionSetData*& sd);

    /// A set of the named definition for the actor, owning the arguments; null with an error line when the name is
    /// not registered or the time scale is not a number above 0 (the arguments then stay the caller's).
    static ActionSet* CreateActionSet(Actor* actor, CastArgs* args);
    /// A pooled record of the action's kind, initialised; null for a kind without records.
    static AcBase* CreateAction(Actor* actor, ActionSet* actionSet, const ActionData* data);
    /// Hands a cancelled set to the independent list.
    static void TransferActionSet(ActionSet* actionSet);
    /// The independent sets, the last first: an ended one is removed and ended, any other updated.
    static void Update(float deltaTime);
    static const std::vector<ActionSet*>& independentSets();

    static bool _OnPlayActionSetCmd(Cmd& cmd);
    /// Ends every independent set of the actor of that name.
    static void _ClearActorActionSetList(const std::string& name);

private:
    static void _LoadCfgs();
};

}  // namespace stage
