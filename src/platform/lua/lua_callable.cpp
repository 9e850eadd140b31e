#include "platform/lua/lua_callable.h"

#include "platform/lua/lua_object.h"
#include "platform/util/format.h"

namespace stage {

void LuaCallable::Push(lua_State* L) {
    lua_pushnumber(L, static_cast<double>(place));
    lua_pushcclosure(L, _Dispatch, 1);
}

// The function holds the callable's place, a number: a script can change it through the debug library, and at
// worst calls another bound function, which checks its own arguments.
int LuaCallable::_Dispatch(lua_State* L) {
    const LuaVm& vm = LuaVm::Of(L);
    const double place = lua_tonumber(L, lua_upvalueindex(1));
    if (!(place >= 0 && place < static_cast<double>(vm.callables.size()))) luaL_error(L, "a bound function was forged");
    const LuaCallable* callable = vm.callables[static_cast<size_t>(place)].get();
    LuaCollectIfDue(vm, L);
    return LuaGuard(L, [callable, L] { return callable->_Invoke(L); });
}

int LuaCallable::_Invoke(lua_State* L) const {
    int first = 1;
    int count = lua_gettop(L);
    if (selfType) {
        ObjectHandle handle;
        const LuaClassInfo* info = LuaClassOf(L, 1, handle);
        if (!info || !info->IsA(*selfType)) {
            throw Error(Format("bad self to '{0}' ({1} expected, got {2})", name, selfName, LuaDescribe(L, 1)));
        }
        if (!handle.Resolve()) throw Error(Format("the {0} is missing or has been destroyed", info->name));
        first = 2;
        count = std::max(count - 1, 0);
    }
    if (overloads.size() == 1) {
        const LuaOverload& only = *overloads.front();
        if (count < only.minArguments || count > only.maxArguments) {
            const std::string expected = only.minArguments == only.maxArguments
                                             ? Format("{0}", only.minArguments)
                                             : Format("{0} to {1}", only.minArguments, only.maxArguments);
            throw Error(Format("wrong number of arguments to '{0}' ({1} expected, got {2})", name, expected, count));
        }
        return _CallReporting(only, L, first, count);
    }
    // One form alone that admits the count is called at once: its conversions report a bad argument, as the
    // choice below would.
    const LuaOverload* admitted = nullptr;
    int admitting = 0;
    for (const auto& overload : overloads) {
        if (count < overload->minArguments || count > overload->maxArguments) continue;
        admitted = overload.get();
        ++admitting;
    }
    if (admitting == 1) return _CallReporting(*admitted, L, first, count);
    const LuaOverload* stumbled = nullptr;
    int stumbledAt = 0;
    bool shared = true;
    for (const auto& overload : overloads) {
        if (count < overload->minArguments || count > overload->maxArguments) continue;
        const int mismatch = overload->FirstMismatch(L, first, count);
        if (mismatch == 0) return _CallReporting(*overload, L, first, count);
        if (!stumbled) {
            stumbled = overload.get();
            stumbledAt = mismatch;
        } else if (mismatch != stumbledAt ||
                   overload->doc.params[mismatch - 1].type != stumbled->doc.params[mismatch - 1].type) {
            shared = false;
        }
    }
    if (stumbled && shared && (!chosenByType || _AllTakeAlike(stumbledAt))) {
        return _CallReporting(*stumbled, L, first, count);
    }
    throw Error("invalid arguments to method: " + name);
}

bool LuaCallable::_AllTakeAlike(int position) const {
    const std::string* type = nullptr;
    for (const auto& overload : overloads) {
        const auto& params = overload->doc.params;
        if (position > static_cast<int>(params.size())) return false;
        if (type && *type != params[position - 1].type) return false;
        type = &params[position - 1].type;
    }
    return true;
}

int LuaCallable::_CallReporting(const LuaOverload& overload, lua_State* L, int first, int count) const {
    try {
        return overload.Call(L, first, count);
    } catch (const LuaConversionError& error) {
        if (chosenByType && !_AllTakeAlike(error.argument)) throw Error("invalid arguments to method: " + name);
        const auto& params = overload.doc.params;
        const std::string param = error.argument > 0 && error.argument <= static_cast<int>(params.size())
                                      ? params[error.argument - 1].name
                                      : "";
        throw Error(Format("bad argument #{0} '{1}' to '{2}' ({3})", error.argument, param, name, error.what()));
    }
}

}  // namespace stage
