#include "battle/battle_test.h"

#include <sstream>

#include "base/time/timer_heap.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "config/new_tab_conf_reader.h"
#include "core/res/res_monitor.h"
#include "platform/assets/package.h"
#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "shell/app/scene_mgr.h"
#include "shell/services/camera_mgr.h"
#include "shell/services/lua_mgr.h"

namespace stage {

namespace {

// What the entry object does after each frame's updates.
class BattleTicker : public Component {
public:
    void Update() override { StaticTimerHeap::Update(); }
    void LateUpdate() override {
        EntityMgr::Instance().Update(Clock::deltaTime());
        BtleMgr::Update(Clock::deltaTime());
    }
};
STAGE_COMPONENT(BattleTicker);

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

}  // namespace

BattleTest::BattleTest() {
    maker.Add("resources/Internal/Env/env.json", "{}")
        .Add("bundles/units/KnightIdle.clip.json",
             R"({"length": 1, "loop": true, "curves": [{"path": "Body", "property": "localPosition.y",
                 "keys": [[0, 0], [0.5, 0.2], [1, 0]]}]})")
        .Add(
            "bundles/units/KnightDie.clip.json",
            R"({"length": 1, "curves": [{"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})")
        .Add("bundles/units/KnightAnims.animator.json", R"({"layers": [{"name": "Base", "defaultState": "Idle",
             "states": [{"name": "Idle", "clip": "KnightIdle"}, {"name": "Die", "clip": "KnightDie"}]}]})")
        .Add("bundles/units/Knight.template.json", R"({"nodes": [
             {"name": "Knight", "components": {"Animator": {"controller": "KnightAnims"}}},
             {"name": "Body", "parent": 0}, {"name": "Hand", "parent": 1}]})")
        .Add("bundles/units/Statue.template.json", R"({"nodes": [{"name": "Statue"}]})")
        .Add("bundles/scenes/hall/Hall.scene.json", R"({"nodes": [{"name": "HallGround"}]})")
        .Add("bundles/scenes/field/Field.scene.json", R"({"nodes": [{"name": "FieldGround"}]})");
    tables["Hero"] =
        "h\n"
        "1001\tKnight\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t5\t0\t\n"
        "1002\tStatue\t\t0\t0\t0\t0\t1\t0\t0\t0\t\t0\t0\t0\t\t0\t\t0\t0\t\n"
        "1003\tGhost\t\t0\t0\t0\t0\t1\t0\t0\t0\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    tables["HeroLevel"] =
        "h\n"
        "100101\t1\t0.5,2\t1\t0\t\t\t1000\t10\t11\t50\t1.5\t2\t7\t1.5\t8\t9\t6\t0\t0\t\t0\n"
        "100201\t2\t1\t1\t0\t\t\t500\t0\t0\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t\t0\n"
        "100301\t3\t0.5,2\t1\t0\t\t\t100\t0\t0\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t\t0\n";
    tables["Model"] =
        "h\n"
        "1\tunits\tKnight\t1_1_1\t0_0_0\t\n"
        "2\tunits\tStatue\t1_1_1\t0_0_0\t\n"
        "3\tunits\tMissing\t1_1_1\t0_0_0\t\n";
    tables["Range"] = "h\n1\t0\t5\t0\t3\t2\t0_0_0\n";
    tables["Scene"] =
        "h\n"
        "1\t1\t2\t60\t0_1_-10\t10_0_0\t\t0\n"
        "2\t2\t1\t50\t0_2_-12\t5_0_0\t\t0\n"
        "3\t3\t1\t50\t0_2_-12\t5_0_0\t\t0\n"
        "4\t9\t1\t50\t0_2_-12\t5_0_0\t\t0\n";
    ActionSets("Fixture", R"(<skill_action><action_set name="Win" type="AST_ACT">
        <action type="AcAnimation"><property name="name" value="Idle" ctype="string"/></action>
        </action_set></skill_action>)");
    tables["SceneRes"] =
        "h\n"
        "1\tscenes/hall\tHall\n"
        "2\tscenes/field\tField\n"
        "3\tscenes/field\tNoSuchScene\n";
}

BattleTest& BattleTest::ActionSets(std::string_view name, std::string_view xml) {
    const std::string file = "ActionSets/" + std::string(name) + ".xml";
    maker.Add("text/" + file, xml);
    _actionSetFiles += (_actionSetFiles.empty() ? "" : ",") + file;
    return *this;
}

BattleTest& BattleTest::Script(std::string_view name, std::string_view code) {
    maker.Add("text/LuaScript/" + std::string(name), code);
    _hasScripts = true;
    return *this;
}

void BattleTest::Run(const std::string& code) {
    LuaMgr::Instance()->lua()->Run(code, "=test");
}

void BattleTest::Start() {
    std::string& global = tables["BattleGlobalConfig"];
    if (global.empty()) global = "h\n";
    global += "ActionSetFiles\t\t0\t0\t" + _actionSetFiles + "\n";
    NewTabConfReader::SetSource([this](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        std::string name(path.substr(path.find('/') + 1));
        name = name.substr(0, name.find('.'));
        const auto table = tables.find(name);
        if (table == tables.end()) return std::nullopt;
        const std::string packed = WithFlags(table->second);
        return std::vector<uint8_t>(packed.begin(), packed.end());
    });
    Package::Mount(maker.Pack(), maker.dataFolder());
    ResMonitor::_GetDepManifestInternal();
    CameraMgr::Init();
    SceneMgr::InitScene();
    BtleMgr::InitBtle();
    EntityMgr::Instance().Init();
    Node* ticker = Node::Create("BattleTicker");
    ticker->SurviveSceneLoads();
    ticker->AddComponent<BattleTicker>();
    if (_hasScripts) {
        LuaMgr& host = *LuaMgr::Instance();
        host.rootPath("LuaScript");
        host.Init();
        host.DoFile("main.lua");
        TakeInfos();
    }
}

int BattleTest::Load(int eType, int cfgId, int level, int camp, float y) {
    return EntityLoader::BeginLoad()->SetBaseAttrs(eType, cfgId, level, camp)->SetPos(Vec3(0, y, 0))->Load();
}

Entity* BattleTest::Get(int rid) const {
    return EntityMgr::Instance().GetEntity(rid);
}

}  // namespace stage
