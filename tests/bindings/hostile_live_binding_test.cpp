#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "bindings/hostile_walker.h"
#include "platform/lua/lua_state.h"
#include "services/lua_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

using HostileLiveBindingTest = HostileLiveTest;

TEST_F(HostileLiveBindingTest, LiveAndDestroyedObjectsRefuseHostileCallsWithoutCrashing) {
    LuaState& lua = *LuaMgr::Instance()->lua();
    int count = 0;
    Run("members = (function() " + HostileMembers(lua.docs(), &count) + " end)()");
    Advance(2);
    Run("UI.tables.Win.window:RegisterEvent(1, 'okBtn')");
    Tap();
    Run("assert(UI.lastRecord and UI.lastRecord.fromName == 'okBtn', 'the tap reached no handler')");

    // Live: each call on a window that is there, opened again when a call destroyed it; then what the calls kept
    // (callbacks, tweens, timers, routines) runs.
    Run("walkLive(members, live, fetch, extra, widgets, false)");
    Advance(3s);
    Advance(30);
    const int liveFailures = LuaMgr::Instance()->Invoke<int>("failureCount");
    // Most calls on the live window are plausible enough to do their work.
    EXPECT_LT(liveFailures, LuaMgr::Instance()->Invoke<int>("callCount") * 9 / 10);

    // Dead: the window of the start and the tap's record, after their window went.
    Run("UIMgr.DestroyUI('Win')");
    Advance(2);
    Run("assert(not pcall(function() return UI.lastRecord.fromName end), 'the record outlived its window')");
    Run("walkLive(members, live, fetch, extra, widgets, true)");
    Advance(3s);
    EXPECT_GT(LuaMgr::Instance()->Invoke<int>("failureCount"), liveFailures) << "calls on dead objects all succeeded";

    EndStanding();
}

}  // namespace
}  // namespace stage
