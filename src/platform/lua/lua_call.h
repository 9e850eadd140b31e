/*
 * Carries typed calls and table access from C++ to Lua over the VM's stack. LuaFunction and
 * LuaState differ in how they find the function, then share CallPushed for arguments and LuaResult
 * for the result. Each method notes the stack top first and restores it through a ScopeExit, so
 * the stack ends at its old height on return and on a throw.
 */
#pragma once

#include <string_view>
#include <type_traits>

#include "platform/lua/lua_value.h"
#include "platform/util/scope_exit.h"

// Calls from C++ into Lua with typed arguments and results.

namespace stage {

template <class T>
void LuaPush(lua_State* L, const T& value) {
    LuaValue<std::remove_cvref_t<T>>::Push(L, value);
}

/// Converts the value at `index` to R for a caller in C++: a refused value throws LuaError naming `what`.
template <class R>
R LuaResult(lua_State* L, int index, std::string_view what) {
    try {
        return LuaValue<R>::Get(L, index);
    } catch (const LuaConversionError& error) {
        throw LuaError("bad result from " + std::string(what) + " (" + error.what() + ")", "");
    }
}

namespace lua_detail {

// Calls the function above the handler at `handler` with the arguments; leaves `results` results.
template <class... Args>
void CallPushed(lua_State* L, int handler, int results, const Args&... args) {
    // Room for one slot per argument and two spare.
    if (!lua_checkstack(L, static_cast<int>(sizeof...(Args)) + 2)) throw LuaError("stack overflow", "");
    (LuaPush(L, args), ...);
    LuaProtectedCall(L, handler, static_cast<int>(sizeof...(Args)), results);
}

}  // namespace lua_detail

template <class R, class... Args>
R LuaFunction::_Call(const Args&... args) const {
    // A function that is no longer valid is not an error here: the call does nothing and yields a
    // default R.
    if (!valid()) return R();
    lua_State* L = _vm->L;
    const int top = lua_gettop(L);
    ScopeExit restore([&] { lua_settop(L, top); });
    lua_checkstack(L, 2);
    // The handler goes in at top + 1 and the function at top + 2. The call replaces the function
    // and its arguments with the result, so that is read at top + 2: with top 3, the handler is at
    // 4 and the result at 5.
    lua_rawgeti(L, LUA_REGISTRYINDEX, _vm->messageHandler);
    Push(L);
    if constexpr (std::is_void_v<R>) {
        lua_detail::CallPushed(L, top + 1, 0, args...);
    } else {
        lua_detail::CallPushed(L, top + 1, 1, args...);
        return LuaResult<R>(L, top + 2, "a Lua function");
    }
}

template <class... Args>
void LuaFunction::Call(const Args&... args) const {
    _Call<void>(args...);
}

template <class R, class... Args>
R LuaFunction::Invoke(const Args&... args) const {
    return _Call<R>(args...);
}

template <class V>
V LuaTable::Get(std::string_view key) const {
    lua_State* L = _PushTable();
    if (!L) return V();
    // The table is already pushed, so one less is the height to restore.
    const int top = lua_gettop(L) - 1;
    ScopeExit restore([&] { lua_settop(L, top); });
    lua_pushlstring(L, key.data(), key.size());
    // The key is on top and the table just below it. Raw access skips metamethods, so an __index
    // fallback is not consulted.
    lua_rawget(L, -2);
    return LuaResult<V>(L, -1, key);
}

template <class V>
void LuaTable::Set(std::string_view key, const V& value) const {
    lua_State* L = _PushTable();
    if (!L) return;
    const int top = lua_gettop(L) - 1;
    ScopeExit restore([&] { lua_settop(L, top); });
    lua_pushlstring(L, key.data(), key.size());
    LuaPush(L, value);
    // Key and value lie above the table, hence -3; raw access skips __newindex.
    lua_rawset(L, -3);
}

template <class R, class... Args>
R LuaState::_CallByName(std::string_view dottedName, const Args&... args) {
    lua_State* L = _vm->L;
    if (!L) return R();
    const int top = lua_gettop(L);
    ScopeExit restore([&] { lua_settop(L, top); });
    // On success the stack holds the handler at top + 1 and the function at top + 2, the layout
    // the calls below rely on. A missing function is logged and yields a default R instead of
    // throwing.
    if (!LuaPushFunction(L, dottedName)) {
        LuaLogMissing("function", dottedName);
        return R();
    }
    if constexpr (std::is_void_v<R>) {
        lua_detail::CallPushed(L, top + 1, 0, args...);
    } else {
        lua_detail::CallPushed(L, top + 1, 1, args...);
        return LuaResult<R>(L, top + 2, dottedName);
    }
}

template <class... Args>
void LuaState::Call(std::string_view dottedName, const Args&... args) {
    _CallByName<void>(dottedName, args...);
}

template <class R, class... Args>
R LuaState::Invoke(std::string_view dottedName, const Args&... args) {
    return _CallByName<R>(dottedName, args...);
}

}  // namespace stage
