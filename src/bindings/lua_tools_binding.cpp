// The Lua face of the host's small services: overrides of host calls, the timed tick, the log and the helpers.
#include "base/util/game_util.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "platform/util/format.h"
#include "services/lua_func_inject.h"
#include "services/lua_helper.h"
#include "services/lua_log.h"
#include "services/lua_mgr.h"
#include "services/lua_optimize_timer.h"

namespace stage {

namespace {

// LuaLog.Err reads the Lua stack of its caller for the traceback, so it is a plain C function: it takes exactly one
// string, as the other LuaLog functions do.
int LuaLogErr(lua_State* L) {
    return LuaGuard(L, [L] {
        const int count = lua_gettop(L);
        if (count != 1) throw Error(Format("wrong number of arguments to 'LuaLog.Err' (1 expected, got {0})", count));
        if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) {
            throw Error(
                Format("bad argument #1 'varLog' to 'LuaLog.Err' (string expected, got {0})", LuaDescribe(L, 1)));
        }
        size_t length = 0;
        const char* text = lua_tolstring(L, 1, &length);
        LuaLog::Err(std::string_view(text, length), LuaMgr::stackString(L, count - 1));
        return 0;
    });
}

const LuaBindingRegistration luaTools("LuaTools", [](LuaState& lua) {
    lua.Class<LuaFuncInject>("LuaFuncInject")
        .Static("RegisterFunc", {"name", "func"},
                [](const std::string& name, LuaFunction func) { LuaFuncInject::RegisterFunc(name, std::move(func)); })
        .Static("RegisterFunc", {"name"}, [](const std::string& name) { LuaFuncInject::RegisterFunc(name); });

    lua.Class<LuaOptimizeTimer>("LuaOptimizeTimer")
        .Static("Init", {"func"}, &LuaOptimizeTimer::Init)
        .StaticProperty("nowTime", &LuaOptimizeTimer::nowTime);

    lua.Class<LuaLog>("LuaLog")
        .Static("Dbg", {"varLog"}, &LuaLog::Dbg)
        .Static("Info", {"varLog"}, &LuaLog::Info)
        .Static("Warn", {"varLog"}, &LuaLog::Warn);
    lua_State* L = lua.state();
    lua_getglobal(L, "LuaLog");
    lua_pushcfunction(L, LuaLogErr);
    lua_setfield(L, -2, "Err");
    lua_pop(L, 1);
    LuaVm::Of(L).docs.Member("LuaLog", LuaMemberDoc::Kind::Function, "Err").overloads = {
        {{{"varLog", "string", ""}}, ""}};

    lua.Class<LuaHelper>("LuaHelper")
        .StaticProperty("isDebug", &LuaHelper::isDebug, &LuaHelper::isDebug)
        .StaticProperty("isEditor", &LuaHelper::isEditor)
        .StaticProperty("platform", &LuaHelper::platform)
        .StaticProperty("platformName", &LuaHelper::platformName)
        .Static("GetVersionDesc", {}, &LuaHelper::GetVersionDesc)
        .Static("GetResCodeDesc", {}, &LuaHelper::GetResCodeDesc)
        .Static("GetUniqueRid", {}, &LuaHelper::GetUniqueRid);

    lua.Class<Rid>("Rid").Static("NewRid", {}, &Rid::NewRid);
});

}  // namespace

}  // namespace stage
