#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua_stack.h"
#include "platform/lua/lua_state.h"
#include "platform/scene/object.h"

namespace stage {

/// A bound class of one VM. Its Lua face: the global class table (functions, enums, and through its metatable the
/// static properties and the base's members), and the metatable of its objects' userdata (methods and properties,
/// the base's included).
struct LuaClassInfo {
    std::string name;
    std::type_index type;
    const LuaClassInfo* base = nullptr;
    std::vector<const LuaClassInfo*> lineage;  // from the root class down to this one, so lineage[depth] is this
    int classTable = LUA_NOREF;
    int instanceMeta = LUA_NOREF;
    int getters = LUA_NOREF;  // name to getter, for objects; each table holds the class's own
    int setters = LUA_NOREF;
    int staticGetters = LUA_NOREF;
    int staticSetters = LUA_NOREF;
    // Where an object finds a member in one read: the members of its own tables (class table, getters, setters) and
    // those of its bases that it does not have, copied as members are bound and as scripts add keys to class tables.
    int methods = LUA_NOREF;
    int allGetters = LUA_NOREF;
    int allSetters = LUA_NOREF;
    std::unordered_map<std::string, LuaCallable*> callables;  // by the name in its table, "get:x" for getters ...

    /// Whether this is `other` or derives from it: one comparison.
    bool Is(const LuaClassInfo& other) const {
        return other.lineage.size() <= lineage.size() && lineage[other.lineage.size() - 1] == &other;
    }
    /// Whether this class is `other`'s or derives from it: a walk of the lineage's type records, by address.
    bool IsA(const std::type_info& other) const {
        for (const LuaClassInfo* each : lineage) {
            if (each->typeInfo == &other) return true;
        }
        return _IsAByName(other);
    }
    const std::type_info* typeInfo = nullptr;  // `type`'s record

private:
    // A type can have two records where a shared library brings its own: told apart by name, off the common path.
    [[gnu::cold]] bool _IsAByName(const std::type_info& other) const;
};

/// The userdata of an object. It names its class itself: a script can give it any metatable through the debug
/// library, and the mark tells it from a foreign userdata.
struct LuaObjectBox {
    static constexpr uint64_t MARK = 0x5354414745424f58;
    uint64_t mark = MARK;
    const LuaClassInfo* info = nullptr;
    ObjectHandle handle;
};

/// The box of an object's userdata at `index`, or null for any other value.
[[gnu::noinline]] const LuaObjectBox* LuaBoxThroughApi(lua_State* L, int index);
inline const LuaObjectBox* LuaBoxAt(lua_State* L, int index) {
    const void* payload = nullptr;
    size_t length = 0;
    if (!LuaStack::Userdata(L, index, payload, length)) return LuaBoxThroughApi(L, index);
    const auto* box = static_cast<const LuaObjectBox*>(payload);
    return length == sizeof(LuaObjectBox) && box->mark == LuaObjectBox::MARK ? box : nullptr;
}

/// Pushes the one userdata of the object (nil for null): the same Lua value for as long as Lua keeps it, of the
/// object's most derived bound class. `staticType` is used when the object's own class is not bound.
void LuaPushObject(lua_State* L, Object* object, const std::type_info& staticType);
/// The bound class of an object's userdata at `index`, as its box records it, whatever metatable it has now; null for
/// any other value.
inline const LuaClassInfo* LuaClassOf(lua_State* L, int index) {
    const LuaObjectBox* box = LuaBoxAt(L, index);
    return box ? box->info : nullptr;
}
/// As LuaClassOf, and the box's handle into `handle`.
inline const LuaClassInfo* LuaClassOf(lua_State* L, int index, ObjectHandle& handle) {
    const LuaObjectBox* box = LuaBoxAt(L, index);
    if (!box) return nullptr;
    handle = box->handle;
    return box->info;
}
/// The handle in an object's userdata at `index`; an empty one for any other value.
inline ObjectHandle LuaHandleOf(lua_State* L, int index) {
    const LuaObjectBox* box = LuaBoxAt(L, index);
    return box ? box->handle : ObjectHandle();
}
/// The class bound for `type` in this VM, or null.
const LuaClassInfo* LuaFindClass(lua_State* L, const std::type_info& type);
/// What a value is, for error messages: a bound class's name, "int64", or Lua's type name.
std::string LuaDescribe(lua_State* L, int index);

}  // namespace stage
