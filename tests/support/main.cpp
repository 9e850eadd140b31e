#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "platform/lua/lua_stack.h"
#include "services/lua_mgr.h"

// The leak checker cannot name the frames of a library that has been unloaded, so a leak inside a graphics driver
// that the window system unloads at its end could not be told from one of ours. Nothing is unloaded in the tests;
// tests/lsan.supp then passes over the drivers' leaks by library name.
extern "C" int dlclose(void*) {
    return 0;
}

namespace {

// The Lua VM is closed after the test, as at quit. Until then the leak checker could not follow the VM's own
// references, which keep the type of a value in a pointer's upper bits, and would take some of its blocks for leaks.
class LuaEnvironment : public testing::Environment {
public:
    void TearDown() override {
        if (stage::LuaMgr* lua = stage::LuaMgr::Existing()) lua->Dispose();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::AddGlobalTestEnvironment(new LuaEnvironment);
    // The tests registered a second time read every bound call's arguments through the Lua API.
    if (std::getenv("STAGE_TEST_LUA_API_ONLY")) stage::LuaStack::UseApiOnly();
    const int status = RUN_ALL_TESTS();
    if (status != 0 && testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
        std::puts("The managers are static, so each test needs a process of its own: run them through ctest.");
    }
    return status;
}
