/*
 * Checks the skill rules with two fixtures. SkillTest adds rows to the tables, starts the rules,
 * spawns heroes and drives their skills through the manager, moving time with Advance and reading
 * the outcome from the last cast, hit points, cooldowns, charges and locks. SkillHelperTest places
 * one hero and four monsters at known distances and checks whom the static selection functions
 * choose. Table rows go in before StartRules, and a test that provokes errors claims them with
 * ExpectErrors.
 */
#include "battle/rules/entity_skill.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/entity/entity.h"
#include "battle/rules/rules_test.h"
#include "battle/rules/skill_helper.h"
#include "config/battle_cfgs.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class SkillTest : public RulesTest {
protected:
    SkillTest() {
        // 2003 lists a missing skill, a skill twice, and its normal attack among its skills; 2004 has no action set.
        tables["HeroLevel"] +=
            "200301\t1\t0.5,2\t1\t901\t902,404,902,901\t\t10\t0\t0\t1\t1\t1\t0\t0\t0\t0\t0\t0\t0\t\t0\n";
        tables["Hero"] += "2003\tBroken\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        tables["Skill"] += "904\t0\t0\tMute\t0\t\t1\t0\t0\t1\t0\t0\t\t0\t0\t0\t0\t2\t0\t10\t\n";
        tables["HeroLevel"] += "200401\t1\t0.5,2\t1\t904\t\t\t10\t0\t0\t1\t1\t1\t0\t0\t0\t0\t0\t0\t0\t\t0\n";
        tables["Hero"] += "2004\tMute\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        StartRules();
    }

    // Keeps the manager's own order, so that ElementsAre checks the priority order as well as the
    // contents.
    static std::vector<int> Ids(const IEntitySkillMgr& skills) {
        std::vector<int> ids;
        for (const EntitySkill* skill : skills.skills()) ids.push_back(skill->skillId());
        return ids;
    }
};

TEST_F(SkillTest, SkillsComeByPriorityWithTheNormalAttackLastAndTablesErrorsAreSkipped) {
    Entity* lancer = Spawn(HERO, 0, 1, 2001);
    EXPECT_THAT(Ids(*lancer->skillMgr()), ElementsAre(902, 901, 900));
    EXPECT_TRUE(lancer->skillMgr()->TryGetSkill(900)->IsNormalAttack());

    Entity* broken = Spawn(HERO, 0, 1, 2003);
    // The list 902, 404, 902, 901 is taken in order: 404 has no row and the second 902 is dropped.
    // The normal attack 901 comes after the list, so it is the repeat, and the 901 that stays is
    // an ordinary skill.
    ExpectErrors({"List<SkillCfg> GetById Failed:技能表.xlsx id 404", "Skill is repeated, skillId = 902, cfgId = 2003",
                  "Skill is repeated, skillId = 901, cfgId = 2003"});
    EXPECT_THAT(Ids(*broken->skillMgr()), ElementsAre(902, 901));
    EXPECT_FALSE(broken->skillMgr()->TryGetSkill(901)->IsNormalAttack()) << "the normal attack repeats a skill";
}

TEST_F(SkillTest, ACastPlaysTheActionSetAtAttackSpeedWhoseHitGoesThroughTheRulesAndCoolsDown) {
    Entity* lancer = Spawn(HERO, 0, 1, 2001);
    Entity* enemy = Spawn(MONSTER, 3);
    // No dodge, so that the hit below cannot miss and the damage is exact.
    enemy->dbase()->dodge(0);
    Advance(3);
    EntitySkill* attack = lancer->skillMgr()->TryGetSkill(900);
    EXPECT_EQ(attack->FindSkillViewRangeTarget(), enemy);
    ASSERT_TRUE(lancer->skillMgr()->CastSkill(900, enemy));
    const CastArgs* cast = LastCast(lancer);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->actionSet, "Hit");
    EXPECT_FLOAT_EQ(cast->timeScale, 1.5f);
    // The enemy was passed to CastSkill, yet the cast of 900 carries no target; compare 902, which
    // inherits it.
    EXPECT_FALSE(cast->isHasTarget);
    Advance(2);
    // 10 / 110 is about 0.0909, which leaves 90.9 of 100, rounded up to 91.
    EXPECT_EQ(enemy->dbase()->hp(), 1000 - 91) << "ceil(100 x (1 - 10 / 110))";
    EXPECT_TRUE(attack->IsInCDTime());
    EXPECT_FALSE(lancer->skillMgr()->CastSkill(900, enemy));
    Advance(1100ms);
    EXPECT_FALSE(attack->IsInCDTime());

    // A second hero has an unused cooldown, so the refusal can only come from the dead actor and
    // not from the cast above.
    Entity* fresh = Spawn(HERO, 0, 1, 2001);
    fresh->actor()->SetDead();
    EXPECT_FALSE(fresh->skillMgr()->CastSkill(900, enemy)) << "a set that did not start (a dead body) is no cast";
    EXPECT_FALSE(fresh->skillMgr()->TryGetSkill(900)->IsInCDTime()) << "and spends nothing";
}

TEST_F(SkillTest, ChargesComeBackOneByOneOnRealTime) {
    Entity* lancer = Spawn(HERO, 0, 1, 2001);
    Entity* enemy = Spawn(MONSTER, 3);
    Advance(3);
    EntitySkill* charge = lancer->skillMgr()->TryGetSkill(901);
    ASSERT_TRUE(charge->isByTimes());
    // No time passes between these casts, so no charge can return in between: three are spent and
    // the fourth is refused.
    for (int cast = 0; cast < 3; ++cast) EXPECT_TRUE(charge->DoCast(enemy));
    EXPECT_FALSE(charge->DoCast(enemy));
    EXPECT_EQ(charge->skillTimes(), 0);
    EXPECT_FALSE(charge->IsInCDTime()) << "never in cooldown in charge mode";
    Advance(2100ms);
    EXPECT_EQ(charge->skillTimes(), 1);
    EXPECT_TRUE(charge->hasChargeTimer());
    // The counts fit one charge about every 2 s: 2.1 s bring back one, and 6.2 s in all bring back
    // three. At the full three the timer is gone.
    Advance(4100ms);
    EXPECT_EQ(charge->skillTimes(), 3);
    EXPECT_FALSE(charge->hasChargeTimer());
}

TEST_F(SkillTest, ALockTimeHoldsTheCasterAndTheInheritedTargetIsAimedAt) {
    Entity* lancer = Spawn(HERO, 0, 1, 2001);
    Entity* enemy = Spawn(MONSTER, 3);
    Advance(3);
    ASSERT_TRUE(lancer->skillMgr()->CastSkill(902, enemy));
    ASSERT_NE(LastCast(lancer), nullptr);
    EXPECT_TRUE(LastCast(lancer)->isHasTarget) << "inheritTarget with an attack range that finds the enemy";
    EXPECT_TRUE(lancer->IsSkillPrepareTime());
    EXPECT_TRUE(lancer->IsLockMove());
    // The lock reaches beyond the skill that set it: 900 was never cast here, so no cooldown of
    // its own holds it back.
    EXPECT_FALSE(lancer->skillMgr()->TryGetSkill(900)->IsCanUse()) << "no skill during the lock";
    Advance(600ms);
    EXPECT_FALSE(lancer->IsSkillPrepareTime());
    EXPECT_FALSE(lancer->IsLockMove());
    EXPECT_TRUE(lancer->skillMgr()->TryGetSkill(900)->IsCanUse());
}

TEST_F(SkillTest, EachLockMaskHoldsOnlyItsOwnKindOfSkill) {
    Entity* lancer = Spawn(HERO, 0, 1, 2001);
    IEntitySkillMgr& skills = *lancer->skillMgr();
    lancer->SetLockSkill(LockReason::BuffControl);
    EXPECT_TRUE(skills.TryGetSkill(900)->IsCanUse());
    EXPECT_FALSE(skills.TryGetSkill(901)->IsCanUse());
    // The first lock is lifted with the reason that set it; if it stayed, 901 would still be held
    // and the last check would fail.
    lancer->SetUnlockSkill(LockReason::BuffControl);
    lancer->SetLockNormalSkill(LockReason::BuffControl);
    EXPECT_FALSE(skills.TryGetSkill(900)->IsCanUse());
    EXPECT_TRUE(skills.TryGetSkill(901)->IsCanUse());
}

// Hits count from 1. Skill 902 lists three ids, 10 first and 12 third, so hit 4 is past the end
// and hit 0 before the start, and both fall back to 10.
TEST_F(SkillTest, HitsBeyondTheDamageListUseItsFirstId) {
    const EntitySkill* slam = Spawn(HERO, 0, 1, 2001)->skillMgr()->TryGetSkill(902);
    EXPECT_EQ(slam->GetSkillDmgId(1), 10);
    EXPECT_EQ(slam->GetSkillDmgId(3), 12);
    EXPECT_EQ(slam->GetSkillDmgId(4), 10);
    EXPECT_EQ(slam->GetSkillDmgId(0), 10);
}

TEST_F(SkillTest, AMissingActionSetFailsTheCast) {
    Entity* mute = Spawn(HERO, 0, 1, 2004);
    EXPECT_FALSE(mute->skillMgr()->CastSkill(904, nullptr));
    // The cast also has no target, so the error text is what ties the refusal to the empty action
    // set.
    ExpectErrors({"Skill actionSet is not config, skillId = 904"});
    EXPECT_EQ(LastCast(mute), nullptr);
}

// ---- Target selection ----

class SkillHelperTest : public RulesTest {
protected:
    SkillHelperTest() {
        StartRules();
        src = Spawn(HERO, 0);
        // Monsters 1 and 3 tie at distance 2, which lets the tests tell how ties are broken;
        // monster 2 is the farthest.
        for (float x : {4.0f, 2.0f, 6.0f, 2.0f}) others.push_back(Spawn(MONSTER, x));
    }
    // The source stands first and at distance 0, so a selection that failed to skip it would
    // return it.
    std::vector<Entity*> All() const {
        std::vector<Entity*> all{src};
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }
    Entity* src = nullptr;
    std::vector<Entity*> others;
};

TEST_F(SkillHelperTest, OneTargetByEachSelection) {
    std::vector<Entity*> one{others[2]};
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::Building, 0, one), others[2]) << "the only one";
    std::vector<Entity*> list = All();
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::Nearest, 0, list), others[1])
        << "the source is skipped, and the first of equal distances wins";
    std::vector<Entity*> pair{src, others[2]};
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::Nearest, 0, pair), others[2]);
    // The farthest monster gets the matching value, so distance cannot explain the pick.
    others[2]->dbase()->cfgSubType(5);
    list = All();
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::SubType, 5, list), others[2]);
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::PosType, 99, list), others[1]) << "none: nearest";
    // A selection type outside the enum falls back to the nearest as well.
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, static_cast<SkillSelectType>(42), 0, list), others[1]);

    for (Entity* e : others) e->dbase()->hp(500);
    others[0]->dbase()->hp(100);
    list = others;
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::MinHp, 0, list), others[0]);
    others[0]->dbase()->hp(500);
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::MaxHp, 0, list), others[3]) << "the last of equals";
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::MinHp, 0, list), others[0]) << "the first";
    // Monster 1 still has 500 hit points like the others, so only a comparison of ratios can put
    // it lowest.
    others[1]->dbase()->maxHp(0);
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::MinHp, 0, list), others[1]) << "max hp 0: ratio 0";
    list = All();
    EXPECT_EQ(SkillHelper::SelectSkillTarget(src, SkillSelectType::Building, 0, list), src)
        << "no building: the nearest of the sorted list, the source included";
}

TEST_F(SkillHelperTest, TrimmingKeepsTheChosenFew) {
    std::vector<Entity*> list = others;
    SkillHelper::SelectSkillTargets(src, SkillSelectType::Nearest, 0, 4, list);
    EXPECT_EQ(list, others) << "no more than the limit: unchanged, order included";
    // The distances 4, 2, 6, 2 give the order 1, 3, 0, 2; the tie keeps its list order and the
    // farthest is cut.
    SkillHelper::SelectSkillTargets(src, SkillSelectType::Nearest, 0, 3, list);
    EXPECT_THAT(list, ElementsAre(others[1], others[3], others[0]));
    others[2]->dbase()->cfgAttackType(7);
    list = others;
    SkillHelper::SelectSkillTargets(src, SkillSelectType::AttackType, 7, 2, list);
    // The expected pair is what the nearest-first order 1, 3, 0, 2 gives once the match changes
    // places with the front: 2, 3, 0, 1, cut to two.
    EXPECT_THAT(list, ElementsAre(others[2], others[3])) << "the match first, then what the swaps leave";
    others[0]->dbase()->hp(10);
    // Each call trims the list in place, so it is filled again before the next case.
    list = others;
    SkillHelper::SelectSkillTargets(src, SkillSelectType::MaxHp, 0, 3, list);
    // Only monster 0 is weaker and drops out; the equal ones keep their list order.
    EXPECT_THAT(list, ElementsAre(others[1], others[2], others[3]));
}

// The values read as a source at 0 and a target of height 2, reachable from 3 above to 1 below.
// Upwards the target's foot counts, so 3 passes and 3.01 fails; downwards its top counts, so -3 +
// 2 = -1 passes and -1.01 fails.
TEST_F(SkillHelperTest, TheHeightBandIncludesItsEdges) {
    EXPECT_TRUE(SkillHelper::IsCanAttack4Height(0, 3, 2, 3, 1));
    EXPECT_FALSE(SkillHelper::IsCanAttack4Height(0, 3.01f, 2, 3, 1));
    EXPECT_TRUE(SkillHelper::IsCanAttack4Height(0, -3, 2, 3, 1)) << "its top exactly 1 below";
    EXPECT_FALSE(SkillHelper::IsCanAttack4Height(0, -3.01f, 2, 3, 1));
}

}  // namespace
}  // namespace stage
