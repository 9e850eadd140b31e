/*
 * Writes the package files and tab-separated tables a battle runs on, then starts the battle on
 * them. The content methods only record: files go out through `addFile`, rows into `tables`, and
 * each action-set file joins a comma-separated list. StartBattle turns that list into a constant
 * and installs a table source that looks the text up at each read, so `tables` is shared with the
 * running battle. AddBase assigns its tables while AddField appends to three of them, so AddBase
 * has to come first. The remaining helpers set up the field, spawn units and count the living.
 */
#include "battle/battle_content.h"

#include <sstream>

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/receive_dmg.h"
#include "config/new_tab_conf_reader.h"
#include "core/update/res_monitor.h"
#include "platform/engine/clock.h"
#include "platform/nav/nav_grid.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "services/camera_mgr.h"

namespace stage {

namespace {

// What the entry object does after each frame's updates.
class BattleTicker : public Component {
public:
    // Timers run in Update and the registry and battle in LateUpdate, so what a timer callback
    // changes is there for the registry's step of the same frame.
    void Update() override { StaticTimerHeap::Update(); }
    void LateUpdate() override {
        EntityMgr::Instance().Update(Clock::deltaTime());
        BtleMgr::Update(Clock::deltaTime());
    }
};
STAGE_COMPONENT(BattleTicker);

// Puts a "0" before each line but the first, which is the header: "h\n1001\tKnight\n" becomes
// "h\n01001\tKnight\n". The last line gets a newline even if the text had none, and empty text
// stays empty.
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

void BattleContent::ActionSets(std::string_view name, std::string_view xml) {
    const std::string file = "ActionSets/" + std::string(name) + ".xml";
    addFile("text/" + file, xml);
    // The listed name leaves out the "text/" that the package path has. After "Fixture" and
    // "Field" the list reads "ActionSets/Fixture.xml,ActionSets/Field.xml". Adding one name twice
    // lists it twice.
    actionSetFiles += (actionSetFiles.empty() ? "" : ",") + file;
}

// Assigns whole tables, so a second call, or a call after rows were appended, drops the rows added
// to them.
void BattleContent::AddBase() {
    addFile("resources/Internal/Env/env.json", "{}");
    addFile("bundles/units/KnightIdle.clip.json",
            R"({"length": 1, "loop": true, "curves": [{"path": "Body", "property": "localPosition.y",
                "keys": [[0, 0], [0.5, 0.2], [1, 0]]}]})");
    addFile(
        "bundles/units/KnightDie.clip.json",
        R"({"length": 1, "curves": [{"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})");
    addFile("bundles/units/KnightAnims.animator.json", R"({"layers": [{"name": "Base", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "KnightIdle"}, {"name": "Die", "clip": "KnightDie"}]}]})");
    // A node's "parent" is an index into this array: Body hangs under Knight (0) and Hand under
    // Body (1). The clips address "Body" by name, so renaming it here leaves them without a
    // target.
    addFile("bundles/units/Knight.template.json", R"({"nodes": [
            {"name": "Knight", "components": {"Animator": {"controller": "KnightAnims"}}},
            {"name": "Body", "parent": 0}, {"name": "Hand", "parent": 1}]})");
    addFile("bundles/units/Statue.template.json", R"({"nodes": [{"name": "Statue"}]})");
    addFile("bundles/scenes/hall/Hall.scene.json", R"({"nodes": [{"name": "HallGround"}]})");
    addFile("bundles/scenes/field/Field.scene.json", R"({"nodes": [{"name": "FieldGround"}]})");
    tables["Hero"] =
        "h\n"
        "1001\tKnight\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t5\t0\t\n"
        "1002\tStatue\t\t0\t0\t0\t0\t1\t0\t0\t0\t\t0\t0\t0\t\t0\t\t0\t0\t\n"
        "1003\tGhost\t\t0\t0\t0\t0\t1\t0\t0\t0\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    // A level row's key is the hero id followed by a two-digit level, so hero 1001 at level 1 is
    // 100101. The knight's def, mdef, crit, hit, dodge and block all differ (10, 11, 7, 8, 9, 6),
    // which makes a value read from a wrong column show.
    tables["HeroLevel"] =
        "h\n"
        "100101\t1\t0.5,2\t1\t0\t\t\t1000\t10\t11\t50\t1.5\t2\t7\t1.5\t8\t9\t6\t0\t0\t\t0\n"
        "100201\t2\t1\t1\t0\t\t\t500\t0\t0\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t\t0\n"
        "100301\t3\t0.5,2\t1\t0\t\t\t100\t0\t0\t0\t1\t0\t0\t1\t0\t0\t0\t0\t0\t\t0\n";
    // Model 3 names a template that is not added here, so the Ghost, whose level row 100301 uses
    // it, is a unit without a loadable model.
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
    // Row 3 asks for NoSuchScene in a bundle that is given only Field.scene.json, the case of a
    // scene that cannot be found.
    tables["SceneRes"] =
        "h\n"
        "1\tscenes/hall\tHall\n"
        "2\tscenes/field\tField\n"
        "3\tscenes/field\tNoSuchScene\n";
}

void BattleContent::AddEffectModels() {
    // The orders 9999 and 10000 lie on either side of the limit for actor effects: FxTest expects
    // the first raised to 19999 and the second left at 10000.
    addFile("bundles/fx/Spark.template.json", R"({"nodes": [
            {"name": "Spark", "components": {"SpriteRenderer": {"sortingOrder": 5}}},
            {"name": "A", "parent": 0, "components": {"SpriteRenderer": {"sortingOrder": 9999}}},
            {"name": "B", "parent": 0, "active": false, "components": {"SpriteRenderer": {"sortingOrder": 10000}}}]})");
    addFile("bundles/fx/Glow.template.json", R"({"nodes": [{"name": "Glow"}]})");
}

void BattleContent::AddDamageSettings() {
    // Whole numbers stand in the third column, fractions in the fourth and text in the fifth. The
    // assignment replaces the table, so it must run before StartBattle appends its own row.
    tables["BattleGlobalConfig"] =
        "h\n"
        "DodgeDenominator\t\t100\t0\t\n"
        "CriticalDenominator\t\t100\t0\t\n"
        "BlockDenominator\t\t100\t0\t\n"
        "BlockReduceValue\t\t0\t0.3\t\n"
        "DefAdjVal\t\t100\t0\t\n";
}

// Needs AddBase first: rows appended to a missing table would leave it without a header, and the
// first row would be taken for one.
void BattleContent::AddField(int chance) {
    AddDamageSettings();
    // Each set is named by a row of the Skill table below. Skill 911, for example, plays "Shoot",
    // which fires ammo group 1, which holds ammo 1, which deals damage 11.
    ActionSets("Field", R"(<skill_action>
        <action_set name="Move" type="AST_ACT"><action type="AcAnimation">
        <property name="name" value="Idle" ctype="string"/></action></action_set>
        <action_set name="Hit" type="AST_ACT"><action type="AcAttack"><property name="rangeID" value="5" ctype="int"/>
        <property name="times" value="1" ctype="int"/></action></action_set>
        <action_set name="Shoot" type="AST_ACT"><action type="AcShoot">
        <property name="ammo_group" value="1" ctype="int"/></action></action_set>
        <action_set name="Pierce" type="AST_ACT"><action type="AcShoot">
        <property name="ammo_group" value="2" ctype="int"/></action></action_set></skill_action>)");
    // Both ammo rows show effect 1, whose row names this template.
    addFile("bundles/fx/Arrow.template.json", R"({"nodes": [{"name": "Arrow"}]})");
    // The three units share these values, so they differ only by their level rows.
    for (const char* id : {"3001", "3002", "3003"}) {
        tables["Hero"] += std::string(id) + "\tUnit\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    }
    // levelId model size view attack skills passive hp def mdef atk atkSpeed speed crit critDmg hit dodge block
    const std::string c = std::to_string(chance);
    // `head` ends within the skills column, which is why the two tabs after it close skills and an
    // empty passive. With `chance` 25, crit, dodge and block each become 25, to be read against
    // the denominators of 100.
    const auto level = [&c](const char* head, const char* hp, const char* atk, const char* speed) {
        return std::string(head) + "\t\t" + hp + "\t0\t0\t" + atk + "\t1\t" + speed + "\t" + c + "\t0.5\t0\t" + c +
               "\t" + c + "\t0\t0\t\t0\n";
    };
    // 3001 strikes with 910 and 3002 shoots with 911, while 3003 strikes with 910 and has the
    // piercing 912 as a skill. View 4 is the range row of size 6, wider than the skills' ranges of
    // 1.5 and 5, so an enemy is seen before it is in reach.
    tables["HeroLevel"] += level("300101\t1\t0.5,2\t4\t910\t", "300", "40", "2") +
                           level("300201\t1\t0.5,2\t4\t911\t", "200", "30", "1.5") +
                           level("300301\t1\t0.5,2\t4\t910\t912", "250", "30", "1.5");
    // id icon bigIcon name priority desc skillLv nextID skillShow maxTimes cdTime lockTime actionSet inheritTarget
    // target targetType targetVal rangeID attackRangeID dmgID addBuff
    tables["Skill"] =
        "h\n"
        "910\t0\t0\tHit\t9\t\t1\t0\t0\t1\t800\t0\tHit\t0\t0\t0\t0\t5\t0\t10\t\n"
        "911\t0\t0\tShoot\t9\t\t1\t0\t0\t1\t1000\t0\tShoot\t1\t0\t0\t0\t6\t6\t11\t\n"
        "912\t0\t0\tPierce\t5\t\t1\t0\t0\t1\t2500\t0\tPierce\t1\t0\t0\t0\t6\t6\t11\t\n";
    // id type size1 size2 up down offset
    tables["Range"] += "4\t0\t6\t0\t5\t5\t0_0_0\n5\t0\t1.5\t0\t5\t5\t0_0_0\n6\t0\t5\t0\t5\t5\t0_0_0\n";
    // id dmgType attrType percent fix hitBack hitFly
    tables["Damage"] = "h\n10\t1\t1\t1\t0\t\t\n11\t1\t1\t1\t0\t\t\n";
    // id efectType overlay time applyTimes interval immediately dmgID type attribs shield fxId uIFxId desc
    tables["Buff"] = "h\n1\t0\t1\t1000\t0\t0\t0\t0\t1\t2,5,-50\t0\t0\t0\t\n";
    // id memo assetPath assetName time scale offset isLoop isTail
    tables["Effect"] = "h\n1\t\tfx\tArrow\t0\t1_1_1\t0\t0\t0\n";
    // id desc type effectId size shootType moveType range angle speed acceleration maxSpeed hitInterval hitTimes
    // dmgTimes deviation pierce dmgID trapID delayTime bornShake bornEffect bornSound attackEffect addBuff behitSound
    tables["Ammo"] =
        "h\n"
        "1\t\t0\t1\t0.5\t0\t0\t8\t0\t8\t0\t0\t0\t0\t0\t0_0_0\t0\t11\t\t0\t0\t0\t0\t0\t0\t0\n"
        "2\t\t0\t1\t0.5\t0\t0\t10\t0\t6\t0\t0\t100\t1\t3\t0_0_0\t1\t11\t\t0\t0\t0\t0\t0\t1\t0\n";
    // id ammoIds offsetSet rotateSet rotateSetY rotateAdd delayedTime bornSound
    tables["AmmoGroup"] = "h\n1\t1\t\t\t\t0\t\t0\n2\t2\t\t\t\t0\t\t0\n";
}

void ConfigureBattleLayers() {
    RenderLayers::Configure({"Default", "Avatar", "Player", "Monster", "UI", "Obstacle"});
}

// Appends to the caller's constants, so a second start on the same map would add a second
// "ActionSetFiles" row.
void StartBattle(std::map<std::string, std::string>& tables, const std::string& actionSetFiles,
                 const std::function<void()>& startScene) {
    std::string& global = tables["BattleGlobalConfig"];
    // Without a header line the row added next would itself be taken as the header and lost.
    if (global.empty()) global = "h\n";
    global += "ActionSetFiles\t\t0\t0\t" + actionSetFiles + "\n";
    NewTabConfReader::SetSource([&tables](std::string_view path) -> std::optional<std::vector<uint8_t>> {
        // Keeps what lies between the first slash and the next dot: "a/Hero.txt" gives "Hero".
        // With no slash, `npos + 1` wraps to 0 and the name starts at the beginning of the path.
        std::string name(path.substr(path.find('/') + 1));
        name = name.substr(0, name.find('.'));
        const auto table = tables.find(name);
        // A table that was not given counts as a missing file, not as an empty one.
        if (table == tables.end()) return std::nullopt;
        const std::string packed = WithFlags(table->second);
        return std::vector<uint8_t>(packed.begin(), packed.end());
    });
    ResMonitor::_GetDepManifestInternal();
    CameraMgr::Init();
    // Runs after the cameras and before the battle. The default is an empty function, and calling
    // that would throw.
    if (startScene) startScene();
    BtleMgr::InitBtle();
    EntityMgr::Instance().Init();
    Node* ticker = Node::Create("BattleTicker");
    // A scene change would otherwise remove the node, and timers, registry and battle would stop
    // advancing.
    ticker->SurviveSceneLoads();
    ticker->AddComponent<BattleTicker>();
}

// The grid belongs to its node, which outlives scene loads; the caller must not delete it.
NavGrid* StartField() {
    TimeMgr::Init();
    ReceiveDmg::Init();
    Node* node = Node::Create("Grid");
    node->SurviveSceneLoads();
    return node->AddComponent<NavGrid>();
}

// Both sides load at level 1, the level the rows above provide. A yaw of 180 turns the
// left-marching side to face its enemies.
int SpawnMarching(int eType, int cfgId, float x, float z) {
    const bool hero = eType == 2;
    return EntityLoader::BeginLoad()
        ->SetBaseAttrs(eType, cfgId, 1, hero ? 1 : 2)
        ->SetPosAndRotation(Vec3(x, 0, z), Vec3(0, hero ? 0 : 180, 0))
        ->SetAIMoveForward(Vec3(hero ? 1 : -1, 0, 0))
        ->Load();
}

int AliveInCamp(int camp) {
    int alive = 0;
    for (const Entity* e : EntityMgr::Instance().entityList()) {
        // An entity can be marked destroyed while still listed, so both marks are checked. One
        // without a `dbase` has no camp and is not counted. Buildings count like any other entity.
        if (!e->IsDead() && !e->isDestroyed() && e->dbase() && e->dbase()->campType() == camp) ++alive;
    }
    return alive;
}

}  // namespace stage
