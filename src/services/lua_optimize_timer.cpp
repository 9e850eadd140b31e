#include "services/lua_optimize_timer.h"

#include "base/time/time_mgr.h"
#include "platform/lua/lua_call.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct State {
    LuaFunction luaUpdate;
    bool luaClientInited = false;
    std::chrono::milliseconds nextUpdateTime{0};
    uint64_t schedule = 0;  // counts the Inits, so that a call that restarts the schedule keeps the new one
};

State& The() {
    return Immortal<State>();
}

}  // namespace

void LuaOptimizeTimer::Init(LuaFunction func) {
    State& state = The();
    state.luaUpdate = std::move(func);
    state.luaClientInited = true;
    state.nextUpdateTime = nowTime();
    ++state.schedule;
}

std::chrono::milliseconds LuaOptimizeTimer::nowTime() {
    return std::chrono::milliseconds(TimeMgr::clientStartup());
}

void LuaOptimizeTimer::Tick() {
    State& state = The();
    if (!state.luaClientInited) return;
    const auto now = nowTime();
    if (now < state.nextUpdateTime) return;
    const bool catchUp = now - state.nextUpdateTime >= CATCH_UP;
    do {
        // A copy: the function may replace itself.
        const LuaFunction update = state.luaUpdate;
        const uint64_t schedule = state.schedule;
        update.Call(state.nextUpdateTime);
        if (schedule != state.schedule) return;
        state.nextUpdateTime += INTERVAL;
    } while (catchUp && state.nextUpdateTime <= now);
}

}  // namespace stage
