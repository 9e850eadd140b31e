/*
 * Drives one knight over the field's grid by its two movers. `mover()` walks along a searched path
 * on behalf of an owner, named by a number, and reports the end to that owner's callback;
 * `skillMover()` pushes and lifts the unit, and locks its moves and skills meanwhile. A push stops
 * a running walk, while a move lock only holds it in place. Both work frame by frame, so a test
 * starts a movement and then advances until it ends, with a frame limit to catch one that never
 * does.
 */
#include "battle/movement/entity_movement.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/movement/field_test.h"
#include "platform/nav/nav_grid.h"
#include "services/scene_nav_util.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::Pair;

// A knight at the origin of a started field; `calls` collects what the callbacks made by `Record`
// are told, in order.
class MovementTest : public FieldTest {
protected:
    MovementTest() {
        StartField();
        unit = Spawn(HERO, KNIGHT, 0);
    }
    Vec3 Pos() const { return unit->actor()->position(); }
    // The cast is unchecked and relies on the unit's mover being an `EntityMover`; it gives the
    // tests the current owner's number.
    EntityMover* Mover() const { return static_cast<EntityMover*>(unit->mover()); }
    std::function<void(int, bool)> Record() {
        return [this](int sysId, bool isSucc) { calls.emplace_back(sysId, isSucc); };
    }

    Entity* unit = nullptr;
    std::vector<std::pair<int, bool>> calls;
};

TEST_F(MovementTest, AWalkFollowsTheGridsPathPlaysMoveAndEndsExactlyOnItsDestination) {
    ASSERT_NE(unit->mover(), nullptr);
    ASSERT_TRUE(unit->mover()->MoveTo(2, Vec3(5.2f, 3, 1.1f), Record()));
    EXPECT_TRUE(unit->mover()->IsMovingBySysId(2));
    EXPECT_FALSE(unit->mover()->IsMovingBySysId(1));
    Advance(2);
    ASSERT_FALSE(unit->actor()->actList().empty()) << "Move plays while walking";
    Vec3 last = Pos();
    RunUntil([&] { return !calls.empty(); }, 400);
    EXPECT_THAT(calls, ElementsAre(Pair(2, true)));
    EXPECT_FLOAT_EQ(Pos().x, 5.2f) << "the last point is replaced by the destination";
    EXPECT_FLOAT_EQ(Pos().z, 1.1f);
    EXPECT_FLOAT_EQ(Pos().y, 0) << "the height is the actor's own";
    EXPECT_GT(Pos().x, last.x);
    EXPECT_FALSE(unit->mover()->IsMovingBySysId(2));
    EXPECT_TRUE(unit->actor()->actList().empty()) << "Move is cancelled at the end";
    EXPECT_EQ(SceneNavUtil::registeredCount(), 0u) << "the request is released with the walk";
}

TEST_F(MovementTest, OwnersTakeWalksOverAndOnlyTheOwnerStopsIt) {
    std::vector<std::pair<int, bool>> first;
    unit->mover()->MoveTo(2, Vec3(8, 0, 0), [&](int sysId, bool isSucc) { first.emplace_back(sysId, isSucc); });
    Advance(3);
    const Vec3 before = Pos();
    // The repeated request is accepted but its callback is dropped: the takeover below reports to
    // `first`, and `calls` stays empty.
    EXPECT_TRUE(unit->mover()->MoveTo(2, Vec3(8, 0, 0), Record())) << "the same owner to the same x and z";
    EXPECT_TRUE(first.empty());
    Advance();
    EXPECT_GT(Pos().x, before.x) << "the walk went on unchanged";

    unit->mover()->MoveTo(1, Vec3(-6, 0, 0), Record());
    EXPECT_THAT(first, ElementsAre(Pair(2, false)));
    EXPECT_FALSE(unit->mover()->StopMove(2));
    EXPECT_TRUE(unit->mover()->IsMovingBySysId(1));
    EXPECT_TRUE(unit->mover()->StopMove(1));
    EXPECT_FALSE(unit->mover()->StopMove());
    EXPECT_TRUE(calls.empty()) << "a stop calls no owner";
    EXPECT_EQ(Mover()->sysId(), 0);
}

TEST_F(MovementTest, ADestinationWithinOneNodeIsReachedAtOnce) {
    unit->mover()->MoveTo(2, Vec3(4, 0, 0));  // the grid's node size is known after a first request
    unit->mover()->StopMove();
    // The way is sqrt(0.09 + 0.04) ≈ 0.36, less than the node size of 0.5. The callback runs
    // inside `MoveTo`, before it returns, so a caller must be ready for it by then.
    EXPECT_TRUE(unit->mover()->MoveTo(1, Vec3(0.3f, 0, 0.2f), Record()));
    EXPECT_THAT(calls, ElementsAre(Pair(1, true)));
    EXPECT_FLOAT_EQ(Pos().x, 0.3f);
    EXPECT_FALSE(unit->mover()->IsMovingBySysId(1));
}

TEST_F(MovementTest, AMoveLockedEntityIsRefusedAndStandsWithItsWalkKept) {
    unit->mover()->MoveTo(2, Vec3(8, 0, 0), Record());
    Advance(3);
    unit->SetLockMove(LockReason::BuffControl);
    const Vec3 held = Pos();
    // A refused request must not take over the walk that is being held, which goes on under its
    // old owner once unlocked.
    EXPECT_FALSE(unit->mover()->MoveTo(1, Vec3(-8, 0, 0)));
    Advance(10);
    EXPECT_EQ(Pos(), held);
    EXPECT_TRUE(unit->mover()->IsMovingBySysId(2));
    unit->SetUnlockMove(LockReason::BuffControl);
    Advance(2);
    EXPECT_GT(Pos().x, held.x);
}

TEST_F(MovementTest, ASpeedDebuffedBelowZeroStandsStillInsteadOfWalkingBackwards) {
    unit->dbase()->speed(-3);
    unit->mover()->MoveTo(2, Vec3(8, 0, 0));
    Advance(10);
    EXPECT_FLOAT_EQ(Pos().x, 0);
    // The walk is only held, not ended.
    EXPECT_TRUE(unit->mover()->IsMovingBySysId(2));
}

// An owner that waits for its callback alone would wait forever here; it has to ask
// `IsMovingBySysId` as well.
TEST_F(MovementTest, AWalkWithNoWayEndsWithoutACallback) {
    grid->node()->SetActive(false);  // no grid: the search fails
    unit->mover()->MoveTo(2, Vec3(8, 0, 0), Record());
    Advance(3);
    EXPECT_FALSE(unit->mover()->IsMovingBySysId(2));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Mover()->sysId(), 0);
}

TEST_F(MovementTest, APushGoesItsDistanceBackwardsWithoutTurningAndLocksUntilItEnds) {
    unit->mover()->MoveTo(2, Vec3(8, 0, 0));
    Advance(2);
    const Vec3 start = Pos();
    const Vec3 facing = unit->actor()->right();
    // The arguments after the direction are distance, speed and final speed: 2 units at a steady 4
    // take half a second, or 25 frames.
    unit->skillMover()->MoveTo(EntityMoveDir::Back, 2, 4, 4);
    EXPECT_FALSE(unit->mover()->IsMovingBySysId(2)) << "the push stops the walk";
    EXPECT_TRUE(unit->IsSkillMove());
    EXPECT_TRUE(unit->IsLockMove() && unit->IsSkillLocked() && unit->IsNormalSkillLocked());
    unit->skillMover()->MoveTo(EntityMoveDir::Forward, 5, 4, 4);  // ignored while pushed
    RunUntil([&] { return !unit->IsSkillMove(); }, 100);
    EXPECT_NEAR(Pos().x, start.x - 2, 0.01f);
    EXPECT_EQ(unit->actor()->right(), facing);
    EXPECT_FALSE(unit->IsLockMove() || unit->IsSkillLocked() || unit->IsNormalSkillLocked());
}

TEST_F(MovementTest, PushesThatCouldNeverEndAreIgnoredOrEndWhereTheyStop) {
    struct Case {
        float dis, speed, maxSpeed;
        bool moves;
    };
    // No distance, a negative one, and no speed at all are refused outright. 6 falling to 0 may
    // stop short of its 3 units and must still end; 0 rising to 4 must get going from rest.
    for (const Case& c : {Case{0, 4, 4, false}, Case{-2, 4, 4, false}, Case{2, 0, 0, false}, Case{3, 6, 0, true},
                          Case{2, 0, 4, true}}) {
        unit->actor()->position(Vec3(0));
        unit->skillMover()->MoveTo(Vec3(1, 0, 0), c.dis, c.speed, c.maxSpeed);
        EXPECT_EQ(unit->IsSkillMove(), c.moves) << c.dis << " " << c.speed << " " << c.maxSpeed;
        // Returns at once for the ignored pushes, as nothing is moving.
        RunUntil([&] { return !unit->IsSkillMove(); }, 200);
        EXPECT_FALSE(unit->IsSkillMove()) << "never locked for good: " << c.speed << " " << c.maxSpeed;
        EXPECT_GE(Pos().x, 0) << "never pushed backwards";
        if (c.moves) {
            EXPECT_GT(Pos().x, 0);
        }
    }
}

TEST_F(MovementTest, AFlightRisesSlowingFallsSpeedingAndLandsExactlyWhereItStarted) {
    unit->actor()->position(Vec3(1, 0.5f, 0));
    unit->skillMover()->FlyTo(2, 1, 5);
    EXPECT_TRUE(unit->IsSkillFly());
    EXPECT_TRUE(unit->IsLockMove() && unit->IsSkillLocked());
    unit->skillMover()->FlyTo(9, 1, 5);  // ignored while flying
    std::vector<float> heights;
    // `RunUntil` asks before each frame, so the first height is the one before any movement, and
    // `heights[1] - heights[0]` is the rise of the first frame.
    RunUntil(
        [&] {
            heights.push_back(Pos().y);
            return !unit->IsSkillFly();
        },
        400);
    ASSERT_GT(heights.size(), 4u);
    float top = 0;
    for (float h : heights) top = std::max(top, h);
    // The start height of 0.5 plus 2: the top is reached exactly, without overshooting by part of
    // a frame's step.
    EXPECT_FLOAT_EQ(top, 2.5f);
    EXPECT_GT(heights[1] - heights[0], heights[3] - heights[2]) << "rising, it slows";
    EXPECT_FLOAT_EQ(Pos().y, 0.5f);
    EXPECT_FALSE(unit->IsLockMove() || unit->IsSkillLocked());
}

TEST_F(MovementTest, FlightsThatCouldNeverEndAreIgnoredAndOneStoppingAtTheTopStillLands) {
    for (auto [height, speed, maxSpeed] : {std::tuple{0.0f, 1.0f, 5.0f}, {2.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 5.0f}}) {
        unit->skillMover()->FlyTo(height, speed, maxSpeed);
        EXPECT_FALSE(unit->IsSkillFly()) << height << " " << maxSpeed;
    }
    // The speed falls to 0 right at the top, where the flight must turn to falling instead of
    // hanging there with the unit locked.
    unit->skillMover()->FlyTo(1.5f, 0, 4);
    RunUntil([&] { return !unit->IsSkillFly(); }, 400);
    EXPECT_FALSE(unit->IsSkillFly());
    EXPECT_FLOAT_EQ(Pos().y, 0);
}

}  // namespace
}  // namespace stage
