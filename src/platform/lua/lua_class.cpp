#include "platform/lua/lua_class.h"

#include "platform/util/format.h"

namespace stage {
namespace {

// A class's closures hold its place in the VM's classes, a number: a script can change an upvalue through the debug
// library, so the place is checked, and at worst names another class.
const LuaClassInfo& InfoOf(lua_State* L, int slot = 1) {
    const auto& classes = LuaVm::Of(L).classStore;
    const double place = lua_tonumber(L, lua_upvalueindex(slot));
    if (!(place >= 0 && place < static_cast<double>(classes.size()))) luaL_error(L, "a bound class was forged");
    return *classes[static_cast<size_t>(place)];
}

// Pushes the value under the key at `key` in the first of the class's own tables (by `table`) that has it, walking
// up the bases. Returns false, pushing nothing, when none has.
bool FindUp(lua_State* L, const LuaClassInfo* info, int LuaClassInfo::*table, int key) {
    for (; info; info = info->base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->*table);
        if (!lua_istable(L, -1)) luaL_error(L, "a script has replaced the members of %s", info->name.c_str());
        lua_pushvalue(L, key);
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (!lua_isnil(L, -1)) return true;
        lua_pop(L, 1);
    }
    return false;
}

std::string KeyText(lua_State* L, int key) {
    return lua_type(L, key) == LUA_TSTRING ? lua_tostring(L, key) : luaL_typename(L, key);
}

// Pushes the member under the key at 2 from the members at upvalue `slot`, in one read; false, pushing nothing, when
// there is none. A script can swap the members through the debug library: for what is not a table, that is an error;
// for another table, it finds what the script chose, which the bound functions check like any argument.
bool FindMember(lua_State* L, int slot) {
    const int members = lua_upvalueindex(slot);
    if (!lua_istable(L, members)) luaL_error(L, "a bound class was forged");
    lua_pushvalue(L, 2);
    lua_rawget(L, members);
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// getter(object), for an object's __index: from C, so that the getter's error names no place in the bindings' code.
int CallGetter(lua_State* L) {
    lua_settop(L, 2);
    LuaCallNested(L, 1, 1);
    return 1;
}

// object[key] = value: only a property with a setter. Upvalues: the members for setters, and the class's place.
int ObjectNewIndex(lua_State* L) {
    if (FindMember(L, 1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        LuaCallNested(L, 2, 0);
        return 0;
    }
    const LuaClassInfo& info = InfoOf(L, 2);
    return LuaGuard(L, [&]() -> int {
        if (FindUp(L, &info, &LuaClassInfo::getters, 2)) {
            throw Error(Format("the property '{0}' of {1} is read-only", KeyText(L, 2), info.name));
        }
        throw Error(Format("{0} has no property '{1}'", info.name, KeyText(L, 2)));
    });
}

int ObjectToString(lua_State* L) {
    const LuaClassInfo& info = InfoOf(L);
    const Object* object = LuaClassOf(L, 1) ? LuaHandleOf(L, 1).Resolve() : nullptr;
    if (object) {
        lua_pushfstring(L, "%s: %d", info.name.c_str(), object->instanceId());
    } else {
        lua_pushfstring(L, "%s (destroyed)", info.name.c_str());
    }
    return 1;
}

// Class[key]: a static property, else what a base class has.
int ClassIndex(lua_State* L) {
    const LuaClassInfo& info = InfoOf(L);
    if (FindUp(L, &info, &LuaClassInfo::staticGetters, 2)) {
        LuaCallNested(L, 0, 1);
        return 1;
    }
    return FindUp(L, info.base, &LuaClassInfo::classTable, 2) ? 1 : 0;
}

// The own tables of a kind of member, and the table of them all where the objects of a class find them.
struct Members {
    int LuaClassInfo::*own;
    int LuaClassInfo::*all;
};
constexpr Members METHODS{&LuaClassInfo::classTable, &LuaClassInfo::methods};
constexpr Members GETTERS{&LuaClassInfo::getters, &LuaClassInfo::allGetters};
constexpr Members SETTERS{&LuaClassInfo::setters, &LuaClassInfo::allSetters};

// Copies anew, for the class `changed` and each class derived from it, the member under the key at `key` of the
// nearest own table of its lineage that has one, or nil.
void Reindex(lua_State* L, const LuaClassInfo& changed, Members members, int key) {
    if (key < 0) key = lua_gettop(L) + key + 1;
    lua_checkstack(L, 6);
    for (const auto& each : LuaVm::Of(L).classStore) {
        if (!each->Is(changed)) continue;
        LuaPushOwn(L, *each.*members.all, LUA_TTABLE);
        lua_pushvalue(L, key);
        lua_pushnil(L);
        for (const LuaClassInfo* info = each.get(); info; info = info->base) {
            LuaPushOwn(L, info->*members.own, LUA_TTABLE);
            lua_pushvalue(L, key);
            lua_rawget(L, -2);
            lua_remove(L, -2);
            if (!lua_isnil(L, -1)) {
                lua_replace(L, -2);
                break;
            }
            lua_pop(L, 1);
        }
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}

// Class[key] = value: a static property's setter; other keys are the script's own, and the class's objects and
// those of its derived classes see them as members, as they see its bound ones. The objects' members are copies:
// what a script puts in a class table over a member that it has already (a plain assignment to a present key), or
// with rawset, is seen through the class table alone.
int ClassNewIndex(lua_State* L) {
    const LuaClassInfo& info = InfoOf(L);
    if (FindUp(L, &info, &LuaClassInfo::staticSetters, 2)) {
        lua_pushvalue(L, 3);
        LuaCallNested(L, 1, 0);
        return 0;
    }
    if (FindUp(L, &info, &LuaClassInfo::staticGetters, 2)) {
        return LuaGuard(L, [&]() -> int {
            throw Error(Format("the property '{0}' of {1} is read-only", KeyText(L, 2), info.name));
        });
    }
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_insert(L, 2);
    lua_rawset(L, 1);
    return LuaGuard(L, [&] {
        Reindex(L, info, METHODS, 2);
        return 0;
    });
}

int NewTable(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Sets the field `name` of the table on the top to a closure of the tables `refs` and the class's place.
void SetClosure(lua_State* L, const char* name, lua_CFunction function, size_t place,
                std::initializer_list<int> refs = {}) {
    for (const int ref : refs) lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, static_cast<double>(place));
    lua_pushcclosure(L, function, static_cast<int>(refs.size()) + 1);
    lua_setfield(L, -2, name);
}

// A new table in the registry, with the entries of the table at `source` when there is one.
int CopyTable(lua_State* L, int source) {
    lua_newtable(L);
    if (source != LUA_NOREF) {
        LuaPushOwn(L, source, LUA_TTABLE);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        }
        lua_pop(L, 1);
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaMemberDoc::Kind KindOf(int slot, bool isMethod) {
    switch (slot) {
        case 0:
            return isMethod ? LuaMemberDoc::Kind::Method : LuaMemberDoc::Kind::Function;
        case 1:
        case 2:
            return LuaMemberDoc::Kind::Property;
        default:
            return LuaMemberDoc::Kind::StaticProperty;
    }
}

}  // namespace

LuaClassInfo* LuaMakeClass(lua_State* L, const std::string& name, const std::type_info& type,
                           const std::type_info* base) {
    LuaVm& vm = LuaVm::Of(L);
    if (const auto found = vm.classes.find(type); found != vm.classes.end()) return found->second;
    const LuaClassInfo* baseInfo = nullptr;
    if (base) {
        baseInfo = LuaFindClass(L, *base);
        if (!baseInfo) throw Error(Format("bind the base of {0} before it", name));
    }
    const size_t place = vm.classStore.size();
    auto& info = *vm.classStore.emplace_back(new LuaClassInfo{name, type, baseInfo});
    info.typeInfo = &type;
    if (baseInfo) info.lineage = baseInfo->lineage;
    info.lineage.push_back(&info);
    vm.classes.emplace(type, &info);
    vm.docs.Class(name, baseInfo ? baseInfo->name : "");

    info.getters = NewTable(L);
    info.setters = NewTable(L);
    info.staticGetters = NewTable(L);
    info.staticSetters = NewTable(L);
    // Until it binds members of its own, a class's objects find what its base's find.
    info.methods = CopyTable(L, baseInfo ? baseInfo->methods : LUA_NOREF);
    info.allGetters = CopyTable(L, baseInfo ? baseInfo->allGetters : LUA_NOREF);
    info.allSetters = CopyTable(L, baseInfo ? baseInfo->allSetters : LUA_NOREF);

    lua_newtable(L);
    lua_createtable(L, 0, 2);
    SetClosure(L, "__index", ClassIndex, place);
    SetClosure(L, "__newindex", ClassNewIndex, place);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    info.classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushlstring(L, name.data(), name.size());
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);

    lua_createtable(L, 0, 5);
    // object[key]: a method, else a property (lua_state.cpp).
    LuaPushOwn(L, vm.objectIndexMaker, LUA_TFUNCTION);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.methods);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.allGetters);
    lua_pushcfunction(L, CallGetter);
    lua_call(L, 3, 1);
    lua_setfield(L, -2, "__index");
    SetClosure(L, "__newindex", ObjectNewIndex, place, {info.allSetters});
    SetClosure(L, "__tostring", ObjectToString, place);
    // Scripts see the class's name in place of the metatable, and cannot change it.
    lua_pushlstring(L, name.data(), name.size());
    lua_setfield(L, -2, "__metatable");
    info.instanceMeta = luaL_ref(L, LUA_REGISTRYINDEX);
    return &info;
}

void LuaMakeEnum(lua_State* L, const std::string& name, std::span<const std::pair<const char*, int64_t>> values) {
    lua_pushlstring(L, name.data(), name.size());
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, number] : values) {
        lua_pushnumber(L, static_cast<double>(number));
        lua_setfield(L, -2, key);
    }
    lua_rawset(L, LUA_GLOBALSINDEX);
    auto& member = LuaVm::Of(L).docs.Member(name, LuaMemberDoc::Kind::Enum, name);
    member.values.assign(values.begin(), values.end());
}

void LuaClassBase::_Add(Slot slot, const std::string& name, const std::type_info* selfType,
                        std::unique_ptr<LuaOverload> overload) {
    static constexpr const char* PREFIXES[] = {"", "get:", "set:", "static get:", "static set:"};
    static constexpr int LuaClassInfo::*TABLES[] = {&LuaClassInfo::classTable, &LuaClassInfo::getters,
                                                    &LuaClassInfo::setters, &LuaClassInfo::staticGetters,
                                                    &LuaClassInfo::staticSetters};
    const int index = static_cast<int>(slot);
    lua_State* L = _lua->state();
    LuaVm& vm = LuaVm::Of(L);

    auto& member = vm.docs.Member(_info->name, KindOf(index, selfType != nullptr), name);
    if (slot == Slot::Member) {
        member.overloads.push_back(overload->doc);
    } else if (slot == Slot::Getter || slot == Slot::StaticGetter) {
        member.type = overload->doc.result;
    } else {
        member.writable = true;
    }

    LuaCallable*& callable = _info->callables[PREFIXES[index] + name];
    if (callable) {
        if ((callable->selfInfo != nullptr) != (selfType != nullptr)) {
            throw Error(Format("{0}.{1} is bound both as a method and as a function", _info->name, name));
        }
        callable->Add(std::move(overload));
        return;
    }
    callable = vm.callables.emplace_back(std::make_unique<LuaCallable>(vm)).get();
    callable->place = vm.callables.size() - 1;
    callable->name = _info->name + "." + name;
    callable->selfInfo = selfType ? _info : nullptr;
    callable->Add(std::move(overload));
    lua_rawgeti(L, LUA_REGISTRYINDEX, _info->*TABLES[index]);
    lua_pushlstring(L, name.data(), name.size());
    callable->Push(L);
    lua_rawset(L, -3);
    if (slot == Slot::Member || slot == Slot::Getter || slot == Slot::Setter) {
        lua_pushlstring(L, name.data(), name.size());
        Reindex(L, *_info, slot == Slot::Member ? METHODS : slot == Slot::Getter ? GETTERS : SETTERS, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void LuaClassBase::_ChosenByType(const std::string& name) {
    const auto found = _info->callables.find(name);
    if (found == _info->callables.end()) throw Error(Format("{0}.{1} is not bound", _info->name, name));
    found->second->chosenByType = true;
}

void LuaClassBase::_AddEnum(const std::string& name, std::span<const std::pair<const char*, int64_t>> values) {
    lua_State* L = _lua->state();
    lua_rawgeti(L, LUA_REGISTRYINDEX, _info->classTable);
    lua_pushlstring(L, name.data(), name.size());
    lua_createtable(L, 0, static_cast<int>(values.size()));
    for (const auto& [key, number] : values) {
        lua_pushnumber(L, static_cast<double>(number));
        lua_setfield(L, -2, key);
    }
    lua_rawset(L, -3);
    lua_pushlstring(L, name.data(), name.size());
    Reindex(L, *_info, METHODS, -1);
    lua_pop(L, 2);
    auto& member = LuaVm::Of(L).docs.Member(_info->name, LuaMemberDoc::Kind::Enum, name);
    member.values.assign(values.begin(), values.end());
}

}  // namespace stage
