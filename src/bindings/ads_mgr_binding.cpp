/*
 * Registers `AdsMgr` for Lua with one static function, `ShowRewardedAds`, which takes an ad `id`.
 */
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "services/ads_mgr.h"

namespace stage {

namespace {

const LuaBindingRegistration adsMgr("AdsMgr", [](LuaState& lua) {
    lua.Class<AdsMgr>("AdsMgr").Static("ShowRewardedAds", {"id"}, &AdsMgr::ShowRewardedAds);
});

}  // namespace

}  // namespace stage
