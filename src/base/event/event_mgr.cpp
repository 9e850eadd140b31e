#include "base/event/event_mgr.h"

#include <stdexcept>

#include "base/util/log.h"
#include "platform/util/immortal.h"
#include "platform/util/scope_exit.h"

namespace stage {

namespace event_detail {

EventMethodInfo ParseMethodName(std::string_view pretty) {
    constexpr std::string_view LEAD = "Method = ";
    std::string_view name = pretty;
    if (const auto at = pretty.find(LEAD); at != std::string_view::npos) {
        name = pretty.substr(at + LEAD.size());
        name = name.substr(0, name.find_first_of(";]"));
    }
    if (name.starts_with('&')) name.remove_prefix(1);
    // The last "::" outside template arguments parts the class from the method.
    int nesting = 0;
    size_t methodAt = 0, classAt = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++nesting;
        if (name[i] == '>') --nesting;
        if (nesting == 0 && name[i] == ':' && name[i + 1] == ':') {
            classAt = methodAt;
            methodAt = i + 2;
        }
    }
    EventMethodInfo info;
    info.methodName = std::string(name.substr(methodAt));
    if (methodAt >= 2) {
        std::string_view owner = name.substr(classAt, methodAt - 2 - classAt);
        info.className = std::string(owner.substr(0, owner.find('<')));
    }
    return info;
}

}  // namespace event_detail

struct EventMgr::_State {
    _State() {
        _pendingOps.reserve(10);
        _handlers.reserve(30);
        _handlerParamType.reserve(50);
    }

    // The raises running, the one whose end applies the queue among them until it is applied: a change asked for
    // meanwhile (from a handler's text, say) joins the queue rather than changing the lists under the change being
    // applied.
    int _trapInNotifyCallDepth = 0;
    std::vector<_EventOpInfo> _pendingOps;
    std::unordered_map<int, std::vector<std::unique_ptr<_EventHandler>>> _handlers;
    std::unordered_map<int, std::vector<const std::type_info*>> _handlerParamType;
};

EventMgr::_State& EventMgr::_Get() {
    return Immortal<_State>();
}

// The handler record.

EventMgr::_EventHandler::_EventHandler(std::unique_ptr<EventCallbackBase> hostHandler)
    : _hostHandler(std::move(hostHandler)), _hostHandlerMethodInfo(&_hostHandler->methodInfo()) {}

bool EventMgr::_EventHandler::Equals(const _EventHandler& other) const {
    if (_hostHandler) return other._hostHandler && *_hostHandler == *other._hostHandler;
    if (other._hostHandler) return false;
    return _luaHandler.valid() && other._luaHandler.valid() && _luaHandler == other._luaHandler;
}

std::string EventMgr::_EventHandler::ToString() const {
    if (_hostHandlerMethodInfo) {
        return Format("Class:{0} Method:{1}", _hostHandlerMethodInfo->className, _hostHandlerMethodInfo->methodName);
    }
    if (_self.valid()) return Format("LuaObj:{0}", _self.ToString());
    return "EventMgr._EventHandler";
}

// Registration.

EventMgr::_EventOpInfo EventMgr::_MakeOp(_EventOpType type, int evId, std::unique_ptr<_EventHandler> handler) {
    _EventOpInfo op(type);
    op.evId = evId;
    op.handler = std::move(handler);
    return op;
}

void EventMgr::_RegisterHost(int evId, std::unique_ptr<EventCallbackBase> callback) {
    _Register(_MakeOp(_EventOpType::Register, evId, std::make_unique<_EventHandler>(std::move(callback))));
}

void EventMgr::Register(int evId, LuaFunction handler) {
    if (!handler) throw Error("an event handler needs its function");
    _Register(_MakeOp(_EventOpType::Register, evId, std::make_unique<_EventHandler>(std::move(handler))));
}

void EventMgr::Register(int evId, LuaTable self, LuaFunction handler) {
    if (!handler) throw Error("an event handler needs its function");
    _Register(
        _MakeOp(_EventOpType::Register, evId, std::make_unique<_EventHandler>(std::move(self), std::move(handler))));
}

void EventMgr::_UnRegisterHost(int evId, std::unique_ptr<EventCallbackBase> callback) {
    _UnRegister(_MakeOp(_EventOpType::UnRegister, evId, std::make_unique<_EventHandler>(std::move(callback))));
}

void EventMgr::UnRegister(int evId, LuaFunction handler) {
    if (!handler) throw Error("an event handler needs its function");
    _UnRegister(_MakeOp(_EventOpType::UnRegister, evId, std::make_unique<_EventHandler>(std::move(handler))));
}

// Nothing is marked: the handlers stay callable until the change is applied.
void EventMgr::UnRegisterId(int evId) {
    _Register(_MakeOp(_EventOpType::UnRegisterId, evId, nullptr));
}

void EventMgr::UnRegisterAll() {
    _Register(_MakeOp(_EventOpType::UnRegisterAll, 0, nullptr));
}

// Applies the change at once when no raise runs, else queues it.
void EventMgr::_Register(_EventOpInfo eventOp) {
    auto& state = _Get();
    if (state._trapInNotifyCallDepth <= 0) {
        _DoEventOp(eventOp);
    } else {
        state._pendingOps.push_back(std::move(eventOp));
    }
}

void EventMgr::_UnRegister(_EventOpInfo eventOp) {
    auto& state = _Get();
    if (state._trapInNotifyCallDepth <= 0) {
        _DoEventOp(eventOp);
        return;
    }
    // A key that matches nothing stored is dropped: it does not cancel a queued registration.
    _EventHandler* stored = _GetEventHandler(eventOp);
    if (!stored) return;
    stored->isWillRemove(true);
    state._pendingOps.push_back(std::move(eventOp));
}

EventMgr::_EventHandler* EventMgr::_GetEventHandler(const _EventOpInfo& opInfo) {
    auto& handlers = _Get()._handlers;
    const auto found = handlers.find(opInfo.evId);
    if (found == handlers.end()) return nullptr;
    for (auto& handler : found->second) {
        if (handler->Equals(*opInfo.handler)) return handler.get();
    }
    return nullptr;
}

void EventMgr::_DoEventOp(_EventOpInfo& opInfo) {
    auto& state = _Get();
    switch (opInfo.opType) {
        case _EventOpType::Register: {
            auto& list = state._handlers[opInfo.evId];
            _EventHandler& handler = *opInfo.handler;
            if (const EventMethodInfo* info = handler.GetHostHandlerMethodInfo();
                info && !state._handlerParamType.contains(opInfo.evId)) {
                std::vector<const std::type_info*> types;
                types.reserve(info->parameterTypes.size());
                types.assign(info->parameterTypes.begin(), info->parameterTypes.end());
                state._handlerParamType.emplace(opInfo.evId, std::move(types));
            }
            for (const auto& stored : list) {
                if (stored->Equals(handler)) {
                    Log::Warn<EventMgr>("Repeat register event {0}, handler:{1}", opInfo.evId, handler.ToString());
                    return;
                }
            }
            list.push_back(std::move(opInfo.handler));
            break;
        }
        case _EventOpType::UnRegister: {
            const auto found = state._handlers.find(opInfo.evId);
            if (found == state._handlers.end()) return;
            auto& list = found->second;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!(*it)->Equals(*opInfo.handler)) continue;
                list.erase(it);
                if (list.empty()) {
                    state._handlers.erase(found);
                    state._handlerParamType.erase(opInfo.evId);
                }
                return;
            }
            break;
        }
        case _EventOpType::UnRegisterId:
            state._handlers.erase(opInfo.evId);
            break;
        case _EventOpType::UnRegisterAll:
            state._handlers.clear();
            break;
        case _EventOpType::Notify:
            break;
    }
}

void EventMgr::_ProcessPendingOps() {
    auto& state = _Get();
    // The queue is taken before it is applied, so that what is asked for meanwhile goes to a fresh one, applied
    // after it in the order asked.
    while (!state._pendingOps.empty()) {
        std::vector<_EventOpInfo> batch;
        batch.reserve(10);
        batch.swap(state._pendingOps);
        for (auto& op : batch) _DoEventOp(op);
    }
}

// Raising.

const std::vector<std::unique_ptr<EventMgr::_EventHandler>>* EventMgr::_BeginRaise(int evId) {
    auto& state = _Get();
    ++state._trapInNotifyCallDepth;
    const auto found = state._handlers.find(evId);
    if (found == state._handlers.end()) {
        // The queue waits for the raise that is still running, or for the next one.
        --state._trapInNotifyCallDepth;
        return nullptr;
    }
    return &found->second;
}

void EventMgr::_EndRaise() {
    auto& state = _Get();
    // The last raise counts until the queue is applied: a raise nested in the application (a handler's text
    // raising an event) ends above it and leaves its changes to this loop.
    const ScopeExit ended([&state] { --state._trapInNotifyCallDepth; });
    if (state._trapInNotifyCallDepth == 1) _ProcessPendingOps();
}

void EventMgr::_LogFailure(int evId, const _EventHandler& handler, const std::exception& failure) {
    Log::Err<EventMgr>("Failed to notify event[{0}], handler:{1}, {2}:{3} Stacktrace:{4}", evId, handler.ToString(),
                       ExceptionType(failure), failure.what(), ExceptionTrace(failure));
}

void EventMgr::Notify(int evId) {
    _Raise(evId, [evId](const _EventHandler& handler) { handler.Call(evId); });
}

void EventMgr::NotifyFromLua(int evId, double first, double second) {
    auto& state = _Get();
    const auto types = state._handlerParamType.find(evId);
    if (types == state._handlerParamType.end()) return;
    ++state._trapInNotifyCallDepth;
    try {
        // Every native handler takes at most one value, so no recorded list has a second type to convert to.
        if (types->second.size() < 2) {
            throw std::out_of_range(Format("the handlers of event {0} take {1} values, not 2", evId,
                                           static_cast<int>(types->second.size())));
        }
        static_cast<void>(first);
        static_cast<void>(second);
    } catch (const std::exception& failure) {
        Log::Err<EventMgr>("Failed to notify event[{0}, e:{1}", evId,
                           Format("{0}: {1}", ExceptionType(failure), failure.what()));
    }
    _EndRaise();
}

}  // namespace stage
