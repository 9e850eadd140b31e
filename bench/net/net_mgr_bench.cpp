// The bare client is written here on Boost.Beast itself, as the measure that the connection is held to.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <thread>

#include "net/net_mgr.h"
#include "platform/engine/completions.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "platform/sproto/sproto_wire.h"
#include "platform/util/console.h"
#include "support/web_socket_server.h"

namespace stage {
namespace {

constexpr int MESSAGES = 100000;
using Seconds = std::chrono::duration<double>;

// Message i of the run: a frame of the scripts (tag 5001) whose body carries i.
std::string Message(int i) {
    // The four-byte header struct holds 5001 inline. The body has a two-byte field count, a
    // two-byte field and a four-byte length before its value, so the value starts after 4 + 8 = 12
    // bytes, which is bytes 13 to 16 as Lua counts them.
    SprotoWriter header;
    header.Integer(0, 5001);
    SprotoWriter body;
    body.Integer(0, 100000 + i);  // never inline, so always at the same place
    return SprotoPack(header.Finish() + body.Finish());
}

// Runs on a thread of its own in both clients, so building and sending the messages weighs on both
// times alike.
void SendAll(TestWebSocketServer& server) {
    for (int i = 0; i < MESSAGES; ++i) server.Send(Message(i));
}

// A blocking client on Beast that reads the messages and nothing more.
double BareClient(TestWebSocketServer& server) {
    namespace beast = boost::beast;
    boost::asio::io_context io;
    boost::asio::ip::tcp::resolver resolver(io);
    beast::websocket::stream<boost::asio::ip::tcp::socket> ws(io);
    boost::asio::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(server.port())));
    ws.handshake("127.0.0.1", "/");
    // The sender must not start before the server has the connection, and the wait stays outside
    // the measured time.
    server.WaitForConnections(1);
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([&] { SendAll(server); });
    beast::flat_buffer buffer;
    for (int i = 0; i < MESSAGES; ++i) {
        ws.read(buffer);
        // A read appends to the buffer, so without this it would grow by every message of the run.
        buffer.consume(buffer.size());
    }
    const Seconds took = std::chrono::steady_clock::now() - start;
    sender.join();
    return took.count();
}

// The connection, with a Lua handler of event 5001 that checks the order.
double ThroughLua(TestWebSocketServer& server, int& received, bool& inOrder) {
    LuaState lua;
    LuaBindings::OpenAll(lua);
    // The handler rebuilds the little-endian value and compares it with 100000 plus the messages
    // seen so far. A lost, repeated or swapped message clears `inOrder`, and nothing sets it
    // again.
    lua.Run(R"(
        local core = require "sproto.core"
        received, inOrder = 0, true
        EventMgr.Register(5001, function(id, tag, bytes, length)
            local b1, b2, b3, b4 = core.unpack(bytes):byte(13, 16)
            if b1 + b2 * 256 + b3 * 65536 + b4 * 16777216 ~= 100000 + received then inOrder = false end
            received = received + 1
        end)
        function result() return received, inOrder end
    )",
            "=bench");
    NetMgr::Start("127.0.0.1", server.port(), {}, {});
    while (!NetMgr::IsConnected()) Completions::Run();
    // The same server has already taken the bare client's connection, so this one is the second
    // and BareClient must run first.
    server.WaitForConnections(2);
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([&] { SendAll(server); });
    // Bounds the polling, so that a missing message ends it with `received` below MESSAGES instead
    // of looping for ever.
    const auto deadline = start + std::chrono::seconds(60);
    do {
        Completions::Run();
        NetMgr::Update();
        lua.Run("count = received", "=poll");
        // The comma pushes `count` first and then yields -1, the top of the stack, as the index to
        // read. The pop below takes it off again, so the stack stays level over many polls.
        received = static_cast<int>(lua_tonumber(lua.state(), (lua_getglobal(lua.state(), "count"), -1)));
        lua_pop(lua.state(), 1);
    } while (received < MESSAGES && std::chrono::steady_clock::now() < deadline);
    const Seconds took = std::chrono::steady_clock::now() - start;
    sender.join();
    lua_getglobal(lua.state(), "inOrder");
    inOrder = lua_toboolean(lua.state(), -1);
    lua_pop(lua.state(), 1);
    NetMgr::Disconnect(0);
    return took.count();
}

void BM_HundredThousandMessagesReachLua(benchmark::State& state) {
    Console::Redirect([](Severity, std::string_view) {});
    for (auto _ : state) {
        TestWebSocketServer server;
        const double bare = BareClient(server);
        int received = 0;
        bool inOrder = false;
        const double lua = ThroughLua(server, received, inOrder);
        state.counters["bare_msgs/s"] = MESSAGES / bare;
        state.counters["lua_msgs/s"] = MESSAGES / lua;
        // The times are divided the other way round from the rates, so a higher ratio is better:
        // 0.4 s bare and 0.5 s through Lua give 0.8.
        state.counters["ratio"] = bare / lua;
        state.counters["received"] = received;
        state.counters["in_order"] = inOrder;
    }
    NetMgr::Quit();
    Console::Redirect({});
    state.SetLabel("target: received 100000, in_order 1, ratio >= 0.5");
}
BENCHMARK(BM_HundredThousandMessagesReachLua)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
