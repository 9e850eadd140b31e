#include "platform/lua/lua_value.h"

#include <cmath>

namespace stage {

LuaConversionError::LuaConversionError(std::string expected, std::string given)
    : Error(expected + " expected, got " + given), _expected(std::move(expected)), _given(std::move(given)) {}

void LuaValueSupport::Refuse(lua_State* L, int index, const std::string& expected) {
    throw LuaConversionError(expected, LuaDescribe(L, index));
}

int LuaValueSupport::Int64Kind(lua_State* L, int index) {
    if (lua_type(L, index) != 10) return 0;  // LuaJIT's cdata
    LuaVm& vm = LuaVm::Of(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, vm.int64Kind);
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    const int kind = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return kind;
}

uint64_t LuaValueSupport::Int64Bits(lua_State* L, int index) {
    // A scalar cdata's payload is where lua_topointer points.
    return *static_cast<const uint64_t*>(lua_topointer(L, index));
}

void LuaValueSupport::PushInt64(lua_State* L, uint64_t bits, bool isSigned) {
    LuaVm& vm = LuaVm::Of(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, isSigned ? vm.int64Type : vm.uint64Type);
    lua_call(L, 0, 1);
    *static_cast<uint64_t*>(const_cast<void*>(lua_topointer(L, -1))) = bits;
}

float LuaValueSupport::Field(lua_State* L, int index, const char* name, float absent, const char* expected) {
    lua_pushstring(L, name);
    lua_rawget(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
    const int type = lua_type(L, -1);
    const float value = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    if (type == LUA_TNUMBER) return value;
    if (type != LUA_TNIL || std::isnan(absent)) {
        throw LuaConversionError(expected, LuaDescribe(L, index) + " without a number in " + name);
    }
    return absent;
}

void LuaValueSupport::PushVector(lua_State* L, const float* components, int count) {
    static const char* const NAMES[] = {"x", "y", "z"};
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) {
        lua_pushstring(L, NAMES[i]);
        lua_pushnumber(L, components[i]);
        lua_rawset(L, -3);
    }
    const LuaVm& vm = LuaVm::Of(L);
    const int meta = count == 2 ? vm.vector2Meta : vm.vector3Meta;
    if (meta != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
        lua_setmetatable(L, -2);
    }
}

void LuaHostFunctionSupport::SetMetatable(lua_State* L, const void* key, lua_CFunction call, lua_CFunction collect) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 3);
        lua_pushcfunction(L, call);
        lua_setfield(L, -2, "__call");
        lua_pushcfunction(L, collect);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "function");
        lua_setfield(L, -2, "__metatable");
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
}

void LuaValue<Color>::Push(lua_State* L, const Color& value) {
    lua_createtable(L, 0, 4);
    for (const auto& [name, component] : {std::pair{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}}) {
        lua_pushstring(L, name);
        lua_pushnumber(L, component);
        lua_rawset(L, -3);
    }
}

}  // namespace stage
