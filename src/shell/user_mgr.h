#pragma once

namespace stage {

class Entity;

/// The player's record: the avatar entity, which the entity registry sets when it installs one.
class UserMgr {
public:
    static void Init() {}
    /// The last avatar installed; null when none, or once it has been removed.
    static Entity* user();
    static void user(Entity* avatar);
    /// True when there is no avatar, or it is destroyed or dead.
    static bool IsAvatarDead();
};

}  // namespace stage
