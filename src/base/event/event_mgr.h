#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/event/event_callback.h"
#include "platform/lua/lua.h"
#include "platform/util/error.h"

namespace stage {

/// A handler that was raised with values of other types than it takes.
class InvalidCastError : public Error {
public:
    using Error::Error;
};

/// The client's one event bus, keyed by int ids and shared by native code and Lua. Main thread only.
///
/// Handlers run in registration order, each under its own guard: a failure is logged and the raise goes on. While a
/// raise runs (nested ones included), registrations and removals are queued and applied in the order asked once the
/// outermost raise ends; a handler removed with `UnRegister` meanwhile is not called again, while `UnRegisterId` and
/// `UnRegisterAll` take effect only then. An equal handler registered twice is refused with a warning; the self
/// table of a Lua handler is not compared. Once warm, a raise allocates nothing unless a handler fails.
///
/// An event carries 0, 1, 2, 3, 5 or 6 values. Native handlers take none or one, of exactly the raised type; Lua
/// handlers get the id and then the values, behind their self table when they have one.
class EventMgr {
public:
    template <class... Values>
    static void Register(int evId, EventCallback<Values...> handler) {
        _RegisterHost(evId, std::make_unique<EventCallback<Values...>>(std::move(handler)));
    }
    static void Register(int evId, LuaFunction handler);
    static void Register(int evId, LuaTable self, LuaFunction handler);

    template <class... Values>
    static void UnRegister(int evId, EventCallback<Values...> handler) {
        _UnRegisterHost(evId, std::make_unique<EventCallback<Values...>>(std::move(handler)));
    }
    /// Removes the handler of that function, whatever its self table.
    static void UnRegister(int evId, LuaFunction handler);
    static void UnRegisterId(int evId);
    static void UnRegisterAll();

    static void Notify(int evId);
    /// There is no form of four values.
    template <class... Values>
    requires(sizeof...(Values) == 1 || sizeof...(Values) == 2 || sizeof...(Values) == 3 || sizeof...(Values) == 5 ||
             sizeof...(Values) == 6) static void Notify(int evId, const Values&... values) {
        _Raise(evId, [&](const _EventHandler& handler) { handler.Call(evId, values...); });
    }

    /// Lua's raises: each form of one value raises with the value's own type.
    static void NotifyFromLua(int evId) { Notify(evId); }
    template <class Value>
    static void NotifyFromLua(int evId, const Value& value) {
        Notify(evId, value);
    }
    /// Raises nothing: for an id whose native registration recorded parameter types, it logs
    /// "Failed to notify event[{0}, e:{1}", as no native handler takes two values; otherwise it does nothing.
    static void NotifyFromLua(int evId, double first, double second);

private:
    enum class _EventOpType { Notify = 0, Register = 1, UnRegister = 2, UnRegisterId = 3, UnRegisterAll = 4 };

    // One registered handler, or the search key of an unregistration.
    class _EventHandler {
    public:
        explicit _EventHandler(std::unique_ptr<EventCallbackBase> hostHandler);
        explicit _EventHandler(LuaFunction luaHandler) : _luaHandler(std::move(luaHandler)) {}
        _EventHandler(LuaTable self, LuaFunction luaHandler)
            : _self(std::move(self)), _luaHandler(std::move(luaHandler)) {}

        bool isWillRemove() const { return _isWillRemove; }
        void isWillRemove(bool willRemove) { _isWillRemove = willRemove; }
        bool IsHostHandler() const { return _hostHandler != nullptr; }
        const EventMethodInfo* GetHostHandlerMethodInfo() const { return _hostHandlerMethodInfo; }

        template <class... Values>
        void Call(int evId, const Values&... values) const;

        bool Equals(const _EventHandler& other) const;
        std::string ToString() const;

    private:
        template <class Value>
        static decltype(auto) _ForLua(const Value& value);

        // In this order, so that the function's reference is released before the self table's.
        bool _isWillRemove = false;
        std::unique_ptr<EventCallbackBase> _hostHandler;
        const EventMethodInfo* _hostHandlerMethodInfo = nullptr;
        LuaTable _self;
        LuaFunction _luaHandler;
    };

    struct _EventOpInfo {
        explicit _EventOpInfo(_EventOpType type) : opType(type) {}
        _EventOpType opType;
        int evId = 0;
        std::unique_ptr<_EventHandler> handler;
    };

    struct _State;
    static _State& _Get();

    static _EventOpInfo _MakeOp(_EventOpType type, int evId, std::unique_ptr<_EventHandler> handler);
    static void _RegisterHost(int evId, std::unique_ptr<EventCallbackBase> callback);
    static void _UnRegisterHost(int evId, std::unique_ptr<EventCallbackBase> callback);
    static void _Register(_EventOpInfo eventOp);
    static void _UnRegister(_EventOpInfo eventOp);
    static _EventHandler* _GetEventHandler(const _EventOpInfo& opInfo);
    static void _DoEventOp(_EventOpInfo& opInfo);
    static void _ProcessPendingOps();

    // The walk of one raise: depth up, each handler of the id under its guard, depth down, the queue at 0.
    template <class CallOne>
    static void _Raise(int evId, const CallOne& callOne);
    static const std::vector<std::unique_ptr<_EventHandler>>* _BeginRaise(int evId);
    static void _EndRaise();
    static void _LogFailure(int evId, const _EventHandler& handler, const std::exception& failure);
};

template <class CallOne>
void EventMgr::_Raise(int evId, const CallOne& callOne) {
    const auto* handlers = _BeginRaise(evId);
    if (!handlers) return;
    // Changes are queued while a raise runs, so the list keeps its records for the whole walk.
    for (size_t i = 0; i < handlers->size(); ++i) {
        const _EventHandler& handler = *(*handlers)[i];
        try {
            callOne(handler);
        } catch (const std::exception& failure) {
            _LogFailure(evId, handler, failure);
        }
    }
    _EndRaise();
}

template <class Value>
decltype(auto) EventMgr::_EventHandler::_ForLua(const Value& value) {
    if constexpr (LuaConvertible<Value>) {
        return (value);
    } else {
        return LuaRef();  // a value that Lua has no form for arrives as nil
    }
}

template <class... Values>
void EventMgr::_EventHandler::Call(int evId, const Values&... values) const {
    if (_isWillRemove) return;
    if (_hostHandler) {
        // Native handlers take no value or one, so a raise of more never reaches one.
        if constexpr (sizeof...(Values) <= 1 && (std::is_same_v<Values, std::decay_t<Values>> && ...)) {
            if (_hostHandler->signature() == typeid(void(Values...))) {
                static_cast<const EventCallback<Values...>&>(*_hostHandler).Invoke(values...);
                return;
            }
        }
        throw InvalidCastError(ToString() + " takes other values than the event carries");
    }
    if (_self.valid()) {
        _luaHandler.Call(_self, evId, _ForLua(values)...);
    } else {
        _luaHandler.Call(evId, _ForLua(values)...);
    }
}

}  // namespace stage
