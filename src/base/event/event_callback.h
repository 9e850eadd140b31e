#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/lua/lua_ref.h"
#include "platform/util/error.h"

namespace stage {

/// What a native handler calls: the short name of the target's class, the method's own name and its parameter types.
struct EventMethodInfo {
    std::string className;
    std::string methodName;
    std::vector<const std::type_info*> parameterTypes;
};

namespace event_detail {

// "…[with auto Method = &stage::Hero::OnPause; …]" gives {"Hero", "OnPause"}.
EventMethodInfo ParseMethodName(std::string_view prettyFunction);

template <auto Method>
std::string_view PrettyName() {
    return __PRETTY_FUNCTION__;
}

template <auto Method>
const EventMethodInfo& MethodInfoOf(std::vector<const std::type_info*> (*parameters)()) {
    static const EventMethodInfo& info = *[&] {
        auto* made = new EventMethodInfo(ParseMethodName(PrettyName<Method>()));
        made->parameterTypes = parameters();
        return made;
    }();
    return info;
}

// One address for each bound function, by which two callbacks are told apart.
template <auto Method>
inline constexpr char METHOD_KEY = 0;
inline constexpr char HOST_KEY = 0;

template <class M>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<void (C::*)(A...)> {
    using Class = C;
    using Taken = std::tuple<std::decay_t<A>...>;
};
template <class C, class... A>
struct MethodTraits<void (C::*)(A...) noexcept> : MethodTraits<void (C::*)(A...)> {};
template <class... A>
struct MethodTraits<void (*)(A...)> {
    using Class = void;
    using Taken = std::tuple<std::decay_t<A>...>;
};
template <class... A>
struct MethodTraits<void (*)(A...) noexcept> : MethodTraits<void (*)(A...)> {};

}  // namespace event_detail

/// The shape-independent part of a native handler of the event bus. Two are equal when they have the same shape and
/// call the same function on the same object.
class EventCallbackBase {
public:
    virtual ~EventCallbackBase() = default;

    /// typeid(void(Values...)): the values the callback takes.
    const std::type_info& signature() const { return *_signature; }
    const EventMethodInfo& methodInfo() const { return *_info; }
    bool operator==(const EventCallbackBase& other) const {
        return *_signature == *other._signature && _target == other._target && _method == other._method;
    }

protected:
    EventCallbackBase(const std::type_info& signature, const EventMethodInfo& info, const void* target,
                      const void* method)
        : _signature(&signature), _info(&info), _target(target), _method(method) {}

private:
    const std::type_info* _signature;
    const EventMethodInfo* _info;
    const void* _target;
    const void* _method;
};

/// A native handler of no value or one value of type V, made from a member function and its object or from a free
/// function:
///
///     EventMgr::Register(EventBeginEntityAI, EventCallback<int>::Of<&EntityMgr::_OnBeginEntityAI>(this));
///     EventMgr::Register(EventActorUnloaded, EventCallback<std::string>::Of<&OnActorUnloaded>());
///
/// It holds the object by pointer: unregister it before the object goes.
template <class... Values>
class EventCallback final : public EventCallbackBase {
    static_assert(sizeof...(Values) <= 1, "native handlers take no value or one");
    static_assert((std::is_same_v<Values, std::decay_t<Values>> && ...), "name the value's plain type");

public:
    using Function = std::function<void(const Values&...)>;

    template <auto Method, class T>
    static EventCallback Of(T* target) {
        using Traits = event_detail::MethodTraits<decltype(Method)>;
        static_assert(std::is_same_v<typename Traits::Taken, std::tuple<Values...>>, "the method takes other values");
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "a method of another class");
        if (!target) throw Error("an event handler needs its object");
        return EventCallback([target](const Values&... values) { (target->*Method)(values...); }, target,
                             &event_detail::METHOD_KEY<Method>, event_detail::MethodInfoOf<Method>(&_Parameters));
    }

    template <auto Free>
    static EventCallback Of() {
        using Traits = event_detail::MethodTraits<decltype(Free)>;
        static_assert(std::is_same_v<typename Traits::Taken, std::tuple<Values...>>, "the function takes other values");
        return EventCallback([](const Values&... values) { Free(values...); }, nullptr, &event_detail::METHOD_KEY<Free>,
                             event_detail::MethodInfoOf<Free>(&_Parameters));
    }

    /// A C++ callback that Lua handed back: `anchor` holds its Lua value, whose identity is the callback's.
    static EventCallback FromLua(Function function, LuaRef anchor, const void* identity) {
        static const EventMethodInfo& info = *new EventMethodInfo{"LuaHostCallback", "Invoke", _Parameters()};
        EventCallback callback(std::move(function), identity, &event_detail::HOST_KEY, info);
        callback._anchor = std::move(anchor);
        return callback;
    }

    void Invoke(const Values&... values) const { _function(values...); }
    explicit operator bool() const { return static_cast<bool>(_function); }

private:
    EventCallback(Function function, const void* target, const void* method, const EventMethodInfo& info)
        : EventCallbackBase(typeid(void(Values...)), info, target, method), _function(std::move(function)) {}

    static std::vector<const std::type_info*> _Parameters() { return {&typeid(Values)...}; }

    Function _function;
    LuaRef _anchor;
};

}  // namespace stage
