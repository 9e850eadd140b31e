/*
 * Drives a WebSocket client against a server in the same process and checks what its four
 * callbacks report. The callbacks turn each report into one line of text in `events`, so a test
 * compares plain strings in order. Reports normally arrive while the test thread is inside
 * Completions::Run, so the tests act, then pump with RunUntil until enough lines are there. The
 * exception is closing a socket that is still connecting, which reports within Close() itself.
 */
#include "platform/websocket/web_socket.h"

#include <gmock/gmock.h>

#include <thread>

#include "platform/engine/completions.h"
#include "platform/websocket/byte_pool.h"
#include "support/console_test.h"
#include "support/web_socket_server.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class WebSocketTest : public ConsoleTest {
protected:
    // What the callbacks reported, in order.
    std::vector<std::string> events;

    // The callbacks capture the fixture, so the socket must not outlive it; the tests keep it in a
    // local variable. The socket is returned unopened.
    std::unique_ptr<WebSocket> Make(const std::string& uri) {
        auto socket = std::make_unique<WebSocket>(uri);
        socket->SetCallbacks({
            .onOpen = [this] { events.push_back("open"); },
            .onMessage =
                [this](Bytes bytes) {
                    events.push_back("message " + bytes);
                    // Gives the buffer back to the pool. This must come after the line above,
                    // which still reads the bytes.
                    BytePool::Give(std::move(bytes));
                },
            .onClosed =
                [this](uint16_t code, std::string message) {
                    events.push_back("closed " + std::to_string(code) + " " + message);
                },
            .onError = [this](std::string error) { events.push_back("error " + error); },
        });
        return socket;
    }

    // Runs the main thread's completions until `done`, or fails at the deadline.
    void RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            // A failed ASSERT leaves this function only; the calling test goes on with its next
            // line.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "waited in vain; events so far: " << testing::PrintToString(events);
            Completions::Run();
            std::this_thread::sleep_for(1ms);
        }
    }
    // Counts everything since the last clear, not new events: after "open", waiting for one
    // message means asking for 2.
    void RunUntilEvents(size_t count) {
        RunUntil([&] { return events.size() >= count; });
    }
};

TEST_F(WebSocketTest, OpensSendsReceivesWholeMessagesAndClosesWithTheHandshake) {
    TestWebSocketServer server;
    auto socket = Make(server.uri());
    EXPECT_EQ(socket->state(), WebSocketState::Connecting);
    // 50 is the value before any ping has been measured; the ping test waits for it to change.
    EXPECT_EQ(socket->latency(), 50);
    socket->Send("too early");  // dropped: not open yet
    socket->Open();
    RunUntilEvents(1);
    EXPECT_EQ(socket->state(), WebSocketState::Open);

    // The explicit length keeps the zero byte; a plain literal would end after "a".
    socket->Send(std::string("a\0b", 3));
    socket->Send("second");
    ASSERT_TRUE(server.WaitForReceived(2));
    EXPECT_THAT(server.Received(), ElementsAre(std::string("a\0b", 3), "second"));

    // 15 characters in pieces of 5 make three frames, yet a single message event is expected.
    server.Send("in three frames", 5);
    RunUntilEvents(2);
    EXPECT_TRUE(socket->Close());
    EXPECT_EQ(socket->state(), WebSocketState::Closing);
    // The first call has already started the closing, so a second one has nothing to do and says
    // so.
    EXPECT_FALSE(socket->Close());
    RunUntilEvents(3);
    EXPECT_THAT(events, ElementsAre("open", "message in three frames", "closed 1000 "));
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(WebSocketTest, TheServerClosingOrDroppingReachesTheClosedCallback) {
    TestWebSocketServer server;
    auto closed = Make(server.uri());
    closed->Open();
    RunUntilEvents(1);
    server.Close(4000);
    RunUntilEvents(2);
    EXPECT_EQ(events.back(), "closed 4000 bye");

    // Empties the list so that the counts below start at 1 again.
    events.clear();
    auto dropped = Make(server.uri());
    dropped->Open();
    RunUntilEvents(1);
    server.Drop();
    RunUntilEvents(2);
    // 1006 is the code for a connection lost without a close frame; the text after it is left
    // open.
    EXPECT_THAT(events.back(), HasSubstr("closed 1006"));
}

TEST_F(WebSocketTest, AFailedOpeningReportsAnErrorAndAnAbandonedOneIsClosedAtOnce) {
    int freePort;
    {
        // The server lives just long enough to yield a port number. Once it is destroyed nobody
        // listens there, so the connection is refused.
        TestWebSocketServer gone;
        freePort = gone.port();
    }
    auto refused = Make("ws://127.0.0.1:" + std::to_string(freePort));
    refused->Open();
    RunUntilEvents(1);
    EXPECT_THAT(events, ElementsAre(HasSubstr("error cannot connect to ws://127.0.0.1:")));
    EXPECT_EQ(refused->state(), WebSocketState::Closed);

    events.clear();
    auto bad = Make("http://example");
    bad->Open();
    RunUntilEvents(1);
    EXPECT_THAT(events, ElementsAre(HasSubstr("is no ws:// address")));

    events.clear();
    TestWebSocketServer server;
    auto abandoned = Make(server.uri());
    abandoned->Open();
    EXPECT_TRUE(abandoned->Close());
    // No Completions::Run has happened since Open, so this event came from Close() directly.
    EXPECT_THAT(events, ElementsAre("closed 1005 "));
    // Nothing more arrives from the abandoned attempt, even once the server has seen it.
    server.WaitForConnections(1, 200ms);
    // Twenty rounds of 2 ms give a stray completion at least 40 ms to show itself.
    for (int i = 0; i < 20; ++i) {
        Completions::Run();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_THAT(events, ElementsAre("closed 1005 "));
}

TEST_F(WebSocketTest, PingsMeasureLatencyAndADestroyedClientIsSilent) {
    TestWebSocketServer server;
    auto socket = Make(server.uri());
    socket->SetPing(10, true);
    socket->Open();
    RunUntilEvents(1);
    RunUntil([&] { return socket->latency() != 50; });
    EXPECT_LT(socket->latency(), 50);

    server.Send("late");
    // No completions run between the send and this line, so the message cannot have been reported
    // yet. After the reset it must never be, and "open" stays the sole event.
    socket.reset();
    for (int i = 0; i < 20; ++i) {
        Completions::Run();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_THAT(events, ElementsAre("open"));
}

}  // namespace
}  // namespace stage
