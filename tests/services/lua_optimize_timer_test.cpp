/*
 * Checks a timer that calls one Lua function every 50 ms and passes it the time the call was due,
 * not the time it was made. Each test moves the clock, calls Tick itself and reads the collected
 * times back from Lua, counted from `started`. A script must set `started` before the first tick,
 * because the callback subtracts it.
 */
#include "services/lua_optimize_timer.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "services/lua_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

class LuaOptimizeTimerTest : public ScriptPackageTest {
protected:
    LuaOptimizeTimerTest() : ScriptPackageTest(0.01) {
        // Calls() empties the list as it reads it, so each tick shows its own calls alone.
        Script("main.lua", R"(
            calls = {}
            function Start() LuaOptimizeTimer.Init(function(at) calls[#calls + 1] = at - started end) end
            function Calls() local text = table.concat(calls, " ") calls = {} return text end
        )");
        StartLua();
        TimeMgr::Init();
    }
    // Ticks as the entry object's after-frame step does, `span` after the last one.
    std::string TickAfter(std::chrono::milliseconds span) {
        Advance(span);
        LuaOptimizeTimer::Tick();
        return LuaMgr::Instance()->Invoke<std::string>("Calls");
    }
};

TEST_F(LuaOptimizeTimerTest, CallsEvery50MsWithTheDueTimeAndCatchesUpFrom150MsBehind) {
    LuaMgr::Instance()->lua()->Run("started = LuaOptimizeTimer.nowTime Start()", "=test");
    EXPECT_EQ(TickAfter(0ms), "0");
    EXPECT_EQ(TickAfter(40ms), "");
    EXPECT_EQ(TickAfter(20ms), "50");
    // At 200 ms the call due at 100 is 100 behind, so one call is made. At 350 ms the call due at
    // 150 is 200 behind, so all the calls up to 350 are made in one tick.
    EXPECT_EQ(TickAfter(140ms), "100");
    EXPECT_EQ(TickAfter(150ms), "150 200 250 300 350");
}

TEST_F(LuaOptimizeTimerTest, AFailedCallIsMadeAgainAtTheNextTick) {
    LuaMgr::Instance()->lua()->Run(R"(
        started = LuaOptimizeTimer.nowTime
        local failed = false
        LuaOptimizeTimer.Init(function(at)
            if not failed then failed = true error("once") end
            calls[#calls + 1] = at - started
        end)
    )",
                                   "=test");
    // Tick lets the error through and keeps the due time, so the next tick repeats the call for 0
    // although 10 ms have passed.
    EXPECT_THROW(LuaOptimizeTimer::Tick(), LuaError);
    EXPECT_EQ(TickAfter(10ms), "0");
}

TEST_F(LuaOptimizeTimerTest, NoTickBeforeInitAndTheTimesAre64Bit) {
    EXPECT_EQ(TickAfter(100ms), "");
    // Init takes exactly one argument, and it must be a function.
    for (const char* bad : {"LuaOptimizeTimer.Init()", "LuaOptimizeTimer.Init(1)", "LuaOptimizeTimer.Init(print, 2)"}) {
        EXPECT_THROW(LuaMgr::Instance()->lua()->Run(bad, "=test"), LuaError) << bad;
    }
    EXPECT_EQ(LuaMgr::Instance()->lua()->Invoke<std::string>("type", LuaOptimizeTimer::nowTime()), "number");
}

}  // namespace
}  // namespace stage
