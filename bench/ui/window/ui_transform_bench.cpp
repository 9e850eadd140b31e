#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/lua/lua.h"
#include "platform/lua/lua_bindings.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/console.h"
#include "support/allocations.h"
#include "support/instructions.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

constexpr int CALLS = 1000;  // calls from Lua per run of a loop

int BareSet(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 3) + lua_tonumber(L, 4));
    return 1;
}

// A window with one widget, a VM with the UI bindings, and a loop in Lua over the bound call and over a bare
// lua_CFunction of the same arguments (the window, the name, x and y).
class WindowVm {
public:
    WindowVm() {
        if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {750, 1334}});
        Graphics::Start(GraphicsMode::Null, Vec2i(750, 1334));
        Console::Redirect([](Severity, std::string_view) {});
        Node* root = Node::CreateRect("Win");
        Node::CreateRect("box", Node::CreateRect("panel", root));
        window = root->AddComponent<UIBehaviour>();
        LuaBindings::OpenAll(lua);
        lua_register(lua.state(), "BareSet", BareSet);
        lua.Run(R"(
            function Bound(w, n) for i = 1, n do w:SetAnchoredPosition("panel/box", i, 2) end return n end
            function Bare(w, n) local bare = BareSet for i = 1, n do bare(w, "panel/box", i, 2) end return n end
        )",
                "=bench");
        Console::Redirect({});
        lua.Invoke<int>("Bound", window, 1);  // the name is found once and served from the window's cache after
    }
    ~WindowVm() { DestroyImmediate(window->node()); }

    double Seconds(const char* name, int loops, int64_t& allocations) {
        const int64_t before = AllocationCount() + static_cast<int64_t>(lua.allocationCount());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < loops; ++i) benchmark::DoNotOptimize(lua.Invoke<int>(name, window, CALLS));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationCount() + static_cast<int64_t>(lua.allocationCount()) - before;
        return seconds;
    }

    LuaState lua;
    UIBehaviour* window = nullptr;
};

// SetAnchoredPosition(name, x, y) from Lua on a name already found, against a bare lua_CFunction in the same run.
void BM_SetAnchoredPositionFromLuaAgainstBareCFunction(benchmark::State& state) {
    WindowVm vm;
    int64_t warm = 0;
    vm.Seconds("Bound", 100, warm);
    vm.Seconds("Bare", 100, warm);
    static bool counted = false;
    if (Instructions::Counting() && !std::exchange(counted, true)) {
        const char* figure = "SetAnchoredPosition(name, x, y) from Lua on a found name against a bare lua_CFunction";
        Instructions::Count(figure, "bound", 10 * CALLS, 5, [&] { vm.Seconds("Bound", 10, warm); });
        Instructions::Count(figure, "bare", 10 * CALLS, 5, [&] { vm.Seconds("Bare", 10, warm); });
    }
    double bound = 0, bare = 0;
    int64_t boundAllocations = 0, bareAllocations = 0;
    int loops = 0;
    for (auto _ : state) {
        bound += vm.Seconds("Bound", 10, boundAllocations);
        bare += vm.Seconds("Bare", 10, bareAllocations);
        loops += 10;
    }
    const double calls = static_cast<double>(loops) * CALLS;
    state.counters["bound_ns"] = bound / calls * 1e9;
    state.counters["bare_ns"] = bare / calls * 1e9;
    state.counters["ratio"] = bound / bare;
    state.counters["ratio_target"] = 5;
    // The loop's own call into Lua allocates the same for both; what the bound call adds is the difference.
    state.counters["allocs_per_call"] = static_cast<double>(boundAllocations - bareAllocations) / calls;
    state.counters["allocs_target"] = 0;
}
BENCHMARK(BM_SetAnchoredPositionFromLuaAgainstBareCFunction)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
