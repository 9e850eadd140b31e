/*
 * Sets up the shared ground for the rules tests: tables and action sets with round numbers,
 * entities at chosen places, and a view of the last cast. The constructor prepares the content, a
 * derived test may then change the tables, and StartRules brings up the battle, the clock and the
 * damage rules from them. Spawn needs that started battle.
 */
#include "battle/rules/rules_test.h"

#include "base/time/time_mgr.h"
#include "battle/action/action_set.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/rules/receive_dmg.h"

namespace stage {

RulesTest::RulesTest() {
    content().AddDamageSettings();
    ActionSets("Rules", R"(<skill_action>
        <action_set name="Hit" type="AST_ACT"><action type="AcAttack"><property name="rangeID" value="2" ctype="int"/>
        <property name="times" value="1" ctype="int"/></action></action_set>
        <action_set name="Charge" type="AST_ACT"><action type="AcAnimation">
        <property name="name" value="Idle" ctype="string"/></action></action_set>
        <action_set name="Slam" type="AST_ACT"><action type="AcAnimation">
        <property name="name" value="Idle" ctype="string"/></action></action_set></skill_action>)");
    tables["Hero"] += "2001\tLancer\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    tables["HeroLevel"] += "200101\t1\t0.5,2\t1\t900\t901,902\t\t1000\t0\t0\t100\t1.5\t2\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
    // id icon bigIcon name priority desc skillLv nextID skillShow maxTimes cdTime lockTime actionSet inheritTarget
    // target targetType targetVal rangeID attackRangeID dmgID addBuff
    tables["Skill"] =
        "h\n"
        "900\t0\t0\tHit\t9\t\t1\t0\t0\t1\t1000\t0\tHit\t0\t0\t0\t0\t2\t0\t10\t\n"
        "901\t0\t0\tCharge\t1\t\t1\t0\t0\t3\t2000\t0\tCharge\t0\t0\t0\t0\t2\t0\t10\t\n"
        "902\t0\t0\tSlam\t5\t\t1\t0\t0\t1\t3000\t500\tSlam\t1\t0\t0\t0\t2\t3\t10,11,12\t\n";
    // id type size1 size2 up down offset
    tables["Range"] += "2\t0\t10\t0\t5\t5\t0_0_0\n3\t0\t100\t0\t5\t5\t0_0_0\n";
    // id dmgType bastAttrType percentVal fixVal hitBack hitFly
    tables["Damage"] =
        "h\n"
        "10\t1\t1\t1\t0\t\t\n"
        "11\t2\t1\t2\t0\t\t\n"
        "12\t4\t1\t1\t0\t\t\n";
}

void RulesTest::StartRules() {
    Start();
    TimeMgr::Init();
    ReceiveDmg::Init();
}

Entity* RulesTest::Spawn(int eType, float x, int camp, int cfgId) {
    // Camp 0 means not given, so an entity can't be put into a camp 0.
    if (camp == 0) camp = eType == HERO ? 1 : 2;
    Entity* e = Get(Load(eType, cfgId, 1, camp));
    if (e && e->actor()) e->actor()->position(Vec3(x, 0, 0));
    return e;
}

// Gives null for a null entity, one without an actor, or an actor with no acts. Otherwise the last
// act is taken to be an ActionSet without a check.
const CastArgs* RulesTest::LastCast(const Entity* e) {
    Actor* actor = e ? e->actor() : nullptr;
    if (!actor || actor->actList().empty()) return nullptr;
    return static_cast<const ActionSet*>(actor->actList().back())->castArgs();
}

}  // namespace stage
