/*
 * Carries messages between the main thread and the transport through two worker threads. Outgoing
 * ones pass from _QueueSend through _sendMsgQueue to the send thread, which encodes, packs and
 * transmits them. Incoming frames pass from OnReceivedMsg through recvQueue to the decode thread,
 * then through _rcvMsgQueue to Dispatch. _sessionDict ties the two directions together: sending a
 * request stores the decoder that its answer will need. Records come from ObjPool, belong to
 * whoever took them off a queue, and go back after use.
 */
#include "net/net_core.h"

#include "base/event/event_mgr.h"
#include "base/util/log.h"
#include "platform/websocket/byte_pool.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
// The longest single wait of a worker before its loop tests _isQuick and _isConnected again.
constexpr auto PASS = 1000ms;

}  // namespace

// The semaphore.

void CountingSemaphore::Release() {
    {
        const std::lock_guard lock(_mutex);
        ++_count;
    }
    _changed.notify_one();
}

bool CountingSemaphore::TryAcquireFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    // Being woken for good outranks the count: with three counts left, the call still returns
    // false and takes none.
    if (!_changed.wait_for(lock, timeout, [this] { return _count > 0 || _woken; }) || _woken) return false;
    --_count;
    return true;
}

void CountingSemaphore::WakeForGood() {
    {
        const std::lock_guard lock(_mutex);
        _woken = true;
    }
    _changed.notify_all();
}

void RcvMsgData::OnReuse() {
    session = 0;
    tag = 0;
    msg.reset();
    BytePool::Give(std::move(msgData));
    // A moved-from buffer has no promised content, so the record gets a fresh empty one.
    msgData = Bytes();
}

// The core.

NetCore::NetCore() : protocol(Protocol::Instance()) {
    sendStream.reserve(128);
    // Started in the body, when the members the threads use exist. _isConnected is still false, so
    // they rest and make no virtual call while a derived class is being constructed.
    _sendThread = std::thread([this] { _OnSendMsgThread(); });
    _rcvThread = std::thread([this] { _OnRcvMsgThread(); });
}

NetCore::~NetCore() {
    // The threads must have ended before the queues are emptied. _ClearQueues leaves recvQueue
    // alone, so its records are returned here.
    Quit();
    _ClearQueues();
    const std::lock_guard lock(_recvMutex);
    for (RcvMsgData* record : recvQueue) ObjPool::Reuse(record);
}

void NetCore::Connect(const std::string&, int) {}

void NetCore::Disconnect(int) {}

void NetCore::Quit() {
    // Set before the wake-ups, or a woken thread could read the old value and go back to waiting.
    _isQuick = true;
    _sendSem.WakeForGood();
    _rcvSem.WakeForGood();
    _WakeThreads();
    // A thread cannot join itself, hence the id test; joinable() makes a second Quit harmless.
    if (_sendThread.joinable() && _sendThread.get_id() != std::this_thread::get_id()) _sendThread.join();
    if (_rcvThread.joinable() && _rcvThread.get_id() != std::this_thread::get_id()) _rcvThread.join();
}

void NetCore::_WakeThreads() {
    {
        const std::lock_guard lock(_restMutex);
        ++_restEpoch;
    }
    _restCv.notify_all();
}

// True when the thread may work this pass; otherwise it has rested until woken or a second passed.
bool NetCore::_RestWhileDisconnected() {
    if (_isConnected) return true;
    std::unique_lock lock(_restMutex);
    const uint64_t epoch = _restEpoch;
    // A wake that falls between the first check and the lock has already changed the epoch read
    // above. Testing the two flags as well keeps the thread from sleeping through it.
    _restCv.wait_for(lock, PASS, [&] { return _restEpoch != epoch || _isQuick || _isConnected; });
    return false;
}

void NetCore::_Notify(int opCode) {
    // A copy: a handler may add another.
    const auto handlers = onConnectEvent;
    for (const auto& handler : handlers) handler(opCode);
}

void NetCore::_ClearQueues() {
    // A close forgets what was waiting; the records go back to the pool.
    std::deque<SendMsgData*> sends;
    std::deque<RcvMsgData*> received;
    {
        const std::lock_guard lock(_sendQueueMutex);
        // Swapped out so that the lock is held briefly and the records are returned without it.
        sends.swap(_sendMsgQueue);
    }
    {
        const std::lock_guard lock(_rcvQueueMutex);
        received.swap(_rcvMsgQueue);
    }
    for (SendMsgData* record : sends) ObjPool::Reuse(record);
    for (RcvMsgData* record : received) ObjPool::Reuse(record);
}

void NetCore::OnClosed() {
    // Emptied before the handlers run, so that messages they queue are not thrown away with the
    // old ones.
    _ClearQueues();
    _Notify(EventNetClosed);
}

void NetCore::OnConnectError() {
    _ClearQueues();
    _Notify(EventNetConnectError);
}

// Sending.

void NetCore::_QueueSend(int tag, std::unique_ptr<SprotoTypeBase> body, int64_t session) {
    // A message sent while disconnected is logged and dropped, not kept for the next connection.
    if (!_isConnected) {
        Log::Err("SendMsg disconnect!");
        return;
    }
    auto* record = ObjPool::Get<SendMsgData>();
    record->session = session;
    record->tag = tag;
    record->msg = std::move(body);
    {
        const std::lock_guard lock(_sendQueueMutex);
        _sendMsgQueue.push_back(record);
    }
    _sendSem.Release();
}

void NetCore::Send(std::string_view buff) {
    if (!_isConnected) {
        Log::Err("SendMsg disconnect!");
        return;
    }
    // A frame of 65535 bytes still passes; 65536 is refused.
    if (buff.size() > static_cast<size_t>(MAX_PACK_LEN)) {
        Log::Err("Send msg error: data.Length = {0} > {1}", buff.size(), MAX_PACK_LEN);
        return;
    }
    try {
        _DoSendMsg(buff);
    } catch (const std::exception& failure) {
        Log::Err("Send msg error: {0}", failure.what());
    }
}

void NetCore::_OnSendMsgThread() {
    while (!_isQuick) {
        if (!_RestWhileDisconnected()) continue;
        if (!_sendSem.TryAcquireFor(PASS)) continue;
        SendMsgData* record = nullptr;
        {
            const std::lock_guard lock(_sendQueueMutex);
            // Counts can outnumber records, because _ClearQueues removes records without taking
            // their counts. After three cleared messages, up to three passes end here.
            if (_sendMsgQueue.empty()) continue;
            record = _sendMsgQueue.front();
            _sendMsgQueue.pop_front();
        }
        _BeginSendMsg(record->msg.get(), record->session, record->tag);
        ObjPool::Reuse(record);
    }
}

void NetCore::_BeginSendMsg(const SprotoTypeBase* body, int64_t session, int tag) {
    if (!_isConnected) return;
    // An exception that left the thread's function would end the process, so a failure costs this
    // message only.
    try {
        SprotoType::package header;
        header.type(tag);
        // Only a positive session expects an answer. The decoder is stored before the bytes go
        // out, so that even an immediate answer finds it.
        if (session > 0) {
            header.session(session);
            const std::lock_guard lock(_sessionMutex);
            _sessionDict[session] = protocol.GetResponseDecoder(tag);
        }
        const std::lock_guard lock(_sendStreamMutex);
        sendStream.clear();
        header.encode(sendStream);
        // The body follows the header directly in one stream; a null body sends the header alone.
        if (body) body->encode(sendStream);
        SprotoPack(sendStream, sendPack);
        if (sendPack.size() > static_cast<size_t>(MAX_PACK_LEN)) {
            Log::Err("Send msg[tag = {0}] error: data.Length = {1} > {2}", tag, sendPack.size(), MAX_PACK_LEN);
            return;
        }
        _DoSendMsg(sendPack);
    } catch (const std::exception& failure) {
        Log::Err("Send msg error: {0}", failure.what());
    }
}

// Receiving.

void NetCore::OnReceivedMsg(Bytes buf) {
    auto* record = ObjPool::Get<RcvMsgData>();
    record->msgData = std::move(buf);
    {
        const std::lock_guard lock(_recvMutex);
        recvQueue.push_back(record);
    }
    // Released after the push, so the decode thread does not take the count before the frame is
    // there.
    _rcvSem.Release();
}

void NetCore::_OnRcvMsgThread() {
    while (!_isQuick) {
        if (!_RestWhileDisconnected()) continue;
        if (_rcvSem.TryAcquireFor(PASS)) _DecodeRecvMsg();
    }
}

void NetCore::_DecodeRecvMsg() {
    RcvMsgData* record = nullptr;
    {
        const std::lock_guard lock(_recvMutex);
        if (recvQueue.empty()) return;
        record = recvQueue.front();
        recvQueue.pop_front();
    }
    try {
        SprotoUnpack(record->msgData, recvPack);
        // Every field the frame does not carry reads as 0, whatever the frame before carried.
        _pkg.type(0);
        _pkg.session(0);
        const size_t bodyAt = _pkg.init(recvPack, 0);
        record->tag = static_cast<int32_t>(_pkg.type());
        record->session = _pkg.session();
        // Tag and session must be set by now, as the test reads both. A script message skips
        // decoding and keeps its packed bytes.
        if (!record->IsLuaMsg()) {
            // A frame with a type is a request, decoded by its tag. One without is an answer,
            // matched by session alone: session 7 takes the decoder stored when request 7 was
            // sent.
            if (_pkg.HasType()) {
                const auto decoder = protocol.GetRequestDecoder(record->tag);
                if (!decoder) throw SprotoError(Format("no protocol has the tag {0}", record->tag));
                record->msg = decoder(recvPack, bodyAt);
            } else {
                ProtocolBase::Decoder decoder = nullptr;
                bool pending = false;
                {
                    const std::lock_guard lock(_sessionMutex);
                    if (const auto found = _sessionDict.find(record->session); found != _sessionDict.end()) {
                        decoder = found->second;
                        pending = true;
                        // Each session is answered once; a second frame for it is logged as
                        // invalid and dropped.
                        _sessionDict.erase(found);
                    }
                }
                if (!pending) {
                    Log::Err<NetCore>("Invalid session{0}, decode msg = {1} failed!", record->session, record->tag);
                    ObjPool::Reuse(record);
                    return;
                }
                // A null decoder is still a known session, so the answer is delivered without a
                // body.
                if (decoder) record->msg = decoder(recvPack, bodyAt);
            }
        }
    } catch (const std::exception& failure) {
        Log::Err<NetCore>("Dropped a frame of {0} bytes that does not decode: {1}", record->msgData.size(),
                          failure.what());
        ObjPool::Reuse(record);
        return;
    }
    // Queued last, when the record is complete; from here on it belongs to Dispatch.
    const std::lock_guard lock(_rcvQueueMutex);
    _rcvMsgQueue.push_back(record);
}

void NetCore::Dispatch() {
    // A handler that disconnects stops the dispatch at once.
    while (_isConnected) {
        RcvMsgData* record = nullptr;
        {
            // Released before the handlers run, because one that disconnects can reach
            // _ClearQueues, which takes this mutex.
            const std::lock_guard lock(_rcvQueueMutex);
            if (_rcvMsgQueue.empty()) return;
            record = _rcvMsgQueue.front();
            _rcvMsgQueue.pop_front();
        }
        if (record->IsLuaMsg()) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(record->msgData.data());
            const int length = static_cast<int>(record->msgData.size());
            // The span points into the record's buffer, which is given up below, so a handler must
            // copy what it keeps.
            EventMgr::Notify(EventNetLuaMsg, static_cast<int>(record->tag),
                             std::span<const uint8_t>(bytes, record->msgData.size()), length);
        } else {
            // Copies: a handler may add another.
            const auto handlers = record->session <= 0 ? onReceiveReqMsg : onReceiveRspMsg;
            // Routing goes by session: 0 or less reaches onReceiveReqMsg, 7 reaches
            // onReceiveRspMsg. The body is only lent, may be null, and is destroyed when the
            // record is reused.
            for (const auto& handler : handlers) handler(record->session, record->tag, record->msg.get());
        }
        ObjPool::Reuse(record);
    }
}

}  // namespace stage
