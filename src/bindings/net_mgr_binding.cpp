#include "net/net_mgr.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {
namespace {

void BindNetMgr(LuaState& lua) {
    lua.Class<NetMgr>("NetMgr")
        .Static("Start", {"host", "port", "onConnected", "onDisconnected"},
                [](std::string host, int port, LuaFunction onConnected, LuaFunction onDisconnected) {
                    return NetMgr::Start(host, port, std::move(onConnected), std::move(onDisconnected));
                })
        .Static(
            "Disconnect", {"errorCode"}, [](int errorCode) { NetMgr::Disconnect(errorCode); }, 0)
        .Static("Send", {"buff"}, [](LuaString buff) { NetMgr::Send(buff); })
        .Static("SetConnectHandlers", {"onConnected", "onDisconnected"},
                [](LuaFunction onConnected, LuaFunction onDisconnected) {
                    NetMgr::SetConnectHandlers(std::move(onConnected), std::move(onDisconnected));
                })
        .Static("Quit", {}, [] { NetMgr::Quit(); })
        .Static("IsConnected", {}, [] { return NetMgr::IsConnected(); })
        .Static("GetLatency", {}, [] { return NetMgr::GetLatency(); });
}

const LuaBindingRegistration registration("NetMgr", BindNetMgr);

}  // namespace
}  // namespace stage
