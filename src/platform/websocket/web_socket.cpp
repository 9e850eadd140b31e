// The one translation unit that includes Boost.Beast: it is slow to compile.
#include "platform/websocket/web_socket.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <numeric>
#include <optional>
#include <thread>

#include "platform/engine/clock.h"
#include "platform/engine/completions.h"
#include "platform/util/format.h"
#include "platform/websocket/byte_pool.h"

namespace stage {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

constexpr auto CONNECT_TIMEOUT = 30s;
// 16 << 20 is 16,777,216 bytes; a longer incoming message fails the read, and with it the
// connection.
constexpr size_t MAX_MESSAGE = 16 << 20;
constexpr size_t PINGS_AVERAGED = 5;
constexpr int LATENCY_BEFORE_PONG = 50;
constexpr uint16_t NO_STATUS = 1005;  // a close without a code
constexpr uint16_t ABNORMAL = 1006;   // the connection dropped without a close

// Every connection's I/O runs here. It is a function static, so the end of the process joins it.
class IoThread {
public:
    // The guard keeps run() from returning while no I/O is pending. The thread member is declared
    // last, so the context and guard it relies on are built before it starts.
    IoThread() : _guard(_context.get_executor()), _thread([this] { _context.run(); }) {}
    ~IoThread() { Stop(); }

    net::io_context& context() { return _context; }
    // Handlers still queued are dropped, not run. This joins the I/O thread, so it must not be
    // called from one of that thread's own handlers.
    void Stop() {
        _guard.reset();
        _context.stop();
        if (_thread.joinable()) _thread.join();
    }

private:
    net::io_context _context;
    net::executor_work_guard<net::io_context::executor_type> _guard;
    std::thread _thread;
};

IoThread& Io() {
    static IoThread io;
    return io;
}

struct Address {
    std::string host, port, target;
};

std::optional<Address> ParseUri(std::string_view uri) {
    constexpr std::string_view SCHEME = "ws://";
    if (!uri.starts_with(SCHEME)) return std::nullopt;
    uri.remove_prefix(SCHEME.size());
    Address address;
    const auto slash = uri.find('/');
    address.target = slash == std::string_view::npos ? "/" : std::string(uri.substr(slash));
    std::string_view authority = uri.substr(0, slash);
    // An IPv6 host has colons of its own, so its brackets mark where it ends: "[::1]:8080" gives
    // host "::1" and leaves ":8080" for the port. Anything but a colon after the bracket is
    // refused.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = authority.substr(1, close - 1);
        authority.remove_prefix(close + 1);
        if (!authority.empty() && !authority.starts_with(':')) return std::nullopt;
        address.port = authority.empty() ? "80" : std::string(authority.substr(1));
    } else {
        const auto colon = authority.rfind(':');
        address.host = authority.substr(0, colon);
        address.port = colon == std::string_view::npos ? "80" : std::string(authority.substr(colon + 1));
    }
    if (address.host.empty() || address.port.empty()) return std::nullopt;
    return address;
}

}  // namespace

// Shared by the main thread and the I/O thread, each keeping to its own fields below. Opening runs
// as a chain of handlers, Start, Connect, Handshake, Opened; then Read repeats until Ended. Each
// pending operation holds a shared_ptr to the Impl, which therefore outlives its WebSocket until
// the last handler has run.
struct WebSocket::Impl : std::enable_shared_from_this<Impl> {
    explicit Impl(std::string uri)
        : uri(std::move(uri)), resolver(Io().context()), ws(Io().context()), pingTimer(Io().context()) {}

    // Settings and the state as the main thread has been told it.
    const std::string uri;
    int pingMilliseconds = 0;
    bool pingEnabled = false;
    // Atomic because Send and the getters read it from any thread. It is written on the main
    // thread only, whereas latency is written on the I/O thread.
    std::atomic<WebSocketState> state{WebSocketState::Connecting};
    std::atomic<int> latency{LATENCY_BEFORE_PONG};

    // Main thread only.
    Callbacks callbacks;
    bool started = false;
    bool finished = false;  // the closed or error callback has been given: nothing more is

    // I/O thread only.
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    std::deque<Bytes> writes;
    bool isWriting = false, isPinging = false, isOpen = false, isAborted = false, isClosing = false, hasEnded = false;
    net::steady_timer pingTimer;
    Clock::Duration pingSentAt{};
    std::deque<int> roundTrips;
    // Held from Open until the attempt succeeds, fails or is aborted; every path out of the
    // opening chain has to reset it, or a stepped run would go on waiting.
    std::optional<PendingWork> opening;

    // Runs `deliver` on the main thread unless the connection has already given its last callback.
    template <class Deliver>
    void ToMain(Deliver deliver) {
        // `finished` belongs to the main thread, so it is tested at delivery and not when posting.
        // A Close made in between therefore still silences what was already on its way.
        Completions::Post([self = shared_from_this(), deliver = std::move(deliver)]() mutable {
            if (!self->finished) deliver(*self);
        });
    }

    void Fail(std::string error) {
        ToMain([error = std::move(error)](Impl& self) {
            self.finished = true;
            self.state = WebSocketState::Closed;
            // The callback is copied before the call, because it may replace the callbacks or
            // destroy the WebSocket while it runs.
            if (auto onError = self.callbacks.onError) onError(error);
        });
        // Released only after the error is posted, so a waiting stepped run cannot move on before
        // the result is queued.
        opening.reset();
    }

    void Closed(uint16_t code, std::string message) {
        ToMain([code, message = std::move(message)](Impl& self) {
            self.finished = true;
            self.state = WebSocketState::Closed;
            if (auto onClosed = self.callbacks.onClosed) onClosed(code, message);
        });
    }

    // Runs on the I/O thread, so even a malformed address is reported later through onError, not
    // from inside Open.
    void Start() {
        const auto address = ParseUri(uri);
        if (!address) return Fail(Format("\"{0}\" is no ws:// address", uri));
        resolver.async_resolve(address->host, address->port,
                               [self = shared_from_this(), address = *address](beast::error_code error,
                                                                               tcp::resolver::results_type found) {
                                   // The abort is tested before the error, since Abort's own
                                   // cancelling arrives here as an error and must not be reported
                                   // as a failed lookup. Connect and Handshake do the same.
                                   if (self->isAborted) return self->opening.reset();
                                   if (error)
                                       return self->Fail(Format("cannot find {0}: {1}", address.host, error.message()));
                                   self->Connect(address, found);
                               });
    }

    void Connect(const Address& address, const tcp::resolver::results_type& found) {
        // One deadline covers the whole attempt, however many endpoints the lookup found.
        beast::get_lowest_layer(ws).expires_after(CONNECT_TIMEOUT);
        beast::get_lowest_layer(ws).async_connect(
            found, [self = shared_from_this(), address](beast::error_code error, const tcp::endpoint&) {
                if (self->isAborted) return self->opening.reset();
                if (error) return self->Fail(Format("cannot connect to {0}: {1}", self->uri, error.message()));
                self->Handshake(address);
            });
    }

    void Handshake(const Address& address) {
        // The connect deadline would otherwise keep running and cut off the connection 30 seconds
        // after connecting began. From here the WebSocket stream applies its own timeouts.
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws.read_message_max(MAX_MESSAGE);
        // Captures a plain `this` because ws, a member, stores the callback: a shared_ptr here
        // would be a cycle that keeps the Impl alive for good. Control frames are handled as part
        // of a read, so pongs are noticed only while Read keeps going.
        ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::pong) _Pong();
        });
        ws.async_handshake(address.host + ":" + address.port, address.target,
                           [self = shared_from_this()](beast::error_code error) {
                               if (self->isAborted) return self->opening.reset();
                               if (error)
                                   return self->Fail(Format("no WebSocket at {0}: {1}", self->uri, error.message()));
                               self->Opened();
                           });
    }

    void Opened() {
        isOpen = true;
        ws.binary(true);
        // Posted before the first Read, so that no message can be queued ahead of the open
        // callback, and before `opening` is released, as in Fail.
        ToMain([](Impl& self) {
            self.state = WebSocketState::Open;
            if (auto onOpen = self.callbacks.onOpen) onOpen();
        });
        opening.reset();
        Read();
        if (pingEnabled && pingMilliseconds > 0) Ping();
    }

    // Keeps exactly one read outstanding, as the stream requires: each completion starts the next,
    // and an error ends the loop through Ended.
    void Read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return self->Ended(error);
            // The connection speaks binary messages: a text message is not one of them.
            if (!self->ws.got_binary()) {
                self->buffer.consume(self->buffer.size());
                return self->Read();
            }
            // Copied out because `buffer` is reused by the next read, which may start long before
            // the main thread takes this message.
            Bytes message = BytePool::Take(self->buffer.size());
            const auto data = self->buffer.cdata();  // a flat buffer is one piece
            message.append(static_cast<const char*>(data.data()), data.size());
            self->buffer.consume(self->buffer.size());
            self->ToMain([message = std::move(message)](Impl& impl) mutable {
                if (auto onMessage = impl.callbacks.onMessage) {
                    onMessage(std::move(message));
                } else {
                    BytePool::Give(std::move(message));
                }
            });
            self->Read();
        });
    }

    // Reached from the failing read and from the end of the closing handshake; `hasEnded` lets
    // only the first of them report.
    void Ended(beast::error_code error) {
        // A read cut short by our own closing handshake: the handshake's end reports.
        if (isClosing && error == net::error::operation_aborted) return;
        if (std::exchange(hasEnded, true)) return;
        isOpen = false;
        pingTimer.cancel();
        for (auto& bytes : writes) BytePool::Give(std::move(bytes));
        writes.clear();
        if (isAborted) return;
        // A peer's close with code 1000 is passed on as 1000 with its reason, and one without a
        // code as 1005. Any other error, such as a dropped connection, becomes 1006 with the
        // error's text.
        if (error == websocket::error::closed) {
            const auto& reason = ws.reason();
            return Closed(reason.code == websocket::close_code::none ? NO_STATUS : uint16_t(reason.code),
                          std::string(reason.reason.data(), reason.reason.size()));
        }
        Closed(ABNORMAL, error.message());
    }

    // The stream allows one write at a time, so messages queue here and go out in the order they
    // were sent. Only an idle writer needs starting; a running one takes the next message itself.
    void Write(Bytes bytes) {
        if (!isOpen) return BytePool::Give(std::move(bytes));
        writes.push_back(std::move(bytes));
        if (!isWriting) _WriteNext();
    }

    void _WriteNext() {
        isWriting = true;
        // net::buffer only points at the bytes, so the message stays at the front of the queue
        // instead of being moved out. Adding to the back of a deque leaves it in place.
        ws.async_write(net::buffer(writes.front()), [self = shared_from_this()](beast::error_code error, size_t) {
            if (!self->writes.empty()) {
                BytePool::Give(std::move(self->writes.front()));
                self->writes.pop_front();
            }
            // A failed write ends the connection; the read in progress reports it.
            if (error || self->writes.empty()) {
                self->isWriting = false;
                return;
            }
            self->_WriteNext();
        });
    }

    // Waits first, so the first ping goes out one interval after opening. The handler then arms
    // the timer again until the connection ends.
    void Ping() {
        pingTimer.expires_after(std::chrono::milliseconds(pingMilliseconds));
        pingTimer.async_wait([self = shared_from_this()](beast::error_code error) {
            // Cancelling the timer cannot recall a handler that is already queued, hence the check
            // of isOpen as well.
            if (error || !self->isOpen) return;
            // One ping at a time: the stream takes no second while the first waits behind a long write.
            if (!self->isPinging) {
                self->isPinging = true;
                self->pingSentAt = Clock::Now();
                self->ws.async_ping({}, [self](beast::error_code) { self->isPinging = false; });
            }
            self->Ping();
        });
    }

    void _Pong() {
        const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - pingSentAt);
        roundTrips.push_back(static_cast<int>(roundTrip.count()));
        if (roundTrips.size() > PINGS_AVERAGED) roundTrips.pop_front();
        // A whole-number mean of the last five: after 10, 20, 30, 40 and 50 ms it is 30; a sixth
        // of 60 pushes out the 10 and gives 200 / 5 = 40.
        latency = std::accumulate(roundTrips.begin(), roundTrips.end(), 0) / static_cast<int>(roundTrips.size());
    }

    // The caller let go while connecting: stop quietly.
    void Abort() {
        isAborted = true;
        resolver.cancel();
        beast::error_code ignored;
        // Makes a pending connect or handshake complete with an error, and its handler then
        // releases `opening`. If the handshake had already succeeded, the read fails instead and
        // Ended stays silent.
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

    void CloseHandshake() {
        if (!isOpen) return;
        isClosing = true;
        ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code error) {
            // Cleared first, because Ended ignores operation_aborted while isClosing is set and
            // would swallow the handshake's own failure. Success is passed on as `closed`, so that
            // Ended reports the code and reason of the peer's reply.
            self->isClosing = false;
            self->Ended(error ? error : beast::error_code(websocket::error::closed));
        });
    }
};

WebSocket::WebSocket(std::string uri) : _impl(std::make_shared<Impl>(std::move(uri))) {}

// The callbacks go first, since Close may call onClosed directly. Setting `finished` last drops
// whatever is still posted, while the handlers keep the Impl alive to complete the closing.
WebSocket::~WebSocket() {
    ClearCallbacks();
    Close();
    _impl->finished = true;
}

// These are plain fields that the I/O thread reads; posting Start from Open is what makes the
// values visible there.
void WebSocket::SetPing(int milliseconds, bool enabled) {
    _impl->pingMilliseconds = milliseconds;
    _impl->pingEnabled = enabled;
}

void WebSocket::SetCallbacks(Callbacks callbacks) {
    _impl->callbacks = std::move(callbacks);
}

void WebSocket::Open() {
    if (std::exchange(_impl->started, true)) return;
    _impl->opening.emplace();
    net::post(Io().context(), [impl = _impl] { impl->Start(); });
}

void WebSocket::Send(std::string_view bytes) {
    // Tests the state the main thread was told, so a message sent before the open callback is due
    // is dropped. Write checks again on the I/O thread, as the connection may have ended
    // meanwhile.
    if (_impl->state != WebSocketState::Open) return;
    Bytes copy = BytePool::Take(bytes.size());
    copy.append(bytes);
    net::post(Io().context(), [impl = _impl, copy = std::move(copy)]() mutable { impl->Write(std::move(copy)); });
}

bool WebSocket::Close() {
    switch (_impl->state.load()) {
        case WebSocketState::Open:
            // Set at once, so further sends are dropped and a second Close returns false while the
            // handshake runs.
            _impl->state = WebSocketState::Closing;
            net::post(Io().context(), [impl = _impl] { impl->CloseHandshake(); });
            return true;
        case WebSocketState::Connecting: {
            _impl->state = WebSocketState::Closed;
            // The I/O thread may already have posted an open or an error; `finished` discards it.
            // That is also why onClosed is called directly below: ToMain would drop it too.
            _impl->finished = true;
            if (_impl->started) net::post(Io().context(), [impl = _impl] { impl->Abort(); });
            if (auto onClosed = _impl->callbacks.onClosed) onClosed(NO_STATUS, "");
            return true;
        }
        default:
            return false;
    }
}

WebSocketState WebSocket::state() const {
    return _impl->state;
}

int WebSocket::latency() const {
    return _impl->latency;
}

}  // namespace stage
