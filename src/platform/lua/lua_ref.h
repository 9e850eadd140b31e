#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/lua/lua_state.h"

namespace stage {

/// A Lua value kept from C++: a slot of the registry, released when the last copy goes. Harmless after the VM has
/// closed: it is then empty, and pushing it pushes nil. Main thread only.
class LuaRef {
public:
    LuaRef() = default;
    /// Keeps the value at `index` of `L`'s stack (any coroutine of the VM).
    LuaRef(lua_State* L, int index);
    LuaRef(const LuaRef& other);
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef other) noexcept;
    ~LuaRef();

    /// False when empty, nil, or the VM has closed.
    bool valid() const { return _ref > 0 && _vm && _vm->L; }
    explicit operator bool() const { return valid(); }
    void Reset();
    /// Pushes the value, or nil when not valid.
    void Push(lua_State* L) const;
    int type() const;
    /// The value as Lua's `tostring` renders it; "nil" when not valid.
    std::string ToString() const;
    /// The main state of the VM, or null once closed.
    lua_State* state() const { return _vm ? _vm->L : nullptr; }

    /// Two valid references are equal when they hold the same Lua value (raw equality); two invalid ones are equal.
    bool operator==(const LuaRef& other) const;

protected:
    std::shared_ptr<LuaVm> _vm;
    int _ref = LUA_NOREF;
};

/// A Lua function kept from C++, called with typed arguments (lua_call.h).
class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    /// The value at `index` must be a function.
    LuaFunction(lua_State* L, int index);

    /// Calls with the arguments in order; a Lua error throws LuaError. Does nothing when not valid.
    template <class... Args>
    void Call(const Args&... args) const;
    /// As Call, and converts the first result; R's default when not valid.
    template <class R, class... Args>
    R Invoke(const Args&... args) const;

private:
    template <class R, class... Args>
    R _Call(const Args&... args) const;
};

/// A Lua table kept from C++. Reads and writes are raw: no metamethod runs.
class LuaTable : public LuaRef {
public:
    LuaTable() = default;
    /// The value at `index` must be a table.
    LuaTable(lua_State* L, int index);

    template <class V>
    V Get(std::string_view key) const;
    template <class V>
    void Set(std::string_view key, const V& value) const;
    /// The length of the array part, as the `#` operator gives it.
    int Length() const;

private:
    /// Pushes the table and returns its state; null, pushing nothing, when it is not valid or its registry slot (which
    /// a script can reach) no longer holds a table.
    lua_State* _PushTable() const;
};

}  // namespace stage
