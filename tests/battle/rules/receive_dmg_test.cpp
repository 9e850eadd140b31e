/*
 * Tests the damage rules from single formulas up to whole skill hits. Most tests spawn an attacker
 * and a target, flatten both with Plain so that no roll or reduction interferes, change the few
 * values under test, and send a DamageCfg through ReceiveDmg::_OnHitTarget; the result is read as
 * lost hp. Others run pooled commands for skill hits and buff ticks, which look up their damage by
 * id in the tables. Tables must be changed before StartRules, and with denominators of 100 a value
 * of 0 or 100 makes a roll certain either way, so the results do not depend on chance.
 */
#include "battle/rules/receive_dmg.h"

#include <gmock/gmock.h>

#include "base/event/event_mgr.h"
#include "battle/actor/actor.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/rules/entity_buff.h"
#include "battle/rules/rules_test.h"
#include "battle/util/btle_scene.h"
#include "config/battle_cfgs.h"

namespace stage {
namespace {

// The rid from the last dodge event, or 0 while there has been none. It is a global because the
// callback is a plain function with no fixture to write to.
int dodged = 0;
void OnDodged(const int& rid) {
    dodged = rid;
}

class ReceiveDmgTest : public RulesTest {
protected:
    // Row 1 adds half against a target class that fits mask 2, row 2 does the same with mask 7,
    // and row 3 takes off a quarter when the attacker's sub type fits mask 4. An entity picks its
    // row with restrainId, and 0 picks none.
    ReceiveDmgTest() {
        // id addDmgRate reduceDmgRate addDmgType reduceDmgType addSubType reduceSubType addPositionType
        // reducePositionType addAttackType reduceAttackType
        tables["Advantage"] =
            "h\n"
            "1\t0.5\t0\t2\t0\t0\t0\t0\t0\t0\t0\n"
            "2\t0.5\t0\t7\t0\t0\t0\t0\t0\t0\t0\n"
            "3\t0\t0.25\t0\t0\t0\t4\t0\t0\t0\t0\n";
    }

    // Attack 100, max hp 1000, no critical, hit, block or restraint; every class value 8, which matches none of the
    // masks above.
    static void Plain(EntityDbase& d) {
        d.atkVal(100);
        d.maxHp(100000);
        d.hp(100000);
        d.crit(0);
        d.critDmg(0.5f);
        d.hitVal(0);
        d.dodge(0);
        d.block(0);
        d.phyDef(0);
        d.macDef(0);
        d.restrainId(0);
        d.cfgType(8);
        d.cfgSubType(8);
        d.cfgPosType(8);
        d.cfgAttackType(8);
    }
};

TEST_F(ReceiveDmgTest, DamageWorkedOutByHand) {
    StartRules();
    // One hit worked out on paper. dmgType 1 is physical and 2 is magic; bastAttrType 1 takes the
    // attacker's attack as the base and 2 its max hp. The setUp function changes just what sets
    // the case apart from Plain.
    struct Case {
        const char* what;
        int dmgType, bastAttrType;
        float percentVal;
        int fixVal;
        void (*setUp)(EntityDbase& attacker, EntityDbase& target);
        int expected;
    };
    const auto none = [](EntityDbase&, EntityDbase&) {};
    // The class cases fit a test that every bit of the class is in the mask, (mask & class) ==
    // class. For class 3 and mask 2 that gives 2, not 3, so it misses although one bit is shared;
    // mask 7 gives 3 and matches; class 0 gives 0 and matches any mask. Defence leaves DefAdjVal /
    // (DefAdjVal + defence) of the damage: 100 / (100 + 300) = 0.25 for the magic case.
    const Case cases[] = {
        {"floor(1.5 x 100) + 10, no defence", 1, 1, 1.5f, 10, none, 160},
        {"physical defence equal to DefAdjVal halves, rounded up", 1, 1, 1.5f, 10,
         [](EntityDbase&, EntityDbase& t) { t.phyDef(100); }, 80},
        {"magic damage reads magic defence: ceil(0.25 x 160)", 2, 1, 1.5f, 10,
         [](EntityDbase&, EntityDbase& t) { t.phyDef(100), t.macDef(300); }, 40},
        {"a crit equal to the denominator always crits: 160 + ceil(0.5 x 160)", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase&) { a.crit(100); }, 240},
        {"the attacker's block: 160 - ceil(0.3 x 160)", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase&) { a.block(100); }, 112},
        {"the target's block changes nothing", 1, 1, 1.5f, 10, [](EntityDbase&, EntityDbase& t) { t.block(100); }, 160},
        {"base 2 is the attacker's max hp: 0.1 x 100000", 1, 2, 0.1f, 0, none, 10000},
        {"crit, then block, then defence: 240 - 72 = 168, halved", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { a.crit(100), a.block(100), t.phyDef(100); }, 84},
        {"class 0 matches every mask: + ceil(0.5 x 160)", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { a.restrainId(1), t.cfgType(0); }, 240},
        {"class 3 misses a mask of 2", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { a.restrainId(1), t.cfgType(3); }, 160},
        {"class 3 matches a mask of 7", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { a.restrainId(2), t.cfgType(3); }, 240},
        {"the target's row reduces by the attacker's sub type: 160 - ceil(0.25 x 160)", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { t.restrainId(3), a.cfgSubType(4); }, 120},
        {"raised first, then reduced: 240 - ceil(0.25 x 240)", 1, 1, 1.5f, 10,
         [](EntityDbase& a, EntityDbase& t) { a.restrainId(1), t.cfgType(0), t.restrainId(3), a.cfgSubType(4); }, 180},
        {"a fraction of a point floors before the fixed part", 1, 1, 0.333f, 1, none, 34},
    };
    for (const Case& c : cases) {
        // A new pair for each case, so neither lost hp nor changed attributes carry over to the
        // next.
        Entity* attacker = Spawn(HERO, 0);
        Entity* target = Spawn(MONSTER, 1);
        Plain(*attacker->dbase());
        Plain(*target->dbase());
        // Has to come after Plain, which would overwrite the case's own values.
        c.setUp(*attacker->dbase(), *target->dbase());
        DamageCfg row;
        row.id = 77;
        row.dmgType = c.dmgType;
        row.bastAttrType = c.bastAttrType;
        row.percentVal = c.percentVal;
        row.fixVal = c.fixVal;
        ReceiveDmg::_OnHitTarget(attacker, target, row, DamageFlags::SkillHitBit, 0);
        EXPECT_EQ(100000 - target->dbase()->hp(), c.expected) << c.what;
    }
}

TEST_F(ReceiveDmgTest, CuresIgnoreDefenceAndRestraintAndFriendsAreNeverDodgedOrBlocked) {
    StartRules();
    Entity* healer = Spawn(HERO, 0);
    Entity* friendTarget = Spawn(HERO, 1);
    Plain(*healer->dbase());
    Plain(*friendTarget->dbase());
    healer->dbase()->restrainId(1);
    friendTarget->dbase()->hp(50);
    friendTarget->dbase()->phyDef(100);
    // Against an enemy this dodge would be certain, being far above the denominator of 100. Here
    // it must have no effect, nor may the defence of 100, which would halve a physical hit: 50 +
    // 100 = 150.
    friendTarget->dbase()->dodge(1000);
    DamageCfg cure;
    cure.dmgType = 4;
    cure.percentVal = 1;
    ReceiveDmg::_OnHitTarget(healer, friendTarget, cure, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(friendTarget->dbase()->hp(), 150);

    // A certain block, had the target been an enemy: the hit of 100 would drop to 70 before
    // defence and to 35 after it. The expected loss of 50 is defence alone.
    healer->dbase()->block(100);
    DamageCfg hit;
    hit.dmgType = 1;
    hit.percentVal = 1;
    ReceiveDmg::_OnHitTarget(healer, friendTarget, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(friendTarget->dbase()->hp(), 150 - 50) << "same camp: no dodge, no block, defence and restraint apply";

    int flags = 0;
    hit.dmgType = 2;
    healer->dbase()->crit(100);
    // There is no target in this call, so defence plays no part, and the healer's block of 100 is
    // not applied either: 100 + ceil(0.5 x 100) = 150. The damage type and the crit are reported
    // through flags.
    EXPECT_EQ(ReceiveDmg::_CalcBaseDmg(*healer->dbase(), hit, &flags), 150);
    EXPECT_EQ(flags, 0x4 | DamageFlags::Critical);
}

TEST_F(ReceiveDmgTest, DodgeRaisesTheEventAndStopsTheHit) {
    StartRules();
    // Registered before the first hit, so that a wrong dodge at a difference of 0 would show up in
    // dodged.
    EventMgr::Register(ReceiveDmg::EventEntityDodged, EventCallback<int>::Of<&OnDodged>());
    Entity* attacker = Spawn(HERO, 0);
    Entity* target = Spawn(MONSTER, 1);
    Plain(*attacker->dbase());
    Plain(*target->dbase());
    DamageCfg hit;
    hit.dmgType = 1;
    hit.percentVal = 1;
    // The chance comes from dodge minus hit value over the denominator: 50 - 50 = 0 never dodges,
    // and 150 - 50 = 100 out of 100 always does.
    attacker->dbase()->hitVal(50);
    target->dbase()->dodge(50);
    ReceiveDmg::_OnHitTarget(attacker, target, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(dodged, 0) << "a difference of 0 never dodges";
    EXPECT_EQ(target->dbase()->hp(), 100000 - 100);
    target->dbase()->dodge(150);
    ReceiveDmg::_OnHitTarget(attacker, target, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(dodged, target->rid()) << "a difference of the denominator always dodges";
    EXPECT_EQ(target->dbase()->hp(), 100000 - 100);
}

TEST_F(ReceiveDmgTest, InTheHallOnlyHeroesHitAndOnlyHeroesTakeBuffDamage) {
    StartRules();
    Entity* hero = Spawn(HERO, 0);
    Entity* monster = Spawn(MONSTER, 1);
    Plain(*hero->dbase());
    Plain(*monster->dbase());
    // Scene type 2 is the hall. The same hit is then tried in both directions, and just the one
    // from the hero costs hp.
    BtleScene::sceneType = 2;
    DamageCfg hit;
    hit.dmgType = 1;
    hit.percentVal = 1;
    ReceiveDmg::_OnHitTarget(monster, hero, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(hero->dbase()->hp(), 100000);
    ReceiveDmg::_OnHitTarget(hero, monster, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(monster->dbase()->hp(), 100000 - 100);

    auto* tick = Cmd::Get<OnBuffDmgCmd>();
    // One command object serves both carriers, so its fields are filled in again before each run.
    // Damage row 10 is 1.0 x the attack of the given dbase, here 100.
    for (Entity* carrier : {monster, hero}) {
        tick->dmgId = 10;
        tick->dbase = hero->dbase();
        tick->target = carrier;
        tick->Execute();
    }
    EXPECT_EQ(monster->dbase()->hp(), 100000 - 100) << "a buff ticking on a monster does nothing";
    EXPECT_EQ(hero->dbase()->hp(), 100000 - 100);
}

TEST_F(ReceiveDmgTest, ASkillHitTakesTargetsInRegistryOrderOrBySelectionAndAddsItsBuffs) {
    // Skill 903 selects by type 5, uses range 2 and damage 10, and adds buff 7; hero 2002 has it
    // as the normal attack. The rows are appended so that the ones from RulesTest stay, whereas
    // the Buff table is set whole.
    tables["Skill"] += "903\t0\t0\tSweep\t0\t\t1\t0\t0\t1\t0\t0\tSweep\t0\t0\t5\t0\t2\t0\t10\t7\n";
    tables["HeroLevel"] += "200201\t1\t0.5,2\t1\t903\t\t\t1000\t0\t0\t100\t1\t2\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
    tables["Hero"] += "2002\tSweeper\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
    tables["Buff"] = "h\n7\t0\t1\t0\t0\t0\t0\t0\t1\t1,3,-10\t0\t0\t0\t\n";
    StartRules();
    Entity* attacker = Spawn(HERO, 0, 1, 2002);
    std::vector<Entity*> monsters;
    // The order of x is mixed on purpose of the check: the first two spawned stand at 3 and 1, so
    // picking by distance would give another result than registry order. The one at 20 is outside
    // range 2, whose size is 10.
    for (float x : {3.0f, 1.0f, 2.0f, 20.0f}) {
        monsters.push_back(Spawn(MONSTER, x));
        Plain(*monsters.back()->dbase());
    }
    // Runs one hit with at most two targets. The flag chooses between the first in registry order
    // and the skill's own selection type.
    const auto hit = [&](bool isUseSelectType) {
        auto* cmd = Cmd::Get<OnSkillAttackCmd>();
        cmd->rid = attacker->rid();
        cmd->skillId = 903;
        cmd->rangeId = 2;
        cmd->maxAttackNum = 2;
        cmd->isUseSelectType = isUseSelectType;
        cmd->Execute();
    };
    const auto lost = [&] {
        std::vector<int> values;
        for (Entity* m : monsters) values.push_back(100000 - m->dbase()->hp());
        return values;
    };
    hit(false);
    EXPECT_THAT(lost(), testing::ElementsAre(100, 100, 0, 0)) << "the first two in range, in registry order";
    EXPECT_EQ(monsters[0]->dbase()->atkVal(), 90) << "the skill's buff: -10 attack";
    EXPECT_EQ(monsters[2]->dbase()->atkVal(), 100);
    // Makes this the lowest hp ratio, 0.4. The first two tie at 0.999 and the earlier one gets the
    // second place, so the losses become 200, 100 and 60000 + 100.
    monsters[2]->dbase()->hp(40000);
    hit(true);
    EXPECT_THAT(lost(), testing::ElementsAre(200, 100, 60100, 0)) << "all in range, then the two lowest ratios";
}

TEST_F(ReceiveDmgTest, MissingOrNonPositiveSettingsSwitchTheirRollsOffAndReduceNothing) {
    // Replaces the whole table: two settings are present but not above 0, and the block and
    // defence settings have no row at all.
    tables["BattleGlobalConfig"] = "h\nDodgeDenominator\t\t0\t0\t\nCriticalDenominator\t\t-5\t0\t\n";
    StartRules();
    ExpectErrors({"Battle setting DodgeDenominator must be above 0, found 0: its roll is off",
                  "Battle setting CriticalDenominator must be above 0, found -5: its roll is off",
                  "List<BattleGlobalConfigCfg> GetById Failed:战斗全局配置表.xlsx id BlockDenominator",
                  "List<BattleGlobalConfigCfg> GetById Failed:战斗全局配置表.xlsx id BlockReduceValue",
                  "List<BattleGlobalConfigCfg> GetById Failed:战斗全局配置表.xlsx id DefAdjVal"});
    Entity* attacker = Spawn(HERO, 0);
    Entity* target = Spawn(MONSTER, 1);
    Plain(*attacker->dbase());
    Plain(*target->dbase());
    // Values this large would make each roll certain if its denominator were in use, so an
    // untouched hit of 100 shows that the rolls are off rather than lucky.
    attacker->dbase()->crit(1 << 30);
    attacker->dbase()->block(1 << 30);
    target->dbase()->dodge(1 << 30);
    target->dbase()->phyDef(1000);
    DamageCfg hit;
    hit.dmgType = 1;
    hit.percentVal = 1;
    ReceiveDmg::_OnHitTarget(attacker, target, hit, DamageFlags::SkillHitBit, 0);
    EXPECT_EQ(target->dbase()->hp(), 100000 - 100) << "no dodge, crit or block, and no defence";
}

TEST_F(ReceiveDmgTest, HugeTableValuesSaturateInsteadOfOverflowing) {
    StartRules();
    Entity* attacker = Spawn(HERO, 0);
    Entity* target = Spawn(MONSTER, 1);
    Plain(*attacker->dbase());
    Plain(*target->dbase());
    // The base alone is 2000000000 x 1e30, far past the int limit of 2147483647, and the fixed
    // part and the crit then raise it further. A wrapped result could turn negative and heal the
    // target.
    attacker->dbase()->atkVal(2000000000);
    attacker->dbase()->crit(100);
    attacker->dbase()->critDmg(1e30f);
    DamageCfg hit;
    hit.dmgType = 7;
    hit.percentVal = 1e30f;
    hit.fixVal = 2000000000;
    // An unknown damage type is logged, yet the hit still lands; hp stops at 0 instead of going
    // below it.
    ReceiveDmg::_OnHitTarget(attacker, target, hit, DamageFlags::SkillHitBit, 0);
    ExpectErrors({"未知伤害类型：type = 7"});
    EXPECT_EQ(target->dbase()->hp(), 0);
    EXPECT_TRUE(target->IsDead());
}

}  // namespace
}  // namespace stage
