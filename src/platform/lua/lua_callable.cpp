#include "platform/lua/lua_callable.h"

#include <array>
#include <utility>

#include "platform/lua/lua_object.h"
#include "platform/util/format.h"

namespace stage {
namespace {

// A bound function's C function names its callable's place in this table itself: no upvalue to read, nor for a
// script to change. A place is taken while its callable lives, and so while the VM of its Lua function does; a
// vacant one raises.
struct Slot {
    const LuaVm* vm;
    LuaOverload::Entry call;      // the callable's one form's, or its choice of a form
    const LuaOverload* overload;  // the one form, or the first
};

int Vacant(lua_State* L, const LuaOverload&) {
    return luaL_error(L, "a bound function outlived its callable");
}

// The VM of a vacant slot, where no collection is ever due.
const LuaVm& NoVm() {
    static const LuaVm* vm = [] {
        auto* none = new LuaVm();
        none->collectDue = SIZE_MAX;
        return none;
    }();
    return *vm;
}

constexpr size_t SLOTS = 2048;
std::array<Slot, SLOTS> slots = [] {
    std::array<Slot, SLOTS> all;
    all.fill(Slot{&NoVm(), &Vacant, nullptr});
    return all;
}();
std::vector<size_t> vacantSlots;
size_t nextSlot = 0;

[[gnu::noinline]] int CollectAndCall(lua_State* L, const Slot& slot) {
    LuaCollect(L);
    return slot.call(L, *slot.overload);
}

template <size_t SLOT>
int CallAt(lua_State* L) {
    const Slot& slot = slots[SLOT];
    if (slot.vm->heapBytes >= slot.vm->collectDue) return CollectAndCall(L, slot);
    return slot.call(L, *slot.overload);
}

template <size_t... SLOT>
constexpr std::array<lua_CFunction, sizeof...(SLOT)> MakeCalls(std::index_sequence<SLOT...>) {
    return {&CallAt<SLOT>...};
}

constexpr std::array<lua_CFunction, SLOTS> CALLS = MakeCalls(std::make_index_sequence<SLOTS>{});

}  // namespace

LuaCallable::LuaCallable(LuaVm& vm) : _vm(&vm), _slot(SLOTS) {
    if (!vacantSlots.empty()) {
        _slot = vacantSlots.back();
        vacantSlots.pop_back();
    } else if (nextSlot < SLOTS) {
        _slot = nextSlot++;
    }
}

LuaCallable::~LuaCallable() {
    if (_slot >= SLOTS) return;
    slots[_slot] = Slot{&NoVm(), &Vacant, nullptr};
    vacantSlots.push_back(_slot);
}

int LuaCallable::_ChooseEntry(lua_State* L, const LuaOverload& first) {
    return _Choose(L, *first.callable);
}

void LuaCallable::Add(std::unique_ptr<LuaOverload> overload) {
    overload->callable = this;
    overloads.push_back(std::move(overload));
    _only = overloads.size() == 1 ? overloads.front().get() : nullptr;
    if (_slot < SLOTS) {
        slots[_slot] = _only ? Slot{_vm, _only->call, _only} : Slot{_vm, &_ChooseEntry, overloads.front().get()};
    }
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
    if (_slot < SLOTS) {
        lua_pushcfunction(L, CALLS[_slot]);
        return;
    }
    lua_pushnumber(L, static_cast<double>(place));
    lua_pushcclosure(L, _Dispatch, 1);
}

// Past the fixed set, the function holds the callable's place in its VM, a number: a script can change it through
// the debug library, and at worst calls another bound function, which checks its own arguments.
int LuaCallable::_Dispatch(lua_State* L) {
    const LuaVm& vm = LuaVm::Of(L);
    const double place = lua_tonumber(L, lua_upvalueindex(1));
    if (!(place >= 0 && place < static_cast<double>(vm.callables.size()))) luaL_error(L, "a bound function was forged");
    return Enter(L, *vm.callables[static_cast<size_t>(place)]);
}

void LuaCallable::_RefuseSelf(lua_State* L, const LuaObjectBox* box) const {
    if (!box || !box->info->Is(*selfInfo)) {
        throw Error(Format("bad self to '{0}' ({1} expected, got {2})", name, selfInfo->name, LuaDescribe(L, 1)));
    }
    throw Error(Format("the {0} is missing or has been destroyed", box->info->name));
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

// A family: the one form that admits the count is called at once, its conversions reporting a bad argument as the
// choice in _Invoke would. Self is checked before the count, by the form or by _Invoke.
int LuaCallable::_Choose(lua_State* L, const LuaCallable& callable) {
    const int count = LuaStack::Count(L) - (callable.selfInfo ? 1 : 0);
    if (count >= 0 && count < static_cast<int>(callable._byCount.size())) {
        if (const LuaOverload* admitted = callable._byCount[static_cast<size_t>(count)]) {
            return admitted->call(L, *admitted);
        }
    }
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
