/*
 * Runs one current WebSocket beneath NetCore's queues and turns its callbacks into connection
 * state and events. Connect raises the generation and installs a new socket, and a callback
 * changes the state only if it carries the current generation. Disconnect clears the flags,
 * detaches the socket and parks it in _closing while its handshake runs, until _Release frees it.
 */
#include "base/util/log.h"
#include "net/net_core.h"
#include "platform/util/format.h"
#include "platform/websocket/byte_pool.h"
#include "platform/websocket/web_socket.h"

namespace stage {
namespace {

constexpr int PING_MILLISECONDS = 5000;
constexpr int NO_SOCKET_LATENCY = 50;

}  // namespace

NetClient::NetClient() = default;

NetClient::~NetClient() {
    // The send thread calls _DoSendMsg, which uses this class's socket and mutex. It has to be
    // joined before those members are destroyed, and the base destructor would run too late for
    // that.
    Quit();
}

bool NetClient::hasWebSocket() const {
    const std::lock_guard lock(_socketMutex);
    return _webSocket != nullptr;
}

int NetClient::latency() const {
    const std::lock_guard lock(_socketMutex);
    return _webSocket ? _webSocket->latency() : NO_SOCKET_LATENCY;
}

void NetClient::Connect(const std::string& host, int port) {
    if (_isConnected || _isConnecting) return;
    _isConnecting = true;
    // Callbacks carry the generation of their socket: those of a socket that a newer one replaced change nothing.
    const uint64_t generation = ++_generation;
    auto socket = std::make_unique<WebSocket>(Format("ws://{0}:{1}", host, port));
    // Ownership moves to _webSocket before Open. The closing callbacks also use this pointer to
    // find their socket in _closing.
    WebSocket* raw = socket.get();
    socket->SetPing(PING_MILLISECONDS, true);
    socket->SetCallbacks({
        .onOpen = [this, generation] { OnOpened(generation); },
        .onMessage = [this, generation](Bytes bytes) { OnMessageReceived(generation, std::move(bytes)); },
        .onClosed = [this, generation, raw](uint16_t code,
                                            std::string message) { OnClosed(generation, raw, code, message); },
        .onError = [this, generation, raw](std::string error) { OnError(generation, raw, error); },
    });
    {
        const std::lock_guard lock(_socketMutex);
        _webSocket = std::move(socket);
    }
    // Called without the lock, because a callback that ends in Disconnect takes _socketMutex
    // itself.
    raw->Open();
}

void NetClient::Disconnect(int errorCode) {
    static_cast<void>(errorCode);
    if (!_isConnected && !_isConnecting) return;
    // Cleared before Close, so that a closed callback arriving inside it finds the nested
    // Disconnect returning at once. That callback still notifies the closed event, unless a newer
    // Connect has raised the generation.
    _isConnected = false;
    _isConnecting = false;
    _WakeThreads();
    std::unique_ptr<WebSocket> socket;
    {
        // Forgotten first, so that a callback that starts a new connection keeps it.
        const std::lock_guard lock(_socketMutex);
        socket = std::move(_webSocket);
    }
    if (!socket) return;
    try {
        // While connecting, this calls the closed callback before it returns.
        const bool closing = socket->Close();
        if (!closing) {
            socket->ClearCallbacks();
        } else if (socket->state() == WebSocketState::Closing) {
            // Kept until its closed callback arrives.
            _closing.push_back(std::move(socket));
        }
    } catch (const std::exception& failure) {
        Log::Err<NetClient>("Disconnect Exception: Message:{0}", failure.what());
    }
}

void NetClient::_DoSendMsg(std::string_view bytes) {
    // Held during the send, so Disconnect cannot take the socket away halfway. Without a socket
    // the bytes are dropped.
    const std::lock_guard lock(_socketMutex);
    if (_webSocket) _webSocket->Send(bytes);
}

void NetClient::_Release(WebSocket* socket) {
    std::erase_if(_closing, [socket](const auto& each) { return each.get() == socket; });
}

void NetClient::OnOpened(uint64_t generation) {
    if (generation != _generation) return;
    Log::Info<WebSocket>("Socket opened!");
    _isConnected = true;
    _isConnecting = false;
    _WakeThreads();
    _Notify(EventNetConnected);
}

void NetClient::OnMessageReceived(uint64_t generation, Bytes bytes) {
    // A late frame of a replaced socket is not queued; its buffer goes back to the pool.
    if (generation != _generation) return BytePool::Give(std::move(bytes));
    OnReceivedMsg(std::move(bytes));
}

void NetClient::OnClosed(uint64_t generation, WebSocket* socket, uint16_t code, const std::string& message) {
    // Comes before the generation check, since a replaced socket must leave _closing too.
    _Release(socket);
    if (generation != _generation) return;
    Log::Err<WebSocket>("Socket closed: errorCode = {0}, state = {1}, \n msg = {2}", code, WebSocketState::Closed,
                        message);
    // The flags are reset before the event goes out, so a handler can call Connect from inside it;
    // with a flag still set, Connect would do nothing.
    Disconnect(code);
    NetCore::OnClosed();
}

void NetClient::OnError(uint64_t generation, WebSocket* socket, const std::string& error) {
    _Release(socket);
    if (generation != _generation) return;
    Log::Err<WebSocket>("Socket error occured：state = {0}, msg = {1}", WebSocketState::Closed, error);
    Disconnect(-1);
    NetCore::OnConnectError();
}

}  // namespace stage
