#include "platform/lua/lua_object.h"

#include "platform/lua/lua_value.h"
#include "platform/util/type_name.h"

namespace stage {
namespace {

// The key under which an object metatable holds its LuaClassInfo, as a light userdata.
char classKey;

// The userdata of an object. The mark tells it from a foreign userdata that a script has given an object metatable
// through the debug library.
constexpr uint64_t OBJECT_MARK = 0x5354414745424f58;

struct ObjectBox {
    uint64_t mark = OBJECT_MARK;
    ObjectHandle handle;
};

}  // namespace

const LuaClassInfo* LuaFindClass(lua_State* L, const std::type_info& type) {
    auto& classes = LuaVm::Of(L).classes;
    const auto found = classes.find(type);
    return found == classes.end() ? nullptr : found->second;
}

void LuaPushObject(lua_State* L, Object* object, const std::type_info& staticType) {
    if (!object || object->isDestroyed()) {
        lua_pushnil(L);
        return;
    }
    const ObjectHandle handle = object->handle();
    LuaVm& vm = LuaVm::Of(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, vm.objectCache);
    lua_rawgeti(L, -1, static_cast<int>(handle.index));
    if (lua_type(L, -1) == LUA_TUSERDATA && static_cast<ObjectBox*>(lua_touserdata(L, -1))->handle == handle) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const LuaClassInfo* info = LuaFindClass(L, typeid(*object));
    if (!info) info = LuaFindClass(L, staticType);
    if (!info) {
        lua_pop(L, 1);
        throw Error("the class " + ShortTypeName(staticType) + " is not bound to Lua");
    }
    new (lua_newuserdata(L, sizeof(ObjectBox))) ObjectBox{OBJECT_MARK, handle};
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->instanceMeta);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, static_cast<int>(handle.index));
    lua_remove(L, -2);
}

const LuaClassInfo* LuaClassOf(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_pushlightuserdata(L, &classKey);
    lua_rawget(L, -2);
    const auto* info = static_cast<const LuaClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    if (!info || lua_objlen(L, index) != sizeof(ObjectBox)) return nullptr;
    return static_cast<const ObjectBox*>(lua_touserdata(L, index))->mark == OBJECT_MARK ? info : nullptr;
}

ObjectHandle LuaHandleOf(lua_State* L, int index) {
    return static_cast<ObjectBox*>(lua_touserdata(L, index))->handle;
}

std::string LuaDescribe(lua_State* L, int index) {
    if (const LuaClassInfo* info = LuaClassOf(L, index)) return info->name;
    if (lua_type(L, index) == 10) {  // LuaJIT's cdata
        const int kind = LuaValueSupport::Int64Kind(L, index);
        return kind == 1 ? "int64" : kind == 2 ? "uint64" : "cdata";
    }
    return luaL_typename(L, index);
}

/// Marks `instanceMeta` (on the top of the stack) as the metatable of the objects of `info`.
void LuaMarkObjectMetatable(lua_State* L, const LuaClassInfo* info) {
    lua_pushlightuserdata(L, &classKey);
    lua_pushlightuserdata(L, const_cast<LuaClassInfo*>(info));
    lua_rawset(L, -3);
}

}  // namespace stage
