/*
 * Launches projectiles, tests them for hits and moves them until they end, straight or in a
 * ballistic arc. A flight needs the order InitAmmo, LoadAmmo, Place, Begin and then repeated
 * Update calls: InitAmmo caches the row that the later steps read, LoadAmmo fetches the body that
 * Place positions, and Begin fixes the flight direction from that placement. The Update of a
 * subclass runs the base one first, which tests for hits and changes the speed, and only then
 * moves the body. Hits and traps can end or recycle the projectile in the middle of a call, so a
 * PooledRef to itself is checked before its members are used again.
 */
#include "battle/action/ammo.h"

#include <algorithm>
#include <cmath>

#include "base/time/time_mgr.h"
#include "base/util/log.h"
#include "base/util/math_util.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/cobj.h"
#include "battle/util/btle_util.h"
#include "config/battle_cfgs.h"
#include "core/pool/g_object.h"
#include "core/pool/pool_utility.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "services/sound_mgr.h"

namespace stage {

namespace {

constexpr float RadToDeg = 57.29578f;

/// Every projectile's hit test fills and executes this one command, which is never recycled.
OnAmmoAttackCmd& AttackCmd() {
    static OnAmmoAttackCmd* cmd = Cmd::Get<OnAmmoAttackCmd>();
    return *cmd;
}

// Lets a group's lists be shorter than its number of projectiles: index 3 of a three-entry list
// gives T{}, which is 0 for a float. A negative index turned into size_t becomes huge and ends the
// same way.
template <class T>
T At(const std::vector<T>& list, size_t index) {
    return index < list.size() ? list[index] : T{};
}

}  // namespace

// ---- AmmoBase ----

void AmmoBase::Install() {
    // Only move type 2 gives an arc; other values fall back to the straight projectile.
    AmmoUtil::SetMaker([](int moveType) -> IAmmo* {
        if (moveType == 2) return ObjPool::Get<ParabolaAmmo>();
        return ObjPool::Get<LinearAmmo>();
    });
}

GObject* AmmoBase::ammoObj() const {
    return _ammoObj.Get();
}

// Resets what the record's last flight left behind. Without a row the figures become 0 and nothing
// is reported here; LoadAmmo then logs the missing row and fails.
void AmmoBase::InitAmmo(Actor* actor, ActionSet* actionSet, int ammoId, int index) {
    _actorRef = PooledRef<Actor>(actor);
    _setRef = PooledRef<ActionSet>(actionSet);
    _ammoId = ammoId;
    _groupIndex = index;
    _ammoCfg = AmmoCfgMgr::TryGetById(ammoId);
    _nextAttackTime = 0;
    _isEnd = false;
    _isBegin = false;
    const AmmoCfg* row = _ammoCfg;
    _maxMoveDis = row ? row->range : 0;
    _speed = row ? std::max(row->speed, 0.0f) : 0;
    _addSpeed = row ? row->acceleration : 0;
    // Stays set while the speed is still changing; LinearAmmo also reads it to tell a projectile
    // at rest for good from one that is about to speed up.
    _isAddSpeed = _addSpeed != 0;
    _maxSpeed = row ? row->maxSpeed : 0;
    _hitTotalTimes = row ? row->dmgTimes : 0;
    _hitedTotalTimes = 0;
    _hitTimes = row ? row->hitTimes : 0;
    _hitTimesInfo.clear();
}

// On failure the projectile is marked as ended, so isEnd() reports it and Update does nothing even
// if Begin is called.
bool AmmoBase::LoadAmmo() {
    const EffectCfg* effect = _ammoCfg ? EffectCfgMgr::TryGetById(_ammoCfg->effectId) : nullptr;
    if (!effect) {
        _isEnd = true;
        Log::Err("Ammo effect cfg not found, ammoId = {0}, effectId = {1}", _ammoId, _ammoCfg ? _ammoCfg->effectId : 0);
        return false;
    }
    GObject* body = PoolUtility::GetFx(std::string(effect->assetPath), std::string(effect->assetName));
    if (!body) {
        _isEnd = true;
        return false;
    }
    _ammoObj = body;
    Transform* trans = body->trans();
    trans->SetLocalScale(effect->scale);
    // The sprite is sorted directly only when the body is a single node; a body with children, or
    // without a sprite, gets a sorting group instead.
    auto* sprite = trans->childCount() == 0 ? body->node()->GetComponent<SpriteRenderer>() : nullptr;
    if (sprite) {
        sprite->sortingLayerName = "Objects";
        sprite->sortingOrder = 0;
    } else {
        auto* group = body->GetOrAddComponment<SortingGroup>();
        group->sortingLayerName = "Objects";
        group->sortingOrder = 0;
    }
    return true;
}

// A rotateAdd above 0 replaces the listed yaw: 10 gives a random yaw between -10 and 10, whatever
// rotateSet holds. With rotateAdd 0 and a rotateSet of -15, 0, 15, the projectile of index 2 gets
// 15.
Vec3 AmmoBase::_Spread(const AmmoGroupCfg& group) const {
    const auto index = static_cast<size_t>(_groupIndex);
    float yaw = At(group.rotateSet, index);
    if (group.rotateAdd > 0) yaw = Random::Shared().Range(-group.rotateAdd, group.rotateAdd);
    const float pitch = At(group.rotateSetY, index);
    return Vec3(pitch, yaw, 0);
}

void AmmoBase::Place(const AmmoGroupCfg& group, bool hasTarget) {
    if (hasTarget) {
        _InitTargetAmmo(group);
    } else {
        _InitNormalAmmo(group);
    }
    if (GObject* body = ammoObj()) body->SetParent(FxMgr::fxRoot(), true);
}

void AmmoBase::_InitNormalAmmo(const AmmoGroupCfg& group) {
    GObject* body = ammoObj();
    const ActionSet* set = _setRef.Get();
    const CastArgs* args = set ? set->castArgs() : nullptr;
    const TransformInfo* snapshot = args ? args->transInfo() : nullptr;
    // The cast's snapshot is reached through the action set, so once that set is gone the body
    // keeps the place it had.
    if (!body || !snapshot) return;
    const auto index = static_cast<size_t>(_groupIndex);
    Transform* trans = body->trans();
    trans->SetPosition(index < group.offsetSet.size() ? snapshot->GetPosByOffset(group.offsetSet[index])
                                                      : snapshot->pos());
    const Vec3 spread = _Spread(group);
    Quat rotation = snapshot->rotation();
    // Multiplied on the right, the spread turns about the snapshot's own axes rather than the
    // world's.
    if (spread.x != 0 || spread.y != 0) rotation = rotation * FromEuler(spread);
    trans->SetRotation(rotation);
}

void AmmoBase::_InitTargetAmmo(const AmmoGroupCfg& group) {
    GObject* body = ammoObj();
    const ActionSet* set = _setRef.Get();
    const CastArgs* args = set ? set->castArgs() : nullptr;
    const TransformInfo* snapshot = args ? args->transInfo() : nullptr;
    if (!body || !snapshot) return;
    Transform* trans = body->trans();
    const Vec3 dir = MathUtil::Normalize(snapshot->pos(), args->targetPos);
    const bool isZero = dir.x == 0 && dir.y == 0 && dir.z == 0;
    // A target at the snapshot's own position gives no direction to turn to, so the body is left
    // unrotated.
    trans->SetRotation(isZero ? Quat(1, 0, 0, 0) : RotationBetween(AXIS_RIGHT, dir));
    trans->SetPosition(snapshot->pos());
    const auto index = static_cast<size_t>(_groupIndex);
    // The offset is measured along the transform's directions, so the turn toward the target must
    // already be set. The spread follows afterwards, so that it changes the heading but not the
    // launch point.
    if (index < group.offsetSet.size()) trans->SetPosition(BtleUtil::Get2DPosOffset(*trans, group.offsetSet[index]));
    const Vec3 spread = _Spread(group);
    if (spread.x != 0 || spread.y != 0) trans->SetRotation(trans->rotation() * FromEuler(spread));
}

void AmmoBase::Begin() {
    _isBegin = true;
    GObject* body = ammoObj();
    if (!body || !_ammoCfg) return;
    body->SetActive(true);
    if (_ammoCfg->bornEffect > 0) FxMgr::PlaySceneFx(_ammoCfg->bornEffect, body->position(), body->eulerAngles());
    if (_ammoCfg->bornSound > 0) SoundMgr::PlaySoundAtPos(_ammoCfg->bornSound, body->position(), true);
}

// Hits are tested before the subclass moves the body, so a new projectile strikes at its launch
// point first.
void AmmoBase::Update(float deltaTime) {
    if (!_isBegin || _isEnd) return;
    const PooledRef<AmmoBase> self(this);
    _DoAttack();
    if (!self || !_isBegin || _isEnd) return;
    if (_isAddSpeed) {
        // Slowing down stops at rest: a projectile never flies backwards.
        _speed = std::max(_speed + _addSpeed * deltaTime, 0.0f);
        // maxSpeed is a ceiling while speeding up and a floor while slowing down. From speed 3
        // with an acceleration of -4 and a maxSpeed of 2, a step of 0.25 gives 2, which clears the
        // flag and holds the speed there.
        _isAddSpeed = _addSpeed > 0 ? _speed < _maxSpeed : _speed > _maxSpeed && _speed > 0;
    }
}

void AmmoBase::_DoAttack() {
    GObject* body = ammoObj();
    if (!body || !_ammoCfg) return;
    const int64_t now = TimeMgr::clientStartup();
    if (now < _nextAttackTime) return;
    // Counted from now and not from the time that was due, so late frames are not made up for:
    // with an interval of 100, a test due at 100 but run at 130 puts the next at 230. InitAmmo's 0
    // makes the first test immediate.
    _nextAttackTime = now + _ammoCfg->hitInterval;

    const ActionSet* set = _setRef.Get();
    const CastArgs* args = set ? set->castArgs() : nullptr;
    Actor* caster = _actorRef.Get();
    OnAmmoAttackCmd& cmd = AttackCmd();
    // The command still holds the values of the last projectile that used it, so its inputs are
    // all filled again, with 0 where the caster or the arguments are gone.
    cmd.srcRid = caster ? caster->rid() : 0;
    cmd.skillId = args ? args->skillId : 0;
    cmd.ammoId = _ammoId;
    cmd.dmgId = _ammoCfg->dmgID;
    cmd.maxNum = _hitTotalTimes - _hitedTotalTimes;
    // Without a total limit the subtraction would go negative, for example 0 - 2 = -2 after two
    // hits. With a limit of 5 and two hits, 3 are left.
    if (_hitTotalTimes <= 0) cmd.maxNum = 0;
    cmd.size = _ammoCfg->size;
    cmd.attackPos = BtleUtil::Get2DPosOffset(*body->trans(), _ammoCfg->deviation);
    cmd.ammoObj = body;
    // The handler runs Lua: the projectile may be recycled, and reused, before a later target is offered.
    const PooledRef<AmmoBase> self(this);
    cmd.OnHit = [self](Actor* target) {
        if (AmmoBase* ammo = self.Get()) ammo->_OnHit(target);
    };
    cmd.OnHitCheck = [self](Actor* target) {
        const AmmoBase* ammo = self.Get();
        return ammo && ammo->_OnHitCheck(target);
    };
    const bool hit = cmd.Execute<bool>();
    // The hit handlers have run by now. A recycled record may already be another flight, and a
    // stopped one has given its body back, so neither may play sounds or leave traps.
    if (!hit || !self || _isEnd || !_isBegin) return;

    body = ammoObj();
    if (!body) return;
    if (_ammoCfg->behitSound > 0) SoundMgr::PlaySoundAtPos(_ammoCfg->behitSound, body->position(), true);
    if (_ammoCfg->attackEffect > 0) FxMgr::PlaySceneFx(_ammoCfg->attackEffect, body->position());
    // Flies on only while it pierces and has hits left: with a total limit of 3 it passes on after
    // hits 1 and 2 and ends at the third. A limit of 0 or less never ends a piercing projectile
    // here.
    if (_ammoCfg->pierce == 1 && (_hitTotalTimes <= 0 || _hitedTotalTimes < _hitTotalTimes)) return;
    // Before Stop, because the traps take their position from the body that Stop gives away.
    _CreateTrap();
    if (self) Stop();
}

// Counts are kept by rid, so a limit of 2 lets the same target be hit twice and refuses it from
// then on, while other targets still pass. Without a limit even a null target passes.
bool AmmoBase::_OnHitCheck(Actor* target) const {
    if (_hitTimes <= 0) return true;
    if (!target) return false;
    const auto found = _hitTimesInfo.find(target->rid());
    return found == _hitTimesInfo.end() || found->second < _hitTimes;
}

void AmmoBase::_OnHit(Actor* target) {
    // Every hit counts toward the total limit; the per-target count only where there is a per-target limit.
    ++_hitedTotalTimes;
    if (_hitTimes > 0 && target) ++_hitTimesInfo[target->rid()];
}

void AmmoBase::_CreateTrap() {
    GObject* body = ammoObj();
    if (!body || !_ammoCfg) return;
    // Position and caster id are read once before the loop, so that the remaining traps are still
    // created in the same place if an earlier one ends the projectile.
    const Vec3 pos = body->position();
    const Actor* caster = _actorRef.Get();
    const int srcRid = caster ? caster->rid() : 0;
    // A trap's creation may run Lua, which may end this projectile: the ids are a copy.
    const std::vector<int> traps = _ammoCfg->trapID;
    for (const int trapId : traps) {
        auto* cmd = Cmd::Get<CreateTrapCmd>();
        cmd->srcRid = srcRid;
        cmd->trapId = trapId;
        if (CObj* obj = cmd->cobj()) obj->pos = pos;
        cmd->Execute();
    }
}

// Callers move the body first and then report the step, so the traps lie where the last step
// ended: a range of 10 with steps of 4 leaves 6, 2 and -2, and the end comes 12 from the start.
void AmmoBase::AddMoveDis(float dis) {
    _maxMoveDis -= dis;
    if (_maxMoveDis > 0) return;
    const PooledRef<AmmoBase> self(this);
    _CreateTrap();
    if (self) Stop();
}

// May run more than once, as OnReuse calls it too: the second time the body reference is already
// empty and nothing is recycled twice. It does not return the record itself to the pool; OnRecycle
// does that.
void AmmoBase::Stop() {
    _isEnd = true;
    _isBegin = false;
    _actorRef = {};
    _setRef = {};
    if (GObject* body = _ammoObj.Get()) body->Recycle();
    _ammoObj = nullptr;
    _hitTimesInfo.clear();
}

// ---- LinearAmmo ----

void LinearAmmo::Begin() {
    AmmoBase::Begin();
    GObject* body = ammoObj();
    // Taken once from the launch rotation, spread included; turning the body later does not bend
    // the path.
    _moveForward = body ? BtleUtil::Get2DForward(*body->trans()) : Vec3(0);
}

void LinearAmmo::Update(float deltaTime) {
    const PooledRef<AmmoBase> self(this);
    AmmoBase::Update(deltaTime);
    if (!self || !_isBegin || _isEnd) return;
    GObject* body = ammoObj();
    if (!body) return;
    const float dis = _speed * deltaTime;
    body->trans()->SetPosition(body->position() + _moveForward * dis);
    // At rest for good: it ends where it stands, as at the end of its range.
    if (_speed <= 0 && !_isAddSpeed) {
        // Spending all that is left brings the range to exactly 0, so the traps and the stop
        // follow the usual way.
        AddMoveDis(_maxMoveDis);
        return;
    }
    AddMoveDis(dis);
}

void LinearAmmo::OnRecycle() {
    ObjPool::Reuse(this);
}

// ---- ParabolaAmmo ----

void ParabolaAmmo::Begin() {
    AmmoBase::Begin();
    GObject* body = ammoObj();
    if (!body || !_ammoCfg) return;
    _moveForward = BtleUtil::Get2DForward(*body->trans());
    const Vec3 p0 = body->position();
    const ActionSet* set = _setRef.Get();
    const CastArgs* args = set ? set->castArgs() : nullptr;
    const float range = _ammoCfg->range;
    Vec3 target;
    float distance = 0;
    if (args && args->isHasTarget) {
        target = args->targetPos;
        // The cap shortens only the flight time, not the arc: for a target 20 away with a range of
        // 10 and a speed of 5, the flight lasts 2 and covers the full 20 at a speed of 10.
        distance = std::min(MathUtil::Distance(p0, target), range);
    } else {
        target = p0 + _moveForward * range;
        distance = range;
    }
    // A projectile without speed, or without a way to go, lands at once.
    _time = _speed > 0 && distance > 0 ? distance / _speed : 0;
    const Actor* caster = _actorRef.Get();
    _currentAngle = caster ? caster->eulerAngles() : body->eulerAngles();
    // Here the row's acceleration is the downward pull, at least 10: 25 gives -25, while 4 or a
    // negative value gives -10. The base Update still applies it to _speed, but the arc reads
    // _speed only in Begin.
    _gravity = std::min(-_ammoCfg->acceleration, -10.0f);
    if (_time > 0) {
        // The vertical part solves dy = v * t + g * t * t / 2 for v. With dy 0, t 2 and g -10 it
        // gives 10: the shot rises for 1, falls for 1 and is level with its start again at 2.
        _moveSpeed = Vec3((target.x - p0.x) / _time, (target.y - p0.y) / _time - 0.5f * _gravity * _time,
                          (target.z - p0.z) / _time);
    } else {
        _moveSpeed = Vec3(0);
    }
}

void ParabolaAmmo::Update(float deltaTime) {
    const PooledRef<AmmoBase> self(this);
    AmmoBase::Update(deltaTime);
    if (!self || !_isBegin || _isEnd) return;
    GObject* body = ammoObj();
    if (!body) return;
    // Checked before the move, so the flight ends in the update after its time ran out. One
    // without flight time still gets the hit test of its first update before it lands.
    if (_time <= 0) {
        _CreateTrap();
        if (self) Stop();
        return;
    }
    _time -= deltaTime;
    _moveSpeed.y += _gravity * deltaTime;
    Transform* trans = body->trans();
    trans->SetPosition(body->position() + _moveSpeed * deltaTime);
    // Straight up or down the slope is ±90°, as atan has it at the limit; a shot at rest keeps 0.
    if (_moveSpeed.x != 0) {
        // atan of the ratio cannot tell left from right: (3, 3) and (-3, -3) both give 45.
        _currentAngle.z = std::atan(_moveSpeed.y / _moveSpeed.x) * RadToDeg;
    } else {
        _currentAngle.z = _moveSpeed.y > 0 ? 90.0f : _moveSpeed.y < 0 ? -90.0f : 0.0f;
    }
    // The forward's x supplies the side that atan loses. Flying left and up at (-3, 3) gives -45,
    // and a forward x of -1 turns that into 45, negating the other two angles as well.
    trans->SetEulerAngles(_currentAngle * _moveForward.x);
}

void ParabolaAmmo::OnRecycle() {
    ObjPool::Reuse(this);
}

}  // namespace stage
