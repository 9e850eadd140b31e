#include "battle/entity/entity.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "shell/user_mgr.h"

namespace stage {

namespace {

// Lua holds entities by rid: `user` is the avatar's, 0 when there is none.
const LuaBindingRegistration userMgr("UserMgr", [](LuaState& lua) {
    lua.Class<UserMgr>("UserMgr")
        .StaticProperty(
            "user",
            +[] {
                const Entity* avatar = UserMgr::user();
                return avatar && !avatar->isDestroyed() ? avatar->rid() : 0;
            })
        .Static("IsAvatarDead", {}, &UserMgr::IsAvatarDead);
});

}  // namespace

}  // namespace stage
