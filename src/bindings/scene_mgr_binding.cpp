#include "battle/entity/entity_loader.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "shell/scene_mgr.h"

namespace stage {

namespace {

const LuaBindingRegistration sceneMgr("SceneMgr", [](LuaState& lua) {
    lua.Class<SceneMgr>("SceneMgr")
        .Static("BeginCamHorizontalSlider", {"speed"}, &SceneMgr::BeginCamHorizontalSlider)
        .Static("StopCamHorizontalSlider", {}, &SceneMgr::StopCamHorizontalSlider)
        .Static("BeginLoadEntity", {}, &SceneMgr::BeginLoadEntity)
        .Static("ActiveEntityAI", {"rid"}, &SceneMgr::ActiveEntityAI)
        .Static("DeactiveEntityAI", {"rid"}, &SceneMgr::DeactiveEntityAI)
        .Static("ActiveBuilding", {"rid"}, &SceneMgr::ActiveBuilding)
        .Static("DeactiveBuilding", {"rid"}, &SceneMgr::DeactiveBuilding)
        .Static("StopAllEntityBehaviours", {}, &SceneMgr::StopAllEntityBehaviours)
        .Static("PlayWin4AllHeros", {}, &SceneMgr::PlayWin4AllHeros)
        .Static("PlayWin4AllMonsters", {}, &SceneMgr::PlayWin4AllMonsters)
        .Static("RegisterClicked", {"entityType", "onClick"}, &SceneMgr::RegisterClicked)
        .Static("PlayAnim", {"rid", "aniName"}, &SceneMgr::PlayAnim)
        .Static("SwitchScene", {"sceneId"}, &SceneMgr::SwitchScene)
        .Static("IsSwitchingScene", {}, &SceneMgr::IsSwitchingScene);
});

}  // namespace

}  // namespace stage
