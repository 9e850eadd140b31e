#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bindings/binding_fuzz.h"
#include "bindings/hostile_walker.h"
#include "platform/lua/lua_state.h"
#include "services/lua_mgr.h"
#include "ui/support/widget_window.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

// The environment's number `name`, or `otherwise`.
long Setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

class BindingFuzzTest : public HostileLiveTest {
protected:
    BindingFuzzTest() { Run(FUZZER); }
};

// A share of the fuzzer with a fixed seed; scripts/fuzz bindings runs it for as long as asked (STAGE_FUZZ_SECONDS,
// STAGE_FUZZ_SEED), and a crash names the seed and the batch that it came in.
TEST_F(BindingFuzzTest, SeededHostileCallsLeaveThePlayerStanding) {
    const long seed = Setting("STAGE_FUZZ_SEED", 1);
    const long seconds = Setting("STAGE_FUZZ_SECONDS", 0);
    const long least = seconds > 0 ? 0 : Setting("STAGE_FUZZ_CALLS", 3000);
    LuaState& lua = *LuaMgr::Instance()->lua();
    int count = 0;
    Run("fuzz.start(" + std::to_string(seed) + ", (function() " + HostileMembers(lua.docs(), &count) +
        " end)(), (function() " + HostileBases(lua.docs()) + " end)())");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int calls = 0;
    for (int batch = 1; calls < least || std::chrono::steady_clock::now() < end; ++batch) {
        std::printf("binding fuzz: seed %ld, batch %d\n", seed, batch);
        std::fflush(stdout);
        calls = LuaMgr::Instance()->Invoke<int>("fuzz.batch", 100);
        // What the calls kept (callbacks, tweens, timers, routines, finalizers) runs, and a tap reaches the window.
        Run("pcall(function() fetch('UIBehaviour'):RegisterEvent(1, 'okBtn') end)");
        Tap();
        Advance(batch % 10 == 0 ? 2s : 50ms);
    }
    Run("assert(fuzz.failures > 0 and fuzz.failures < fuzz.calls, 'no call failed, or none did its work')");
    std::printf("binding fuzz: seed %ld, %d calls\n", seed, calls);
    EndStanding();
}

}  // namespace
}  // namespace stage
