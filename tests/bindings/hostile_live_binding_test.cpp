#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "bindings/hostile_walker.h"
#include "platform/lua/lua_state.h"
#include "shell/services/lua_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/support/widget_window.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

// A window of every kind of widget that its methods name, a list of items among them.
const std::string WINDOW = WidgetWindow(R"(
  {"name": "icon", "parent": 0, "components": {"UIImage": {"type": "Filled", "raycastTarget": false}}},
  {"name": "List", "parent": 0, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollRect": {"content": "List/Content", "horizontal": false, "inertia": false}}},
  {"name": "Content", "parent": 6, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollView": {"scrollRect": "List", "content": "List/Content", "cellSize": [50, 100],
                                   "cols": 2}}},
  {"name": "input", "parent": 0, "components": {"UIText": {}, "UIInputField": {"textComponent": "input"}}})");
constexpr const char* ITEM = R"({"nodes": [{"name": "Item", "rect": {"sizeDelta": [50, 100]}}]})";

// What a script hands a window's methods besides the hostile values: names of its widgets and names that are none,
// and callbacks that destroy it or throw when they are kept and called later.
constexpr const char* LIVE = R"(
function UI._OnUIEvent(t, record) UI.lastRecord = record end
local function open()
    UIMgr.CreateUI('Win', '', true)
    UIMgr.ShowUI('Win', false, -1, -1)
    return UI.tables.Win.window
end
local keptWindow = open()
function fetch(class, kept)
    if class == "UIEventHandler" then return UI.lastRecord end
    if class == "EntityLoader" then return SceneMgr.BeginLoadEntity() end
    if kept then return keptWindow end
    local window = UI.tables.Win and UI.tables.Win.window
    if not window or not pcall(function() return window.uiName end) then window = open() end
    return window
end
extra = { n = 8, "okBtn", "title", "Item", "nothing", "../", "Win/..", function() UIMgr.DestroyUI('Win') end,
    string.rep("okBtn/", 20000) }
widgets = { "okBtn", "title", "toggle", "slider", "icon", "List/Content", "input" }
live = { UIBehaviour = "UIBase", UIEventHandler = false, EntityLoader = false }
)";

class HostileLiveBindingTest : public UIFixture {
protected:
    HostileLiveBindingTest() {
        Window("Win", WINDOW);
        Window("Item", ITEM);
        Start();
        Run(WALKER);
        Run(LIVE);
    }
};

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

    Run("assert(1 + 1 == 2)");
    LuaMgr::Instance()->Dispose();
    Advance(3s);
    TakeErrors();
    TakeWarnings();
}

}  // namespace
}  // namespace stage
