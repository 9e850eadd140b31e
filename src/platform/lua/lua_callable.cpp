#include "platform/lua/lua_callable.h"

#include <array>
#include <utility>

#include "platform/lua/lua_object.h"
#include "platform/util/format.h"

namespace stage {
namespace {

// A bound function's C function names its callable's place itself: no upvalue to read, nor for a script to change.
constexpr size_t PLACES = 2048;

template <size_t PLACE>
int CallAt(lua_State* L) {
    return LuaCallable::Enter(L, PLACE);
}

template <size_t... PLACE>
constexpr std::array<lua_CFunction, sizeof...(PLACE)> MakeCalls(std::index_sequence<PLACE...>) {
    return {&CallAt<PLACE>...};
}

constexpr std::array<lua_CFunction, PLACES> CALLS = MakeCalls(std::make_index_sequence<PLACES>{});

}  // namespace

void LuaCallable::Add(std::unique_ptr<LuaOverload> overload) {
    overloads.push_back(std::move(overload));
    _entry = overloads.size() == 1 ? overloads.front()->solo : &LuaCallable::_Choose;
    int most = 0;
    for (const auto& each : overloads) most = std::max(most, each->maxArguments);
    _byCount.assign(static_cast<size_t>(most) + 1, nullptr);
    for (size_t count = 0; count < _byCount.size(); ++count) {
        int admitting = 0;
        for (const auto& each : overloads) {
            if (static_cast<int>(count) < each->minArguments || static_cast<int>(count) > each->maxArguments) continue;
            _byCount[count] = each.get();
            ++admitting;
        }
        if (admitting != 1) _byCount[count] = nullptr;
    }
}

void LuaCallable::Push(lua_State* L) const {
    if (place < PLACES) {
        lua_pushcfunction(L, CALLS[place]);
        return;
    }
    lua_pushnumber(L, static_cast<double>(place));
    lua_pushcclosure(L, _Dispatch, 1);
}

int LuaCallable::Enter(lua_State* L, size_t place) {
    const LuaVm& vm = LuaVm::Of(L);
    if (place >= vm.callables.size()) luaL_error(L, "a bound function was forged");
    const LuaCallable& callable = *vm.callables[place];
    LuaCollectIfDue(vm, L);
    return callable._entry(L, callable);
}

// Past the fixed set, the function holds the callable's place, a number: a script can change it through the debug
// library, and at worst calls another bound function, which checks its own arguments.
int LuaCallable::_Dispatch(lua_State* L) {
    const double place = lua_tonumber(L, lua_upvalueindex(1));
    if (!(place >= 0 && place < static_cast<double>(LuaVm::Of(L).callables.size()))) {
        luaL_error(L, "a bound function was forged");
    }
    return Enter(L, static_cast<size_t>(place));
}

Object* LuaCallable::SelfOf(lua_State* L) const {
    const LuaObjectBox* box = LuaBoxAt(L, 1);
    if (!box || !box->info->Is(*selfInfo)) {
        throw Error(Format("bad self to '{0}' ({1} expected, got {2})", name, selfInfo->name, LuaDescribe(L, 1)));
    }
    Object* object = box->handle.Resolve();
    if (!object) throw Error(Format("the {0} is missing or has been destroyed", box->info->name));
    return object;
}

void LuaCallable::RefuseCount(const LuaOverload& overload, int count) const {
    const std::string expected = overload.minArguments == overload.maxArguments
                                     ? Format("{0}", overload.minArguments)
                                     : Format("{0} to {1}", overload.minArguments, overload.maxArguments);
    throw Error(Format("wrong number of arguments to '{0}' ({1} expected, got {2})", name, expected, count));
}

void LuaCallable::RefuseArgument(const LuaOverload& overload, const LuaConversionError& error) const {
    if (chosenByType && !_AllTakeAlike(error.argument)) throw Error("invalid arguments to method: " + name);
    const auto& params = overload.doc.params;
    const std::string param =
        error.argument > 0 && error.argument <= static_cast<int>(params.size()) ? params[error.argument - 1].name : "";
    throw Error(Format("bad argument #{0} '{1}' to '{2}' ({3})", error.argument, param, name, error.what()));
}

int LuaCallable::_Choose(lua_State* L, const LuaCallable& callable) {
    return LuaGuard(L, [&callable, L] { return callable._Invoke(L); });
}

int LuaCallable::_Invoke(lua_State* L) const {
    int first = 1;
    int count = lua_gettop(L);
    Object* self = nullptr;
    if (selfInfo) {
        self = SelfOf(L);
        first = 2;
        count = std::max(count - 1, 0);
    }
    // One form alone that admits the count is called at once: its conversions report a bad argument, as the
    // choice below would.
    if (count < static_cast<int>(_byCount.size())) {
        if (const LuaOverload* admitted = _byCount[static_cast<size_t>(count)]) {
            return _CallReporting(*admitted, L, self, first, count);
        }
    }
    const LuaOverload* stumbled = nullptr;
    int stumbledAt = 0;
    bool shared = true;
    for (const auto& overload : overloads) {
        if (count < overload->minArguments || count > overload->maxArguments) continue;
        const int mismatch = overload->FirstMismatch(L, first, count);
        if (mismatch == 0) return _CallReporting(*overload, L, self, first, count);
        if (!stumbled) {
            stumbled = overload.get();
            stumbledAt = mismatch;
        } else if (mismatch != stumbledAt ||
                   overload->doc.params[mismatch - 1].type != stumbled->doc.params[mismatch - 1].type) {
            shared = false;
        }
    }
    if (stumbled && shared && (!chosenByType || _AllTakeAlike(stumbledAt))) {
        return _CallReporting(*stumbled, L, self, first, count);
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

int LuaCallable::_CallReporting(const LuaOverload& overload, lua_State* L, Object* self, int first, int count) const {
    try {
        return overload.Call(L, self, first, count);
    } catch (const LuaConversionError& error) {
        RefuseArgument(overload, error);
    }
}

}  // namespace stage
