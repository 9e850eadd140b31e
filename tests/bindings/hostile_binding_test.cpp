#include <gmock/gmock.h>

#include <string>

#include "bindings/hostile_walker.h"
#include "platform/lua/lua_state.h"
#include "platform/util/format.h"
#include "services/lua_mgr.h"
#include "services/support/script_package.h"

namespace stage {
namespace {

class HostileBindingTest : public ScriptPackageTest {
protected:
    HostileBindingTest() {
        Script("main.lua", WALKER);
        StartLua();
    }
};

TEST_F(HostileBindingTest, EveryBindingRefusesHostileArgumentsWithoutCrashing) {
    LuaState& lua = *LuaMgr::Instance()->lua();
    int count = 0;
    lua.Run("walk((function() " + HostileMembers(lua.docs(), &count) + " end)())", "=walk");
    // Callbacks that were kept run now, and throw.
    Advance(std::chrono::seconds(3));

    EXPECT_GT(count, 50) << "the bindings were not all opened";
    EXPECT_GT(LuaMgr::Instance()->Invoke<int>("failureCount"), 0);
    lua.Run("assert(1 + 1 == 2)", "=still alive");
    // What the bindings keep of the walk is released with the VM, as at quit, and nothing runs into it afterwards.
    LuaMgr::Instance()->Dispose();
    Advance(std::chrono::seconds(3));
    TakeErrors();
    TakeWarnings();
}

}  // namespace
}  // namespace stage
