/*
 * Measures a call from C++ into a Lua function by dotted name, made through LuaMgr, and reports
 * its C++ and Lua allocations per call. WarmHost writes a tiny project to a temporary folder,
 * packs and mounts it, then initialises the host and runs its script. The benchmark warms that
 * host, takes both allocation counters as baselines and divides their growth by the number of
 * timed calls.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "pack/packer.h"
#include "platform/assets/package.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "services/lua_func_inject.h"
#include "services/lua_mgr.h"
#include "support/allocations.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// The Lua host over a package of one script, with an injected function in the table that every call asks first.
LuaMgr& WarmHost() {
    // Built once per process, because the benchmark function may be entered several times and the
    // host is a singleton.
    static LuaMgr& host = *[] {
        Console::Redirect([](Severity, std::string_view) {});
        // The process id keeps benchmarks running at the same time out of each other's folders.
        const fs::path folder = fs::temp_directory_path() / ("stage-bench-" + std::to_string(::getpid()));
        WriteFile(folder / "content/project.json", "{}");
        WriteFile(folder / "content/resources/Internal/Env/env.json", "{}");
        WriteFile(folder / "content/text/LuaScript/main.lua", R"(
            UI = {}
            function UI._OnUIEvent(window, kind) return kind end
            LuaFuncInject.RegisterFunc("Client.Quit", function() end)
        )");
        pack::PackPackage(folder / "content", folder / "game.pkg");
        Package::Mount(folder / "game.pkg", folder / "data");
        LuaMgr* made = LuaMgr::Instance();
        made->rootPath("LuaScript");
        made->Init();
        made->DoFile("main.lua");
        Console::Redirect({});
        fs::remove_all(folder);
        return made;
    }();
    return host;
}

// A host call into Lua by dotted name through LuaMgr, warm: it allocates nothing.
void BM_LuaMgrCallByDottedName(benchmark::State& state) {
    LuaMgr& host = WarmHost();
    for (int i = 0; i < 1000; ++i) host.Invoke<int>("UI._OnUIEvent", 1, 2);
    const int64_t cpp = AllocationCount();
    const uint64_t lua = host.lua()->allocationCount();
    int64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.Invoke<int>("UI._OnUIEvent", 1, 2));
        ++calls;
    }
    // The C++ counter is process-wide, so allocations made by other threads during the loop would
    // show up here too.
    state.counters["cpp_allocs_per_call"] = static_cast<double>(AllocationCount() - cpp) / static_cast<double>(calls);
    state.counters["lua_allocs_per_call"] =
        static_cast<double>(host.lua()->allocationCount() - lua) / static_cast<double>(calls);
    state.counters["allocs_target"] = 0;
}
BENCHMARK(BM_LuaMgrCallByDottedName);

}  // namespace
}  // namespace stage
