#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/lua/lua_docs.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_state.h"

namespace stage {

/// One form of a bound function.
class LuaOverload {
public:
    /// A whole call of `overload`, a form that admits the call's argument count or its callable's only form: checks
    /// self and the count, converts, calls and pushes the results, inside LuaGuard.
    using Entry = int (*)(lua_State* L, const LuaOverload& overload);

    virtual ~LuaOverload() = default;

    /// 0 when each argument passes its type test (an absent or nil defaulted one passes), else the first that fails,
    /// counted from 1 after self. `first` is the stack index of the first argument after self.
    virtual int FirstMismatch(lua_State* L, int first, int count) const = 0;
    /// Converts the arguments (a refused one throws LuaConversionError), calls on `self` (the checked object for a
    /// method, null for a function), pushes the results and counts them.
    virtual int Call(lua_State* L, Object* self, int first, int count) const = 0;

    int minArguments = 0;
    int maxArguments = 0;
    /// The whole call, made for the signature: it reads the arguments straight off the stack.
    Entry call = nullptr;
    const LuaCallable* callable = nullptr;  // whose form this is
    LuaSignatureDoc doc;
};

/// A Lua function made by the bindings: a family of overloads under one name, tried in the order they were bound.
///
/// The choice: self is checked first. Only the forms whose argument count (defaults counted) admits the call take
/// part. A family of one, or the one form that admits the count, is called at once, and its conversions report any bad
/// argument. Of more, the first in the order of binding whose every argument passes its type test is called. The tests
/// are strict where conversions are lenient: a string takes only a string (converted, a number serves too), a number or
/// an integer only a number, a boolean only a boolean; nil passes an absent default, an optional, an object and any
/// value. When no form passes, and all stumble on the same argument where they all expect the same type, the first is
/// called and reports it; otherwise "invalid arguments to method: Class.Name".
///
/// The errors: "bad argument #2 'text' to 'UIBehaviour.Text_SetText' (string expected, got nil)",
/// "bad self to 'UIBehaviour.Text_SetText' (UIBehaviour expected, got table)", "wrong number of arguments to
/// 'Rid.NewRid' (0 expected, got 1)", "the UIText is missing or has been destroyed" for a destroyed self. Arguments
/// are counted from 1 after self; the names are those of the class that bound the function.
///
/// Its Lua function names it by the C function that it runs, one of a fixed set each made for one place in a table
/// of the process, which no script can change; past that set, by an upvalue holding its place in the VM's callables,
/// checked at each call.
class LuaCallable {
public:
    explicit LuaCallable(LuaVm& vm);
    ~LuaCallable();
    LuaCallable(const LuaCallable&) = delete;
    LuaCallable& operator=(const LuaCallable&) = delete;

    std::string name;                        // "Class.Name"
    const LuaClassInfo* selfInfo = nullptr;  // for methods: what self must be
    std::vector<std::unique_ptr<LuaOverload>> overloads;
    size_t place = 0;  // in the VM's callables
    /// The forms are told apart by the types of their arguments: a call that no form takes is "invalid arguments to
    /// method: Class.Name", unless the argument that fails is one that every form has and takes as the same type, which
    /// is that argument's error.
    bool chosenByType = false;

    /// Adds a form.
    void Add(std::unique_ptr<LuaOverload> overload);
    /// Pushes the Lua function, which calls this callable.
    void Push(lua_State* L) const;
    /// What every bound Lua function does.
    static int Enter(lua_State* L, const LuaCallable& callable) {
        LuaCollectIfDue(*callable._vm, L);
        if (callable._only) return callable._only->call(L, *callable._only);
        return _Choose(L, callable);
    }

    /// The object at stack index 1, checked for the class and for being alive; throws Error with the errors above.
    Object* SelfOf(lua_State* L) const {
        const LuaObjectBox* box = LuaBoxAt(L, 1);
        if (!box || !box->info->Is(*selfInfo)) _RefuseSelf(L, box);
        Object* object = box->handle.Resolve();
        if (!object) _RefuseSelf(L, box);
        return object;
    }
    /// Throws "wrong number of arguments …" for a form that does not take `count` arguments.
    [[noreturn, gnu::cold]] void RefuseCount(const LuaOverload& overload, int count) const;
    /// Throws the error of a refused argument of `overload`.
    [[noreturn, gnu::cold]] void RefuseArgument(const LuaOverload& overload, const LuaConversionError& error) const;

private:
    [[noreturn, gnu::cold]] void _RefuseSelf(lua_State* L, const LuaObjectBox* box) const;
    static int _Dispatch(lua_State* L);
    static int _Choose(lua_State* L, const LuaCallable& callable);
    static int _ChooseEntry(lua_State* L, const LuaOverload& first);
    int _Invoke(lua_State* L) const;
    int _CallReporting(const LuaOverload& overload, lua_State* L, Object* self, int first, int count) const;
    /// Whether every form has an argument at `position` (from 1) and takes it as the same type.
    bool _AllTakeAlike(int position) const;

    const LuaVm* _vm;
    size_t _slot;                              // in the process's table of C functions, or past its end
    const LuaOverload* _only = nullptr;        // the one form, when there is one
    std::vector<const LuaOverload*> _byCount;  // by argument count: the one form that admits it, or null
};

}  // namespace stage
