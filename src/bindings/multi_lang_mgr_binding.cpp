#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "services/multi_lang_mgr.h"

namespace stage {

namespace {

const LuaBindingRegistration multiLangMgr("MultiLangMgr", [](LuaState& lua) {
    lua.Class<MultiLangMgr>("MultiLangMgr")
        .Static("GetCurLangType", {}, &MultiLangMgr::GetCurLangType)
        .Static("GetCurrentLangSuffix", {}, &MultiLangMgr::GetCurrentLangSuffix)
        .Static("GetCurrentLang", {}, &MultiLangMgr::GetCurrentLang)
        .StaticProperty("DevicesLanguage", &MultiLangMgr::DevicesLanguage);
});

}  // namespace

}  // namespace stage
