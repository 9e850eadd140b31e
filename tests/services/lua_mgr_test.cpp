/*
 * Checks LuaMgr, the host of a Lua VM: running main.lua, calling Lua functions by dotted name,
 * passing on errors, injected replacements and shutdown. Most tests pack the shared MAIN script
 * with a ui/main.lua of their own, and StartLua runs them. The functions in MAIN write to the Lua
 * table `log`, which Called() reads back. Scripts must be added before StartLua.
 */
#include "services/lua_mgr.h"

#include <gmock/gmock.h>

#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LuaMgrTest : public ScriptPackageTest {
protected:
    LuaMgr& host = *LuaMgr::Instance();
    // Asked for anew each time, since the VM is gone after Dispose.
    lua_State* L() const { return host.lua()->state(); }
    std::vector<std::string> Called() {
        std::vector<std::string> calls;
        const LuaTable log = host.GetTable("log");
        // Reads through the script's own entry(), so this works only once MAIN has run. Lua lists
        // start at 1.
        for (int i = 1; i <= log.Length(); ++i) calls.push_back(host.lua()->Invoke<std::string>("entry", i));
        return calls;
    }
};

// `log` and `entry` are set before ui.main is required, and ExtraScript is called last. A test can
// therefore define ExtraScript in its ui/main.lua and have it run when everything else is in
// place.
constexpr std::string_view MAIN = R"(
    log = {}
    function entry(i) return log[i] end
    local function note(...) log[#log + 1] = table.concat({...}, ",") end
    Client = {
        BeginInitGame = function(key) note("begin", key) end,
        Quit = function() note("quit") end,
        Twelve = function(...) note(select("#", ...), ...) end,
        Fail = function() error("broken") end,
        Number = function() return 42 end,
    }
    ui = require("ui.main")
    if ExtraScript then ExtraScript() end
)";

TEST_F(LuaMgrTest, RunsMainAndRequiresModulesThroughTheScriptRoot) {
    // The module returns its own chunk name, which shows that "ui.main" was looked up as ui/main
    // and named without the extension.
    Script("main.lua", MAIN).Script("ui/main.lua", "return debug.getinfo(1, 'S').source");
    StartLua();
    EXPECT_EQ(host.lua()->Invoke<std::string>("tostring", host.GetTable("_G").Get<std::string>("ui")), "@ui/main");
    host.Call("Client.BeginInitGame", std::string("key"));
    // Twelve writes the number of arguments first, so a lost one would show twice, in the count
    // and in the list.
    host.Call("Client.Twelve", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_THAT(Called(), ElementsAre("begin,key", "12,1,2,3,4,5,6,7,8,9,10,11,12"));
    EXPECT_EQ(host.Invoke<int>("Client.Number"), 42);
    // None of the scripts requires these modules, so they must already be loaded when main.lua has
    // run.
    for (const char* module : {"pb", "sproto.core", "lpeg", "bit", "socket.core"}) {
        EXPECT_EQ(host.lua()->Invoke<std::string>("type", host.GetTable("package.loaded").Get<LuaRef>(module)), "table")
            << module;
    }
}

TEST_F(LuaMgrTest, AMissingScriptOrFunctionAndALuaErrorLeaveTheStackAsItWas) {
    Script("main.lua", MAIN).Script("extra.lua", "function needsMissing() return require('none.here') end");
    Script("ui/main.lua", "ExtraScript = function() require('extra') end");
    StartLua();
    // Taken before the failing calls: each of them must clear what it pushed, or the stack would
    // grow with every error.
    const int top = lua_gettop(L());
    // A missing function does not throw; it logs a line and gives the zero value of the result
    // type.
    EXPECT_EQ(host.Invoke<int>("Client.Nothing"), 0);
    EXPECT_THAT(TakeInfos(), ElementsAre("Lua function Client.Nothing not exists"));
    try {
        host.Call("Client.Fail");
        // Reached only if the call did not throw. The try block is used because both the message
        // and the trace are looked at.
        ADD_FAILURE() << "no error";
    } catch (const LuaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("broken"));
        EXPECT_THAT(error.trace(), HasSubstr("traceback"));
    }
    EXPECT_THROW(host.Call("needsMissing"), LuaError);
    EXPECT_EQ(lua_gettop(L()), top);
    try {
        host.DoFile("absent.lua");
        ADD_FAILURE() << "no error";
    } catch (const LuaError& error) {
        EXPECT_THAT(error.what(), HasSubstr("load lua file failed：absent.lua"));
    }
    // One comes from none.here and one from absent.lua.
    ExpectErrors({"there is no entry", "there is no entry"});
}

TEST_F(LuaMgrTest, AnInjectedFunctionWinsUntilItIsRemoved) {
    // The first function registered under a name stays; the second is refused with an error and
    // never runs.
    Script("main.lua", MAIN).Script("ui/main.lua", R"(
        ExtraScript = function()
            LuaFuncInject.RegisterFunc("Client.Quit", function() log[#log + 1] = "injected" end)
            LuaFuncInject.RegisterFunc("Client.Quit", function() log[#log + 1] = "second" end)
        end
    )");
    StartLua();
    ExpectErrors({"[LuaFuncInject] lua function is inject repeat：Client.Quit"});
    host.Call("Client.Quit");
    // A name without a function takes the injection away, so the next call reaches the script's
    // own Client.Quit again.
    host.lua()->Run(R"(LuaFuncInject.RegisterFunc("Client.Quit"))", "=test");
    host.Call("Client.Quit");
    EXPECT_THAT(Called(), ElementsAre("injected", "quit"));
    for (const char* bad : {"LuaFuncInject.RegisterFunc()", "LuaFuncInject.RegisterFunc('a', print, 3)"}) {
        try {
            host.lua()->Run(bad, "=test");
            ADD_FAILURE() << bad;
        } catch (const LuaError& error) {
            EXPECT_THAT(error.what(), HasSubstr("invalid arguments to method: LuaFuncInject.RegisterFunc")) << bad;
        }
    }
}

TEST_F(LuaMgrTest, DisposeClosesTheVmEvenWhenClientQuitFails) {
    Script("main.lua", "Client = {Quit = function() error('no way out') end}");
    StartLua();
    // The error from Client.Quit is logged rather than thrown, and the VM is closed all the same.
    host.Dispose();
    ExpectErrors({"no way out"});
    EXPECT_EQ(host.lua(), nullptr);
    // With the VM gone, another Dispose and a call do nothing and log no further error.
    host.Dispose();
    host.Call("Client.Quit");
}

// Uses no fixture, so no VM has been started here.
TEST(LuaMgrBeforeInit, DisposeAndCallsDoNothing) {
    LuaMgr& host = *LuaMgr::Instance();
    host.Dispose();
    host.Call("Client.Quit");
    EXPECT_EQ(host.Invoke<int>("Client.Number"), 0);
}

}  // namespace
}  // namespace stage
