#pragma once

namespace stage {

class LuaState;

/// The Lua face of the client's classes. Each file in bindings/ registers the function that binds its class or family,
/// and the Lua host opens them all into its VM; nothing lists them in one place.
///
///     static const LuaBindingRegistration eventMgr("EventMgr", [](LuaState& lua) { lua.Class<EventMgr>(...)...; });
class LuaBindings {
public:
    using Binder = void (*)(LuaState& lua);

    static void Add(const char* name, Binder binder);
    /// Runs every registered binder, in the order of their names, so the result does not depend on link order.
    static void OpenAll(LuaState& lua);
};

struct LuaBindingRegistration {
    LuaBindingRegistration(const char* name, LuaBindings::Binder binder) { LuaBindings::Add(name, binder); }
};

}  // namespace stage
