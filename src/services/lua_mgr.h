#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/singleton.h"
#include "platform/lua/lua.h"
#include "services/lua_func_inject.h"

namespace stage {

/// The one Lua VM of the client, on the persistent node "LuaMgr". Every script it runs comes through LoadFile, and the
/// rest of the client calls into Lua through Call and Invoke, where a function registered with LuaFuncInject wins
/// over the global of that name. Main thread only.
class LuaMgr : public SingletonBehaviour<LuaMgr> {
public:
    /// The folder of the game's scripts.
    const std::string& rootPath() const { return _rootPath; }
    void rootPath(std::string path) { _rootPath = std::move(path); }
    /// The folder of the binding layer's own scripts; nothing reads it.
    const std::string& bridgePath() const { return _bridgePath; }
    void bridgePath(std::string path) { _bridgePath = std::move(path); }

    /// Creates and starts the VM (the binding layer's script "fwk/base/bridge.lua" must be among the scripts), opens
    /// the native modules and binds every Lua-facing class. Throws when the VM cannot start.
    void Init();
    /// Loads the native modules: pb, sproto.core, lpeg, bit and socket.core, in this order.
    void OpenLibs();
    /// Runs a script read with LoadFile. A missing script, a syntax error or a run-time error throws LuaError.
    void DoFile(const std::string& fileName);
    /// The bytes of a script below the root folder; a name that ends in ".lua" drops every ".lua". Nothing when it
    /// does not exist.
    std::optional<std::string> LoadFile(std::string_view fileName) const;

    /// Calls a Lua function by dotted name ("Client.BeginInitGame") with up to 12 arguments. A missing function is
    /// logged and does nothing; a Lua error throws LuaError with the Lua stack as it was. Allocates nothing once warm.
    template <class... Args>
    void Call(std::string_view name, const Args&... args) {
        static_assert(sizeof...(Args) <= MAX_ARGUMENTS);
        if (const LuaFunction* injected = LuaFuncInject::TryInjectFunc(name)) {
            const LuaFunction func = *injected;  // the call may remove it
            func.Call(args...);
        } else if (_lua) {
            _lua->Call(name, args...);
        }
    }
    /// As Call, and converts the first result; R's default for a missing function or before Init.
    template <class R, class... Args>
    R Invoke(std::string_view name, const Args&... args) {
        static_assert(sizeof...(Args) <= MAX_ARGUMENTS);
        if (const LuaFunction* injected = LuaFuncInject::TryInjectFunc(name)) {
            const LuaFunction func = *injected;
            return func.Invoke<R>(args...);
        }
        return _lua ? _lua->Invoke<R>(name, args...) : R();
    }

    /// Empty when there is none (logged), or before Init.
    LuaFunction GetFunction(std::string_view name);
    LuaTable GetTable(std::string_view name);
    void CollectGarbage();
    /// Calls "Client.Quit", then closes the VM, also when "Client.Quit" fails (its error is logged). Before Init,
    /// and after a first Dispose, nothing.
    void Dispose();

    /// The VM; null before Init and after Dispose.
    LuaState* lua() const { return _lua.get(); }

    /// Whether the stack text ends with a Lua traceback.
    static inline bool printTrace = true;
    /// The values at stack positions 1 to n, by `tostring`, four spaces apart; then a line feed and the traceback of
    /// `L` at this point. Leaves the stack as it was.
    static std::string stackString(lua_State* L, int n);
    /// "game/hall.lua:42": the script line that is running now, for error lines that name their caller; empty when the
    /// host's own code runs (or there is no VM).
    static std::string CallerPlace();

private:
    static constexpr size_t MAX_ARGUMENTS = 12;

    std::string _rootPath;
    std::string _bridgePath;
    std::unique_ptr<LuaState> _lua;
};

}  // namespace stage
