/*
 * Measures what raising an event costs in time and allocations, with native handlers and with a
 * Lua one. Both benchmarks register their handlers, raise the events 16 times untimed, read the
 * allocation count and then time the same raises, which keeps setup and first-use growth out of
 * the figures. The registrations are held by EventMgr and not by the benchmark, so both unregister
 * them at the end.
 */
#include <benchmark/benchmark.h>

#include "base/event/event_mgr.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "support/allocations.h"

namespace stage {
namespace {

struct Listener {
    int64_t sum = 0;
    void OnValue(const int& value) { sum += value; }
    void OnEvent() { ++sum; }
};

// The counts passed in are read just before the timed loop. kAvgIterations divides the difference
// by the iterations, so 500 allocations over 1000 iterations show as 0.5.
void ReportAllocations(benchmark::State& state, int64_t before, uint64_t luaBefore = 0, const LuaState* lua = nullptr) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    if (lua) {
        state.counters["lua_allocs/iter"] = benchmark::Counter(static_cast<double>(lua->allocationCount() - luaBefore),
                                                               benchmark::Counter::kAvgIterations);
    }
    state.SetLabel("target: 0 allocs/iter");
}

// Four native handlers, two of which raise an event of their own from inside.
void BM_RaiseToNativeHandlers(benchmark::State& state) {
    // The callbacks are given the addresses of these locals, so UnRegisterAll must run before the
    // function returns.
    Listener listeners[4];
    EventMgr::Register(9001, EventCallback<int>::Of<&Listener::OnValue>(&listeners[0]));
    EventMgr::Register(9001, EventCallback<int>::Of<&Listener::OnValue>(&listeners[1]));
    EventMgr::Register(9002, EventCallback<>::Of<&Listener::OnEvent>(&listeners[2]));
    EventMgr::Register(9002, EventCallback<>::Of<&Listener::OnEvent>(&listeners[3]));
    const auto raise = [] {
        EventMgr::Notify(9001, 3);
        EventMgr::Notify(9002);
    };
    for (int warm = 0; warm < 16; ++warm) raise();
    const int64_t before = AllocationCount();
    for (auto _ : state) raise();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(listeners[0].sum);
    EventMgr::UnRegisterAll();
}
BENCHMARK(BM_RaiseToNativeHandlers);

// A Lua handler with its self table, raised with the heartbeat's two ints.
void BM_RaiseToLuaHandler(benchmark::State& state) {
    LuaState lua;
    LuaBindings::OpenAll(lua);
    lua.Run(R"(
        local owner = {sum = 0}
        EventMgr.Register(9003, owner, function(self, id, second, zone) self.sum = self.sum + second + zone end)
    )",
            "=bench");
    for (int warm = 0; warm < 16; ++warm) EventMgr::Notify(9003, 1, 2);
    const int64_t before = AllocationCount();
    const uint64_t luaBefore = lua.allocationCount();
    for (auto _ : state) EventMgr::Notify(9003, 1, 2);
    ReportAllocations(state, before, luaBefore, &lua);
    // Runs while `lua` still exists, since the handler is a function of that state, which is
    // destroyed on return.
    EventMgr::UnRegisterAll();
}
BENCHMARK(BM_RaiseToLuaHandler);

}  // namespace
}  // namespace stage
