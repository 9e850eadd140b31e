#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include "battle/actor/actor.h"
#include "battle/battle_content.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/util/btle_scene.h"
#include "pack/packer.h"
#include "platform/assets/package.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/nav/nav_grid.h"
#include "platform/util/console.h"
#include "platform/util/file.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

/// The battle set up once: the tests' field (its units with 10% critical, dodge and block chances) packed into a
/// package of its own, the managers, the frame ticker and a grid that each run resizes.
NavGrid* Field() {
    static NavGrid* grid = [] {
        if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {64, 64}});
        ConfigureBattleLayers();
        const fs::path folder = fs::temp_directory_path() / ("stage-battle-bench-" + std::to_string(::getpid()));
        static std::map<std::string, std::string> tables;
        static std::string actionSetFiles;
        BattleContent content{
            [&folder](std::string_view path, std::string_view bytes) { WriteFile(folder / "content" / path, bytes); },
            tables, actionSetFiles};
        WriteFile(folder / "content/project.json", "{}");
        content.AddBase();
        content.AddField(10);
        pack::PackPackage(folder / "content", folder / "game.pkg");
        Package::Mount(folder / "game.pkg", folder / "data");
        StartBattle(tables, actionSetFiles);
        return StartField();
    }();
    return grid;
}

/// Folds every entity, its hp and its place into `digest` (FNV-1a), so that two runs of a seeded battle can be told
/// apart by one number: a faster scan or search must leave it as it was. Rids come from the id counter that the whole
/// process shares, with the entity's type in bits 16 on, so neither a rid nor the distance between two is the same
/// after an earlier battle moved the counter on: each entity is folded as the order in which the battle first listed
/// it, and a battle reads the same whichever sizes ran before it.
void Fold(uint32_t& digest, int frame, std::map<int, uint32_t>& seen) {
    const auto mix = [&digest](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) digest = (digest ^ ((value >> shift) & 0xff)) * 16777619u;
    };
    mix(static_cast<uint32_t>(frame));
    for (const Entity* e : EntityMgr::Instance().entityList()) {
        mix(seen.try_emplace(e->rid(), static_cast<uint32_t>(seen.size())).first->second);
        mix(e->dbase() ? static_cast<uint32_t>(e->dbase()->hp()) : 0);
        const Vec3 at = e->actor() ? e->actor()->position() : Vec3(0);
        mix(std::bit_cast<uint32_t>(at.x));
        mix(std::bit_cast<uint32_t>(at.z));
    }
}

/// Two armies of `units` in all, spawned in one frame on a field that grows with them: six lanes a unit apart, every
/// unit in sight of the others' lanes, and ranks 1.5 apart, the field as long as both armies and some. Fought to the
/// end without a window.
void BM_TwoArmiesFightToTheEnd(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    NavGrid* grid = Field();
    const int perSide = units / 2;
    const int lanes = 6;
    const int ranks = (perSide + lanes - 1) / lanes;
    const float depth = static_cast<float>(lanes);
    const float half = 6.0f + 1.5f * static_cast<float>(ranks);
    grid->nodeSize = 0.5f;
    grid->width = static_cast<int>(2 * (half + 2) / grid->nodeSize);
    grid->depth = static_cast<int>((depth + 2) / grid->nodeSize);
    grid->center = Vec3(0);
    grid->Scan();
    BtleScene::sceneLeftBorder = -half - 1;
    BtleScene::sceneRightBorder = half + 1;
    BtleScene::sceneHeight = 0;

    int errors = 0;
    Console::Redirect([&errors](Severity severity, std::string_view) { errors += severity == Severity::Error; });
    double total = 0;
    double worst = 0;
    int64_t frames = 0;
    int unended = 0;
    int worstFrame = 0;
    uint32_t digest = 2166136261u;
    for (auto _ : state) {
        Random::Shared() = Random(1);
        std::map<int, uint32_t> seen;
        for (int side : {-1, 1}) {
            const bool hero = side < 0;
            for (int i = 0; i < perSide; ++i) {
                const int rank = i / lanes;
                const int lane = i % lanes;
                const int kind = rank % 5 < 2 ? 3001 : rank % 5 < 4 ? 3002 : 3003;
                const float x = static_cast<float>(side) * (3.0f + 1.5f * static_cast<float>(rank));
                const float z = static_cast<float>(lane) - depth * 0.5f + 0.5f;
                const int rid = SpawnMarching(hero ? 2 : 3, kind, x, z);
                if (Entity* e = EntityMgr::Instance().GetEntity(rid)) e->aiMgr()->Active();
            }
        }
        Engine::RunFrame();  // the spawn frame
        for (int frame = 0; frame < 20000 && AliveInCamp(1) > 0 && AliveInCamp(2) > 0; ++frame) {
            // Under callgrind each frame is a part of its own, for bench/battle/instructions to count.
            CALLGRIND_ZERO_STATS;
            const auto start = std::chrono::steady_clock::now();
            Engine::RunFrame();
            CALLGRIND_DUMP_STATS;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            if (ms > worst) worstFrame = frame;
            worst = std::max(worst, ms);
            ++frames;
            Fold(digest, frame, seen);
        }
        unended += AliveInCamp(1) > 0 && AliveInCamp(2) > 0;
        state.PauseTiming();
        EntityMgr::Instance().Clear();
        for (int frame = 0; frame < 200; ++frame) Engine::RunFrame();
        state.ResumeTiming();
    }
    Console::Redirect({});
    if (unended > 0) state.SkipWithError("the battle did not end");
    if (errors > 0) state.SkipWithError("the battle logged errors");
    state.counters["units"] = units;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_ms_avg"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frame_ms_max"] = worst;
    state.counters["worst_frame"] = worstFrame;
    // The same for the same battle, whatever the machine, its load, its clock and the sizes run before.
    state.SetLabel(fmt::format("digest {:08x}", digest));
    state.counters["avg_target_ms"] = units <= 200 ? 2.0 : 10.0;
    state.counters["max_target_ms"] = 33;
}
BENCHMARK(BM_TwoArmiesFightToTheEnd)->Arg(50)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
