/*
 * Represents an engine object in Lua as a userdata box that holds its class record and handle, not
 * a pointer. Pushing looks in the VM's cache first, so a cached object keeps its one userdata, and
 * makes a box only on a miss. The class and description lookups serve that path and error
 * messages.
 */
#include "platform/lua/lua_object.h"

#include <algorithm>

#include "platform/lua/lua_value.h"
#include "platform/util/type_name.h"

namespace stage {

using ObjectBox = LuaObjectBox;

const LuaObjectBox* LuaBoxThroughApi(lua_State* L, int index) {
    // Only a userdata gives a pointer, and only a full one has the length of a box: a light one has none.
    const auto* box = static_cast<const LuaObjectBox*>(lua_touserdata(L, index));
    if (!box || lua_objlen(L, index) != sizeof(LuaObjectBox)) return nullptr;
    return box->mark == LuaObjectBox::MARK ? box : nullptr;
}

bool LuaClassInfo::_IsAByName(const std::type_info& other) const {
    return std::any_of(lineage.begin(), lineage.end(),
                       [&other](const LuaClassInfo* each) { return each->type == other; });
}

const LuaClassInfo* LuaFindClass(lua_State* L, const std::type_info& type) {
    auto& classes = LuaVm::Of(L).classes;
    const auto found = classes.find(type);
    return found == classes.end() ? nullptr : found->second;
}

void LuaPushObject(lua_State* L, Object* object, const std::type_info& staticType) {
    // A destroyed object becomes nil, just as a null one does.
    if (!object || object->isDestroyed()) {
        lua_pushnil(L);
        return;
    }
    const ObjectHandle handle = object->handle();
    LuaVm& vm = LuaVm::Of(L);
    LuaPushOwn(L, vm.objectCache, LUA_TTABLE);
    lua_rawgeti(L, -1, static_cast<int>(handle.index));
    // The cache is keyed by the handle's index alone, so the whole handle is compared: the entry
    // may be the box of a different object that had this index.
    if (const ObjectBox* cached = LuaBoxAt(L, -1); cached && cached->handle == handle) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    // The object's dynamic type comes first, so a derived object pushed through a base pointer
    // gets its own class.
    const LuaClassInfo* info = LuaFindClass(L, typeid(*object));
    if (!info) info = LuaFindClass(L, staticType);
    if (!info) {
        lua_pop(L, 1);
        throw Error("the class " + ShortTypeName(staticType) + " is not bound to Lua");
    }
    new (lua_newuserdata(L, sizeof(ObjectBox))) ObjectBox{ObjectBox::MARK, info, handle};
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->instanceMeta);
    if (lua_istable(L, -1)) {
        lua_setmetatable(L, -2);
    } else {
        lua_pop(L, 1);
    }
    // The stack is now cache, box, copy: the store takes the copy, and removing the cache leaves
    // just the box.
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, static_cast<int>(handle.index));
    lua_remove(L, -2);
}

std::string LuaDescribe(lua_State* L, int index) {
    if (const LuaClassInfo* info = LuaClassOf(L, index)) return info->name;
    if (lua_type(L, index) == 10) {  // LuaJIT's cdata
        const int kind = LuaValueSupport::Int64Kind(L, index);
        return kind == 1 ? "int64" : kind == 2 ? "uint64" : "cdata";
    }
    return luaL_typename(L, index);
}

}  // namespace stage
