#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/lua/lua_call.h"
#include "platform/lua/lua_callable.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_ref.h"

// The binding templates. A binding only checks, converts and forwards:
//
//     lua.Class<UIBase>("UIBase").Property("uiName", [](UIBase& ui) { return ui.uiName(); });
//     lua.Class<UIBehaviour, UIBase>("UIBehaviour")
//         .Method("Image_SetImage", {"uiName", "resId"}, [](UIBehaviour& ui, std::string_view n, int id) {
//             ui.Image_SetImage(n, id);
//         })
//         .Method("UIToggleGroup_SetCallback", {"uiName", "callback", "isOrgName"},
//                 &UIBehaviour::UIToggleGroup_SetCallback, true);
//     lua.Class<UIMgr>("UIMgr").Static("HideUI", {"uiName", "isSilent"}, &UIMgr::HideUI, false);
//
// Binding a name again adds an overload (see LuaCallable for the order of choice). Values after the function are the
// defaults of its last parameters. Every name of a parameter is given, and recorded with its type for the reference.
// A method is a member function of the class or of a base, or a function or lambda that takes the object first.
//
// Each bound function is a C function made for its signature (Overload::_Entry), reading its arguments straight off
// the stack. An object finds its methods and properties in one read: each class keeps a copy of its own members and of
// its bases' (LuaClassInfo::methods, allGetters, allSetters), brought up to date as members are bound and as scripts
// add keys to class tables.

namespace stage {

namespace lua_detail {

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = C;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

template <class T>
constexpr bool IS_OBJECT = std::is_base_of_v<Object, std::remove_cvref_t<T>>;

// One parameter: what is kept between reading and the call, and how it is handed over.
template <class A>
struct Arg {
    using Value = std::remove_cvref_t<A>;
    using Stored = Value;
    static Stored Get(lua_State* L, int index) { return LuaValue<Value>::Get(L, index); }
    static bool Is(lua_State* L, int index) { return LuaValue<Value>::Is(L, index); }
    static std::string Name() { return LuaValue<Value>::Name(); }
    static decltype(auto) Pass(Stored& stored) {
        if constexpr (std::is_lvalue_reference_v<A>) {
            return static_cast<A>(stored);
        } else {
            return std::move(stored);
        }
    }
};

// An engine object by reference: it must be there.
template <class A>
requires(std::is_lvalue_reference_v<A>&& IS_OBJECT<A>) struct Arg<A> {
    using Value = std::remove_cvref_t<A>;
    using Stored = Value*;
    static Stored Get(lua_State* L, int index) {
        Value* object = LuaValue<Value*>::Get(L, index);
        if (!object) throw LuaConversionError(TypeName<Value>(), "nil");
        return object;
    }
    static bool Is(lua_State* L, int index) { return !lua_isnil(L, index) && LuaValue<Value*>::Is(L, index); }
    static std::string Name() { return TypeName<Value>(); }
    static A Pass(Stored& stored) { return *stored; }
};

// What a call gives back to Lua; a tuple is several results.
template <class R>
struct Results {
    static int Push(lua_State* L, R&& result) {
        if constexpr (std::is_lvalue_reference_v<R> && IS_OBJECT<R>) {
            LuaPushObject(L, &result, typeid(std::remove_cvref_t<R>));
        } else {
            LuaValue<std::remove_cvref_t<R>>::Push(L, result);
        }
        return 1;
    }
    static std::string Name() {
        if constexpr (IS_OBJECT<R>) {
            return TypeName<std::remove_cvref_t<R>>();
        } else {
            return LuaValue<std::remove_cvref_t<R>>::Name();
        }
    }
};
template <class... R>
struct Results<std::tuple<R...>> {
    static int Push(lua_State* L, std::tuple<R...>&& results) {
        std::apply([L](auto&... each) { (LuaValue<std::remove_cvref_t<R>>::Push(L, each), ...); }, results);
        return sizeof...(R);
    }
    static std::string Name() {
        std::string names;
        ((names += (names.empty() ? "" : ", ") + LuaValue<std::remove_cvref_t<R>>::Name()), ...);
        return names;
    }
};

template <class V>
std::string DefaultText(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<int64_t>(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        return fmt::format("{}", value);
    } else if constexpr (std::is_convertible_v<V, std::string_view>) {
        return fmt::format("\"{}\"", std::string_view(value));
    } else if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_base_of_v<LuaRef, V>) {
        return "nil";  // a reference to nothing is what a script leaves out
    } else {
        return "{}";
    }
}

// One overload of a callable `invoke(T* self, args...)`, self being null for a static function.
template <class T, class Invoke, class R, class ArgTuple, class DefaultTuple>
class Overload;

template <class T, class Invoke, class R, class... Args, class... Defaults>
class Overload<T, Invoke, R, std::tuple<Args...>, std::tuple<Defaults...>> final : public LuaOverload {
    static constexpr size_t N = sizeof...(Args);
    static constexpr size_t D = sizeof...(Defaults);
    static_assert(D <= N, "more defaults than parameters");
    using ArgList = std::tuple<Args...>;

public:
    Overload(Invoke invoke, std::initializer_list<const char*> names, Defaults... defaults)
        : _invoke(std::move(invoke)), _defaults(std::move(defaults)...) {
        if (names.size() != N) throw Error("the bound function has " + std::to_string(N) + " parameters to name");
        minArguments = static_cast<int>(N - D);
        maxArguments = static_cast<int>(N);
        call = &_Entry;
        _Document(names, std::index_sequence_for<Args...>{});
        if constexpr (!std::is_void_v<R>) doc.result = Results<R>::Name();
    }

    int FirstMismatch(lua_State* L, int first, int count) const override {
        return _Mismatch(L, first, count, std::index_sequence_for<Args...>{});
    }

    int Call(lua_State* L, Object* self, int first, int count) const override {
        return _Call(L, static_cast<Self*>(self), first, count, std::index_sequence_for<Args...>{});
    }

private:
    using Self = std::conditional_t<std::is_void_v<T>, void, T>;

    template <size_t I>
    using A = std::tuple_element_t<I, ArgList>;

    // The whole call. The count is checked here for a callable of one form; a family has chosen the form by it.
    static int _Entry(lua_State* L, const LuaOverload& chosen) {
        const auto& overload = static_cast<const Overload&>(chosen);
        return LuaGuard(L, [&overload, L] {
            int count = LuaStack::Count(L);
            int first = 1;
            Self* self = nullptr;
            if constexpr (!std::is_void_v<T>) {
                // The class that bound the method is T's: an object of it or of a derived class is a T.
                self = static_cast<T*>(overload.callable->SelfOf(L));
                first = 2;
                count = count > 0 ? count - 1 : 0;
            }
            if (count < static_cast<int>(N - D) || count > static_cast<int>(N))
                overload.callable->RefuseCount(overload, count);
            try {
                return overload._Call(L, self, first, count, std::index_sequence_for<Args...>{});
            } catch (const LuaConversionError& error) {
                overload.callable->RefuseArgument(overload, error);
            }
        });
    }

    template <size_t I>
    static bool _Defaulted(lua_State* L, int first, int count) {
        if constexpr (I + D >= N) {
            return static_cast<int>(I) >= count || lua_isnil(L, first + static_cast<int>(I));
        } else {
            return false;
        }
    }

    template <size_t... I>
    void _Document(std::initializer_list<const char*> names, std::index_sequence<I...>) {
        const char* const* name = names.begin();
        (doc.params.push_back({name[I], Arg<A<I>>::Name(), _DefaultText<I>()}), ...);
    }

    template <size_t I>
    std::string _DefaultText() const {
        if constexpr (I + D >= N) {
            return DefaultText(std::get<I + D - N>(_defaults));
        } else {
            return "";
        }
    }

    template <size_t... I>
    int _Mismatch([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int count,
                  std::index_sequence<I...>) const {
        int bad = 0;
        ((bad = bad ? bad
                : (_Defaulted<I>(L, first, count) || Arg<A<I>>::Is(L, first + static_cast<int>(I)))
                    ? 0
                    : static_cast<int>(I) + 1),
         ...);
        return bad;
    }

    template <size_t I>
    typename Arg<A<I>>::Stored _Read(lua_State* L, int first, int count) const {
        if constexpr (I + D >= N) {
            if (_Defaulted<I>(L, first, count)) return typename Arg<A<I>>::Stored(std::get<I + D - N>(_defaults));
        }
        try {
            return Arg<A<I>>::Get(L, first + static_cast<int>(I));
        } catch (LuaConversionError& error) {
            error.argument = static_cast<int>(I) + 1;
            throw;
        }
    }

    // Reads the arguments in order, calls, and pushes the results.
    template <size_t... I>
    int _Call(lua_State* L, [[maybe_unused]] Self* self, [[maybe_unused]] int first, [[maybe_unused]] int count,
              std::index_sequence<I...>) const {
        [[maybe_unused]] std::tuple<typename Arg<Args>::Stored...> stored{_Read<I>(L, first, count)...};
        if constexpr (std::is_void_v<R>) {
            _invoke(self, Arg<Args>::Pass(std::get<I>(stored))...);
            return 0;
        } else {
            return Results<R>::Push(L, _invoke(self, Arg<Args>::Pass(std::get<I>(stored))...));
        }
    }

    Invoke _invoke;
    std::tuple<Defaults...> _defaults;
};

template <class T, class Invoke, class R, class ArgTuple, class... Defaults>
std::unique_ptr<LuaOverload> MakeOverload(Invoke invoke, std::initializer_list<const char*> names,
                                          Defaults... defaults) {
    return std::make_unique<Overload<T, Invoke, R, ArgTuple, std::tuple<Defaults...>>>(std::move(invoke), names,
                                                                                       std::move(defaults)...);
}

template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
    using Type = std::tuple<Rest...>;
    using Head = First;
};

// An instance method: a member function of T or of a base, or a free function or lambda taking T& or T* first.
template <class T, class F, class... Defaults>
std::unique_ptr<LuaOverload> MakeMethod(F f, std::initializer_list<const char*> names, Defaults... defaults) {
    using S = Signature<F>;
    using R = typename S::Result;
    if constexpr (std::is_member_function_pointer_v<F>) {
        static_assert(std::is_base_of_v<typename S::Class, T>, "a method of another class");
        auto invoke = [f](T* self, auto&&... args) -> R { return (self->*f)(std::forward<decltype(args)>(args)...); };
        return MakeOverload<T, decltype(invoke), R, typename S::Args>(invoke, names, defaults...);
    } else {
        using Self = typename DropFirst<typename S::Args>::Head;
        static_assert(std::is_same_v<std::remove_cvref_t<std::remove_pointer_t<Self>>, T> ||
                          std::is_base_of_v<std::remove_cvref_t<std::remove_pointer_t<Self>>, T>,
                      "a method takes its object first");
        auto invoke = [f](T* self, auto&&... args) -> R {
            if constexpr (std::is_pointer_v<Self>) {
                return f(self, std::forward<decltype(args)>(args)...);
            } else {
                return f(*self, std::forward<decltype(args)>(args)...);
            }
        };
        return MakeOverload<T, decltype(invoke), R, typename DropFirst<typename S::Args>::Type>(invoke, names,
                                                                                                defaults...);
    }
}

template <class F, class... Defaults>
std::unique_ptr<LuaOverload> MakeFunction(F f, std::initializer_list<const char*> names, Defaults... defaults) {
    using S = Signature<F>;
    using R = typename S::Result;
    auto invoke = [f](void*, auto&&... args) -> R { return f(std::forward<decltype(args)>(args)...); };
    return MakeOverload<void, decltype(invoke), R, typename S::Args>(invoke, names, defaults...);
}

}  // namespace lua_detail

/// Where the members of a bound class go. Made by LuaState::Class.
class LuaClassBase {
public:
    const LuaClassInfo& info() const { return *_info; }

protected:
    enum class Slot { Member, Getter, Setter, StaticGetter, StaticSetter };

    LuaClassBase(LuaState& lua, LuaClassInfo* info) : _lua(&lua), _info(info) {}
    /// Adds the overload under `name` in its slot, and records it.
    void _Add(Slot slot, const std::string& name, const std::type_info* selfType,
              std::unique_ptr<LuaOverload> overload);
    void _AddEnum(const std::string& name, std::span<const std::pair<const char*, int64_t>> values);
    void _ChosenByType(const std::string& name);

    LuaState* _lua;
    LuaClassInfo* _info;
};

template <class T, class Base>
class LuaClass : public LuaClassBase {
public:
    LuaClass(LuaState& lua, LuaClassInfo* info) : LuaClassBase(lua, info) {}

    /// An instance method, called as object:Name(...).
    template <class F, class... Defaults>
    LuaClass& Method(const std::string& name, std::initializer_list<const char*> params, F f, Defaults... defaults) {
        static_assert(lua_detail::IS_OBJECT<T>, "only engine objects have methods; use Static");
        _Add(Slot::Member, name, &typeid(T), lua_detail::MakeMethod<T>(f, params, defaults...));
        return *this;
    }

    /// A function of the class table, called as Class.Name(...).
    template <class F, class... Defaults>
    LuaClass& Static(const std::string& name, std::initializer_list<const char*> params, F f, Defaults... defaults) {
        _Add(Slot::Member, name, nullptr, lua_detail::MakeFunction(f, params, defaults...));
        return *this;
    }

    /// Marks the forms bound under `name` as told apart by their argument types (see LuaCallable::chosenByType).
    LuaClass& ChosenByType(const std::string& name) {
        _ChosenByType(name);
        return *this;
    }

    /// object.name: a data member, a const member function, or a function of the object. Read-only.
    template <class G>
    LuaClass& Property(const std::string& name, G getter) {
        static_assert(lua_detail::IS_OBJECT<T>, "only engine objects have properties; use StaticProperty");
        if constexpr (std::is_member_object_pointer_v<G>) {
            _Add(Slot::Getter, name, &typeid(T),
                 lua_detail::MakeMethod<T>([getter](T& self) { return self.*getter; }, {}));
        } else {
            _Add(Slot::Getter, name, &typeid(T), lua_detail::MakeMethod<T>(getter, {}));
        }
        return *this;
    }

    /// object.name, read and written; the setter is a data member, a member function or a function (object, value).
    template <class G, class S>
    LuaClass& Property(const std::string& name, G getter, S setter) {
        Property(name, getter);
        if constexpr (std::is_member_object_pointer_v<S>) {
            using V = std::remove_cvref_t<decltype(std::declval<T&>().*setter)>;
            _Add(Slot::Setter, name, &typeid(T),
                 lua_detail::MakeMethod<T>([setter](T& self, V value) { self.*setter = std::move(value); }, {"value"}));
        } else {
            _Add(Slot::Setter, name, &typeid(T), lua_detail::MakeMethod<T>(setter, {"value"}));
        }
        return *this;
    }

    /// Class.name: a pointer to a static variable, or a function of no arguments. Read-only.
    template <class G>
    LuaClass& StaticProperty(const std::string& name, G getter) {
        if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
            _Add(Slot::StaticGetter, name, nullptr, lua_detail::MakeFunction([getter] { return *getter; }, {}));
        } else {
            _Add(Slot::StaticGetter, name, nullptr, lua_detail::MakeFunction(getter, {}));
        }
        return *this;
    }

    /// Class.name, read and written; the setter is a pointer to the variable or a function of the value.
    template <class G, class S>
    LuaClass& StaticProperty(const std::string& name, G getter, S setter) {
        StaticProperty(name, getter);
        if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
            using V = std::remove_cvref_t<decltype(*setter)>;
            _Add(Slot::StaticSetter, name, nullptr,
                 lua_detail::MakeFunction([setter](V value) { *setter = std::move(value); }, {"value"}));
        } else {
            _Add(Slot::StaticSetter, name, nullptr, lua_detail::MakeFunction(setter, {"value"}));
        }
        return *this;
    }

    /// Class.Name: a table of the enumeration's numbers by name.
    template <class E>
    LuaClass& Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
        std::vector<std::pair<const char*, int64_t>> numbers;
        for (const auto& [key, value] : values) numbers.emplace_back(key, static_cast<int64_t>(value));
        _AddEnum(name, numbers);
        return *this;
    }
};

/// Makes the class table of a class, or finds it.
LuaClassInfo* LuaMakeClass(lua_State* L, const std::string& name, const std::type_info& type,
                           const std::type_info* base);
/// Sets the global table `name` to the enumeration's numbers.
void LuaMakeEnum(lua_State* L, const std::string& name, std::span<const std::pair<const char*, int64_t>> values);

template <class T, class Base>
LuaClass<T, Base> LuaState::Class(const std::string& name) {
    if constexpr (std::is_void_v<Base>) {
        return LuaClass<T, Base>(*this, LuaMakeClass(_Open(), name, typeid(T), nullptr));
    } else {
        static_assert(std::is_base_of_v<Base, T>, "the base of a bound class must be its base in C++");
        return LuaClass<T, Base>(*this, LuaMakeClass(_Open(), name, typeid(T), &typeid(Base)));
    }
}

template <class E>
void LuaState::Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> values) {
    std::vector<std::pair<const char*, int64_t>> numbers;
    for (const auto& [key, value] : values) numbers.emplace_back(key, static_cast<int64_t>(value));
    LuaMakeEnum(_Open(), name, numbers);
}

}  // namespace stage
