/*
 * Fires ammo groups through real skill casts and checks flight, hits, the traps left behind and
 * the clean-up. The constructor writes the chain of rows from skill to action set to ammo group to
 * ammo, starts the field and spawns the shooter, so a test has only to place targets and cast.
 * Bodies in flight are counted as children of the effect root, and a cast is over when its set has
 * left the caster's act list.
 */
#include "battle/action/ammo.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "battle/actor/actor.h"
#include "battle/actor/actor_action_set.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/scene/transform.h"

namespace stage {
namespace {

// The Hero and HeroLevel rows in the constructor spell this id out as text, as 3005 and 300501,
// and have to change with it.
constexpr int SHOOTER = 3005;

/// Shooter 3005 casts skill 920 + n to fire group n: 3 a straight shot leaving trap 7, 4 a ballistic shot at the
/// target leaving trap 7, 5 a shot that brakes harder than it can go, 6 three shots of which the second waits
/// 200 ms, 7 a group whose projectile row is missing, 8 a projectile whose effect row is missing, 9 no group row,
/// 10 the ballistic shot of 4 turned 30° about the vertical.
class AmmoTest : public FieldTest {
protected:
    AmmoTest() {
        std::string sets = "<skill_action>";
        std::string skills;
        // Group 3, for example, gives skill 923, which plays the set Group3, whose AcShoot has
        // ammo_group 3. The skill ids are joined to "923,924,...,930" for the shooter's level row.
        for (int group = 3; group <= 10; ++group) {
            const std::string n = std::to_string(group);
            sets.append("<action_set name=\"Group").append(n).append("\" type=\"AST_ACT\"><action type=\"AcShoot\">");
            sets.append("<property name=\"ammo_group\" value=\"").append(n).append("\" ctype=\"int\"/>");
            sets.append("</action></action_set>");
            const std::string id = std::to_string(920 + group);
            tables["Skill"].append(id).append("\t0\t0\tShot\t5\t\t1\t0\t0\t1\t0\t0\tGroup").append(n);
            tables["Skill"].append("\t1\t0\t0\t0\t6\t6\t11\t\n");
            skills.append(skills.empty() ? "" : ",").append(id);
        }
        ActionSets("Shots", sets + "</skill_action>");
        tables["Hero"] += "3005\tUnit\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        tables["HeroLevel"] +=
            "300501\t1\t0.5,2\t4\t911\t" + skills + "\t\t300\t0\t0\t30\t1\t0\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
        tables["Ammo"] +=
            "3\t\t0\t1\t0.5\t0\t0\t8\t0\t8\t0\t0\t0\t0\t0\t0_0_0\t0\t11\t7\t0\t0\t0\t0\t0\t0\t0\n"
            "4\t\t0\t1\t0.5\t0\t2\t6\t0\t6\t0\t0\t0\t0\t0\t0_0_0\t0\t11\t7\t0\t0\t0\t0\t0\t0\t0\n"
            "5\t\t0\t1\t0.5\t0\t0\t20\t0\t4\t-8\t-10\t0\t0\t0\t0_0_0\t0\t11\t7\t0\t0\t0\t0\t0\t0\t0\n"
            "6\t\t0\t99\t0.5\t0\t0\t8\t0\t8\t0\t0\t0\t0\t0\t0_0_0\t0\t11\t\t0\t0\t0\t0\t0\t0\t0\n";
        // Group and ammo ids part ways here: group 8 fires ammo 6, whose effect 99 has no row,
        // group 7 names an ammo 99 that does not exist, and group 10 reuses ammo 4. Group 6 has
        // three shots but two delays, "0,200", so the third leaves at once. Group 9 gets no row.
        tables["AmmoGroup"] +=
            "3\t3\t\t\t\t0\t\t0\n4\t4\t\t\t\t0\t\t0\n5\t5\t\t\t\t0\t\t0\n6\t1,1,1\t\t\t\t0\t0,200\t0\n"
            "7\t99\t\t\t\t0\t\t0\n8\t6\t\t\t\t0\t\t0\n10\t4\t\t30\t\t0\t\t0\n";
        tables["Trap"] = "h\n7\t1002\t0\t0\t0\n";
        // The tables must be complete before this, and the field must run before anything can be
        // spawned.
        StartField();
        shooter = Spawn(HERO, SHOOTER, 0);
    }
    bool Cast(int group, Entity* target) { return shooter->skillMgr()->CastSkill(920 + group, target); }
    static const std::vector<Entity*>& Traps() { return EntityMgr::Instance().GetEntities(EntityType::Trap); }
    // Counts everything under the effect root, so it equals the shots in flight as long as no
    // other scene effect is there.
    static int Flying() { return FxMgr::fxRoot()->childCount(); }
    bool Shooting() const { return !shooter->actor()->actList().empty(); }
    void RunOut() {
        // The cap of 300 frames ends the wait even if the cast goes on, so the checks after it
        // have to reveal a shot that never finished.
        RunUntil([&] { return !Shooting(); }, 300);
    }
    static int Hp(const Entity* e) { return e->dbase()->hp(); }

    Entity* shooter = nullptr;
};

TEST_F(AmmoTest, AStraightShotStopsAtItsFirstTargetAndLeavesItsTrapsThere) {
    Entity* first = Spawn(MONSTER, KNIGHT, 3);
    // Just 0.6 behind the first, where a shot that flew on would reach it.
    Entity* second = Spawn(MONSTER, KNIGHT, 3.6f);
    ASSERT_TRUE(Cast(3, first));
    Advance();
    EXPECT_EQ(Flying(), 1);
    RunOut();
    EXPECT_EQ(Hp(first), 270);
    EXPECT_EQ(Hp(second), 300) << "no pierce";
    ASSERT_EQ(Traps().size(), 1u);
    const float x = Traps()[0]->actor()->position().x;
    EXPECT_GT(x, 1.8f);
    EXPECT_LT(x, 2.4f) << "where the hit took its target";
    EXPECT_EQ(Flying(), 0) << "the body went back";
}

TEST_F(AmmoTest, APiercingShotHitsEachTargetOnceUpToItsTotalAndItsBuffSlows) {
    Entity* lancer = Spawn(HERO, LANCER, 0);
    std::vector<Entity*> line;
    // Four targets for a total of three, so the last one shows where the shot stopped.
    for (float x : {1.5f, 2.5f, 3.5f, 4.5f}) line.push_back(Spawn(MONSTER, KNIGHT, x));
    ASSERT_TRUE(lancer->skillMgr()->CastSkill(912, line[0]));
    RunUntil([&] { return lancer->actor()->actList().empty(); }, 300);
    EXPECT_EQ(Hp(line[0]), 270);
    EXPECT_EQ(Hp(line[1]), 270);
    EXPECT_EQ(Hp(line[2]), 270);
    EXPECT_EQ(Hp(line[3]), 300) << "stopped after its third target";
    EXPECT_FLOAT_EQ(line[0]->dbase()->speed(), 1) << "slowed by half";
    EXPECT_FLOAT_EQ(line[3]->dbase()->speed(), 2);
}

TEST_F(AmmoTest, DelayedShotsWaitTheirTimeAndEndingTheActionCancelsThem) {
    // Far enough away that the shots are still in the air when they are counted.
    Entity* far = Spawn(MONSTER, KNIGHT, 12);
    ASSERT_TRUE(Cast(6, far));
    Advance();
    EXPECT_EQ(Flying(), 2) << "the first and third at once";
    // Together with the frame before it, this passes the 200 ms delay of the second shot.
    Advance(std::chrono::milliseconds(240));
    EXPECT_EQ(Flying(), 3);
    RunOut();

    ASSERT_TRUE(Cast(6, far));
    Advance();
    ASSERT_EQ(Flying(), 2);
    // Ends the cast inside the 200 ms delay, so it has to remove two flying bodies and drop one
    // waiting shot.
    shooter->actor()->EndActionSet(ActorActionSet::AST_ACT);
    EXPECT_EQ(Flying(), 0);
    Advance(std::chrono::milliseconds(400));
    EXPECT_EQ(Flying(), 0) << "the waiting shot never left";
}

TEST_F(AmmoTest, ABallisticShotLandsOnItsTargetAndOneAimedAtItsLaunchPointEndsAtOnce) {
    Entity* target = Spawn(MONSTER, KNIGHT, 4);
    ASSERT_TRUE(Cast(4, target));
    float top = 0;
    RunUntil(
        [&] {
            // The body is looked up only while one exists, since GetChild(0) needs a child.
            if (Flying() > 0) top = std::max(top, FxMgr::fxRoot()->GetChild(0)->position().y);
            return !Shooting();
        },
        300);
    ASSERT_EQ(Traps().size(), 1u);
    const Vec3 landed = Traps()[0]->actor()->position();
    EXPECT_GT(landed.x, 2.9f) << "it came down on its target";
    EXPECT_LT(landed.x, 4.05f);
    EXPECT_LT(landed.y, 0.6f);
    EXPECT_EQ(Hp(target), 270);
    // The flight takes 4 / 6 = 0.67 s and half of it, 0.33 s, is the climb: 10 × 0.33² / 2 = 0.56.
    // The bound of 0.4 leaves room for sampling once a frame.
    EXPECT_GT(top, 0.4f) << "an arc: 4 units at 6 a second under a gravity of 10 tops out at 0.56";

    // Puts the target on the shooter, which leaves no distance to fly. The shot still lays its
    // trap, the second one beside that of the first cast.
    target->actor()->position(Vec3(0));
    ASSERT_TRUE(Cast(4, target));
    Advance(2);
    EXPECT_EQ(Traps().size(), 2u);
    EXPECT_EQ(Flying(), 0);
}

// Aimed across the lane and turned by its spread, the shot has no speed along x but a 2D forward with an x part:
// its tilt follows the vertical speed, up then down, where atan reaches ±90°.
TEST_F(AmmoTest, ABallisticShotWithNoSpeedAlongXTiltsUpThenDown) {
    Entity* target = Spawn(MONSTER, KNIGHT, 4);
    const Vec3 from = shooter->actor()->position();
    // Same x as the shooter, so the aim points purely along z.
    target->actor()->position(from + Vec3(0, 0, 3));
    ASSERT_TRUE(Cast(10, target));
    std::vector<float> rising, falling;
    std::optional<float> lastY;
    RunUntil(
        [&] {
            if (Flying() > 0) {
                const Transform* body = FxMgr::fxRoot()->GetChild(0);
                const float y = body->position().y;
                // Sorts each tilt by whether the body rose or fell since the last frame. The first
                // frame has nothing to compare with, and equal heights tell no direction.
                if (lastY && y != *lastY) (y > *lastY ? rising : falling).push_back(body->eulerAngles().z);
                lastY = y;
            }
            return !Shooting();
        },
        300);
    ASSERT_FALSE(rising.empty());
    ASSERT_FALSE(falling.empty());
    EXPECT_GT(std::fabs(rising.back() - 180), 1) << "not flat";
    // A body facing the other way reports its tilt turned by 180, so 45 and 225 both come out as
    // 45 here. The matching falling tilts are 315 and 135, and either pair adds up to 360.
    EXPECT_NEAR(std::fmod(rising.back(), 180), 45, 0.5) << "90° scaled by the forward's x part, sin 30°";
    EXPECT_NEAR(rising.back() + falling.back(), 360, 0.5) << "down as far as it was up";
}

TEST_F(AmmoTest, BrakingHarderThanItCanGoStopsAShotWithoutSendingItBack) {
    // The target at 12 is out of reach, so the shot must end by coming to rest and not by a hit.
    ASSERT_TRUE(Cast(5, Spawn(MONSTER, KNIGHT, 12)));
    float least = 1e9f;
    float last = 0;
    RunUntil(
        [&] {
            if (Flying() > 0) {
                const float x = FxMgr::fxRoot()->GetChild(0)->position().x;
                EXPECT_GE(x, last) << "never backwards";
                last = x;
                least = std::min(least, x);
            }
            return !Shooting();
        },
        300);
    ASSERT_EQ(Traps().size(), 1u) << "at rest for good, it ended";
    // Starting at 4 and braking by 8 a second, it stops after 0.5 s and 16 / 16 = 1 unit.
    EXPECT_NEAR(Traps()[0]->actor()->position().x, 1, 0.1f) << "4² / (2 × 8) ahead";
}

TEST_F(AmmoTest, MissingRowsAreLoggedAndSkip) {
    Entity* target = Spawn(MONSTER, KNIGHT, 3);
    for (int group : {7, 8, 9}) {
        // The three groups fail at different steps: 7 at the ammo row, 8 at the effect row, 9 at
        // the group row itself.
        Cast(group, target);
        // Fewer frames than the cap of 10 means the cast ended by itself and did not merely run
        // into the limit.
        EXPECT_LT(RunUntil([&] { return !Shooting(); }, 10), 10) << group;
    }
    EXPECT_EQ(Flying(), 0);
    ExpectErrors({"Ammo cfg not found, id = 99", "Ammo effect cfg not found, ammoId = 6, effectId = 99",
                  "Ammo group cfg not found, id = 9"});
}

}  // namespace
}  // namespace stage
