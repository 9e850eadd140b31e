#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "shell/mini_map_mgr.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

namespace {

const LuaBindingRegistration miniMapMgr("MiniMapMgr", [](LuaState& lua) {
    lua.Class<MiniMapMgr>("MiniMapMgr")
        .Static("InitMimiMapUI", {"ui", "containerName"}, &MiniMapMgr::InitMimiMapUI)
        .Static("CloseMiniMapUI", {}, &MiniMapMgr::CloseMiniMapUI);
});

}  // namespace

}  // namespace stage
