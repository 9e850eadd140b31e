/*
 * Keeps the live battle actors and ticks the battle presentation. InitBtle stores the scene root
 * first and then sets up the managers; from there a create-actor command loads an actor from the
 * pool and registers it, and the unload event takes it out by name. The list and the name index
 * share one state object and must change together, since a lookup goes from name to place and then
 * straight into the list.
 */
#include "battle/actor/actor_mgr.h"

#include <string>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "battle/action/action_set.h"
#include "battle/action/ammo.h"
#include "battle/actor/actor.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "platform/scene/node.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

// For a registered name, list[index[name]] is that actor; a place left stale would hand out the
// wrong actor or read past the end.
struct Actors {
    std::vector<Actor*> list;
    /// Name to place in the list.
    StringMap<int> index;
    Ref<Transform> root;
};

Actors& State() {
    return Immortal<Actors>();
}

void OnActorUnloaded(const std::string& name) {
    ActorMgr::RemoveActor(name);
}

}  // namespace

// ---- ActorMgr ----

void ActorMgr::Init() {
    State().list.reserve(32);
    EventMgr::Register(EventActorUnloaded, EventCallback<std::string>::Of<&OnActorUnloaded>());
    CmdHandler<Actor*>::AddHandler(CmdType::CreateActor, &ActorMgr::_OnCreateActorCmd);
}

void ActorMgr::Update(float deltaTime) {
    auto& list = State().list;
    if (list.empty()) return;
    // By index against the present count: an update may add or remove actors.
    for (size_t at = 0; at < list.size(); ++at) {
        Actor* actor = list[at];
        if (!actor) {
            Log::Err<ActorMgr>("Actor is null!");
            continue;
        }
        // Actors added by an update go to the end of the list and are reached in this same pass.
        actor->Update(deltaTime);
    }
}

Actor* ActorMgr::GetBtleActor(std::string_view name) {
    Actor* actor = nullptr;
    int index = -1;
    TryGetBtleActor(name, actor, index);
    return actor;
}

bool ActorMgr::TryGetBtleActor(std::string_view name, Actor*& actor, int& index) {
    const int* found = FindValue(State().index, name);
    actor = found ? State().list[static_cast<size_t>(*found)] : nullptr;
    index = found ? *found : -1;
    return found != nullptr;
}

// Fills the gap with the last actor instead of shifting the rest: with A, B, C in the list,
// removing A puts C at 0, sets C's index to 0 and drops the tail. An unknown name is ignored.
void ActorMgr::RemoveActor(const std::string& name) {
    Actors& state = State();
    const auto found = state.index.find(name);
    if (found == state.index.end()) return;
    const auto at = static_cast<size_t>(found->second);
    state.index.erase(found);
    // The last actor leaves no gap to fill; going on would put its erased name back into the
    // index.
    if (at + 1 != state.list.size()) {
        Actor* last = state.list.back();
        state.list[at] = last;
        state.index.insert_or_assign(last->actorName(), static_cast<int>(at));
    }
    state.list.pop_back();
}

const std::vector<Actor*>& ActorMgr::actors() {
    return State().list;
}

Actor* ActorMgr::_OnCreateActorCmd(Cmd& cmd) {
    auto& create = static_cast<CreateActorCmd&>(cmd);
    // The name is the rid in decimal, so rid 7 is found as "7".
    const std::string name = std::to_string(create.rid);
    if (Actor* living = GetBtleActor(name)) {
        Log::Err<BtleMgr>("Btle Actor is created, name = {0}", name);
        return living;
    }
    if (!create.parent) create.parent = BtleMgr::root();
    auto* actor = ObjPool::Get<Actor>();
    actor->Load(name, create);
    Actors& state = State();
    // The size before the push is the place the actor is about to take.
    state.index.insert_or_assign(name, static_cast<int>(state.list.size()));
    state.list.push_back(actor);
    return actor;
}

// ---- BtleMgr ----

void BtleMgr::InitBtle() {
    Node* node = Node::Create("Entities");
    node->SurviveSceneLoads();
    State().root = node->transform();
    ActorMgr::Init();
    ActionMgr::Init();
    AmmoBase::Install();
    FxMgr::Init();
}

void BtleMgr::Update(float deltaTime) {
    ActorMgr::Update(deltaTime);
    ActionMgr::Update(deltaTime);
    FxMgr::Update(deltaTime);
}

void BtleMgr::Clear() {
    // Actors are unloaded by the entity layer.
    FxMgr::Clear();
}

Transform* BtleMgr::root() {
    return State().root.Get();
}

// ---- ActorExt ----

bool ActorExt::CheckValid(const ActorObject* actor) {
    return actor && (actor->flag() & ActorObject::FLAG_LOADED) != 0;
}

// A loaded actor with the dead bit passes CheckValid and CheckDead alike, so the two are not
// opposites.
bool ActorExt::CheckDead(const ActorObject* actor) {
    return !actor || (actor->flag() & ActorObject::FLAG_LOADED) == 0 || (actor->flag() & ActorObject::FLAG_DEAD) != 0;
}

Vec3 ActorExt::Get2DForward(const ActorObject* actor) {
    return actor ? actor->right() : AXIS_RIGHT;
}

Vec3 ActorExt::Get2DRight(const ActorObject* actor) {
    return actor ? -actor->forward() : -AXIS_FORWARD;
}

}  // namespace stage
