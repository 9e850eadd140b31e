/*
 * Runs a WebSocket server whose network work happens in handlers on one background thread. Accept
 * takes connections one after another and remembers the latest as newest; once its handshake ends,
 * a connection reads in a loop and writes from a queue. Calls that act on a connection are posted
 * to that thread through OnNewest, so a connection's own fields need no lock. The received
 * messages, the count of connections and the message handler are shared with the test's thread,
 * and the mutex guards them.
 */
#include "support/web_socket_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace stage {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct TestWebSocketServer::Impl {
    // The handlers of its reads and writes hold a shared_ptr to the connection, so it lives while
    // one is pending, even after a later connection has replaced it as newest.
    struct Connection : std::enable_shared_from_this<Connection> {
        Connection(tcp::socket socket, Impl& server) : ws(std::move(socket)), server(server) {}

        void Start() {
            ws.binary(true);
            ws.async_accept([self = shared_from_this()](beast::error_code error) {
                if (error) return;
                self->open = true;
                self->Read();
                // The list is taken out before it is walked, so the actions run once, in the order
                // they were queued. As open is already true, later actions no longer come here.
                for (auto& action : std::exchange(self->whenOpen, {})) action(*self);
            });
        }
        // Handles one message and then calls itself for the next, so at most one read is pending.
        // Beast answers pings and closes as part of reading, so a connection that starts no more
        // reads stops answering them too.
        void Read() {
            if (stalled) return;
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, size_t) {
                if (error) return;
                std::string message = beast::buffers_to_string(self->buffer.data());
                self->buffer.consume(self->buffer.size());
                std::function<void(const std::string&, const std::function<void(std::string)>&)> handler;
                {
                    const std::lock_guard lock(self->server.mutex);
                    self->server.received.push_back(message);
                    // Copied under the lock and called outside it, so that the handler may itself
                    // call methods that take the mutex, such as Received, without a deadlock.
                    handler = self->server.onMessage;
                }
                self->server.changed.notify_all();
                if (handler) handler(message, [self](std::string reply) { self->Write(std::move(reply), 0); });
                self->Read();
            });
        }
        // Beast allows one message write at a time, so only a message that finds the queue empty
        // starts writing, and each finished write starts the next. An entry stays at the front
        // until its write ends, because the buffers point into its string.
        void Write(std::string bytes, size_t pieceSize, bool isText = false) {
            writes.push_back({std::move(bytes), pieceSize, isText});
            if (writes.size() == 1) WriteNext();
        }
        void WriteNext() {
            auto& [bytes, pieceSize, isText] = writes.front();
            ws.text(isText);
            if (pieceSize == 0 || pieceSize >= bytes.size()) {
                ws.async_write(net::buffer(bytes), [self = shared_from_this()](beast::error_code, size_t) {
                    self->writes.pop_front();
                    if (!self->writes.empty()) self->WriteNext();
                });
                return;
            }
            WritePiece(0);
        }
        // Sends the front message from byte `at` on, one frame for each call. Ten bytes in pieces
        // of 4 go out as 4, 4 and 2, the last marked as final. With cutAt at 5, the pieces at 0
        // and 4 are sent and the cut comes at 8, the first piece to start at or after 5.
        void WritePiece(size_t at) {
            auto& [bytes, pieceSize, isText] = writes.front();
            if (cutAt && at >= *cutAt) {
                // Cut the connection in the middle of the message.
                beast::error_code ignored;
                beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
                beast::get_lowest_layer(ws).socket().close(ignored);
                // The message is left at the front of the queue, so nothing written after the cut
                // is started.
                return;
            }
            const size_t length = std::min(pieceSize, bytes.size() - at);
            const bool last = at + length == bytes.size();
            ws.async_write_some(last, net::buffer(bytes.data() + at, length),
                                [self = shared_from_this(), at, length, last](beast::error_code error, size_t) {
                                    if (!error && !last) return self->WritePiece(at + length);
                                    self->writes.pop_front();
                                    if (!self->writes.empty()) self->WriteNext();
                                });
        }

        websocket::stream<beast::tcp_stream> ws;
        Impl& server;
        beast::flat_buffer buffer;
        std::deque<std::tuple<std::string, size_t, bool>> writes;
        std::optional<size_t> cutAt;  // the byte of the next message at which the connection is cut
        bool stalled = false;
        // The stream is a server's only once its handshake has ended on this side, which may be after the client
        // has read the answer: until then a frame written would go out masked, as a client's.
        bool open = false;
        std::vector<std::function<void(Connection&)>> whenOpen;
    };

    Impl() : acceptor(context, {net::ip::make_address("127.0.0.1"), 0}) {
        // The first accept is queued before the thread starts, since run() returns at once when
        // the context has no work.
        Accept();
        thread = std::thread([this] { context.run(); });
    }
    ~Impl() {
        // stop() makes run() return without waiting for pending operations, and the join then
        // ensures that no handler is using the members as they are destroyed.
        context.stop();
        thread.join();
    }

    void Accept() {
        acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error) return;
            auto connection = std::make_shared<Connection>(std::move(socket), *this);
            {
                const std::lock_guard lock(mutex);
                newest = connection;
                // Counted before the handshake, so WaitForConnections may return while it is still
                // under way; OnNewest holds actions back for that time.
                ++accepted;
            }
            changed.notify_all();
            connection->Start();
            Accept();
        });
    }

    // Runs `action` on the newest connection, on the server's thread, once its handshake has ended there.
    void OnNewest(std::function<void(Connection&)> action) {
        net::post(context, [this, action = std::move(action)]() mutable {
            std::shared_ptr<Connection> connection;
            {
                const std::lock_guard lock(mutex);
                connection = newest;
            }
            // The action is dropped if no connection has been accepted by now, so a test should
            // wait for one before it sends.
            if (!connection) return;
            if (connection->open) {
                action(*connection);
            } else {
                connection->whenOpen.push_back(std::move(action));
            }
        });
    }

    // Declared first and so destroyed last, since the acceptor and the sockets depend on it.
    net::io_context context;
    tcp::acceptor acceptor;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> received;
    std::shared_ptr<Connection> newest;
    int accepted = 0;
    std::function<void(const std::string&, const std::function<void(std::string)>&)> onMessage;
};

TestWebSocketServer::TestWebSocketServer() : _impl(std::make_unique<Impl>()) {
    _port = _impl->acceptor.local_endpoint().port();
}

TestWebSocketServer::~TestWebSocketServer() = default;

std::vector<std::string> TestWebSocketServer::Received() {
    const std::lock_guard lock(_impl->mutex);
    return _impl->received;
}

bool TestWebSocketServer::WaitForReceived(size_t count, std::chrono::milliseconds deadline) {
    std::unique_lock lock(_impl->mutex);
    // The condition is tested before the first wait, so messages that have already arrived return
    // true at once.
    return _impl->changed.wait_for(lock, deadline, [&] { return _impl->received.size() >= count; });
}

bool TestWebSocketServer::WaitForConnections(int count, std::chrono::milliseconds deadline) {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, deadline, [&] { return _impl->accepted >= count; });
}

int TestWebSocketServer::connections() {
    const std::lock_guard lock(_impl->mutex);
    return _impl->accepted;
}

void TestWebSocketServer::Send(std::string_view bytes, size_t pieceSize) {
    // The bytes are copied into the action, as the caller's view may be gone by the time the
    // server's thread runs it.
    _impl->OnNewest([bytes = std::string(bytes), pieceSize](Impl::Connection& connection) mutable {
        connection.Write(std::move(bytes), pieceSize);
    });
}

void TestWebSocketServer::SendText(std::string_view text) {
    _impl->OnNewest([text = std::string(text)](Impl::Connection& connection) mutable {
        connection.Write(std::move(text), 0, true);
    });
}

void TestWebSocketServer::Close(uint16_t code) {
    _impl->OnNewest([code](Impl::Connection& connection) {
        connection.ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), "bye"),
                                  [](beast::error_code) {});
    });
}

// The cut needs a piece that starts at or after cutAt, so pieceSize must be smaller than the
// message, and cutAt no further than the start of the last piece: 8 for ten bytes in pieces of 4.
void TestWebSocketServer::SendAndCut(std::string_view bytes, size_t pieceSize, size_t cutAt) {
    _impl->OnNewest([bytes = std::string(bytes), pieceSize, cutAt](Impl::Connection& connection) mutable {
        connection.cutAt = cutAt;
        connection.Write(std::move(bytes), pieceSize);
    });
}

void TestWebSocketServer::Drop() {
    _impl->OnNewest([](Impl::Connection& connection) {
        beast::error_code ignored;
        // Closes the socket beneath the WebSocket stream, so no close frame goes out.
        beast::get_lowest_layer(connection.ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(connection.ws).socket().close(ignored);
    });
}

void TestWebSocketServer::Stall() {
    _impl->OnNewest([](Impl::Connection& connection) { connection.stalled = true; });
}

void TestWebSocketServer::OnMessage(
    std::function<void(const std::string&, const std::function<void(std::string)>&)> handler) {
    const std::lock_guard lock(_impl->mutex);
    _impl->onMessage = std::move(handler);
}

}  // namespace stage
