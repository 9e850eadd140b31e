#pragma once

#include <string>
#include <string_view>

#include "platform/lua/lua_ref.h"

namespace stage {

/// Lua functions registered by name, which the Lua host calls in place of the global of that name: every
/// `LuaMgr::Call` and `LuaMgr::Invoke` asks here first. Main thread only.
class LuaFuncInject {
public:
    /// Keeps the first function of a name: a second registration is refused with an error line.
    static void RegisterFunc(const std::string& name, LuaFunction func);
    /// Removes the function of that name, if there is one.
    static void RegisterFunc(const std::string& name);

    /// The function registered under exactly `name`, or null. Allocates nothing.
    static const LuaFunction* TryInjectFunc(std::string_view name);
};

}  // namespace stage
