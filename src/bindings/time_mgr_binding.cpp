#include "base/time/time_mgr.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {
namespace {

// Times are plain numbers to Lua: milliseconds stay exact far beyond any run.
double Number(int64_t milliseconds) {
    return static_cast<double>(milliseconds);
}

void BindTimeMgr(LuaState& lua) {
    lua.Class<TimeMgr>("TimeMgr")
        .Static("OnLogoutGame", {"type"}, [](int type) { TimeMgr::OnLogoutGame(type); })
        .Static("Update", {}, [] { TimeMgr::Update(); })
        .StaticProperty("clientStartup", [] { return Number(TimeMgr::clientStartup()); })
        .StaticProperty("realClientStartup", [] { return Number(TimeMgr::realClientStartup()); })
        .StaticProperty("serverTimeZone", [] { return TimeMgr::serverTimeZone(); })
        .StaticProperty("serverMillisecond", [] { return Number(TimeMgr::serverMillisecond()); })
        .StaticProperty("serverSecond", [] { return TimeMgr::serverSecond(); })
        .StaticProperty("clientUnixUtcDateTime", [] { return Number(TimeMgr::clientUnixUtcDateTime()); });
}

const LuaBindingRegistration registration("TimeMgr", BindTimeMgr);

}  // namespace
}  // namespace stage
