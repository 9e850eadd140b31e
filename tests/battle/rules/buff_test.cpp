/*
 * Tests how buffs stack, tick, expire, refuse one another and leave their carrier. The fixture
 * fills the Buff table, starts the rules and spawns a hero as the source and a monster as the
 * carrier; the tests then add buffs through the carrier's EntityBuffMgr and read the effect from
 * its dbase, its move lock or its skills. Timed cases depend on Advance, which moves the clock on
 * which ticks and expiry run.
 */
#include "battle/rules/entity_buff.h"

#include <gmock/gmock.h>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/entity_skill.h"
#include "battle/rules/rules_test.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

class BuffTest : public RulesTest {
protected:
    // The rows have to be in the table before StartRules. The attribs are triples of kind,
    // attribute and value, where kind 1 adds the value and kind 2 adds a percentage: 2,3,10,1,9,5
    // is +10 % on attribute 3, the attack, and +5 on attribute 9, the dodge. With a time of 0, as
    // in buff 4, the clock does not end the buff.
    BuffTest() {
        // id efectType overlay time applyTimes interval immediately dmgID type attribs shield fxId uIFxId desc
        tables["Buff"] =
            "h\n"
            "1\t0\t3\t0\t0\t0\t0\t0\t1\t2,3,10,1,9,5\t0\t0\t0\t\n"    // +10 % attack and +5 dodge a stack
            "2\t0\t0\t3000\t3\t1000\t1\t10\t0\t\t0\t0\t0\t\n"         // three ticks of damage 10, the first at once
            "3\t0\t0\t0\t3\t1000\t0\t10\t0\t\t0\t0\t0\t\n"            // the same, the first after 1000 ms
            "4\t32\t1\t0\t0\t0\t0\t0\t1\t\t0\t0\t0\t\n"               // immune to harmful buffs
            "5\t32\t1\t2000\t0\t0\t0\t0\t1\t\t0\t0\t0\t\n"            // immune for 2000 ms
            "6\t4\t1\t1000\t0\t0\t0\t0\t0\t\t0\t0\t0\t\n"             // locks movement for 1000 ms
            "7\t4\t1\t3000\t0\t0\t0\t0\t1\t\t0\t0\t0\t\n"             // locks movement for 3000 ms
            "8\t0\t1\t1000\t0\t0\t0\t0\t1\t1,11,500\t0\t0\t0\t\n"     // +500 ms on the normal attack's cooldown
            "9\t0\t2\t0\t0\t0\t0\t0\t1\t1,3\t0\t0\t0\t\n"             // attributes not in triples
            "10\t0\t2\t0\t0\t0\t0\t0\t1\t1,13,5,2,6,50\t0\t0\t0\t\n"  // an unknown kind, then +50 % of the current crit
            "11\t8\t1\t0\t1\t0\t1\t12\t1\t\t0\t0\t0\t\n";             // a stun that cures once and is gone
        StartRules();
        source = Spawn(HERO, 0, 1, 2001);
        carrier = Spawn(MONSTER, 1);
        buffs = static_cast<EntityBuffMgr*>(carrier->buffMgr());
    }
    Entity* source = nullptr;
    Entity* carrier = nullptr;
    EntityBuffMgr* buffs = nullptr;
};

TEST_F(BuffTest, StacksUpToTheOverlayFromTheBaseValues) {
    // The fourth and fifth additions find the overlay of 3 reached and add nothing, so dodge ends
    // at 9 + 3 x 5 = 24.
    for (int add = 0; add < 5; ++add) buffs->AddBuff(source, 1);
    EXPECT_EQ(buffs->GetBuff(1)->overlay(), 3);
    EXPECT_EQ(carrier->dbase()->atkVal(), 50 + 3 * 4)
        << "10 x 0.01 x 50 in single precision is just below 5 and floors to 4, three times";
    EXPECT_EQ(carrier->dbase()->dodge(), 9 + 15);
    EXPECT_EQ(carrier->dbase()->baseAtkVal(), 50);
    EXPECT_EQ(buffs->buffCount(), 1);
    // One removal takes off all three stacks, not just the last.
    buffs->RemoveBuff(1);
    EXPECT_EQ(carrier->dbase()->atkVal(), 50);
    EXPECT_EQ(carrier->dbase()->dodge(), 9);
}

TEST_F(BuffTest, TickBuffsDealTheirDamageOnTheClientClockAndEndAfterTheLastTick) {
    carrier->dbase()->dodge(0);
    // Counts from the full 1000 hp, so the losses of both buffs add up: three ticks of 91 make
    // 273, and the first tick of buff 3 makes 364.
    const auto lost = [&] { return 1000 - carrier->dbase()->hp(); };
    buffs->AddBuff(source, 2);
    EXPECT_EQ(lost(), 91) << "the first tick at once: ceil(100 x (1 - 10 / 110))";
    // Ticks fall at 0, 1000 and 2000 ms, so the checks at 1050 and 2050 ms each come just after
    // one.
    Advance(1050ms);
    EXPECT_EQ(lost(), 182);
    Advance(1000ms);
    EXPECT_EQ(lost(), 273);
    EXPECT_EQ(buffs->GetBuff(2), nullptr) << "gone after its last tick";

    buffs->AddBuff(source, 3);
    Advance(500ms);
    EXPECT_EQ(lost(), 273) << "without 'immediately' the first tick waits its interval";
    Advance(600ms);
    EXPECT_EQ(lost(), 364);
}

TEST_F(BuffTest, ImmunityRefusesHarmfulBuffsWhileAnyImmuneBuffHolds) {
    buffs->AddBuff(source, 5);
    buffs->AddBuff(source, 4);
    // Buffs 6 and 7 both lock movement; what decides is the type column, where 0 is harmful and 1
    // is not.
    buffs->AddBuff(source, 6);
    EXPECT_EQ(buffs->GetBuff(6), nullptr) << "harmful: refused";
    buffs->AddBuff(source, 7);
    EXPECT_NE(buffs->GetBuff(7), nullptr) << "another type is accepted, and the refusal stays";
    // Buff 5 runs out at 2000 ms while buff 4 has no end, so the refusal can't simply be switched
    // off when one immune buff goes.
    Advance(2100ms);
    EXPECT_EQ(buffs->GetBuff(5), nullptr);
    EXPECT_TRUE(buffs->isRefuseHarmfulBuff()) << "the second immune buff still holds";
}

TEST_F(BuffTest, AReusedContainerKeepsNoImmunityFromItsLastOwner) {
    buffs->AddBuff(source, 4);
    ASSERT_TRUE(buffs->isRefuseHarmfulBuff());
    // Buff 4 is still on at this point, so the container goes back to its pool from an immune
    // carrier.
    EntityMgr::Instance().RemoveEntity(carrier);
    Entity* next = Spawn(MONSTER, 1);
    auto* reused = static_cast<EntityBuffMgr*>(next->buffMgr());
    EXPECT_EQ(reused, buffs) << "the same pooled container";
    EXPECT_FALSE(reused->isRefuseHarmfulBuff());
    reused->AddBuff(source, 6);
    EXPECT_NE(reused->GetBuff(6), nullptr);
}

TEST_F(BuffTest, TwoMoveLocksHoldUntilBothEnd) {
    buffs->AddBuff(source, 6);
    buffs->AddBuff(source, 7);
    EXPECT_TRUE(carrier->IsLockMove());
    // Buff 6 ends at 1000 ms and buff 7 at 3000 ms: at 1100 ms one lock is left, at 3100 ms none.
    Advance(1100ms);
    EXPECT_EQ(buffs->GetBuff(6), nullptr);
    EXPECT_TRUE(carrier->IsLockMove());
    Advance(2000ms);
    EXPECT_FALSE(carrier->IsLockMove());
}

TEST_F(BuffTest, ACooldownBuffLengthensTheNormalAttackWhilePresent) {
    // Config 2001 brings the normal attack 900 and the skill 901, so the test can see that just
    // the first gets the extra 500 ms.
    Entity* lancer = Spawn(MONSTER, 2, 2, 2001);
    auto* own = static_cast<EntityBuffMgr*>(lancer->buffMgr());
    own->AddBuff(source, 8);
    EXPECT_EQ(lancer->skillMgr()->TryGetSkill(900)->addCDTime(), 500);
    EXPECT_EQ(lancer->skillMgr()->TryGetSkill(901)->addCDTime(), 0);
    Advance(1100ms);
    EXPECT_EQ(lancer->skillMgr()->TryGetSkill(900)->addCDTime(), 0);
}

TEST_F(BuffTest, TableErrorsAreLoggedAndTheRestApplies) {
    buffs->AddBuff(source, 404);
    buffs->AddBuff(source, 9);
    // Set before buff 10 because the percentage is taken from the value at that moment: 20 + 50 %
    // of 20 = 30. The unknown first triple does not stop the second from applying.
    carrier->dbase()->crit(20);
    buffs->AddBuff(source, 10);
    ExpectErrors({"Buff cfg not found, id = 404", "Buff attribs numbers cfg error, id = 9",
                  "Error buff attrib type, buffId = 10  attribType = 13"});
    EXPECT_EQ(buffs->GetBuff(9)->overlay(), 0) << "no stacks without attributes";
    EXPECT_EQ(carrier->dbase()->crit(), 30) << "50 % of the current crit";
}

TEST_F(BuffTest, AOneTickBuffCuresAndIsGoneWithinItsAddition) {
    carrier->dbase()->hp(100);
    // With applyTimes 1 and immediately 1 the first tick is also the last, so a caller can't count
    // on GetBuff finding a buff it has just added.
    buffs->AddBuff(source, 11);
    EXPECT_EQ(carrier->dbase()->hp(), 200) << "a cure of 1.0 x the source's attack 100";
    EXPECT_EQ(buffs->GetBuff(11), nullptr);
    EXPECT_EQ(buffs->buffCount(), 0);
}

}  // namespace
}  // namespace stage
