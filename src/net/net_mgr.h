#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "net/net_core.h"
#include "platform/lua/lua_ref.h"

namespace stage {

/// The static facade of the server connection. The scripts connect, send their packed frames and hear of the
/// connection through their two callbacks and events 5002 (opened), 5003 (closed) and 5004 (failed), callback first;
/// their messages arrive as event 5001 with the tag, the packed bytes and their length. Native code registers handlers
/// for the few messages the client decodes itself. The connection never reconnects by itself. Main thread only.
class NetMgr {
public:
    using RpcReqHandler = std::function<void(SprotoTypeBase* body)>;
    using RpcRspHandler = std::function<void(SprotoTypeBase* body)>;

    /// False, with an error line, while connected or connecting. Otherwise stores both callbacks (an empty one
    /// replaces the one before) and starts to open "ws://host:port".
    static bool Start(const std::string& host, int port, LuaFunction onConnected, LuaFunction onDisconnected);
    static void Disconnect(int errorCode = 0);
    /// Sends a complete packed frame now, when connected and it is at most 65535 bytes long.
    static void Send(std::string_view buff);
    static void SetConnectHandlers(LuaFunction onConnected, LuaFunction onDisconnected);
    /// Ends both threads of the connection for good; the connection itself stays.
    static void Quit();
    static bool IsConnected();
    /// The round trip of the connection's pings in milliseconds; 50 without a connection or before it is open.
    static int GetLatency();

    /// At most one handler a tag: a second is refused with an error line. Returns the tag either way.
    template <class T>
    static int RegisterMsg(RpcReqHandler rpcReqHandler) {
        const int tag = Protocol::Instance().GetTag<T>();
        _AddMsgHandler(typeid(T), tag, std::move(rpcReqHandler));
        return tag;
    }
    /// Queues a message of the client's own for the send thread, expecting no response.
    template <class T>
    static void Send(std::unique_ptr<typename T::request> rpcReq) {
        _Client().template Send<T>(std::move(rpcReq), 0);
    }

    /// Once a frame: while connected, dispatches what was decoded since the last call.
    static void Update();

private:
    struct _Data;
    static _Data& _State();
    static NetClient& _Client();
    static void _AddMsgHandler(const std::type_info& type, int tag, RpcReqHandler handler);
    static void _OnReceiveReqMsg(int64_t session, int tag, SprotoTypeBase* body);
    static void _OnReceiveRspMsg(int64_t session, int tag, SprotoTypeBase* body);
    static void _OnConnectEvent(int opCode);
};

}  // namespace stage
