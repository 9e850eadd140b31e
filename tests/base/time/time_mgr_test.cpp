/*
 * Checks TimeMgr on an engine that is stepped frame by frame, so every reading has an exact
 * expected value. The test plays the connection: it feeds heartbeats in by hand and records when
 * the replies go out. A played frame steps the engine, then the clocks, then the static timer
 * heap. Results are read from C++ and, for some fields, through the Lua bindings as well, while
 * event 5309 is collected in a Lua table.
 */
#include "base/time/time_mgr.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "platform/engine/clock.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The clocks on a stepped engine, with the connection played by the test.
class TimeMgrTest : public EngineTest {
protected:
    TimeMgrTest() {
        // The handler is noted but not kept, because the tests call _OnSysHeartBeat directly. The
        // latency of 50 is added on synchronising: second 1000 reads as 1000050 ms.
        TimeMgr::SetConnection({
            .registerHeartBeat = [this](auto handler) { registered = static_cast<bool>(handler); },
            .sendHeartBeatReply = [this] { replies.push_back(Clock::Now() / 1ms); },
            .getLatency = [] { return 50; },
        });
        LuaBindings::OpenAll(lua);
        lua.Run(
            "events = {} EventMgr.Register(5309, function(id, second, zone) table.insert(events, second .. '/' .. "
            "zone) end)",
            "=test");
        Advance(3);  // the clocks count from the start of the application, not from Init
        TimeMgr::Init();
    }

    // Frames as the entry object runs them: the clocks first, then the timer heap.
    void Play(std::chrono::milliseconds span) {
        // A frame is 20 ms and the division drops any remainder, so 5040 ms plays 252 frames.
        for (int frame = 0; frame < span / 20ms; ++frame) {
            Advance(1);
            TimeMgr::Update();
            StaticTimerHeap::Update();
        }
    }
    void HeartBeat(int64_t second, std::optional<int64_t> zone = std::nullopt) {
        TimeMgr::_OnSysHeartBeat({second, zone});
    }
    std::vector<std::string> Events() {
        // Swapping in a new table makes each call return just the events raised since the previous
        // call.
        lua.Run("function takeEvents() local e = events events = {} return e end", "=test");
        return lua.Invoke<std::vector<std::string>>("takeEvents");
    }
    int64_t Lua(const char* field) {
        // The field goes through a global and a getter because Invoke calls a Lua function by
        // name.
        lua.Run(std::string("value = TimeMgr.") + field, "=test");
        lua.Run("function getValue() return value end", "=test");
        return static_cast<int64_t>(lua.Invoke<double>("getValue"));
    }

    LuaState lua;
    bool registered = false;
    std::vector<int64_t> replies;  // when each went out, in ms of the clock
};

TEST_F(TimeMgrTest, TheFirstHeartBeatSynchronisesAndRealTimeCarriesServerTimeForward) {
    EXPECT_TRUE(registered);
    EXPECT_EQ(TimeMgr::clientStartup(), 60);
    EXPECT_EQ(TimeMgr::realClientStartup(), 60);
    Play(100ms);
    // Server time stays at zero until a heartbeat arrives, however many frames have run.
    EXPECT_EQ(TimeMgr::serverSecond(), 0);
    EXPECT_EQ(TimeMgr::serverMillisecond(), 0);
    EXPECT_EQ(TimeMgr::serverTimeZone(), 0);

    HeartBeat(1000);
    EXPECT_EQ(TimeMgr::serverMillisecond(), 1000 * 1000 + 50);
    EXPECT_EQ(TimeMgr::serverSecond(), 1000);
    EXPECT_THAT(Events(), ElementsAre("1000/0"));
    Play(1000ms);
    EXPECT_EQ(TimeMgr::serverMillisecond(), 1001 * 1000 + 50);
    EXPECT_EQ(TimeMgr::serverSecond(), 1001);
    EXPECT_EQ(Lua("serverMillisecond"), 1001 * 1000 + 50);
    EXPECT_EQ(Lua("serverSecond"), 1001);
    EXPECT_EQ(Lua("clientUnixUtcDateTime"), 0);
}

TEST_F(TimeMgrTest, AHeartBeatWithinTwoSecondsKeepsTheCarriedTimeAndTheTimeZoneStays) {
    HeartBeat(1000, 8);
    Play(1000ms);
    HeartBeat(1002);  // 1 s off the carried 1001: kept
    EXPECT_EQ(TimeMgr::serverSecond(), 1001);
    HeartBeat(1003);  // 2 s off: resynchronised
    EXPECT_EQ(TimeMgr::serverSecond(), 1003);
    EXPECT_EQ(TimeMgr::serverTimeZone(), 8);
    // The kept heartbeat raises the event too, but with 1000, the second of the last
    // synchronisation, and not the carried 1001 or the received 1002.
    EXPECT_THAT(Events(), ElementsAre("1000/8", "1000/8", "1003/8"));
    HeartBeat(int64_t(1) << 32 | 5, -(int64_t(1) << 32) | 3);  // the low 32 bits of each
    EXPECT_EQ(TimeMgr::serverSecond(), 5);
    EXPECT_EQ(TimeMgr::serverTimeZone(), 3);
}

TEST_F(TimeMgrTest, EachHeartBeatIsAnsweredTenSecondsLaterAndALogoutCancelsOnlyTheLatest) {
    const int64_t start = Clock::Now() / 1ms;
    HeartBeat(1000);
    Play(5000ms);
    HeartBeat(1005);
    // The first reply is due at 10000 ms and 10040 ms have now been played, which leaves two
    // frames of slack; the second is not due before 15000 ms.
    Play(5040ms);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NEAR(replies[0] - start, 10000, 40);
    Play(5000ms);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_NEAR(replies[1] - start, 15000, 40);

    HeartBeat(1015);
    Play(3000ms);
    HeartBeat(1018);
    TimeMgr::OnLogoutGame(0);
    const int frozen = TimeMgr::serverSecond();
    // The two replies would be due 7 s and 10 s after the logout, so 12 s is long enough to tell a
    // cancelled reply from a late one.
    Play(12000ms);
    EXPECT_EQ(replies.size(), 3u);  // the earlier heartbeat's reply still goes out
    EXPECT_EQ(TimeMgr::serverSecond(), frozen);
    HeartBeat(frozen);  // the same second, yet it resynchronises after a logout
    EXPECT_EQ(TimeMgr::serverMillisecond(), int64_t(frozen) * 1000 + 50);
}

TEST_F(TimeMgrTest, APauseHoldsOnlyThePausableClock) {
    HeartBeat(1000);
    TimeMgr::OnPause();
    // Pauses do not nest: the single OnResume below ends both.
    TimeMgr::OnPause();
    const int64_t paused = TimeMgr::clientStartup();
    Play(2000ms);
    EXPECT_EQ(TimeMgr::clientStartup(), paused);
    EXPECT_EQ(TimeMgr::realClientStartup(), paused + 2000);
    EXPECT_EQ(TimeMgr::serverSecond(), 1002);
    TimeMgr::OnResume();
    Play(100ms);
    // The 2000 ms spent paused are not caught up afterwards.
    EXPECT_EQ(TimeMgr::clientStartup(), paused + 100);
    EXPECT_EQ(Lua("clientStartup"), paused + 100);
}

}  // namespace
}  // namespace stage
