/*
 * Puts a few units on the field and checks what their AI makes them do: cast, approach a target,
 * march or stand. A spawned unit stays idle until its aiMgr gets Active, and it thinks in the next
 * update, so the tests place the units first and activate them after. What it chose is read from
 * its mover, its position and the hp of its target. The last test also builds tree nodes by hand
 * to check which children they refuse.
 */
#include "battle/ai/entity_ai_mgr.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/movement/entity_movement.h"
#include "battle/movement/field_test.h"
#include "battle/rules/entity_skill.h"

namespace stage {
namespace {

class AITest : public FieldTest {
protected:
    AITest() {
        // 3004 tries a skill whose set is not there, then has the knight's hit.
        tables["Hero"] += "3004\tUnit\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        tables["HeroLevel"] += "300401\t1\t0.5,2\t4\t910\t913\t\t300\t0\t0\t40\t1\t2\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
        // No action set is called NoSuchSet, so skill 913 can be chosen but its cast does not
        // start. These rows have to be in the tables before a test calls StartField.
        tables["Skill"] += "913\t0\t0\tNone\t5\t\t1\t0\t0\t1\t800\t0\tNoSuchSet\t0\t0\t0\t0\t5\t0\t10\t\n";
    }
    // The mover tells moves apart by the system that asked for them: 2 is the march, 1 the
    // approach to a target.
    static bool Marching(const Entity* e) { return e->mover()->IsMovingBySysId(2); }
    static bool Approaching(const Entity* e) { return e->mover()->IsMovingBySysId(1); }
    static float X(const Entity* e) { return e->actor()->position().x; }
    static float Z(const Entity* e) { return e->actor()->position().z; }
};

TEST_F(AITest, AnActiveAiThinksAtOnceThenEvery100msAndNeverWhileTheClockIsPaused) {
    StartField();
    Entity* idle = Spawn(MONSTER, KNIGHT, 8);
    Entity* m = Spawn(MONSTER, KNIGHT, 5);
    m->aiMgr()->Active();
    Advance();
    EXPECT_FALSE(Marching(idle)) << "inactive after set-up";
    ASSERT_TRUE(Marching(m)) << "the first update thinks";
    EXPECT_FLOAT_EQ(static_cast<EntityMover*>(m->mover())->dstPos().x, -14) << "monsters march to the left border";
    // Stopping the march by hand makes the next tick visible, as that tick has to start it again.
    m->mover()->StopMove();
    Advance(3);
    EXPECT_FALSE(Marching(m)) << "60 ms later: no tick yet";
    Advance(2);
    EXPECT_TRUE(Marching(m)) << "100 ms later";
    m->mover()->StopMove();
    TimeMgr::OnPause();
    // 20 frames of 20 ms are 400 ms, time for four ticks if the clock were running.
    Advance(20);
    EXPECT_FALSE(Marching(m));
    TimeMgr::OnResume();
    Advance(6);
    EXPECT_TRUE(Marching(m));
}

TEST_F(AITest, AUnitAtItsBorderStandsAndOneWithAnEnemyInViewButNoSkillStopsMarching) {
    StartField();
    // Less than one unit short of the border at -14, which already counts as having arrived.
    Entity* atBorder = Spawn(MONSTER, KNIGHT, -13.1f);
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    atBorder->aiMgr()->Active();
    hero->aiMgr()->Active();
    Advance();
    EXPECT_FALSE(Marching(atBorder));
    ASSERT_TRUE(Marching(hero));
    Entity* m = Spawn(MONSTER, KNIGHT, 6.2f);
    // Both locks are needed: with either kind of skill left, the unit would have a range to walk
    // to and would approach.
    m->SetLockSkill(LockReason::BuffControl);
    m->SetLockNormalSkill(LockReason::BuffControl);  // no usable skill
    m->aiMgr()->Active();
    Advance(10);
    EXPECT_FALSE(Marching(m)) << "an enemy in view stops the march";
    EXPECT_FALSE(Approaching(m));
}

TEST_F(AITest, AMonsterApproachesToItsSkillsRangeOnItsOwnSideAndStrikes) {
    StartField();
    // Never activated, so it stays at 0 as a fixed target for both monsters.
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    Entity* right = Spawn(MONSTER, KNIGHT, 5);
    right->aiMgr()->Active();
    Advance();
    ASSERT_TRUE(Approaching(right));
    EXPECT_FLOAT_EQ(static_cast<EntityMover*>(right->mover())->dstPos().x, 1.5f) << "target x + r";
    // Waits for the hit itself, because the walk from 5 takes a varying number of frames.
    RunUntil([&] { return hero->dbase()->hp() < 300; }, 300);
    EXPECT_EQ(hero->dbase()->hp(), 260) << "one hit of 40";
    EXPECT_GE(X(right), 1.5f);
    // The goal is 1.5, but a tick on the way finds the target in range and casts, so the unit can
    // stop a little earlier.
    EXPECT_LE(X(right), 2.0f) << "in range: the cast stopped the walk";

    Entity* left = Spawn(MONSTER, KNIGHT, -5);
    left->aiMgr()->Active();
    Advance(6);
    ASSERT_TRUE(Approaching(left));
    // The side is the one the monster comes from: 0 + 1.5 from the right, 0 - 1.5 from the left.
    EXPECT_FLOAT_EQ(static_cast<EntityMover*>(left->mover())->dstPos().x, -1.5f) << "target x - r";
}

TEST_F(AITest, AHeroOffItsTargetsLaneWalksOntoTheLaneFirst) {
    StartField();
    Entity* hero = Spawn(HERO, KNIGHT, -4, -1.5f);
    Spawn(MONSTER, KNIGHT, 0, 1);
    hero->aiMgr()->Active();
    Advance();
    ASSERT_TRUE(Approaching(hero));
    const Vec3& first = static_cast<EntityMover*>(hero->mover())->dstPos();
    // The first leg changes z alone, from -1.5 to the target's 1, and keeps x at -4.
    EXPECT_FLOAT_EQ(first.x, -4);
    EXPECT_FLOAT_EQ(first.z, 1);
    // The goal leaves x = -4 when the second leg begins, which must not happen before the lane is
    // reached.
    RunUntil([&] { return static_cast<EntityMover*>(hero->mover())->dstPos().x != -4; }, 200);
    EXPECT_NEAR(Z(hero), 1, 0.01f);
    EXPECT_NEAR(X(hero), -4, 0.01f);
    // With r = 1.5 the goal is 0 - (1.5 - 0.5) = -1, half a unit inside the range.
    EXPECT_FLOAT_EQ(static_cast<EntityMover*>(hero->mover())->dstPos().x, -1) << "target x - (r - 0.5)";
}

TEST_F(AITest, AMoveLockedUnitStillCastsAndOtherwiseDoesNothing) {
    StartField();
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    // At 1.2 the hero is within the range of 1.5, so no step is needed to strike. The second
    // monster at 5 would have to walk first and therefore does nothing.
    Entity* near = Spawn(MONSTER, KNIGHT, 1.2f);
    near->SetLockMove(LockReason::BuffControl);
    near->aiMgr()->Active();
    Advance(2);
    EXPECT_EQ(hero->dbase()->hp(), 260) << "the locked monster cast";
    Entity* far = Spawn(MONSTER, KNIGHT, 5);
    far->SetLockMove(LockReason::BuffControl);
    far->aiMgr()->Active();
    Advance(10);
    EXPECT_FALSE(Approaching(far));
    EXPECT_FALSE(Marching(far));
    EXPECT_FLOAT_EQ(X(far), 5);
}

TEST_F(AITest, ACastThatDoesNotStartStillEndsTheTick) {
    StartField();
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    Entity* m = Spawn(MONSTER, 3004, 1.2f);
    // The test means something only if the failing skill comes first. At 1.2 the knight's hit
    // behind it would be in range and would cost the hero hp.
    ASSERT_EQ(m->skillMgr()->skills().front()->skillId(), 913);
    m->aiMgr()->Active();
    // Covers the first tick and those near 100 and 200 ms, hence at least two errors.
    Advance(std::chrono::milliseconds(250));
    EXPECT_EQ(hero->dbase()->hp(), hero->dbase()->maxHp()) << "the skill after the failed one is not tried";
    EXPECT_FALSE(Marching(m));
    EXPECT_FLOAT_EQ(X(m), 1.2f);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_GE(errors.size(), 2u) << "tried again at each tick";
    for (const std::string& line : errors) EXPECT_THAT(line, testing::HasSubstr("NoSuchSet"));
}

TEST_F(AITest, DeactiveStopsTheMarchButNotAnApproachUnderWay) {
    StartField();
    // At 10 the hero is out of view, so this one marches, while the monster at 5 sees him and
    // approaches.
    Entity* marcher = Spawn(MONSTER, KNIGHT, 10);
    Spawn(HERO, KNIGHT, 0);
    Entity* approacher = Spawn(MONSTER, KNIGHT, 5);
    marcher->aiMgr()->Active();
    approacher->aiMgr()->Active();
    Advance();
    ASSERT_TRUE(Marching(marcher));
    ASSERT_TRUE(Approaching(approacher));
    marcher->aiMgr()->Deactive();
    approacher->aiMgr()->Deactive();
    // Checked without an Advance in between: the march has to stop inside Deactive itself.
    EXPECT_FALSE(Marching(marcher));
    EXPECT_TRUE(Approaching(approacher));
}

TEST_F(AITest, BuildingsAndTrapsOnlyCastAndTreesRefuseMisuse) {
    StartField();
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    auto* ai = dynamic_cast<EntityBtleAIMgr*>(hero->aiMgr());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->aiRoot(), EntityBtleAIMgr::btleAIRoot());
    // Swapped before Active, so the first thought already runs on the stay tree.
    ai->Change2StayAI();
    EXPECT_EQ(ai->aiRoot(), EntityBtleAIMgr::stayAIRoot());
    ai->Active();
    Advance(5);
    EXPECT_FALSE(Marching(hero)) << "the stay tree never walks";

    ObjPool::Get<TryCastSkillNode>()->AddChild(ObjPool::Get<MoveForwardNode>());
    ObjPool::Get<IsCanMoveNode>()->AddChild(ObjPool::Get<MoveForwardNode>());
    auto* notNode = ObjPool::Get<NotNode>();
    // A decorator takes one child, so this call passes and the next one is refused. That is why
    // five AddChild calls give four messages.
    notNode->AddChild(ObjPool::Get<IsCanMoveNode>());
    notNode->AddChild(ObjPool::Get<MoveForwardNode>());
    ObjPool::Get<SelectorNode>()->AddChild(nullptr);
    ExpectErrors({"[ActionNode] 行为节点作为叶子节点，不应该拥有子节点",
                  "[ConditionNode] 条件节点作为叶子节点，不应该拥有子节点",
                  "[DecoratorNode] 装饰节点不应该拥有多于一个子节点", "[CompositeNode] aNode is null"});
}

}  // namespace
}  // namespace stage
