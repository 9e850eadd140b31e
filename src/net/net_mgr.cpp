/*
 * Keeps one connection, its two script callbacks and the handler tables in a single _Data, which
 * the static methods reach through _State. The _Data constructor hooks the three _On functions
 * into the client's callback lists, so messages and connection events come back here. A request
 * from the server is looked up by its tag and a response by its session; either is dropped quietly
 * when no handler is found.
 */
#include "net/net_mgr.h"

#include <unordered_map>

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "platform/lua/lua.h"
#include "platform/util/immortal.h"
#include "platform/util/type_name.h"

namespace stage {
namespace {

// Protocol types are declared in the client's namespace.
std::string FullTypeName(const std::type_info& type) {
    return "stage::" + ShortTypeName(type);
}

}  // namespace

struct NetMgr::_Data {
    _Data() {
        _netClient.onReceiveRspMsg.emplace_back(&NetMgr::_OnReceiveRspMsg);
        _netClient.onReceiveReqMsg.emplace_back(&NetMgr::_OnReceiveReqMsg);
        _netClient.onConnectEvent.emplace_back(&NetMgr::_OnConnectEvent);
    }

    NetClient _netClient;  // its constructor starts both threads
    LuaFunction _onConnected;
    LuaFunction _onDisconnected;
    std::unordered_map<int64_t, RpcRspHandler> _rpcRspHandlerDict;
    std::unordered_map<int, RpcReqHandler> _rpcReqHandlerDict;
};

NetMgr::_Data& NetMgr::_State() {
    return Immortal<_Data>();
}

NetClient& NetMgr::_Client() {
    return _State()._netClient;
}

bool NetMgr::Start(const std::string& host, int port, LuaFunction onConnected, LuaFunction onDisconnected) {
    auto& state = _State();
    // A refused start returns before the callbacks are touched, so those of the running connection
    // stay in place.
    if (state._netClient.isConnected() || state._netClient.isConnecting()) {
        Log::Err<NetClient>("Connect to {0}:{1}, could not repeat connect", host, port);
        return false;
    }
    Log::Dbg<NetMgr>("Start host={0}, port={1}", host, port);
    // Stored before Connect, so an event of the new attempt already finds them.
    state._onConnected = std::move(onConnected);
    state._onDisconnected = std::move(onDisconnected);
    state._netClient.Connect(host, port);
    return true;
}

void NetMgr::Disconnect(int errorCode) {
    _Client().Disconnect(errorCode);
}

void NetMgr::Send(std::string_view buff) {
    _Client().Send(buff);
}

void NetMgr::SetConnectHandlers(LuaFunction onConnected, LuaFunction onDisconnected) {
    auto& state = _State();
    state._onConnected = std::move(onConnected);
    state._onDisconnected = std::move(onDisconnected);
}

void NetMgr::Quit() {
    _Client().Quit();
}

bool NetMgr::IsConnected() {
    return _Client().isConnected();
}

int NetMgr::GetLatency() {
    return _Client().latency();
}

void NetMgr::Update() {
    if (IsConnected()) _Client().Dispatch();
}

void NetMgr::_AddMsgHandler(const std::type_info& type, int tag, RpcReqHandler handler) {
    auto& handlers = _State()._rpcReqHandlerDict;
    // The first handler of a tag stays. emplace alone would keep it too, but without a word in the
    // log.
    if (handlers.contains(tag)) {
        Log::Err("net msg type：<{0}> tag:{1} register repeat!", FullTypeName(type), tag);
        return;
    }
    handlers.emplace(tag, std::move(handler));
}

void NetMgr::_OnReceiveReqMsg(int64_t, int tag, SprotoTypeBase* body) {
    auto& handlers = _State()._rpcReqHandlerDict;
    const auto found = handlers.find(tag);
    if (found == handlers.end()) return;
    // A copy is called, so the running handler does not depend on its table entry while it
    // registers others.
    const RpcReqHandler handler = found->second;
    handler(body);
}

void NetMgr::_OnReceiveRspMsg(int64_t session, int, SprotoTypeBase* body) {
    auto& handlers = _State()._rpcRspHandlerDict;
    const auto found = handlers.find(session);
    if (found == handlers.end()) return;
    // Moved out and erased before the call, so a handler runs once: a repeated response with the
    // same session finds nothing, and the handler may itself change the table.
    const RpcRspHandler handler = std::move(found->second);
    handlers.erase(found);
    handler(body);
}

// A close and a failed connect share _onDisconnected, which tells them apart by opCode;
// _onConnected gets no argument. An empty callback is skipped, and EventMgr is notified in either
// case, even of an opCode that neither branch handles.
void NetMgr::_OnConnectEvent(int opCode) {
    auto& state = _State();
    // Copies: the callback may replace them.
    if (opCode == NetCore::EventNetClosed || opCode == NetCore::EventNetConnectError) {
        if (const LuaFunction callback = state._onDisconnected) callback.Call(opCode);
    } else if (opCode == NetCore::EventNetConnected) {
        if (const LuaFunction callback = state._onConnected) callback.Call();
    }
    EventMgr::Notify(opCode);
}

}  // namespace stage
