#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/pool/obj_pool.h"
#include "net/sproto_message.h"
#include "platform/util/file.h"

namespace stage {

class WebSocket;

/// A counting semaphore whose waits end at a deadline, or at once when it is woken for good.
class CountingSemaphore {
public:
    void Release();
    /// True when a count was taken; false at the deadline or once woken for good.
    bool TryAcquireFor(std::chrono::milliseconds timeout);
    /// Every wait, present and future, returns at once.
    void WakeForGood();

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int64_t _count = 0;
    bool _woken = false;
};

/// A message of the client's own on its way to the send thread.
class SendMsgData final : public IReusableObj {
public:
    int64_t session = 0;
    int32_t tag = 0;
    std::unique_ptr<SprotoTypeBase> msg;

    void OnReuse() override {
        session = 0;
        tag = 0;
        msg.reset();
    }
};

/// A received frame, and once decoded its message.
class RcvMsgData final : public IReusableObj {
public:
    int64_t session = 0;
    int32_t tag = 0;
    /// The decoded body; empty for a message of the scripts.
    std::unique_ptr<SprotoTypeBase> msg;
    /// The frame as received, from BytePool.
    Bytes msgData;

    bool IsLuaMsg() const { return MsgInfoDefs::IsLuaMsgId(tag) || MsgInfoDefs::IsLuaSession(session); }
    void OnReuse() override;
};

/// The connection's core: the send thread frames the client's own messages, the decode thread unpacks and decodes
/// received frames, and `Dispatch` hands decoded messages over on the main thread. Both threads start with it and run
/// until `Quit`, which is final; while not connected they rest without taking counts or using the processor.
class NetCore {
public:
    using RpcRspNtyHandler = std::function<void(int64_t session, int tag, SprotoTypeBase* body)>;
    using OnConnectEvent = std::function<void(int opCode)>;

    static constexpr int MAX_PACK_LEN = 0xFFFF;
    /// The events of the scripts' messages (tag, packed frame, length) and of the connection: opened, closed,
    /// could not open. The last three are also the op codes of `onConnectEvent`.
    static constexpr int EventNetLuaMsg = 5001;
    static constexpr int EventNetConnected = 5002;
    static constexpr int EventNetClosed = 5003;
    static constexpr int EventNetConnectError = 5004;

    NetCore();
    virtual ~NetCore();
    NetCore(const NetCore&) = delete;
    NetCore& operator=(const NetCore&) = delete;

    // Each is called in the order added. Main thread.
    std::vector<RpcRspNtyHandler> onReceiveRspMsg;
    std::vector<RpcRspNtyHandler> onReceiveReqMsg;
    std::vector<OnConnectEvent> onConnectEvent;

    virtual bool isConnected() const { return false; }
    virtual bool isConnecting() const { return false; }
    virtual void Connect(const std::string& host, int port);
    virtual void Disconnect(int errorCode);
    /// Ends both threads for good, at once; the connection stays as it is.
    void Quit();

    /// Queues a message of the client's own for the send thread. Main thread.
    template <class T>
    void Send(std::unique_ptr<SprotoTypeBase> body, int64_t session) {
        _QueueSend(protocol.GetTag<T>(), std::move(body), session);
    }
    /// Sends a packed frame of the scripts now, on the calling thread.
    void Send(std::string_view buff);
    /// Hands the decoded messages over: the scripts' as event 5001. Main thread.
    void Dispatch();
    /// Takes over a received frame (bytes from BytePool).
    void OnReceivedMsg(Bytes buf);

protected:
    /// Empty the decoded and send queues and notify 5003 or 5004.
    void OnClosed();
    void OnConnectError();
    void _Notify(int opCode);

    /// Hands the bytes to the transport as one binary message. Any thread.
    virtual void _DoSendMsg(std::string_view bytes) { static_cast<void>(bytes); }

    /// Threads rest until this changes, or a second passes.
    void _WakeThreads();

    const ProtocolBase& protocol;
    // Written on the main thread; both threads read them at the start of each pass.
    std::atomic<bool> _isConnected{false};
    std::atomic<bool> _isConnecting{false};

private:
    void _QueueSend(int tag, std::unique_ptr<SprotoTypeBase> body, int64_t session);
    bool _RestWhileDisconnected();
    void _OnSendMsgThread();
    void _BeginSendMsg(const SprotoTypeBase* body, int64_t session, int tag);
    void _OnRcvMsgThread();
    void _DecodeRecvMsg();
    void _ClearQueues();

    std::mutex _recvMutex;
    std::deque<RcvMsgData*> recvQueue;
    Bytes sendPack;    // send thread
    Bytes recvPack;    // decode thread
    Bytes sendStream;  // under _sendStreamMutex
    std::mutex _sendStreamMutex;
    std::mutex _sessionMutex;
    std::unordered_map<int64_t, ProtocolBase::Decoder> _sessionDict;
    std::atomic<bool> _isQuick{false};
    CountingSemaphore _sendSem;
    std::mutex _sendQueueMutex;
    std::deque<SendMsgData*> _sendMsgQueue;
    std::mutex _rcvQueueMutex;
    std::deque<RcvMsgData*> _rcvMsgQueue;
    CountingSemaphore _rcvSem;
    SprotoType::package _pkg;  // decode thread
    std::mutex _restMutex;
    std::condition_variable _restCv;
    uint64_t _restEpoch = 0;
    std::thread _sendThread;
    std::thread _rcvThread;
};

/// The transport: one WebSocket connection at a time, ws:// to the host and port.
class NetClient final : public NetCore {
public:
    NetClient();
    ~NetClient() override;

    bool isConnected() const override { return _isConnected; }
    bool isConnecting() const override { return _isConnecting; }
    void Connect(const std::string& host, int port) override;
    void Disconnect(int errorCode) override;
    /// The round trip of the connection's pings; 50 without a connection or before it is open.
    int latency() const;
    bool hasWebSocket() const;

protected:
    void _DoSendMsg(std::string_view bytes) override;

private:
    void OnOpened(uint64_t generation);
    void OnMessageReceived(uint64_t generation, Bytes bytes);
    void OnClosed(uint64_t generation, WebSocket* socket, uint16_t code, const std::string& message);
    void OnError(uint64_t generation, WebSocket* socket, const std::string& error);
    void _Release(WebSocket* socket);

    // The send thread sends through it, so it is swapped under the lock; the main thread does everything else.
    mutable std::mutex _socketMutex;
    std::unique_ptr<WebSocket> _webSocket;
    // Sockets let go while their closing handshake runs, until their closed callback arrives.
    std::vector<std::unique_ptr<WebSocket>> _closing;
    uint64_t _generation = 0;
};

}  // namespace stage
