/*
 * Checks what a script sees of LuaLog, LuaHelper, LuaFuncInject and Rid by running Lua snippets in
 * a started VM. The constructor installs main.lua with the global `fails` before it starts Lua, so
 * that each test finds it ready. Valid calls go through Run and failing ones through ErrorOf.
 * Their effects are then read on the C++ side: captured log lines, the top of the Lua stack, a
 * static flag.
 */
#include <gmock/gmock.h>

#include "base/util/log.h"
#include "services/lua_helper.h"
#include "services/lua_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

class LuaToolsBindingTest : public ScriptPackageTest {
protected:
    LuaToolsBindingTest() {
        Script("main.lua", "function fails(code) local ok, message = pcall(loadstring(code)) return message end");
        StartLua();
    }
    void Run(const std::string& code) { LuaMgr::Instance()->lua()->Run(code, "=test"); }
    // `fails` compiles the code and runs it under pcall, so the error comes back as text. It
    // returns nil when the code succeeds, so pass only code that must fail.
    std::string ErrorOf(const std::string& code) { return LuaMgr::Instance()->Invoke<std::string>("fails", code); }
};

TEST_F(LuaToolsBindingTest, LuaLogWritesThroughTheLevelsWithItsPrefixAndTheTracebackOfAnError) {
    Log::Init();
    // Drops the info lines logged so far, so that only the script's own are compared.
    TakeInfos();
    // `where` calls Err as a statement: `return LuaLog.Err(...)` would be a tail call and take the
    // frame named 'where' out of the traceback.
    Run(R"(
        local function where() LuaLog.Err("lost") end
        LuaLog.Dbg("hidden") LuaLog.Info("shown") LuaLog.Warn("careful") where()
    )");
    EXPECT_THAT(TakeInfos(), ElementsAre("[Lua] shown"));
    EXPECT_THAT(TakeWarnings(), ElementsAre("[Lua] careful"));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], MatchesRegex("\\[Lua\\] lost\nstack traceback:\n.*in function 'where'.*"));
}

TEST_F(LuaToolsBindingTest, HostileArgumentsAreLuaErrorsAndTheStackStaysBalanced) {
    const std::pair<const char*, const char*> cases[] = {
        {"LuaLog.Err()", "wrong number of arguments to 'LuaLog.Err' (1 expected, got 0)"},
        {"LuaLog.Err('a', 'b')", "wrong number of arguments to 'LuaLog.Err' (1 expected, got 2)"},
        {"LuaLog.Err({})", "bad argument #1 'varLog' to 'LuaLog.Err' (string expected, got table)"},
        {"LuaLog.Info(nil)", "bad argument #1 'varLog' to 'LuaLog.Info'"},
        {"LuaLog.Warn('a', 2)", "wrong number of arguments to 'LuaLog.Warn'"},
        {"LuaFuncInject.RegisterFunc(1, 2)", "LuaFuncInject.RegisterFunc"},
        {"LuaFuncInject.RegisterFunc('x', 'y', 'z')", "invalid arguments to method: LuaFuncInject.RegisterFunc"},
        {"LuaHelper.isEditor = true", "read-only"},
        {"LuaHelper.isDebug = {}", "bad argument"},
        {"Rid.NewRid(1)", "wrong number of arguments to 'Rid.NewRid'"},
    };
    lua_State* L = LuaMgr::Instance()->lua()->state();
    // Read once before the loop: a slot left behind by any one failing call still shows in the
    // comparison after it.
    const int top = lua_gettop(L);
    for (const auto& [code, error] : cases) EXPECT_THAT(ErrorOf(code), HasSubstr(error)) << code;
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaToolsBindingTest, LuaHelperAnswersForThePlatformAndKeepsTheScriptsFlag) {
    Run(R"(
        assert(LuaHelper.platform == 11 and LuaHelper.platformName == "Android" and LuaHelper.isEditor == false)
        assert(LuaHelper.isDebug == false) LuaHelper.isDebug = true
        assert(#LuaHelper.GetUniqueRid() > 0 and #Rid.NewRid() >= 11)
    )");
    EXPECT_TRUE(LuaHelper::isDebug);
}

}  // namespace
}  // namespace stage
