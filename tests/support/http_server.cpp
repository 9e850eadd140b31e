/*
 * Answers HTTP requests from a table of routes, on one background thread that takes connections in
 * turn and serves one request on each. The test's thread fills the table under the mutex, and the
 * server's thread copies a route out under the same mutex before it answers. A path without a
 * route gets a 404. A stalled route hands its socket to a further thread, which holds the
 * connection open until the server is destroyed.
 */
#include "support/http_server.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <mutex>
#include <thread>

namespace stage {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct TestHttpServer::Impl {
    struct Route {
        int status = 200;
        std::string body, location;
        std::optional<size_t> stallAfter;
    };

    // The acceptor is bound and listening before the thread starts, so address() already has its
    // port when the constructor returns.
    Impl() : acceptor(context, {net::ip::make_address("127.0.0.1"), 0}) {
        thread = std::thread([this] { _Accept(); });
    }
    ~Impl() {
        // Set before the waking connection is made, because _Accept looks at the flag as soon as
        // accept returns. The other way round, the loop could count that connection as a request.
        stopping = true;
        // A blocking accept does not notice a close from another thread: wake it with a connection.
        beast::error_code ignored;
        tcp::socket waker(context);
        waker.connect(acceptor.local_endpoint(), ignored);
        // The accepting thread is joined first, as it is the one that appends to stalledThreads;
        // after that the list cannot grow while it is walked.
        thread.join();
        for (auto& stalled : stalledThreads) stalled.join();
    }

    // One connection at a time is enough for tests; a stalled one gets a thread of its own.
    void _Accept() {
        while (!stopping) {
            beast::error_code error;
            tcp::socket socket(context);
            acceptor.accept(socket, error);
            if (error || stopping) return;
            // Counted before the request is read, so a connection that sends no valid request
            // counts too.
            ++requestCount;
            beast::flat_buffer buffer;
            http::request<http::string_body> request;
            http::read(socket, buffer, request, error);
            if (error) continue;
            Route route{404, "not found"};
            {
                const std::lock_guard lock(mutex);
                if (const auto found = routes.find(std::string(request.target())); found != routes.end()) {
                    route = found->second;
                }
            }
            if (route.stallAfter) {
                stalledThreads.emplace_back([this, socket = std::move(socket), route]() mutable {
                    // The head is written by hand so that it can announce the length of the whole
                    // body while only the first part of it follows.
                    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(route.body.size()) +
                                             "\r\n\r\n" + route.body.substr(0, *route.stallAfter);
                    beast::error_code ignored;
                    net::write(socket, net::buffer(head), ignored);
                    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                });
                continue;
            }
            http::response<http::string_body> response{static_cast<http::status>(route.status), request.version()};
            if (!route.location.empty()) response.set(http::field::location, route.location);
            response.body() = route.body;
            // Sets Content-Length from the body, so this must come after the body is assigned.
            response.prepare_payload();
            http::write(socket, response, error);
            socket.shutdown(tcp::socket::shutdown_both, error);
        }
    }

    net::io_context context;
    tcp::acceptor acceptor;
    std::thread thread;
    std::vector<std::thread> stalledThreads;
    std::atomic<bool> stopping = false;
    std::atomic<int> requestCount = 0;
    std::mutex mutex;
    std::map<std::string, Route> routes;
};

TestHttpServer::TestHttpServer() : _impl(std::make_unique<Impl>()) {}
TestHttpServer::~TestHttpServer() = default;

std::string TestHttpServer::address() const {
    return "http://127.0.0.1:" + std::to_string(_impl->acceptor.local_endpoint().port());
}

void TestHttpServer::Serve(const std::string& path, std::string body, int status) {
    const std::lock_guard lock(_impl->mutex);
    _impl->routes[path] = {status, std::move(body)};
}

void TestHttpServer::Redirect(const std::string& path, const std::string& location) {
    const std::lock_guard lock(_impl->mutex);
    _impl->routes[path] = {302, "", location};
}

void TestHttpServer::Stall(const std::string& path, size_t sentBytes) {
    const std::lock_guard lock(_impl->mutex);
    // The body is 100 bytes longer than what is sent: a sentBytes of 10 announces 110 bytes and
    // sends 10, so the client keeps waiting, even when sentBytes is 0.
    _impl->routes[path] = {200, std::string(sentBytes + 100, 'x'), "", sentBytes};
}

int TestHttpServer::requests() const {
    return _impl->requestCount;
}

}  // namespace stage
