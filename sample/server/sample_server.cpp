/*
 * Runs the sample's WebSocket and HTTP endpoints as asynchronous callbacks on one io_context. The
 * constructor starts both accept loops, but connections are handled only while Run drives the
 * context. Each WebSocket client gets a Session, whose frames go through Answer and whose replies
 * and heartbeats share one write queue. An HTTP connection gets a single response and is then shut
 * down. A frame is a header message followed by an optional body message, joined and then packed
 * as a whole.
 */
#include "sample_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <iostream>
#include <thread>

#include "platform/sproto/sproto_schema.h"
#include "platform/util/file.h"

namespace stage::sample {


namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Parses the schema on first use and keeps it for the life of the process, so pointers to its
// types and protocols stay valid.
const SprotoSchema& Schema() {
    static const auto schema = SprotoSchema::Parse(SAMPLE_SCHEMA);
    return *schema;
}

// A null bodyType yields a frame of the header alone. Packing comes after joining because Answer
// unpacks the whole frame before it looks for the end of the header.
std::string Frame(const SprotoValue& header, const SprotoType* bodyType, const SprotoValue& body) {
    const SprotoSchema& schema = Schema();
    Bytes bytes = SprotoSchema::Encode(*schema.FindType("package"), header);
    if (bodyType) bytes += SprotoSchema::Encode(*bodyType, body);
    return SprotoPack(bytes);
}

int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One client: reads frames, answers them, and pushes heartbeats, all on the server's one thread.
class Session : public std::enable_shared_from_this<Session> {
public:
    // The timer takes its executor from _ws, so _ws must stay declared before _timer.
    Session(tcp::socket socket, double heartBeatSeconds)
        : _ws(std::move(socket)), _timer(_ws.get_executor()), _period(heartBeatSeconds) {}

    // Needs a shared_ptr owner already, since shared_from_this throws without one. Each pending
    // operation holds such a pointer, and the session is destroyed when the last handler lets go.
    void Start() {
        _ws.binary(true);
        _ws.async_accept([self = shared_from_this()](beast::error_code error) {
            if (error) return;
            self->Read();
            self->HeartBeat();
        });
    }

private:
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) {
                // Ends the heartbeat wait, whose handler would otherwise keep the session alive
                // and push again.
                self->_timer.cancel();
                return;
            }
            const std::string frame = beast::buffers_to_string(self->_buffer.data());
            // async_read appends to the buffer, so without this the next message would arrive
            // behind the old one.
            self->_buffer.consume(self->_buffer.size());
            try {
                if (std::string answer = Answer(frame); !answer.empty()) self->Write(std::move(answer));
            } catch (const std::exception& failure) {
                std::cerr << "warning: dropped a frame that does not decode: " << failure.what() << std::endl;
            }
            // Reached after a caught exception too: a bad frame costs the client its answer, not
            // its connection.
            self->Read();
        });
    }

    void HeartBeat() {
        Write(HeartBeatFrame(UnixSeconds(), 0));
        // The period may be fractional: 0.5 becomes 500 ms in the clock's own ticks.
        _timer.expires_after(
            std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(_period)));
        _timer.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) self->HeartBeat();
        });
    }

    // A websocket stream allows one async_write at a time. With three frames queued in a row, only
    // the first finds a size of 1 and starts writing; WriteNext's completions send the other two
    // in order.
    void Write(std::string frame) {
        _writes.push_back(std::move(frame));
        if (_writes.size() == 1) WriteNext();
    }
    void WriteNext() {
        _ws.async_write(asio::buffer(_writes.front()), [self = shared_from_this()](beast::error_code error, size_t) {
            // The frame stays queued until here because asio::buffer only points at its bytes;
            // push_back on a deque leaves them in place.
            self->_writes.pop_front();
            if (!error && !self->_writes.empty()) self->WriteNext();
        });
    }

    websocket::stream<tcp::socket> _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _writes;
    asio::steady_timer _timer;
    double _period;
};

}  // namespace

// Writes the fields by number, without the schema. The header has no session, so the frame does
// not pair with a request.
std::string HeartBeatFrame(int64_t second, int64_t timeZone) {
    SprotoWriter body;
    body.Integer(0, second);
    body.Integer(1, timeZone);
    SprotoWriter header;
    header.Integer(0, 2);
    return SprotoPack(header.Finish() + body.Finish());
}

std::string Answer(std::string_view frame) {
    const SprotoSchema& schema = Schema();
    const Bytes bytes = SprotoUnpack(frame);
    size_t used = 0;
    // Decode reports the header's length in used; if that is 10, the body starts at byte 10.
    const SprotoValue header = SprotoSchema::Decode(*schema.FindType("package"), bytes, &used);
    const SprotoValue* type = header.Find("type");
    const SprotoValue* session = header.Find("session");
    if (!type || !session) return "";  // a push, or the client's heartbeat reply
    const SprotoProtocol* protocol = schema.FindProtocol(static_cast<int>(std::get<int64_t>(type->value)));
    // Unknown protocols and those lacking a request or response type get no answer.
    if (!protocol || !protocol->request || !protocol->response) return "";
    const SprotoValue request = SprotoSchema::Decode(*protocol->request, std::string_view(bytes).substr(used));
    SprotoValue::Members response;
    // Any other protocol with both types is answered with an empty body.
    if (protocol->name == "login") {
        const SprotoValue* name = request.Find("name");
        const std::string who = name ? std::get<std::string>(name->value) : "stranger";
        response.emplace_back("greeting", "Welcome, " + who + "!");
        response.emplace_back("serverTime", UnixSeconds());
    } else if (protocol->name == "echo") {
        const SprotoValue* text = request.Find("text");
        response.emplace_back("text", text ? *text : SprotoValue(std::string()));
    }
    // A response carries the session of its request and no type.
    return Frame(SprotoValue::Members{{"session", *session}}, protocol->response, response);
}

struct SampleServer::Impl {
    explicit Impl(const ServerOptions& options)
        : options(options),
          wsAcceptor(io, {asio::ip::make_address("127.0.0.1"), static_cast<asio::ip::port_type>(options.wsPort)}),
          httpAcceptor(io, {asio::ip::make_address("127.0.0.1"), static_cast<asio::ip::port_type>(options.httpPort)}),
          signals(io, SIGINT, SIGTERM) {
        // Stopping the context makes Run return, so main ends normally.
        signals.async_wait([this](beast::error_code, int) { io.stop(); });
    }

    void AcceptWs() {
        wsAcceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error) return;
            std::make_shared<Session>(std::move(socket), options.heartBeatSeconds)->Start();
            AcceptWs();
        });
    }

    void AcceptHttp() {
        httpAcceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error) return;
            auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
            auto buffer = std::make_shared<beast::flat_buffer>();
            auto request = std::make_shared<http::request<http::string_body>>();
            http::async_read(*stream, *buffer, *request,
                             [this, stream, buffer, request](beast::error_code readError, size_t) {
                                 if (!readError) Respond(stream, *request);
                             });
            // Accepts the next client at once, without waiting for this one's request.
            AcceptHttp();
        });
    }

    // A file of the packs folder, by the last part of the address alone: nothing else can be reached.
    void Respond(const std::shared_ptr<beast::tcp_stream>& stream, const http::request<http::string_body>& request) {
        auto response = std::make_shared<http::response<http::string_body>>(http::status::not_found, request.version());
        response->set(http::field::content_type, "application/octet-stream");
        const std::string target(request.target());
        // "/a/b/res_list.json" gives "res_list.json". Without a slash, rfind returns npos, which
        // wraps to 0 when 1 is added, and the whole target is kept.
        const std::string name = target.substr(target.rfind('/') + 1);
        const std::filesystem::path file = options.packs / name;
        // An address ending in a slash leaves an empty name; that, a leading dot or a missing file
        // keeps the 404 set above.
        if (!options.packs.empty() && !name.empty() && name.front() != '.' && std::filesystem::is_regular_file(file)) {
            response->result(http::status::ok);
            response->body() = ReadFile(file);
        }
        // Sets the content length from the body, so it must follow the body's assignment.
        response->prepare_payload();
        response->keep_alive(false);
        // The handler holds the stream and response, which must outlive the write.
        http::async_write(*stream, *response, [stream, response](beast::error_code, size_t) {
            beast::error_code ignored;
            stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        });
    }

    ServerOptions options;
    // Declared before the acceptors and signals, which are built on it and must be destroyed
    // first.
    asio::io_context io;
    tcp::acceptor wsAcceptor;
    tcp::acceptor httpAcceptor;
    asio::signal_set signals;  // an interrupt or a termination stops the server
};

SampleServer::SampleServer(const ServerOptions& options) : _impl(std::make_unique<Impl>(options)) {
    _impl->AcceptWs();
    _impl->AcceptHttp();
}

SampleServer::~SampleServer() = default;

// Asks the bound socket rather than the options, so a configured 0 reports the port the system
// chose.
int SampleServer::wsPort() const {
    return _impl->wsAcceptor.local_endpoint().port();
}

int SampleServer::httpPort() const {
    return _impl->httpAcceptor.local_endpoint().port();
}

// Blocks the calling thread, on which all handlers then run; the pending accepts keep it from
// running out of work.
void SampleServer::Run() {
    _impl->io.run();
}

void SampleServer::Stop() {
    _impl->io.stop();
}

}  // namespace stage::sample
