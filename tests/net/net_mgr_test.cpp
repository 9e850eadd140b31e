/*
 * Runs the client's network manager against a WebSocket server inside the test, with Lua callbacks
 * and C++ handlers at the receiving end. The scripts append what reaches them to the global table
 * `seen`, and the tests compare that list to prove order as well as content. Apart from a close
 * reported inside Disconnect, a test has to pump Frame, mostly through RunUntil, before anything
 * shows. NetMgr is reached through static calls, so its connection, handlers and threads are
 * shared state, and the fixture ends the threads with Quit.
 */
#include "net/net_mgr.h"

#include <gmock/gmock.h>

#include <thread>

#include "base/event/event_mgr.h"
#include "base/time/time_mgr.h"
#include "platform/engine/completions.h"
#include "platform/lua/lua_bindings.h"
#include "platform/lua/lua_test.h"
#include "support/web_socket_server.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A frame: the header and the body, end to end, packed.
std::string Packed(int64_t tag, int64_t session, const std::string& body = SprotoWriter().Finish()) {
    SprotoWriter header;
    // Field 0 carries the tag and field 1 the session. A zero leaves its field out, so Packed(0,
    // 42) has a session alone and Packed(0, 0) an empty header. The body defaults to a message
    // without fields.
    if (tag) header.Integer(0, tag);
    if (session > 0) header.Integer(1, session);
    return SprotoPack(header.Finish() + body);
}

std::string HeartBeat(int64_t second) {
    SprotoWriter body;
    body.Integer(0, second);
    return Packed(2, 0, body.Finish());
}

class NetMgrTest : public LuaTest {
protected:
    NetMgrTest() {
        LuaBindings::OpenAll(lua);
        // The first listener is registered for event 5001, which brings frames of other tags too:
        // the event's number and the frame's tag are separate arguments, though the first test
        // uses 5001 for both. It keeps the latest frame in `last`, so a test can compare it or
        // send it back.
        Run(R"(
            seen = {}
            function record(text) table.insert(seen, text) end
            EventMgr.Register(5001, function(id, tag, bytes, length) record("msg " .. tag .. " " .. #bytes .. " " .. length); last = bytes end)
            for _, id in ipairs({5002, 5003, 5004}) do EventMgr.Register(id, function(id) record("event " .. id) end) end
            function onConnected() record("connected") end
            function onDisconnected(code) record("disconnected " .. code) end
            function start(port) return NetMgr.Start("127.0.0.1", port, onConnected, onDisconnected) end
        )");
    }
    // This body runs before the `server` member and the LuaTest base are destroyed, so the threads
    // end while both still exist.
    ~NetMgrTest() override { NetMgr::Quit(); }

    std::vector<std::string> Seen() { return Eval<std::vector<std::string>>("seen"); }
    void Start() { ASSERT_TRUE(Eval<bool>("start(" + std::to_string(server.port()) + ")")); }
    void Connect() {
        SetGlobal("port", server.port());
        Start();
        RunUntil([&] { return NetMgr::IsConnected(); });
        Run("seen = {}");
        TakeInfos();
    }

    // Runs frames' completions and the late dispatch until `done`, or fails at the deadline.
    void RunUntil(const std::function<bool()>& done) {
        // The deadline turns a lost message into a failure instead of a hang. ASSERT_LT returns
        // from this function only, so the calling test goes on with its next line.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waited in vain";
            Frame();
            std::this_thread::sleep_for(1ms);
        }
    }
    void RunUntilSeen(size_t count) {
        RunUntil([&] { return Seen().size() >= count; });
    }
    void Frame() {
        Completions::Run();
        NetMgr::Update();
    }

    TestWebSocketServer server;
};

TEST_F(NetMgrTest, TheScriptsMessagesTravelAsTheyAreAndTheCallbackComesBeforeTheEvent) {
    EXPECT_EQ(NetMgr::GetLatency(), 50);
    Start();
    EXPECT_FALSE(NetMgr::Start("127.0.0.1", 1, {}, {}));  // still opening
    ExpectErrors({"[NetClient] Connect to 127.0.0.1:1, could not repeat connect"});
    RunUntilSeen(2);
    EXPECT_THAT(Seen(), ElementsAre("connected", "event 5002"));
    EXPECT_THAT(TakeInfos(), ElementsAre("[WebSocket] Socket opened!"));
    EXPECT_TRUE(Eval<bool>("NetMgr.IsConnected()"));
    EXPECT_EQ(Eval<int>("NetMgr.GetLatency()"), 50);  // until the first pong

    // Tag 5001, and a session of the scripts with no tag; a fragmented message arrives whole.
    const std::string first = Packed(5001, 7, std::string("\x01\x00\x00\x00", 4));
    const std::string second = Packed(0, 1000000001);
    server.Send(first, 3);
    server.Send(second);
    RunUntilSeen(4);
    // Both numbers in a record are the size of the packed frame: the scripts get the bytes still
    // packed, not a decoded body.
    EXPECT_THAT(Seen(), ElementsAre("connected", "event 5002",
                                    "msg 5001 " + std::to_string(first.size()) + " " + std::to_string(first.size()),
                                    "msg 0 " + std::to_string(second.size()) + " " + std::to_string(second.size())));
    EXPECT_EQ(Eval<std::string>("last"), second);

    Run("NetMgr.Send(last)");
    ASSERT_TRUE(server.WaitForReceived(1));
    EXPECT_EQ(server.Received().front(), second);
}

TEST_F(NetMgrTest, TheClientsOwnMessagesAreDecodedOffTheMainThreadAndHandledAtDispatch) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int64_t> heartBeats;
    EXPECT_EQ(NetMgr::RegisterMsg<SYSTEM_SC_HEARTBEAT>([&](SprotoTypeBase* body) {
                  EXPECT_EQ(std::this_thread::get_id(), mainThread);
                  const auto& heartBeat = dynamic_cast<SYSTEM_SC_HEARTBEAT::request&>(*body);
                  EXPECT_FALSE(heartBeat.HasTimeZone());
                  heartBeats.push_back(heartBeat.serverTimeTick());
              }),
              2);
    // The second registration returns the same tag but is logged and ignored: ADD_FAILURE would
    // fail the test if its handler ever ran.
    EXPECT_EQ(NetMgr::RegisterMsg<SYSTEM_SC_HEARTBEAT>([](SprotoTypeBase*) { ADD_FAILURE(); }), 2);
    ExpectErrors({"net msg type：<stage::SYSTEM_SC_HEARTBEAT> tag:2 register repeat!"});
    Connect();

    // A later field that the client does not know is skipped; a push of tag 1 has no handler.
    SprotoWriter extended;
    extended.Integer(0, 100);
    extended.Integer(2, 5);
    server.Send(Packed(2, 0, extended.Finish()));
    server.Send(Packed(1, 0));
    server.Send(HeartBeat(1700000000));
    RunUntil([&] { return heartBeats.size() == 2; });
    EXPECT_THAT(heartBeats, ElementsAre(100, 1700000000));

    // The empty reply frames as tag 1 without a session, whatever was sent before it.
    NetMgr::Send(std::string(60000, 'x'));
    NetMgr::Send<SYSTEM_CS_HEARTBEAT>(std::make_unique<SYSTEM_CS_HEARTBEAT::request>());
    ASSERT_TRUE(server.WaitForReceived(2));
    // Unpacked, the mask 0x05 puts 01 at byte 0 and 04 at byte 2 of an eight-byte word: a header
    // of one field, whose value 4 is (1 + 1) * 2 for tag 1. The empty body and the padding are
    // zeros, which packing leaves out.
    EXPECT_EQ(server.Received()[1], std::string("\x05\x01\x04", 3));
}

TEST_F(NetMgrTest, FramesThatDoNotDecodeAreLoggedAndDroppedAndTheNextStillArrives) {
    Connect();
    // In packed data 0xff announces a raw run of (count + 1) words of 8 bytes: the 5 asks for 48
    // bytes, and only 7 follow.
    server.Send("\xff\x05garbage");                       // a run longer than the frame
    server.Send(SprotoPack(std::string("\x05\x00", 2)));  // a header that claims five words
    server.Send(Packed(77, 0));                           // the client's range, but no protocol
    server.Send(Packed(0, 42));                           // a response nobody waits for
    server.Send(Packed(0, 0));                            // a header without fields: tag 0, session 0
    server.Send("");                                      // nothing at all
    // Tag 5950 keeps the frame ASCII: (5950 + 1) * 2 = 0x2E7E is stored as 7E 2E, and the whole
    // packs to 0D 01 7E 2E. Tag 6000 would give E2 2E, which is not valid text.
    server.SendText(Packed(5950, 0));                     // as text (its bytes are ASCII): not the connection's
    server.Send(Packed(6000, 0));
    RunUntilSeen(1);
    EXPECT_THAT(Seen(), ElementsAre(HasSubstr("msg 6000")));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_THAT(errors[2], HasSubstr("no protocol has the tag 77"));
    EXPECT_THAT(errors[3], HasSubstr("[NetCore] Invalid session42, decode msg = 0 failed!"));
    EXPECT_THAT(errors[4], HasSubstr("[NetCore] Invalid session0, decode msg = 0 failed!"));
    EXPECT_THAT(errors[5], HasSubstr("[NetCore] Dropped a frame of 0 bytes"));
}

TEST_F(NetMgrTest, SendsAreRefusedWhileDisconnectedOrTooLong) {
    NetMgr::Send("early");
    NetMgr::Send<SYSTEM_CS_HEARTBEAT>(std::make_unique<SYSTEM_CS_HEARTBEAT::request>());
    ExpectErrors({"SendMsg disconnect!", "SendMsg disconnect!"});
    Connect();
    NetMgr::Send(std::string(65536, 'x'));
    ExpectErrors({"Send msg error: data.Length = 65536 > 65535"});
    NetMgr::Send(std::string(65535, 'y'));
    // The first frame to reach the server is the one of 65535 bytes, so the early send was not
    // queued, the longer one was not cut short, and the limit itself is still allowed.
    ASSERT_TRUE(server.WaitForReceived(1));
    EXPECT_EQ(server.Received().front().size(), 65535u);
}

TEST_F(NetMgrTest, ACloseReachesTheCallbackThenTheEventAndANewStartConnectsAgain) {
    Connect();
    // This replaces the close handler of the running connection. The next start passes the
    // original functions again, hence "disconnected" instead of "replaced" further down.
    Run("NetMgr.SetConnectHandlers(nil, function(code) record('replaced ' .. code) end)");
    server.Close(4000);
    RunUntilSeen(2);
    // The scripts get 5003 for both closes in this test, though the socket's code is 4000 here and
    // 1006 for the drop below; that code shows in the log.
    EXPECT_THAT(Seen(), ElementsAre("replaced 5003", "event 5003"));
    ExpectErrors({"[WebSocket] Socket closed: errorCode = 4000, state = Closed, \n msg = bye"});
    EXPECT_FALSE(NetMgr::IsConnected());
    EXPECT_EQ(NetMgr::GetLatency(), 50);

    // The threads serve the new connection: a reply goes out again.
    Connect();
    NetMgr::Send<SYSTEM_CS_HEARTBEAT>(std::make_unique<SYSTEM_CS_HEARTBEAT::request>());
    ASSERT_TRUE(server.WaitForReceived(1));

    server.Drop();
    RunUntilSeen(2);
    EXPECT_THAT(Seen(), ElementsAre("disconnected 5003", "event 5003"));
    ExpectErrors({"errorCode = 1006"});
}

TEST_F(NetMgrTest, DisconnectingWhileOpeningReportsTheCloseInsideTheCall) {
    Start();
    // No Frame runs between this call and the check, so both records must come from within
    // Disconnect.
    Run("NetMgr.Disconnect()");
    EXPECT_THAT(Seen(), ElementsAre("disconnected 5003", "event 5003"));
    ExpectErrors({"errorCode = 1005"});
    EXPECT_EQ(NetMgr::GetLatency(), 50);
    for (int i = 0; i < 20; ++i) Frame();  // the abandoned opening says nothing more
    EXPECT_THAT(Seen(), ElementsAre("disconnected 5003", "event 5003"));

    int freePort;
    {
        // The inner scope destroys this server again, which leaves a port number where it no
        // longer listens; the failed opening then reports 5004 instead of 5003.
        TestWebSocketServer gone;
        freePort = gone.port();
    }
    Run("seen = {} start(" + std::to_string(freePort) + ")");
    RunUntilSeen(2);
    EXPECT_THAT(Seen(), ElementsAre("disconnected 5004", "event 5004"));
    ExpectErrors({"[WebSocket] Socket error occured：state = Closed, msg = cannot connect"});
}

TEST_F(NetMgrTest, TheCallbacksMayConnectAndDisconnect) {
    // Opened: disconnect at once. Closed: start again, once; the old socket's late callbacks stay out of it.
    Run(R"(
        restarts = 0
        function onConnected() record("connected") NetMgr.Disconnect() end
        function onDisconnected(code)
            record("disconnected " .. code)
            if restarts < 1 then restarts = restarts + 1 start(port) end
        end
    )");
    SetGlobal("port", server.port());
    Start();
    RunUntilSeen(8);
    RunUntil([&] { return server.connections() >= 2; });
    for (int i = 0; i < 50; ++i) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    // Two rounds of four records. Although onConnected disconnects at once, event 5002 still comes
    // before the close, so the close of an open connection is not reported inside the call as it
    // is while opening.
    EXPECT_THAT(Seen(), ElementsAre("connected", "event 5002", "disconnected 5003", "event 5003", "connected",
                                    "event 5002", "disconnected 5003", "event 5003"));
    TakeErrors();
    TakeInfos();
}

TEST_F(NetMgrTest, AServerThatStallsOrDropsMidMessageNeverHoldsTheClient) {
    Connect();
    server.Stall();
    const auto start = std::chrono::steady_clock::now();
    // A hundred sends of 1000 bytes go to a stalled server. Together with the disconnect they have
    // to finish within a second, so none of them may wait for the other side.
    for (int i = 0; i < 100; ++i) NetMgr::Send(std::string(1000, 'x'));
    Run("NetMgr.Disconnect()");  // its closing handshake goes unanswered
    Frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(NetMgr::IsConnected());

    Run("seen = {} start(port)");
    RunUntil([&] { return NetMgr::IsConnected(); });
    server.SendAndCut(std::string(200000, '\x11'), 1000, 50000);
    RunUntil([&] { return !NetMgr::IsConnected(); });
    RunUntilSeen(4);
    EXPECT_THAT(Seen(), ElementsAre("connected", "event 5002", "disconnected 5003", "event 5003"));
    TakeErrors();
}

TEST_F(NetMgrTest, TheOldSocketsLateCloseLeavesTheNewConnectionAlone) {
    Connect();
    Run("NetMgr.Disconnect() start(port)");  // the old closing handshake is still under way
    RunUntil([&] { return server.connections() >= 2 && NetMgr::IsConnected(); });
    for (int i = 0; i < 50; ++i) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(NetMgr::IsConnected());
    // The list has no "disconnected 5003": once start has taken over, the old socket's close is no
    // longer reported to the scripts.
    EXPECT_THAT(Seen(), ElementsAre("connected", "event 5002"));
    server.Send(Packed(6000, 0));
    RunUntilSeen(3);
    TakeInfos();
}

TEST_F(NetMgrTest, QuitEndsTheThreadsForGoodButKeepsTheConnection) {
    Connect();
    NetMgr::Quit();
    server.Send(Packed(6000, 0));
    NetMgr::Send<SYSTEM_CS_HEARTBEAT>(std::make_unique<SYSTEM_CS_HEARTBEAT::request>());
    for (int i = 0; i < 50; ++i) {
        Frame();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(NetMgr::IsConnected());
    EXPECT_THAT(Seen(), IsEmpty());
    Run("NetMgr.Send('lua frames still go')");
    ASSERT_TRUE(server.WaitForReceived(1));
    // The typed reply was sent earlier, yet the first frame received is the script's: typed sends
    // and incoming messages depend on the ended threads, raw sends do not.
    EXPECT_EQ(server.Received().front(), "lua frames still go");
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

TEST_F(NetMgrTest, TheClocksRegisterTheHeartBeatAndAreSynchronisedByTheServer) {
    // Init registers the heartbeat handler, so it has to come before the server's message;
    // otherwise serverSecond would stay 0 and the wait would time out.
    TimeMgr::Init();
    Connect();
    server.Send(HeartBeat(1700000000));
    RunUntil([] { return TimeMgr::serverSecond() != 0; });
    EXPECT_EQ(TimeMgr::serverSecond(), 1700000000);
    // The server's time is moved on by the latency: with the initial 50 this is 1700000000050.
    EXPECT_EQ(TimeMgr::serverMillisecond(), int64_t(1700000000) * 1000 + NetMgr::GetLatency());
}

}  // namespace
}  // namespace stage
