/*
 * Stores no avatar itself: reads and writes go to the entity registry, so the two cannot disagree.
 */
#include "shell/user_mgr.h"

#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"

namespace stage {

Entity* UserMgr::user() {
    return EntityMgr::Instance().avatar();
}

void UserMgr::user(Entity* avatar) {
    EntityMgr::Instance().avatar(avatar);
}

bool UserMgr::IsAvatarDead() {
    return EntityExt::CheckDead(user());
}

}  // namespace stage
