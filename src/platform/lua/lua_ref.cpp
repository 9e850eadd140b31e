/*
 * Keeps Lua values alive from C++ by giving each valid reference a registry slot of its own. The
 * shared LuaVm record outlives the closed state, so a late reference can still look at its `L` and
 * find it null. Apart from Push and _PushTable, the methods leave the Lua stack as they found it.
 */
#include "platform/lua/lua_ref.h"

#include <utility>

namespace stage {

LuaRef::LuaRef(lua_State* L, int index) {
    // Nil takes no slot, so a reference to nil is the same as an empty one.
    if (lua_isnoneornil(L, index)) return;
    _vm = LuaVm::Of(L).shared_from_this();
    lua_pushvalue(L, index);
    _ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaRef::LuaRef(const LuaRef& other) : _vm(other._vm) {
    if (!other.valid()) return;
    lua_State* L = _vm->L;
    // The copy gets a second slot for the same value, so either reference can be released without
    // touching the other.
    lua_rawgeti(L, LUA_REGISTRYINDEX, other._ref);
    _ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

// The source is left with LUA_NOREF, so its destructor releases nothing.
LuaRef::LuaRef(LuaRef&& other) noexcept : _vm(std::move(other._vm)), _ref(std::exchange(other._ref, LUA_NOREF)) {}

// The by-value parameter serves copy and move alike; after the swap it holds the old slot and
// releases it on return.
LuaRef& LuaRef::operator=(LuaRef other) noexcept {
    std::swap(_vm, other._vm);
    std::swap(_ref, other._ref);
    return *this;
}

LuaRef::~LuaRef() {
    Reset();
}

void LuaRef::Reset() {
    // Once the VM has closed, there is no registry to give the slot back to.
    if (valid()) luaL_unref(_vm->L, LUA_REGISTRYINDEX, _ref);
    _ref = LUA_NOREF;
    _vm.reset();
}

void LuaRef::Push(lua_State* L) const {
    if (valid()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, _ref);
    } else {
        lua_pushnil(L);
    }
}

int LuaRef::type() const {
    if (!valid()) return LUA_TNIL;
    lua_State* L = _vm->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _ref);
    const int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

std::string LuaRef::ToString() const {
    if (!valid()) return "nil";
    lua_State* L = _vm->L;
    const int top = lua_gettop(L);
    lua_checkstack(L, 4);
    // Through the one protected call, as a __tostring may call back into C++ and so on.
    lua_rawgeti(L, LUA_REGISTRYINDEX, _vm->messageHandler);
    lua_pushliteral(L, "tostring");
    lua_rawget(L, LUA_GLOBALSINDEX);
    Push(L);
    std::string text;
    bool told = false;
    try {
        LuaProtectedCall(L, top + 1, 1, 1);
        // A script can replace the global `tostring`, so its result need not be a string. The
        // explicit length keeps embedded zeros.
        if (lua_type(L, -1) == LUA_TSTRING) {
            size_t length = 0;
            const char* chars = lua_tolstring(L, -1, &length);
            text.assign(chars, length);
            told = true;
        }
    } catch (const LuaError&) {
        // A failing or too deeply nested text: the value's type stands for it.
    }
    if (!told) {
        Push(L);
        text = luaL_typename(L, -1);
    }
    // Drops the handler and whatever the call or the fallback left, on either path.
    lua_settop(L, top);
    return text;
}

bool LuaRef::operator==(const LuaRef& other) const {
    if (!valid() || !other.valid()) return valid() == other.valid();
    // Values of different VMs cannot be pushed on one stack to be compared.
    if (_vm != other._vm) return false;
    lua_State* L = _vm->L;
    Push(L);
    other.Push(L);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

LuaFunction::LuaFunction(lua_State* L, int index) : LuaRef(L, index) {}

LuaTable::LuaTable(lua_State* L, int index) : LuaRef(L, index) {}

lua_State* LuaTable::_PushTable() const {
    if (!valid()) return nullptr;
    lua_State* L = _vm->L;
    Push(L);
    if (lua_istable(L, -1)) return L;
    lua_pop(L, 1);
    return nullptr;
}

int LuaTable::Length() const {
    lua_State* L = _PushTable();
    if (!L) return 0;
    const int length = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);
    return length;
}

}  // namespace stage
