#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/util/string_map.h"

namespace stage {

class Actor;
class Cmd;
class Transform;

/// Every live actor, in one list and by name. Main thread only.
class ActorMgr {
public:
    /// Event 53: an actor has unloaded; its name as payload.
    static constexpr int EventActorUnloaded = 53;

    /// Removes an actor on event 53 and makes actors on the create-actor command.
    static void Init();
    /// Drives every actor's action sets; a null entry is an error line and skipped.
    static void Update(float deltaTime);
    /// By name, without walking the list; null when none.
    static Actor* GetBtleActor(std::string_view name);
    static bool TryGetBtleActor(std::string_view name, Actor*& actor, int& index);
    /// The last actor moves into its place.
    static void RemoveActor(const std::string& name);
    static const std::vector<Actor*>& actors();

    static Actor* _OnCreateActorCmd(Cmd& cmd);
};

/// The battle presentation's manager: the persistent root "Entities" and the per-frame tick. Main thread only.
class BtleMgr {
public:
    /// Builds the root, then the actor, action-set and effect managers.
    static void InitBtle();
    /// After the entities: the actors, then the independent action sets, then the effects.
    static void Update(float deltaTime);
    /// The battle effects; actors are the entity layer's.
    static void Clear();
    /// Null before InitBtle.
    static Transform* root();
};

class ActorObject;

/// Tests and axes on actors that may be missing.
struct ActorExt {
    /// Exists and has its loaded bit.
    static bool CheckValid(const ActorObject* actor);
    /// Missing, not loaded, or dead.
    static bool CheckDead(const ActorObject* actor);
    /// The transform's right axis.
    static Vec3 Get2DForward(const ActorObject* actor);
    /// The transform's forward axis negated.
    static Vec3 Get2DRight(const ActorObject* actor);
};

}  // namespace stage
