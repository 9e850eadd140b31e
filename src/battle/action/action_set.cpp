/*
 * Plays timed lists of actions on actors. ActionMgr reads the definitions into a registry, and
 * CreateActionSet joins one of them with the cast arguments in a pooled set. Start must come
 * before Update, since it takes the action count. Each Update first runs or retires the actions
 * already started, then creates those that have come due. ActionMgr::Update drives the sets handed
 * to the independent list until they are done or their actor is unloaded.
 */
#include "battle/action/action_set.h"

#include <cmath>
#include <iterator>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "base/util/res_helper.h"
#include "battle/action/ac_base.h"
#include "battle/action/ac_shoot.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_mgr.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/cmd.h"
#include "config/battle_cfgs.h"
#include "platform/engine/clock.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

// The registry owns the definitions and the sets hold plain pointers to them, so an entry must
// stay as long as a set plays it.
struct State {
    ActionSetRegistry registry;
    std::vector<ActionSet*> independent;
};

State& S() {
    return Immortal<State>();
}

template <class T>
AcBase* Make() {
    return ObjPool::Get<T>();
}

}  // namespace

// ---- ActionSet ----

int ActionSet::cookie() const {
    return _castArgs ? _castArgs->cookie() : 0;
}

Actor* ActionSet::btleActor() const {
    return _actor.Get();
}

int ActionSet::ASType() const {
    return _data ? static_cast<int>(_data->ASType()) : 0;
}

const std::string& ActionSet::actorName() const {
    // The result is a reference, so the fallback has to outlive the call.
    static const std::string none;
    const Actor* actor = _actor.Get();
    return actor ? actor->actorName() : none;
}

float ActionSet::timeScale() const {
    return _castArgs ? _castArgs->timeScale : 1.0f;
}

void ActionSet::Init(Actor* actor, const ActionSetData* data, CastArgs* args) {
    _actor = actor;
    _data = data;
    _castArgs = args;
    _isCanceled = false;
}

void ActionSet::Start() {
    _nextCreateIndex = 0;
    liveTime = 0;
    // Until this runs the count is 0, so Update creates nothing and ShouldEnded already answers
    // true.
    _actionCount = static_cast<int>(_data->actionDataList.size());
    _actionList.reserve(static_cast<size_t>(_actionCount));
}

int ActionSet::_IndexOf(const AcBase* action) const {
    for (size_t at = 0; at < _actionList.size(); ++at) {
        if (_actionList[at] == action) return static_cast<int>(at);
    }
    return -1;
}

void ActionSet::Update(float deltaTime) {
    if (_updatedFrame == Clock::frameCount()) return;
    _updatedFrame = Clock::frameCount();
    const PooledRef<ActionSet> self(this);
    // The running actions, over a snapshot: a cancel from Lua may take actions out of the list meanwhile.
    const std::vector<PooledRef<AcBase>> running(_actionList.begin(), _actionList.end());
    for (const PooledRef<AcBase>& held : running) {
        AcBase* action = held.Get();
        // Looked up anew for each action, because an earlier one in this walk may have shifted or
        // removed entries. An action no longer in the list has been ended elsewhere and is
        // skipped.
        const int at = action ? _IndexOf(action) : -1;
        if (at < 0) continue;
        // An action that finishes during its Update is ended in the set's next update. It leaves
        // the list before End, so a Cancel or End reached from there cannot end it again.
        if (action->isFinished && !action->isEnded) {
            _actionList.erase(_actionList.begin() + at);
            action->End(false);
            action->OnRecycle();
        } else {
            action->Update(deltaTime);
        }
        if (!self) return;
    }

    // Creation follows the walk above, so a new action gets its first Update in the next frame,
    // not in the one that starts it.
    const float scale = timeScale();
    const auto& definitions = _data->actionDataList;
    while (_nextCreateIndex < _actionCount) {
        const ActionData& data = *definitions[static_cast<size_t>(_nextCreateIndex)];
        // Passed over even when not yet due, so that the index can reach the end and ShouldEnded
        // can turn true after a cancel.
        if (_isCanceled && !data.createWhenCanceled) {
            ++_nextCreateIndex;
            continue;
        }
        // Due means before the end of this frame. At scale 2 a start time of 1.0 falls at 0.5 s,
        // so with liveTime 0.48 and a delta of 0.03 it starts now, as 0.5 is not above 0.51. The
        // definitions are sorted by start time, so the first one not due ends the walk.
        if (data.startTime / scale > liveTime + deltaTime) break;
        // Advanced before the action is made, so one that cannot be made is passed once and not
        // tried again each frame.
        ++_nextCreateIndex;
        AcBase* action = ActionMgr::CreateAction(_actor.Get(), this, &data);
        if (!action) continue;
        // Listed before Start, so a Cancel or End reached from Start finds the action.
        _actionList.push_back(action);
        action->Start();
        if (!self) return;
    }
    liveTime += deltaTime;
}

void ActionSet::Cancel() {
    const PooledRef<ActionSet> self(this);
    _isCanceled = true;
    // From the back, since an erase shifts only the entries behind it, which were already visited.
    for (size_t at = _actionList.size(); at-- > 0;) {
        // Ending an action may have shortened the list further; the index then steps down until it
        // is valid again.
        if (at >= _actionList.size()) continue;
        AcBase* action = _actionList[at];
        if (!action->stopWhenCancel() || !action->IsCanEnd()) continue;
        _actionList.erase(_actionList.begin() + static_cast<std::ptrdiff_t>(at));
        action->End(true);
        action->OnRecycle();
        if (!self) return;
    }
}

bool ActionSet::ShouldEnded() const {
    const Actor* actor = _actor.Get();
    // Without a loaded actor the set is over at once, even with actions still running or waiting.
    if (!actor || !actor->isLoaded()) return true;
    return _nextCreateIndex >= _actionCount && _actionList.empty();
}

void ActionSet::End() {
    std::vector<AcBase*> actions = std::move(_actionList);
    _actionList.clear();
    for (AcBase* action : actions) {
        if (action->IsCanEnd()) action->End(false);
        // Recycled even when it may not end yet, so an action must release what it holds in
        // OnRecycle too, as AcShoot does.
        action->OnRecycle();
    }
    ActionSet* self = this;
    ObjPool::Reuse(self);
}

void ActionSet::OnReuse() {
    liveTime = 0;
    _isCanceled = false;
    _actor = PooledRef<Actor>();
    _data = nullptr;
    _nextCreateIndex = 0;
    _actionCount = 0;
    _updatedFrame = -1;
    _actionList.clear();
    // Owned since Init, so nothing may keep the arguments longer than the set lives.
    ObjPool::Reuse(_castArgs);
}

// ---- ActionMgr ----

void ActionMgr::Init() {
    _LoadCfgs();
    EventMgr::Register(ActorMgr::EventActorUnloaded,
                       EventCallback<std::string>::Of<&ActionMgr::_ClearActorActionSetList>());
    CmdHandler<bool>::AddHandler(CmdType::PlayActionSet, &ActionMgr::_OnPlayActionSetCmd);
}

void ActionMgr::_LoadCfgs() {
    const BattleGlobalConfigCfg* row = BattleGlobalConfigCfgMgr::GetById("ActionSetFiles");
    if (!row) return;
    for (const auto& listed : row->strArrData) {
        const std::string name(listed);
        // A listed file that is not there is skipped without a word, like an empty one.
        if (!ResHelper::HasTextBytes("", name)) continue;
        std::optional<std::string> text;
        ResHelper::LoadTextBytes("", name, ".xml")->GetText(text);
        if (!text || text->empty()) continue;
        ActionSetReader::ParseSkillActions(name, *text, S().registry);
    }
}

const ActionSetData* ActionMgr::GetActionSetData(std::string_view asName) {
    const auto* found = FindValue(S().registry, asName);
    return found ? found->get() : nullptr;
}

bool ActionMgr::GetActionSetData(std::string_view asName, const ActionSetData*& sd) {
    sd = GetActionSetData(asName);
    return sd != nullptr;
}

ActionSet* ActionMgr::CreateActionSet(Actor* actor, CastArgs* args) {
    const ActionSetData* data = GetActionSetData(args->actionSet);
    if (!data) {
        Log::Err<ActionMgr>("ActionSet is not exist with name = {0}", args->actionSet);
        return nullptr;
    }
    // The scale divides every start time in ActionSet::Update. The negated comparison already
    // refuses NaN, for which any comparison is false; infinity needs the second test.
    if (!(args->timeScale > 0) || !std::isfinite(args->timeScale)) {
        Log::Err<ActionMgr>("ActionSet time scale is not above 0: name = {0}, timeScale = {1}", args->actionSet,
                            args->timeScale);
        return nullptr;
    }
    auto* set = ObjPool::Get<ActionSet>();
    set->Init(actor, data, args);
    return set;
}

AcBase* ActionMgr::CreateAction(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    // By ActionNodeType value; None makes nothing.
    static constexpr AcBase* (*MAKERS[])() = {nullptr,           Make<AcActorFx>, Make<AcAnimation>,
                                              Make<AcAttack>,    Make<AcSceneFx>, Make<AcShoot>,
                                              Make<AcSkillMove>, Make<AcSound>,   Make<AcTrap>};
    // The node type is the index into MAKERS, so a new kind needs its maker at the place of its
    // enum value. A value beyond the table gives null, as None does.
    const auto kind = static_cast<size_t>(data->nodeType);
    if (kind >= std::size(MAKERS) || !MAKERS[kind]) return nullptr;
    AcBase* action = MAKERS[kind]();
    action->Init(actor, actionSet, data);
    return action;
}

void ActionMgr::TransferActionSet(ActionSet* actionSet) {
    if (actionSet) S().independent.push_back(actionSet);
}

void ActionMgr::Update(float deltaTime) {
    auto& list = S().independent;
    for (size_t at = list.size(); at-- > 0;) {
        // An update may end other independent sets (Lua unloading actors): the walk goes on over what is left.
        if (at >= list.size()) {
            // The loop's decrement then lands on the last entry: with at 5 and two sets left,
            // index 1 comes next. A set visited twice this way is not updated twice, because
            // ActionSet::Update runs once per frame.
            at = list.size();
            continue;
        }
        ActionSet* set = list[at];
        if (!set) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (set->ShouldEnded()) {
            // Out of the list before End, which gives the record back to the pool.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            set->End();
        } else {
            set->Update(deltaTime);
        }
    }
}

const std::vector<ActionSet*>& ActionMgr::independentSets() {
    return S().independent;
}

bool ActionMgr::_OnPlayActionSetCmd(Cmd& cmd) {
    auto& play = static_cast<PlayActionSetCmd&>(cmd);
    CastArgs* args = play.castArgs;
    if (!args) return false;
    Actor* actor = args->actor();
    // The masked flags must equal FLAG_LOADED exactly, so any further bit within the mask refuses
    // the play as well.
    if (actor && (actor->flag() & 0x6) == ActorObject::FLAG_LOADED && actor->DoActionSet(args)) {
        play.castArgs = nullptr;
        return true;
    }
    // Refused: the arguments go back, and the command does not return them a second time.
    ObjPool::Reuse(play.castArgs);
    return false;
}

void ActionMgr::_ClearActorActionSetList(const std::string& name) {
    auto& list = S().independent;
    for (size_t at = list.size(); at-- > 0;) {
        if (at >= list.size()) {
            at = list.size();
            continue;
        }
        ActionSet* set = list[at];
        // A set whose actor is already gone has no name left to match; the next ActionMgr::Update
        // ends it through ShouldEnded. Empty entries are dropped on the way.
        if (set && set->actorName() != name) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        if (set) set->End();
    }
}

}  // namespace stage
