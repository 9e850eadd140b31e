/*
 * Times a Lua loop over a bound C++ function against the same loop over a bare lua_CFunction, and
 * counts the allocations of both and of a host call by dotted name. Each benchmark run builds its
 * own CallVm, whose constructor registers the two adders and defines the Lua functions. Loop adds
 * the difference between two Count snapshots to the caller's total, and Seconds puts a clock
 * around a series of Loops. Both benchmarks make warm-up calls first, so that first-use costs stay
 * out of the reported figures.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "platform/lua/lua.h"
#include "platform/util/console.h"
#include "support/allocations.h"
#include "support/instructions.h"

namespace stage {
namespace {

constexpr int CALLS = 1000;  // calls from Lua per run of a loop

int BareAdd(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2));
    return 1;
}

struct Bench {};

struct Allocations {
    uint64_t cpp = 0;
    uint64_t lua = 0;

    Allocations operator-(const Allocations& o) const { return {cpp - o.cpp, lua - o.lua}; }
    Allocations& operator+=(const Allocations& o) {
        cpp += o.cpp;
        lua += o.lua;
        return *this;
    }
    void Report(benchmark::State& state, double calls) const {
        state.counters["cpp_allocs_per_call"] = static_cast<double>(cpp) / calls;
        state.counters["lua_allocs_per_call"] = static_cast<double>(lua) / calls;
        state.counters["allocs_target"] = 0;
    }
};

// A VM with the bound function and the bare one, and a loop in Lua over each.
class CallVm {
public:
    CallVm() {
        Console::Redirect([](Severity, std::string_view) {});
        lua.Class<Bench>("Bench").Static("Add", {"a", "b"}, [](int a, int b) { return a + b; });
        lua_register(lua.state(), "BareAdd", BareAdd);
        // Both functions are fetched once into locals that the loops capture as upvalues, so
        // neither loop pays for a global or table lookup per call. With n = 1000 the sum is
        // 500,500 + 2,000 = 502,500, which fits the int that Loop asks for.
        lua.Run(R"(
            local add, bare = Bench.Add, BareAdd
            function Bound(n) local s = 0 for i = 1, n do s = add(i, 2) end return s end
            function Bare(n) local s = 0 for i = 1, n do s = bare(i, 2) end return s end
            UI = {}
            function UI._OnUIEvent(window, kind) return kind end
        )",
                "=bench");
        Console::Redirect({});
    }

    // Runs a loop of CALLS calls; its allocations, C++'s and Lua's, are added to `allocations`.
    void Loop(const char* name, Allocations& allocations) {
        const Allocations before = Count();
        benchmark::DoNotOptimize(lua.Invoke<int>(name, CALLS));
        allocations += Count() - before;
    }

    Allocations Count() const { return {static_cast<uint64_t>(AllocationCount()), lua.allocationCount()}; }

    LuaState lua;
};

double Seconds(CallVm& vm, const char* name, int loops, Allocations& allocations) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < loops; ++i) vm.Loop(name, allocations);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cost of a bound static call with two simple arguments against a bare lua_CFunction, in the same run.
void BM_BoundStaticCallAgainstBareCFunction(benchmark::State& state) {
    CallVm vm;
    Allocations warm;
    Seconds(vm, "Bound", 200, warm);
    Seconds(vm, "Bare", 200, warm);
    static bool counted = false;
    // The benchmark library may call this function several times while it settles on an iteration
    // count; the static flag keeps each figure to a single dump per process. Outside valgrind the
    // flag is not even touched.
    if (Instructions::Counting() && !std::exchange(counted, true)) {
        const char* figure = "a bound static call with two ints against a bare lua_CFunction";
        Instructions::Count(figure, "bound", 10 * CALLS, 1.3, [&] { Seconds(vm, "Bound", 10, warm); });
        Instructions::Count(figure, "bare", 10 * CALLS, 1.3, [&] { Seconds(vm, "Bare", 10, warm); });
    }
    double bound = 0, bare = 0;
    Allocations allocations;
    int loops = 0;
    for (auto _ : state) {
        // The two loops alternate within each iteration, so a drift in machine speed falls on both
        // and largely cancels in the ratio.
        bound += Seconds(vm, "Bound", 10, allocations);
        bare += Seconds(vm, "Bare", 10, allocations);
        loops += 10;
    }
    const double calls = static_cast<double>(loops) * CALLS;
    state.counters["bound_ns"] = bound / calls * 1e9;
    state.counters["bare_ns"] = bare / calls * 1e9;
    state.counters["ratio"] = bound / bare;
    state.counters["ratio_target"] = 1.3;
    // The total covers both loops, hence twice the calls: one iteration makes 10,000 bound and
    // 10,000 bare ones.
    allocations.Report(state, 2 * calls);
}
BENCHMARK(BM_BoundStaticCallAgainstBareCFunction)->Unit(benchmark::kMillisecond);

// A host call into Lua by dotted name, warm.
void BM_HostCallByDottedName(benchmark::State& state) {
    CallVm vm;
    for (int i = 0; i < 1000; ++i) vm.lua.Invoke<int>("UI._OnUIEvent", 1, 2);
    // Taken after the warm-up, so only the timed calls count.
    const Allocations before = vm.Count();
    int64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vm.lua.Invoke<int>("UI._OnUIEvent", 1, 2));
        ++calls;
    }
    (vm.Count() - before).Report(state, static_cast<double>(calls));
}
BENCHMARK(BM_HostCallByDottedName);

}  // namespace
}  // namespace stage
