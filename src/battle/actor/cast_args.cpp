/*
 * Freezes where a caster stood and faced when it was set on a cast, and gives the cast its cookie.
 * A later move of the caster leaves the snapshot unchanged until the next SetActor.
 */
#include "battle/actor/cast_args.h"

#include "base/util/log.h"
#include "battle/actor/actor.h"
#include "battle/util/btle_util.h"
#include "core/text/id_utility.h"

namespace stage {

TransformInfo* TransformInfo::Get(Actor& actor) {
    auto* info = ObjPool::Get<TransformInfo>();
    // Each field is written here, so nothing of the record's former use remains though OnReuse
    // resets nothing.
    info->_pos = actor.position();
    info->_rotation = actor.rotation();
    info->_forward = actor.right();
    info->_right = -actor.forward();
    return info;
}

Vec3 TransformInfo::GetPosByOffset(const Vec3& offset) const {
    return BtleUtil::Get2DPosOffset(_pos, _forward, _right, offset);
}

Actor* CastArgs::actor() const {
    return _actor.Get();
}

void CastArgs::SetActor(Actor* actor) {
    _actor = PooledRef<Actor>(actor);
    ObjPool::Reuse(_transInfo);
    if (actor) _transInfo = TransformInfo::Get(*actor);
}

bool CastArgs::CheckArgs() {
    if (actionSet.empty()) {
        Log::Err<CastArgs>("ActionSet name is empty!");
        return false;
    }
    // Done after the name test, so refused arguments use up no id; a cookie of 7 is kept, -1 is
    // replaced.
    if (_cookie <= 0) _cookie = IdUtility::GetUniqueId();
    return true;
}

void CastArgs::OnReuse() {
    skillId = 0;
    _actor = PooledRef<Actor>();
    actionSet.clear();
    _cookie = 0;
    timeScale = 1;
    sceneHeight = 0;
    isHasTarget = false;
    targetPos = Vec3(0);
    ObjPool::Reuse(_transInfo);
}

}  // namespace stage
