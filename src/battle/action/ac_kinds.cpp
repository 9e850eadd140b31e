/*
 * Carries out the timed actions of a skill: animations, effects, hits, movement, sounds and traps.
 * `Init` copies the configured properties into the record, `Start` does or begins the work,
 * `Update` follows what takes time, and `End` stops or closes what was begun. Work that is over is
 * reported through `isFinished`; effects do so from a completion callback. Actor and set are held
 * through pooled references, so each use must expect null. Hits, movement and traps leave as
 * commands, filled completely before they are executed.
 */
#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "battle/action/ac_base.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor.h"
#include "battle/actor/btle_model.h"
#include "battle/actor/cast_args.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "config/battle_cfgs.h"
#include "services/sound_mgr.h"

namespace stage {

namespace {

// Where the caster stood at cast time, moved by a 2D offset; the actor's present place without a snapshot.
Vec3 CastPos(const AcBase& action, const Vec3& offset) {
    // Prefers the snapshot, so an actor that has moved since the cast does not drag the position
    // along. With neither snapshot nor actor, the offset itself serves as the position.
    const CastArgs* args = action.castArgs();
    if (args && args->transInfo()) return args->transInfo()->GetPosByOffset(offset);
    const Actor* actor = action.actor();
    return actor ? actor->Get2DPosByOffset(offset) : offset;
}

// A command is still sent when the actor is gone, with 0 as its id.
int ActorRid(const AcBase& action) {
    const Actor* actor = action.actor();
    return actor ? actor->rid() : 0;
}

// The type asked of the data follows from the default: 0 reads an int, 0.0f a float. Text needs
// `<std::string>` spelled out, because a bare "" would deduce a character array.
template <class T>
T Property(const ActionData* data, const char* name, const T& dValue) {
    return data ? data->Get<T>(name, dValue) : dValue;
}

}  // namespace

// ---- AcBase ----

void AcBase::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    _actorRef = actor;
    _setRef = actionSet;
    _dataRef = data;
    isStarted = isFinished = isEnded = false;
}

// Drops the references so that an idle record does not keep pointing at its last actor, set or
// data. Fields of the derived kinds are not reset here; their `Init` must assign every one, or a
// value from the previous use would remain.
void AcBase::OnReuse() {
    _actorRef = PooledRef<Actor>();
    _setRef = PooledRef<ActionSet>();
    _dataRef = nullptr;
    isStarted = isFinished = isEnded = false;
}

bool AcBase::stopWhenCancel() const {
    return _dataRef && _dataRef->stopWhenCancel;
}

Actor* AcBase::actor() const {
    return _actorRef.Get();
}

ActionSet* AcBase::actionSet() const {
    return _setRef.Get();
}

const CastArgs* AcBase::castArgs() const {
    const ActionSet* set = _setRef.Get();
    return set ? set->castArgs() : nullptr;
}

// ---- AcAnimation ----

void AcAnimation::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _aniName = Property<std::string>(data, "name", "");
    _transition = Property<std::string>(data, "transition", "");
    _isLoop = Property(data, "is_loop", false);
    _isReplay = Property(data, "is_replay", true);
}

void AcAnimation::Start() {
    isStarted = true;
    Actor* actor = this->actor();
    if (!actor || !actor->isLoaded()) {
        isFinished = true;
        return;
    }
    // Not replayed: the state that plays already is followed as if it had just started.
    if (!_isReplay && actor->IsPlayAnim(_aniName)) return;
    const CastArgs* args = castArgs();
    // A refused request finishes the action at once. Without a cast the state plays at speed 1.
    isFinished = !actor->PlayAnim(_aniName, args ? args->timeScale : 1.0f, 0);
}

// A state that is still waiting is tested first; otherwise it would look like one that was
// replaced and finish the action early. After that, a non-looping state goes on at normalized time
// 0.90 and finishes at 0.96, while a looping one goes on at both.
void AcAnimation::Update(float /*deltaTime*/) {
    const Actor* actor = this->actor();
    // The model has not arrived yet.
    if (actor && !_aniName.empty() && actor->IsWaitingPlayAnim(_aniName)) return;
    BtleModel* model = actor ? actor->btleModel() : nullptr;
    if (model && model->IsPlayingAnim(_aniName)) {
        if (_isLoop || model->GetCurrentNormalizedTime(0) < 0.95f) return;
    }
    isFinished = true;
}

void AcAnimation::End(bool /*isCancel*/) {
    if (Actor* actor = this->actor(); actor && !_transition.empty()) actor->PlayAnim(_transition, 1, 0);
    isEnded = true;
}

// ---- AcActorFx ----

void AcActorFx::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    // Clears the id left by an earlier use of this record; if `Start` then fails before playing,
    // `End` has no effect to stop.
    _uniqueId = 0;
    _fxId = Property(data, "effect_id", 0);
    _offset = Property(data, "pos_offset", Vec3(0));
    _bindTarget = Property<std::string>(data, "bind_target", "");
}

void AcActorFx::Start() {
    isStarted = true;
    const EffectCfg* row = EffectCfgMgr::TryGetById(_fxId);
    if (!row) {
        isFinished = true;
        Log::Err("Effect cfg not found, id = {0}", _fxId);
        return;
    }
    Actor* actor = this->actor();
    if (!actor) {
        isFinished = true;
        return;
    }
    // Stays empty for a looping effect, so no completion can finish that action.
    std::function<void()> onComplete;
    if (!row->isLoop) {
        // Captures a pooled reference instead of `this`: the effect may outlast the action, whose
        // record may by then be back in its pool.
        onComplete = [self = PooledRef<AcActorFx>(this)] {
            if (AcActorFx* action = self.Get()) action->isFinished = true;
        };
    }
    _uniqueId = actor->PlayFx(_fxId, _offset, _bindTarget, std::move(onComplete));
    if (_uniqueId == -1) isFinished = true;
}

void AcActorFx::End(bool /*isCancel*/) {
    // Positive ids alone are stopped, which leaves out 0 (nothing was played) and -1 (the request
    // was refused).
    if (Actor* actor = this->actor(); actor && _uniqueId > 0) actor->StopFx(_uniqueId);
    isEnded = true;
    _uniqueId = 0;
}

// ---- AcSceneFx ----

void AcSceneFx::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _fxUniqueId = 0;
    _fxId = Property(data, "effect_id", 0);
    _offset = Property(data, "pos_offset", Vec3(0));
}

void AcSceneFx::Start() {
    isStarted = true;
    if (!EffectCfgMgr::TryGetById(_fxId)) {
        isFinished = true;
        Log::Err("Effect cfg not found, id = {0}", _fxId);
        return;
    }
    const Actor* actor = this->actor();
    // Rotation is the actor's present one, whereas the position comes from the cast. Without an
    // actor the effect still plays, with zero angles.
    const Vec3 angles = actor ? actor->eulerAngles() : Vec3(0);
    IFx* fx = FxMgr::PlaySceneFx(_fxId, CastPos(*this, _offset), angles);
    if (!fx) {
        isFinished = true;
        return;
    }
    // Set before `Play`, so that a completion during that call is not missed.
    fx->SetOnComplete([self = PooledRef<AcSceneFx>(this)] {
        if (AcSceneFx* action = self.Get()) action->isFinished = true;
    });
    _fxUniqueId = fx->Play(true);
    if (_fxUniqueId == -1) isFinished = true;
}

void AcSceneFx::End(bool /*isCancel*/) {
    FxMgr::StopFx(_fxUniqueId);
    _fxUniqueId = 0;
    isEnded = true;
}

// ---- AcAttack ----

void AcAttack::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _rangeId = Property(data, "rangeID", 0);
    _attackTimes = Property(data, "times", 0);
    _attackInterval = Property(data, "interval", 0);
    _attackedTimes = 0;
    _hitFxId = Property(data, "hit_effect", 0);
    _maxNum = Property(data, "max_num", 0);
    _isUseSelectType = Property(data, "isUseSelectType", 0);
    _nextAttackTimes = 0;
}

void AcAttack::Start() {
    isStarted = true;
    _TryDoOnceAttack();
}

void AcAttack::Update(float /*deltaTime*/) {
    // The count test keeps further updates from hitting again after the last hit, until the set
    // ends the action.
    if (_attackTimes > 0 && TimeMgr::clientStartup() >= _nextAttackTimes) _TryDoOnceAttack();
}

void AcAttack::_TryDoOnceAttack() {
    // An attack of no hits (times 0, below 0 or unreadable) is done at once: left unfinished, it would hold its set
    // open until its actor unloads, a cancelled cast of it on the independent list included.
    if (_attackTimes <= 0) {
        isFinished = true;
        return;
    }
    // All bookkeeping precedes the command. With times 3 and interval 200, a start at 1000 makes
    // hit 1 and sets the next time to 1200; an update at 1216 makes hit 2 and sets 1416. The wait
    // counts from the actual hit, so a late frame shifts later hits instead of bunching them.
    --_attackTimes;
    ++_attackedTimes;
    _nextAttackTimes = TimeMgr::clientStartup() + _attackInterval;
    if (_attackTimes == 0) isFinished = true;
    auto* cmd = Cmd::Get<OnSkillAttackCmd>();
    cmd->rid = ActorRid(*this);
    const CastArgs* args = castArgs();
    cmd->skillId = args ? args->skillId : 0;
    cmd->rangeId = _rangeId;
    // Counts from 1, since the counter was raised above.
    cmd->whatTimes = _attackedTimes;
    cmd->hitFxId = _hitFxId;
    cmd->maxAttackNum = _maxNum;
    // Just the value 1 turns this on; other numbers count as off.
    cmd->isUseSelectType = _isUseSelectType == 1;
    // The hit runs the damage rules, and Lua with them: this action may be gone when it returns.
    cmd->Execute();
}

// ---- AcSkillMove ----

void AcSkillMove::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _moveType = Property(data, "move_type", 0);
    _moveDis = Property(data, "move_dis", 0.0f);
    _maxSpeed = Property(data, "max_speed", 0.0f);
}

void AcSkillMove::Start() {
    isStarted = true;
    // Set before the command, which may end and recycle this action; a write after `Execute` could
    // land in a record already in use elsewhere.
    isFinished = true;
    auto* cmd = Cmd::Get<PlaySkillMoveCmd>();
    cmd->rid = ActorRid(*this);
    cmd->moveType = _moveType;
    cmd->moveDis = _moveDis;
    // Read straight from the data instead of a field of its own, and before `Execute`, while the
    // reference still belongs to this action.
    cmd->minSpeed = Property(_dataRef, "speed", 0.0f);
    cmd->maxSpeed = _maxSpeed;
    cmd->Execute();
}

// ---- AcSound ----

void AcSound::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _soundId = Property(data, "SoundID", 0);
}

void AcSound::Start() {
    isStarted = true;
    isFinished = true;
    // The zero offset gives the cast position itself, or the actor's present place when there is
    // no snapshot.
    SoundMgr::PlaySoundAtPos(_soundId, CastPos(*this, Vec3(0)), true);
}

// ---- AcTrap ----

void AcTrap::Init(Actor* actor, ActionSet* actionSet, const ActionData* data) {
    AcBase::Init(actor, actionSet, data);
    _trapId = Property(data, "trap_id", 0);
    _offset = Property(data, "pos_offset", Vec3(0));
}

void AcTrap::Start() {
    isStarted = true;
    isFinished = true;
    auto* cmd = Cmd::Get<CreateTrapCmd>();
    cmd->srcRid = ActorRid(*this);
    cmd->trapId = _trapId;
    // The position travels in the command's own object and must be set before `Execute`. It
    // follows the cast snapshot, so a caster who has moved on still leaves the trap relative to
    // where the cast began.
    cmd->cobj()->pos = CastPos(*this, _offset);
    cmd->Execute();
}

}  // namespace stage
