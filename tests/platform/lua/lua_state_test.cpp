/*
 * Drives a fresh Lua VM from C++ and checks errors, results, stack height, heap growth, script
 * loading and what still works after closing. Tests define Lua code with Run and then reach it by
 * name through Call or Invoke; a failed Lua assert leaves Run as a LuaError. If the VM is still
 * open when a test ends, its stack must be back at its base, so values pushed by hand have to be
 * popped.
 */
#include "platform/lua/lua_state.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/lua/lua.h"
#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class LuaStateTest : public LuaTest {};

TEST_F(LuaStateTest, LuaErrorsArriveWithMessageAndTraceback) {
    Run("function Fail(text) error('bad ' .. text) end");
    try {
        lua.Call("Fail", "luck");
        FAIL() << "no error";
    } catch (const LuaError& error) {
        // error adds the position of the code that raised it, and the chunk name "=test" shows as
        // plain test, hence test:1: in both message and trace.
        EXPECT_THAT(error.what(), HasSubstr("test:1: bad luck"));
        EXPECT_THAT(error.trace(), AllOf(StartsWith("stack traceback:"), HasSubstr("test:1:")));
    }
    EXPECT_THAT(ErrorOf("error({})"), HasSubstr("error object is a table value"));
    EXPECT_THAT(ErrorOf("error(setmetatable({}, {__tostring = function() return 'told' end}))"), "told");
    EXPECT_THAT(ErrorOf("local x = "), HasSubstr("test:1:"));
}

TEST_F(LuaStateTest, CallsByDottedNameWithEveryArgumentAndPutsTheStackBack) {
    Run(R"(
        Client = {Inner = {}}
        function Client.Inner.Sum(...) local s = 0 for _, v in ipairs({...}) do s = s + v end return s, select('#', ...) end
        function Client.Fail() error('boom') end
    )");
    // The function returns two values, the sum 78 and the count 12; Invoke<int> yields the first.
    EXPECT_EQ(lua.Invoke<int>("Client.Inner.Sum", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), 78);
    // The 7 plays a value that the caller already had on the stack. After the throw the height
    // must be base plus one, so the failing call removes what it pushed and nothing below it.
    lua_pushinteger(L(), 7);
    EXPECT_THROW(lua.Call("Client.Fail"), LuaError);
    EXPECT_EQ(lua_gettop(L()), LUA_STACK_BASE + 1);
    lua_pop(L(), 1);

    // The lookups fail at different places, such as a missing field, a missing parent table or a
    // table in place of a function. None throws: each call gives 0 and exactly one info line.
    for (const char* name : {"Client.Missing", "Missing.Sum", "Client.Inner", "Client.Inner.Sum.x", ""}) {
        EXPECT_EQ(lua.Invoke<int>(name), 0);
        EXPECT_THAT(TakeInfos(), ElementsAre(std::string("Lua function ") + name + " not exists"));
    }
    EXPECT_FALSE(lua.GetTable("Client.None"));
    EXPECT_TRUE(lua.GetTable("Client.Inner"));
    EXPECT_TRUE(lua.GetFunction("Client.Fail"));
}

TEST_F(LuaStateTest, ABadResultIsAnErrorNamingTheFunction) {
    Run("function Text() return 'x' end");
    EXPECT_THAT([&] { lua.Invoke<int>("Text"); },
                testing::ThrowsMessage<LuaError>(HasSubstr("bad result from Text (integer expected, got string)")));
}

TEST_F(LuaStateTest, StackOverflowIsALuaError) {
    // The addition after f() keeps this from being a tail call; a bare return f() would reuse its
    // frame and loop without end.
    EXPECT_THAT(ErrorOf("local function f() return 1 + f() end f()"), HasSubstr("stack overflow"));
    Run("function Deep(n) if n > 0 then Deep(n - 1) end end");
    EXPECT_THROW(lua.Call("Deep", 1e7), LuaError);
    lua.Call("Deep", 10);
}

// The collector never runs by itself, so that no finalizer runs where memory is asked for: a loop's garbage stays
// until the host runs a cycle, as collectgarbage does.
TEST_F(LuaStateTest, TheCollectorRunsWholeCyclesWhereTheHostRunsIt) {
    // The 100000 tables pass through ten slots, so nearly all become garbage. The count is in KiB,
    // and step returns true when it has finished a cycle.
    Run(R"(
        assert(collectgarbage("isrunning") and collectgarbage("count") > 0)
        collectgarbage("stop") assert(not collectgarbage("isrunning")) collectgarbage("restart")
        local before = collectgarbage("count")
        local keep = {}
        for i = 1, 100000 do keep[i % 10] = {i} end
        assert(collectgarbage("count") > before + 1000, "the collector ran by itself")
        assert(collectgarbage("step") == true)
        assert(collectgarbage("count") < before + 1000)
    )");
}

// A script that allocates far past a due collection without calling the host does not grow without end: the VM's
// own collector runs until the next safe point, which stops it again.
TEST_F(LuaStateTest, ALongAllocatingLoopIsCollectedAndTheNextSafePointStopsTheCollectorAgain) {
    // About 1.2 million strings of just over 500 bytes pass through 100 slots. The peak is sampled
    // every 1000 rounds, and the global Most keeps it readable after the chunk has ended.
    Run(R"(
        local keep, most, pad = {}, 0, string.rep("x", 500)
        for i = 1, 1200000 do
            keep[i % 100] = pad .. i
            if i % 1000 == 0 then most = math.max(most, collectgarbage("count")) end
        end
        function Most() return most end
    )");
    EXPECT_LT(lua.Invoke<double>("Most"), 400 * 1024) << "KiB at most while the loop, which made 600 MiB, ran";
    Run(R"(
        local before = collectgarbage("count")
        local keep = {}
        for i = 1, 100000 do keep[i % 10] = {i} end
        assert(collectgarbage("count") > before + 1000, "the collector still runs by itself")
    )");
}

// Closing runs every finalizer that is left, and a finalizer may call the host. A collection that a safe point of
// such a call started in the middle of the close freed what the close still walked (the binding fuzzer's finalizers
// crashed the player at its end, in one run of three on some builds): while closing, no safe point collects.
int safePointsThatWouldCollect = 0;
// Counts the moments at which a collection would be due, judged by heap size against the due mark,
// without starting one. Returning 0 tells Lua that there are no results.
int SafePoint(lua_State* L) {
    const LuaVm& vm = LuaVm::Of(L);
    if (vm.heapBytes >= vm.collectDue) ++safePointsThatWouldCollect;
    return 0;
}

TEST_F(LuaStateTest, FinalizersThatRunAtCloseStartNoCollection) {
    lua_register(L(), "SafePoint", SafePoint);
    // newproxy(true) gives each userdata its own metatable and so its own __gc. Keep holds all
    // fifty until the close; each finalizer then makes 20000 tables to push the heap up before it
    // asks.
    Run(R"(
        Keep = {}
        for i = 1, 50 do
            local proxy = newproxy(true)
            getmetatable(proxy).__gc = function()
                for j = 1, 20000 do Garbage = {j} end
                SafePoint()
                collectgarbage("collect")
            end
            Keep[i] = proxy
        end
    )");
    safePointsThatWouldCollect = 0;
    lua.Close();
    EXPECT_EQ(safePointsThatWouldCollect, 0);
}

TEST_F(LuaStateTest, ScriptsComeOnlyFromTheReader) {
    std::map<std::string, std::string> scripts = {
        {"ui/main", "return {source = debug.getinfo(1, 'S').source, dotted = ...}"},
        {"broken", "return +"},
        {"tool.lua", "Tool = (Tool or 0) + 1 return 'done'"},
    };
    std::vector<std::string> asked;
    // The reader holds references to scripts and asked, which die before the fixture's VM, so no
    // script may be loaded after the body ends.
    lua.SetScriptReader([&](std::string_view name) -> std::optional<std::string> {
        asked.emplace_back(name);
        const auto found = scripts.find(std::string(name));
        return found == scripts.end() ? std::nullopt : std::optional(found->second);
    });
    Run("local m = require('ui.main') Source, Dotted = m.source, m.dotted");
    Run("function Get(name) return _G[name] end");
    // require turns ui.main into ui/main for the reader and the chunk name, but hands the module
    // the dotted name.
    EXPECT_EQ(lua.Invoke<std::string>("Get", "Source"), "@ui/main");
    EXPECT_EQ(lua.Invoke<std::string>("Get", "Dotted"), "ui.main");

    EXPECT_THAT(ErrorOf("require('ui.none')"), HasSubstr("load lua file failed：ui/none"));
    EXPECT_THAT(ErrorOf("require('broken')"), HasSubstr("broken:1:"));
    // dofile runs the file once and the function from loadfile runs it again, so Tool reaches 2:
    // neither reuses an earlier result.
    Run("assert(dofile('tool.lua') == 'done') loadfile('tool.lua')() assert(Tool == 2)");
    EXPECT_THAT(ErrorOf("dofile('none.lua')"), HasSubstr("load lua file failed：none.lua"));
    EXPECT_THAT([&] { lua.DoFile("none.lua"); }, testing::ThrowsMessage<LuaError>("load lua file failed：none.lua"));
    EXPECT_THAT(asked, testing::Contains("ui/none"));
}

TEST_F(LuaStateTest, NativeModulesAnswerToRequireButTheFfiIsHidden) {
    Run(R"(
        local lpeg = require('lpeg')
        assert(lpeg.match(lpeg.C(lpeg.R('az')^1), 'abc1') == 'abc')
        assert(require('bit').band(6, 3) == 2)
        assert(type(require('socket.core').gettime()) == 'number')
        assert(type(require('pb').encode) == 'function')
        assert(not pcall(require, 'ffi'))
    )");
}

TEST_F(LuaStateTest, ReferencesAreHarmlessOnceTheVmHasClosed) {
    Run("function F(x) Seen = x end T = {}");
    LuaFunction function = lua.GetFunction("F");
    LuaTable table = lua.GetTable("T");
    LuaFunction copy = function;
    EXPECT_TRUE(copy == function);
    lua.Close();
    EXPECT_FALSE(function);
    function.Call(1);
    EXPECT_EQ(function.Invoke<int>(), 0);
    EXPECT_EQ(table.Get<int>("x"), 0);
    LuaFunction late = copy;
    EXPECT_FALSE(late);
    lua.Call("F");
    // Calls by name or by reference do nothing after the close, but running new code throws.
    EXPECT_THAT([&] { Run("x = 1"); }, testing::ThrowsMessage<LuaError>("the Lua VM has closed"));
}

}  // namespace
}  // namespace stage
