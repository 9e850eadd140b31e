/*
 * Offers tests and turns for entities that may be missing, and helpers for rids, action sets and
 * sight. The tests take null, so callers and the other helpers here can pass on whatever a lookup
 * gave them. Action sets are tracked by cookies: PlayActionSet draws one, KeepMoveAnim keeps it
 * going and StopMoveAnim cancels by it.
 */
#include "battle/entity/entity_util.h"

#include <algorithm>
#include <cmath>

#include "base/util/math_util.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/actor/actor_mgr.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/skill_helper.h"
#include "battle/util/btle_util.h"
#include "core/text/id_utility.h"

namespace stage {

bool EntityExt::CheckValid(const Entity* e) {
    return e && !e->isDestroyed();
}

bool EntityExt::CheckDead(const Entity* e) {
    // One mask covers both bits: 0xA is binary 1010, bit 1 for destroyed and bit 3 for dead. A
    // word with only ActorLoaded set is 4, and 4 & 0xA is 0, so that entity counts as alive.
    return !e || (e->flagWord() & EntityFlag::DestroyedOrDead) != 0;
}

// With an entity or its dbase missing, both this and IsFriendly are false, so "not an enemy" does
// not mean friendly.
bool EntityExt::IsEnemy(const Entity* src, const Entity* dst) {
    return src && dst && src->dbase() && dst->dbase() && src->dbase()->campType() != dst->dbase()->campType();
}

bool EntityExt::IsFriendly(const Entity* src, const Entity* dst) {
    return src && dst && src->dbase() && dst->dbase() && src->dbase()->campType() == dst->dbase()->campType();
}

Vec3 EntityExt::Get2DForward(const Entity* src) {
    return ActorExt::Get2DForward(src ? src->actor() : nullptr);
}

void EntityExt::FaceTo2D(Entity* src, const Vec3& pos) {
    Actor* actor = src ? src->actor() : nullptr;
    if (!actor) return;
    const Vec3 dir = MathUtil::Normalize(actor->position(), pos);
    const Vec3 forward = ActorExt::Get2DForward(actor);
    // The dot product on the ground plane is negative when the target is more than 90 degrees off
    // the forward. Straight above gives 0, and the actor stays as it is.
    if (dir.x * forward.x + dir.z * forward.z < 0) actor->Rotate(AXIS_UP, 180);
}

void EntityExt::FaceTo2D(Entity* src, const Entity* dst) {
    if (!CheckValid(dst) || !dst->actor()) return;
    FaceTo2D(src, dst->actor()->position());
}

void EntityExt::LookAt2D(Entity* src, const Vec3& pos) {
    // The turn comes first, because the tilt below is at most 90 degrees either way and cannot
    // face the actor backwards.
    FaceTo2D(src, pos);
    Actor* actor = src ? src->actor() : nullptr;
    if (!actor) return;
    const Vec3 from = actor->position();
    // The target gets the actor's own z, so the direction lies in the x-y plane.
    const Vec3 d = MathUtil::Normalize(from, Vec3(pos.x, pos.y, from.z));
    if (d == Vec3(0)) return;
    // The factor turns radians into degrees: a direction of (0.6, 0.8) gives about 53.13. A target
    // straight above divides by 0, and the infinite slope gives 90.
    float tilt = std::atan(d.y / d.x) * 57.29578f;
    if (std::isnan(tilt)) tilt = 0;
    const Vec3 euler = actor->eulerAngles();
    // For an actor turned by 180 degrees the sign is reversed: a target up and to the left, (-0.6,
    // 0.8), gives -53.13 and is applied as 53.13.
    if (euler.y > 179) tilt = -tilt;
    if (Transform* trans = actor->transform()) trans->SetEulerAngles(Vec3(euler.x, euler.y, tilt));
}

int EntityUtil::GenerateHostObjId(int eType) {
    // The type keeps to bits 16 to 30, so that every type gives positive rids: one that no class stands for (below 0,
    // or from 32768 on) still gets one, and its creation fails as an unknown type. Past 65535 the counter reaches the
    // type's bits, so a rid could come round again: one that a live entity holds is drawn again.
    const uint32_t typeBits = (static_cast<uint32_t>(eType) << 16) & 0x7FFF0000u;
    while (true) {
        // Type 3 with unique id 5 gives 196608 | 5 = 196613.
        const int rid = static_cast<int>(static_cast<uint32_t>(IdUtility::GetUniqueId()) | typeBits);
        // 0 and negative numbers are drawn again too, which keeps 0 free to mean "no entity" in
        // EntityLoader::Load.
        if (rid > 0 && !EntityMgr::Instance().GetEntity(rid)) return rid;
    }
}

bool EntityUtil::PlayActionSet(Entity* e, const std::string& asName, int* cookie) {
    const int made = IdUtility::GetUniqueId();
    // Handed out before the command runs, so the caller holds a cookie even when the set does not
    // start; the result has to be checked as well.
    if (cookie) *cookie = made;
    auto* cmd = Cmd::Get<PlayActionSetCmd>();
    cmd->castArgs->SetActor(e ? e->actor() : nullptr);
    cmd->castArgs->actionSet = asName;
    cmd->castArgs->cookie(made);
    return cmd->Execute<bool>();
}

int EntityUtil::KeepMoveAnim(Entity* e, int cookie) {
    Actor* actor = e ? e->actor() : nullptr;
    if (!actor) return 0;
    if (cookie != 0 && actor->IsActionSetPlaying(cookie, ActorActionSet::AST_ACT)) return cookie;
    int played = 0;
    // A failed start has still filled played, so the result decides whether that cookie counts.
    return PlayActionSet(e, "Move", &played) ? played : 0;
}

void EntityUtil::StopMoveAnim(Actor* actor, int cookie) {
    if (cookie != 0 && actor) actor->CancelActActionSet(cookie);
}

bool EntityUtil::IsAnyEnemyInSight(const Entity* src) {
    if (!src || !src->actor() || !src->dbase()) return false;
    Actor* srcActor = src->actor();
    const EntityDbase& sight = *src->dbase();
    const Vec3& at = srcActor->position();
    const auto seen = [&](const Entity* candidate) {
        // IsEnemy also proves that the candidate has a dbase, which the height and radius reads
        // below depend on.
        if (EntityExt::CheckDead(candidate) || !EntityExt::IsEnemy(src, candidate) || !candidate->IsReceiveDmg()) {
            return false;
        }
        Actor* actor = candidate->actor();
        if (!actor) return false;
        const Vec3 pos = actor->position();
        const bool inHeight = SkillHelper::IsCanAttack4Height(
            srcActor->position().y, pos.y, candidate->dbase()->height(), sight.viewRangeUp(), sight.viewRangeDown());
        // Beyond the height band, the candidate must lie within a circle of the viewer's view
        // range.
        return inHeight && BtleUtil::IsIn2DShapeRange(*srcActor, ShapeType::Circle, sight.viewRange(), 0, pos,
                                                      candidate->dbase()->radius());
    };
    // Whether any is seen: the nearest cells first, and the first seen ends the scan.
    bool any = false;
    const bool scanned = EntityMgr::Instance().Scan(
        at.x, at.z, sight.viewRange(), EntityGrid::Camps::EnemiesOf(src),
        [&](const Entity* candidate, uint64_t) { return any = seen(candidate); }, [](float) { return true; });
    // The flag counts only when the grid could do the scan; otherwise the same test walks the
    // whole entity list.
    if (scanned) return any;
    return std::ranges::any_of(EntityMgr::Instance().entityList(), seen);
}

}  // namespace stage
