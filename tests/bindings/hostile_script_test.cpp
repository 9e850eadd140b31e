#include <gmock/gmock.h>

#include <string>

#include "platform/lua/lua_state.h"
#include "services/lua_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/support/widget_window.h"

namespace stage {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Short scripts that once crashed or hung the player, each with what the player must do instead.
class HostileScriptTest : public UIFixture {
protected:
    HostileScriptTest() {
        Window("Win", WidgetWindow(R"({"name": "spare", "parent": 0})"));
        Start();
        Run(R"(
            UIMgr.CreateUI('Win', '', true)
            UIMgr.ShowUI('Win', false, -1, -1)
        )");
        Advance(2);
        Run("window = UI.tables.Win.window assert(window)");
    }
};

// A text that formats itself, and a failing handler whose self table's text raises the same event: every call into
// Lua counts toward one limit, the texts of log lines included, so the nesting ends in a Lua error or a plain text.
TEST_F(HostileScriptTest, TextsThatCallBackEndAtTheNestingLimit) {
    Run(R"(
        local t = setmetatable({}, {__tostring = function(self) return UIHelper.FormatStr("<{0}>", self) end})
        local text = UIHelper.FormatStr("{0}", t)
        assert(type(text) == "string" and text:find("<<", 1, true), text)
        local self = setmetatable({}, {__tostring = function() EventMgr.Notify(7001) return "self" end})
        EventMgr.Register(7001, self, function() error("handler fails") end)
        EventMgr.Notify(7001)
        assert(pcall(tostring, self))
    )");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("handler fails")));
}

// A finalizer that raises, collected while a compiled loop runs and while the host calls into Lua: the error is
// logged where the host runs the collector, and reaches nothing else.
TEST_F(HostileScriptTest, AFinalizerThatRaisesIsLoggedAndReachesNothingElse) {
    Run(R"(
        Client = {Quit = function() local keep = {} for i = 1, 1000 do keep[i] = {i} end end}
        local function bomb()
            local proxy = newproxy(true)
            getmetatable(proxy).__gc = function() error("gc boom") end
        end
        for round = 1, 20 do
            bomb()
            local sum, keep = 0, {}
            for i = 1, 200000 do keep[i % 8] = {i, i + 1} sum = sum + keep[i % 8][2] end
            window:Text_SetText("title", tostring(sum))
        end
        collectgarbage("restart") collectgarbage("step") collectgarbage()
        for i = 1, 3 do bomb() end
    )");
    Advance(3);
    LuaMgr::Instance()->Dispose();
    const auto errors = TakeErrors();
    EXPECT_THAT(errors, Contains(HasSubstr("a Lua finalizer failed: ")));
    EXPECT_THAT(errors, Not(Contains(HasSubstr("Client.Quit failed"))));
    for (const std::string& error : errors) EXPECT_THAT(error, HasSubstr("gc boom"));
}

// What a script reaches through the debug library tells the bindings nothing: a box keeps its class whatever
// metatable it gets, a bound function whatever upvalue, and the registry's entries are checked where they are taken.
TEST_F(HostileScriptTest, TheDebugLibraryReachesNothingThatTheBindingsTrust) {
    Run(R"(
        local loader = SceneMgr.BeginLoadEntity()
        debug.setmetatable(loader, debug.getmetatable(window))
        assert(not pcall(function() loader:Text_SetText("title", "x") end))
        assert(not pcall(UIBehaviour.Text_SetText, loader, "title", "x"))
        window:Text_SetText("title", "still")

        local set = UIBehaviour.Text_SetText
        for i = 1, debug.getinfo(set, "u").nups do
            for _, value in ipairs({-1, 1e9, 0.5, "x", {}, newproxy()}) do
                local _, kept = debug.getupvalue(set, i)
                debug.setupvalue(set, i, value)
                pcall(set, window, "title", "x")
                debug.setupvalue(set, i, kept)
            end
        end
        local index = debug.getmetatable(window).__index
        debug.setupvalue(index, 1, 1e9)
        assert(not pcall(function() return window.uiName end))
    )");
    // The registry's 64-bit integer types, then every table the bindings keep there, replaced.
    Run(R"(
        local registry = debug.getregistry()
        for key, value in pairs(registry) do
            if type(value) == "cdata" then registry[key] = function() return 0ULL end end
        end
        EventMgr.Register(7002, function(id, value) assert(false, "reached") end)
        EventMgr.NotifyFromLua(7002, 5LL)
        for key, value in pairs(registry) do
            if type(key) == "number" and (type(value) == "table" or type(value) == "function") then
                registry[key] = 5
            end
        end
        for _, call in ipairs({
            function() window:Text_SetText("title", "x") end, function() return window.uiName end,
            function() return SceneMgr.BeginLoadEntity() end, function() EventMgr.Notify(7002) end,
            function() return Vector3 and window:GetPosition() end, function() error({}) end,
        }) do pcall(call) end
    )");
    Advance(2);
    LuaMgr::Instance()->Dispose();
    TakeErrors();
    TakeWarnings();
}

}  // namespace
}  // namespace stage
