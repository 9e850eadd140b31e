#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "battle/actor/actor.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/receive_dmg.h"
#include "battle/util/btle_scene.h"
#include "config/new_tab_conf_reader.h"
#include "core/res/res_monitor.h"
#include "pack/packer.h"
#include "platform/assets/package.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/nav/nav_grid.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/util/console.h"
#include "platform/util/file.h"
#include "shell/app/scene_mgr.h"
#include "shell/services/camera_mgr.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// What the entry object does after each frame's updates.
class BenchBattleTicker : public Component {
public:
    void Update() override { StaticTimerHeap::Update(); }
    void LateUpdate() override {
        EntityMgr::Instance().Update(Clock::deltaTime());
        BtleMgr::Update(Clock::deltaTime());
    }
};
STAGE_COMPONENT(BenchBattleTicker);

// Knights strike in melee; archers shoot straight projectiles; lancers shoot piercing ones that slow whom they hit.
const std::map<std::string, std::string>& Tables() {
    static const std::map<std::string, std::string> tables = {
        {"BattleGlobalConfig",
         "h\nDodgeDenominator\t\t100\t0\t\nCriticalDenominator\t\t100\t0\t\nBlockDenominator\t\t100\t0\t\n"
         "BlockReduceValue\t\t0\t0.3\t\nDefAdjVal\t\t100\t0\t\nActionSetFiles\t\t0\t0\tActionSets/Bench.xml\n"},
        {"Hero",
         "h\n3001\tKnight\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n"
         "3002\tArcher\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n"
         "3003\tLancer\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n"},
        {"HeroLevel",
         "h\n300101\t1\t0.5,2\t4\t910\t\t\t300\t0\t0\t40\t1\t2\t10\t0.5\t0\t10\t10\t0\t0\t\t0\n"
         "300201\t1\t0.5,2\t4\t911\t\t\t200\t0\t0\t30\t1\t1.5\t10\t0.5\t0\t10\t10\t0\t0\t\t0\n"
         "300301\t1\t0.5,2\t4\t910\t912\t\t250\t0\t0\t30\t1\t1.5\t10\t0.5\t0\t10\t10\t0\t0\t\t0\n"},
        {"Model", "h\n1\tunits\tKnight\t1_1_1\t0_0_0\t\n"},
        {"Skill",
         "h\n910\t0\t0\tHit\t9\t\t1\t0\t0\t1\t800\t0\tHit\t0\t0\t0\t0\t5\t0\t10\t\n"
         "911\t0\t0\tShoot\t9\t\t1\t0\t0\t1\t1000\t0\tShoot\t1\t0\t0\t0\t6\t6\t11\t\n"
         "912\t0\t0\tPierce\t5\t\t1\t0\t0\t1\t2500\t0\tPierce\t1\t0\t0\t0\t6\t6\t11\t\n"},
        {"Range", "h\n4\t0\t6\t0\t5\t5\t0_0_0\n5\t0\t1.5\t0\t5\t5\t0_0_0\n6\t0\t5\t0\t5\t5\t0_0_0\n"},
        {"Damage", "h\n10\t1\t1\t1\t0\t\t\n11\t1\t1\t1\t0\t\t\n"},
        {"Buff", "h\n1\t0\t1\t1000\t0\t0\t0\t0\t1\t2,5,-50\t0\t0\t0\t\n"},
        {"Effect", "h\n1\t\tfx\tArrow\t0\t1_1_1\t0\t0\t0\n"},
        {"Ammo",
         "h\n1\t\t0\t1\t0.5\t0\t0\t8\t0\t8\t0\t0\t0\t0\t0\t0_0_0\t0\t11\t\t0\t0\t0\t0\t0\t0\t0\n"
         "2\t\t0\t1\t0.5\t0\t0\t10\t0\t6\t0\t0\t100\t1\t3\t0_0_0\t1\t11\t\t0\t0\t0\t0\t0\t1\t0\n"},
        {"AmmoGroup", "h\n1\t1\t\t\t\t0\t\t0\n2\t2\t\t\t\t0\t\t0\n"},
        {"Scene", "h\n2\t2\t1\t50\t0_2_-12\t5_0_0\t\t0\n"},
        {"SceneRes", "h\n2\tscenes/field\tField\n"},
    };
    return tables;
}

std::string WithFlags(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string packed;
    bool header = true;
    while (std::getline(lines, line)) {
        packed += header ? line : "0" + line;
        packed += "\n";
        header = false;
    }
    return packed;
}

/// The battle set up once: the package, the managers, the frame ticker and a grid that each run resizes.
NavGrid* Field() {
    static NavGrid* grid = [] {
        if (!Engine::isStarted()) Engine::Start({.step = 0.02, .seed = 1, .headless = true, .screenSize = {64, 64}});
        RenderLayers::Configure({"Default", "Avatar", "Player", "Monster", "UI", "Obstacle"});
        const fs::path folder = fs::temp_directory_path() / ("stage-battle-bench-" + std::to_string(::getpid()));
        WriteFile(folder / "content/project.json", "{}");
        WriteFile(folder / "content/resources/Internal/Env/env.json", "{}");
        WriteFile(folder / "content/bundles/units/KnightIdle.clip.json",
                  R"({"length": 1, "loop": true, "curves": [{"path": "Body", "property": "localPosition.y",
                      "keys": [[0, 0], [0.5, 0.2], [1, 0]]}]})");
        WriteFile(folder / "content/bundles/units/KnightDie.clip.json",
                  R"({"length": 1, "curves": [{"path": "Body", "property": "localEulerAngles.z",
                      "keys": [[0, 0], [1, 90]]}]})");
        WriteFile(folder / "content/bundles/units/KnightAnims.animator.json",
                  R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle",
                      "clip": "KnightIdle"}, {"name": "Die", "clip": "KnightDie"}]}]})");
        WriteFile(folder / "content/bundles/units/Knight.template.json", R"({"nodes": [
                  {"name": "Knight", "components": {"Animator": {"controller": "KnightAnims"}}},
                  {"name": "Body", "parent": 0}]})");
        WriteFile(folder / "content/bundles/fx/Arrow.template.json", R"({"nodes": [{"name": "Arrow"}]})");
        WriteFile(folder / "content/bundles/scenes/field/Field.scene.json", R"({"nodes": [{"name": "Ground"}]})");
        WriteFile(folder / "content/text/ActionSets/Bench.xml", R"(<skill_action>
            <action_set name="Move" type="AST_ACT"><action type="AcAnimation">
            <property name="name" value="Idle" ctype="string"/></action></action_set>
            <action_set name="Hit" type="AST_ACT"><action type="AcAttack">
            <property name="rangeID" value="5" ctype="int"/><property name="times" value="1" ctype="int"/>
            </action></action_set>
            <action_set name="Shoot" type="AST_ACT"><action type="AcShoot">
            <property name="ammo_group" value="1" ctype="int"/></action></action_set>
            <action_set name="Pierce" type="AST_ACT"><action type="AcShoot">
            <property name="ammo_group" value="2" ctype="int"/></action></action_set></skill_action>)");
        pack::PackPackage(folder / "content", folder / "game.pkg");
        NewTabConfReader::SetSource([](std::string_view path) -> std::optional<std::vector<uint8_t>> {
            std::string name(path.substr(path.find('/') + 1));
            name = name.substr(0, name.find('.'));
            const auto table = Tables().find(name);
            if (table == Tables().end()) return std::nullopt;
            const std::string packed = WithFlags(table->second);
            return std::vector<uint8_t>(packed.begin(), packed.end());
        });
        Package::Mount(folder / "game.pkg", folder / "data");
        ResMonitor::_GetDepManifestInternal();
        CameraMgr::Init();
        SceneMgr::InitScene();
        BtleMgr::InitBtle();
        EntityMgr::Instance().Init();
        TimeMgr::Init();
        ReceiveDmg::Init();
        Node* ticker = Node::Create("BattleTicker");
        ticker->SurviveSceneLoads();
        ticker->AddComponent<BenchBattleTicker>();
        Node* node = Node::Create("Grid");
        node->SurviveSceneLoads();
        return node->AddComponent<NavGrid>();
    }();
    return grid;
}

int Alive(int camp) {
    int alive = 0;
    for (const Entity* e : EntityMgr::Instance().entityList()) {
        if (!e->IsDead() && !e->isDestroyed() && e->dbase() && e->dbase()->campType() == camp) ++alive;
    }
    return alive;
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
    for (auto _ : state) {
        Random::Shared() = Random(1);
        for (int side : {-1, 1}) {
            const bool hero = side < 0;
            for (int i = 0; i < perSide; ++i) {
                const int rank = i / lanes;
                const int lane = i % lanes;
                const int kind = rank % 5 < 2 ? 3001 : rank % 5 < 4 ? 3002 : 3003;
                const float x = static_cast<float>(side) * (3.0f + 1.5f * static_cast<float>(rank));
                const float z = static_cast<float>(lane) - depth * 0.5f + 0.5f;
                const int rid = EntityLoader::BeginLoad()
                                    ->SetBaseAttrs(hero ? 2 : 3, kind, 1, hero ? 1 : 2)
                                    ->SetPosAndRotation(Vec3(x, 0, z), Vec3(0, hero ? 0 : 180, 0))
                                    ->SetAIMoveForward(Vec3(hero ? 1 : -1, 0, 0))
                                    ->Load();
                if (Entity* e = EntityMgr::Instance().GetEntity(rid)) e->aiMgr()->Active();
            }
        }
        Engine::RunFrame();  // the spawn frame
        for (int frame = 0; frame < 20000 && Alive(1) > 0 && Alive(2) > 0; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            Engine::RunFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            if (ms > worst) worstFrame = frame;
            worst = std::max(worst, ms);
            ++frames;
        }
        unended += Alive(1) > 0 && Alive(2) > 0;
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
    state.counters["avg_target_ms"] = units <= 200 ? 2.0 : 10.0;
    state.counters["max_target_ms"] = 33;
}
BENCHMARK(BM_TwoArmiesFightToTheEnd)->Arg(50)->Arg(200)->Arg(800)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stage
