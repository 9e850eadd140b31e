#include "base/event/event_mgr.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"

namespace stage {
namespace {

// A C++ callback of no values that C++ handed to Lua before, with the identity of its Lua value.
struct HostHandler {
    EventCallback<> callback;
};

}  // namespace

template <>
struct LuaValue<HostHandler> {
    static bool Is(lua_State* L, int index) { return LuaValue<LuaHostCallback<void()>>::Is(L, index); }
    static HostHandler Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        return {EventCallback<>::FromLua(LuaValue<std::function<void()>>::Get(L, index), LuaRef(L, index),
                                         lua_touserdata(L, index))};
    }
    static std::string Name() { return "HostCallback"; }
};

namespace {

void BindEventMgr(LuaState& lua) {
    lua.Class<EventMgr>("EventMgr")
        .Static("Notify", {"evId"}, [](int evId) { EventMgr::Notify(evId); })
        // Tried in this order: the first form whose type test passes raises.
        .Static("NotifyFromLua", {"evId"}, [](int evId) { EventMgr::NotifyFromLua(evId); })
        .Static("NotifyFromLua", {"evId", "value"}, [](int evId, int value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "value"}, [](int evId, bool value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "value"},
                [](int evId, int64_t value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "value"},
                [](int evId, uint64_t value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "value"},
                [](int evId, std::string value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "value"},
                [](int evId, LuaRef value) { EventMgr::NotifyFromLua(evId, value); })
        .Static("NotifyFromLua", {"evId", "first", "second"},
                [](int evId, double first, double second) { EventMgr::NotifyFromLua(evId, first, second); })
        .Static("Register", {"evId", "handler"},
                [](int evId, HostHandler handler) { EventMgr::Register(evId, std::move(handler.callback)); })
        .Static("Register", {"evId", "handler"},
                [](int evId, LuaFunction handler) { EventMgr::Register(evId, std::move(handler)); })
        .Static("Register", {"evId", "self", "handler"},
                [](int evId, LuaTable self, LuaFunction handler) {
                    if (!self || !handler) throw Error("invalid arguments to method: EventMgr.Register");
                    EventMgr::Register(evId, std::move(self), std::move(handler));
                })
        .Static("UnRegister", {"evId", "handler"},
                [](int evId, HostHandler handler) { EventMgr::UnRegister(evId, std::move(handler.callback)); })
        .Static("UnRegister", {"evId", "handler"},
                [](int evId, LuaFunction handler) { EventMgr::UnRegister(evId, std::move(handler)); })
        .Static("UnRegisterId", {"evId"}, [](int evId) { EventMgr::UnRegisterId(evId); })
        .Static("UnRegisterAll", {}, [] { EventMgr::UnRegisterAll(); })
        // A handler that fits no form is "invalid arguments to method"; a bad id is the id's own error.
        .ChosenByType("Register")
        .ChosenByType("UnRegister");
}

const LuaBindingRegistration registration("EventMgr", BindEventMgr);

}  // namespace
}  // namespace stage
