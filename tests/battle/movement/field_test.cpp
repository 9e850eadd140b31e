#include "battle/movement/field_test.h"

#include "base/time/time_mgr.h"
#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_loader.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/receive_dmg.h"
#include "battle/util/btle_scene.h"
#include "platform/nav/nav_grid.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"

namespace stage {

FieldTest::FieldTest() {
    tables["BattleGlobalConfig"] =
        "h\n"
        "DodgeDenominator\t\t100\t0\t\n"
        "CriticalDenominator\t\t100\t0\t\n"
        "BlockDenominator\t\t100\t0\t\n"
        "BlockReduceValue\t\t0\t0.3\t\n"
        "DefAdjVal\t\t100\t0\t\n";
    ActionSets("Field", R"(<skill_action>
        <action_set name="Move" type="AST_ACT"><action type="AcAnimation">
        <property name="name" value="Idle" ctype="string"/></action></action_set>
        <action_set name="Hit" type="AST_ACT"><action type="AcAttack"><property name="rangeID" value="5" ctype="int"/>
        <property name="times" value="1" ctype="int"/></action></action_set>
        <action_set name="Shoot" type="AST_ACT"><action type="AcShoot">
        <property name="ammo_group" value="1" ctype="int"/></action></action_set>
        <action_set name="Pierce" type="AST_ACT"><action type="AcShoot">
        <property name="ammo_group" value="2" ctype="int"/></action></action_set></skill_action>)");
    maker.Add("bundles/fx/Arrow.template.json", R"({"nodes": [{"name": "Arrow"}]})");
    for (const char* id : {"3001", "3002", "3003"}) {
        tables["Hero"] += std::string(id) + "\tUnit\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    }
    // levelId model size view attack skills passive hp def mdef atk atkSpeed speed crit critDmg hit dodge block
    tables["HeroLevel"] +=
        "300101\t1\t0.5,2\t4\t910\t\t\t300\t0\t0\t40\t1\t2\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n"
        "300201\t1\t0.5,2\t4\t911\t\t\t200\t0\t0\t30\t1\t1.5\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n"
        "300301\t1\t0.5,2\t4\t910\t912\t\t250\t0\t0\t30\t1\t1.5\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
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

void FieldTest::StartField() {
    RenderLayers::Configure({"Default", "Avatar", "Player", "Monster", "UI", "Obstacle"});
    Start();
    TimeMgr::Init();
    ReceiveDmg::Init();
    Node* node = Node::Create("Grid");
    node->SurviveSceneLoads();
    grid = node->AddComponent<NavGrid>();
    grid->width = 60;
    grid->depth = 8;
    grid->nodeSize = 0.5f;
    grid->center = Vec3(0);
    BtleScene::sceneLeftBorder = -14;
    BtleScene::sceneRightBorder = 14;
    BtleScene::sceneHeight = 0;
    Advance();
}

Entity* FieldTest::Spawn(int eType, int cfgId, float x, float z) {
    const bool hero = eType == HERO;
    const int rid = EntityLoader::BeginLoad()
                        ->SetBaseAttrs(eType, cfgId, 1, hero ? 1 : 2)
                        ->SetPosAndRotation(Vec3(x, 0, z), Vec3(0, hero ? 0 : 180, 0))
                        ->SetAIMoveForward(Vec3(hero ? 1 : -1, 0, 0))
                        ->Load();
    return Get(rid);
}

int FieldTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        Advance();
        ++frames;
    }
    return frames;
}

int FieldTest::Alive(int camp) const {
    int alive = 0;
    for (const Entity* e : EntityMgr::Instance().entityList()) {
        if (!e->IsDead() && !e->isDestroyed() && e->dbase() && e->dbase()->campType() == camp) ++alive;
    }
    return alive;
}

}  // namespace stage
