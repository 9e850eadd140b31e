/*
 * Tests buildings that carry units on hangers, from installing the children to setting them down
 * to fight. The fixture's tables describe five scene buildings. A test spawns a tower, advances
 * frames until its children hang, and then activates or kills it. Activation blocks the grid and
 * starts a timer that looks for enemies; a sighting sends the knights down their paths. Tests pick
 * knights by their index in the registry's list, so the number of frames advanced beforehand
 * matters.
 */
#include "battle/building/entity_building_mgr.h"

#include <gmock/gmock.h>

#include <vector>

#include "battle/actor/actor.h"
#include "battle/ai/entity_ai_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/nav/nav_grid.h"

namespace stage {
namespace {

/// Scene building 1 is a navigation tower with the hangers 1 (a knight at height 1), 99 (no row), 2 (a knight at
/// height 3), 3 (empty) and 4 (scene building 2, a small tower with a knight of its own), the paths 1 (exit at
/// height 0.5) and 2 (entrance at height 3, exit at 2.5), a 2 × 2 obstacle and its teleport at (1, 0, 0). Scene
/// building 3 would hang itself; scene building 4 sends its knight down path 1, then path 77, which has no row; scene
/// building 5 has only path 77.
class BuildingTest : public FieldTest {
protected:
    BuildingTest() {
        // Appended, because the base and field rows must stay: the hangers carry unit 3001.
        tables["Hero"] += "3010\tTower\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        // Attack is 0 and the skills are empty, which is what leaves the tower without an AI. View
        // 4 is the range row of size 6.
        tables["HeroLevel"] += "301001\t1\t1,4\t4\t0\t\t\t500\t0\t0\t0\t1\t0\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
        // id buildingId isSettlement obstacleSize pos teleportPos
        tables["SceneBuilding"] =
            "h\n"
            "1\t1\t0\t2_2_2\t0_0_0\t1_0_0\n"
            "2\t2\t0\t1_1_1\t0_0_0\t0_0_0\n"
            "3\t3\t0\t0_0_0\t0_0_0\t0_0_0\n"
            "4\t4\t0\t0_0_0\t0_0_0\t2_0_0\n"
            "5\t5\t0\t0_0_0\t0_0_0\t2_0_0\n";
        // id heroId hangers pathIds isBuildingNav
        tables["Building"] =
            "h\n"
            "1\t3010\t1,99,2,3,4\t1,2\t1\n"
            "2\t3010\t5\t\t0\n"
            "3\t3010\t6\t\t0\n"
            "4\t3010\t1\t1,77\t1\n"
            "5\t3010\t1\t77\t1\n";
        // id type pos heroId buildingId
        tables["BuildingHanger"] =
            "h\n"
            "1\t0\t0_1_0\t3001\t0\n"
            "2\t0\t0_3_0\t3001\t0\n"
            "3\t0\t0_0_0\t0\t0\n"
            "4\t0\t1_2_0.5\t0\t2\n"
            "5\t0\t0_1_0\t3001\t0\n"
            "6\t0\t0_1_0\t0\t3\n";
        // id entrancePos exitPos
        tables["BuildingPath"] = "h\n1\t0_1_0\t-1_0.5_0\n2\t0_3_0\t-1_2.5_0\n";
        // Records each child as it is added. A knight gives "M3001:3001" and the small tower
        // "B2:3010", so the argument called `hanger` carries the child's own configuration id, not
        // a BuildingHanger id.
        Script("main.lua",
               "added = {}\nEventMgr.Register(5215, function(id, parent, child, isBuilding, hanger, cfgId) "
               "added[#added + 1] = (isBuilding and 'B' or 'M') .. hanger .. ':' .. cfgId end)");
        StartField();
    }
    // Takes a SceneBuilding id; that row leads to the Building row and from there to hero 3010.
    Entity* Tower(int sceneBuildingId, float x) { return Spawn(BUILDING, sceneBuildingId, x); }
    /// A tower at 5 with its knight installed, made active with a hero in sight: the knight it sends.
    Entity* SendKnight(int sceneBuildingId) {
        Entity* tower = Tower(sceneBuildingId, 5);
        // One child is installed a frame, and the buildings used here have a single hanger, so two
        // frames are enough for the knight to exist before it is indexed below.
        Advance(2);
        // At x = 1 the hero is 4 away from the tower, within the view size of 6.
        Spawn(HERO, KNIGHT, 1);
        // The first look comes 1000 ms later, so the knight is returned still hanging and callers
        // advance 1100 ms to see it leave.
        tower->buildingMgr()->Active();
        return Monsters()[0];
    }
    // Destroyed monsters can still be listed and are left out. For scene building 1 the order is
    // that of installation: the knights of hangers 1 and 2, then the small tower's.
    static std::vector<Entity*> Monsters() {
        std::vector<Entity*> list;
        for (Entity* e : EntityMgr::Instance().GetEntities(EntityType::Monster)) {
            if (!e->isDestroyed()) list.push_back(e);
        }
        return list;
    }
    static EntityBuildingPart* Part(Entity* e) { return static_cast<EntityBuildingPart*>(e->buildingPart()); }
    static const EntityAIMgr* AI(Entity* e) { return static_cast<const EntityAIMgr*>(e->aiMgr()); }
    // The point must lie on the grid, as the index found for it is used directly.
    bool Blocked(float x, float z) const {
        return !grid->nodes()[static_cast<size_t>(grid->NodeIndexAt(Vec3(x, 0, z)))].walkable;
    }
};

TEST_F(BuildingTest, ChildrenInstallOneAFrameHangInvulnerableAndFollowTheirHangers) {
    Entity* tower = Tower(1, 5);
    ASSERT_NE(tower->buildingMgr(), nullptr);
    EXPECT_EQ(tower->aiMgr(), nullptr) << "no attack and no skill: no AI";
    std::vector<size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        Advance();
        counts.push_back(EntityMgr::Instance().entityList().size());
    }
    // Frame by frame: the first knight; the second (the missing hanger costs no frame); the small tower (the empty
    // hanger neither); the small tower's own knight.
    EXPECT_THAT(counts, testing::ElementsAre(2, 3, 4, 5, 5));
    Run("assert(table.concat(added, ',') == 'M3001:3001,M3001:3001,B2:3010,M3001:3001', table.concat(added, ','))");
    // The message gives the building as 3010, the tower's hero id, although the hanger list comes
    // from Building row 1.
    ExpectErrors({"建筑的挂点不存在，buildingId = 3010, handerId = 99"});

    const std::vector<Entity*> knights = Monsters();
    ASSERT_EQ(knights.size(), 3u);
    EXPECT_EQ(knights[0]->actor()->position(), Vec3(5, 1, -0.1f)) << "a hanger z of 0 is put 0.1 in front";
    EXPECT_EQ(knights[0]->dbase()->campType(), tower->dbase()->campType());
    for (Entity* knight : knights) {
        EXPECT_TRUE(knight->IsBuildingPart());
        EXPECT_FALSE(knight->IsReceiveDmg()) << "a hanging child takes no damage";
    }
    tower->actor()->position(Vec3(6, 0, 0));
    // No frame passes after the move, so this call alone has to bring the children along.
    tower->buildingMgr()->UpdateChildBuildingsPos();
    EXPECT_EQ(knights[0]->actor()->position(), Vec3(6, 1, 0)) << "the hanger's z as it stands";
    // The small tower goes to (6, 0, 0) + (1, 2, 0.5) = (7, 2, 0.5), and its knight hangs (0, 1,
    // 0) above that.
    EXPECT_EQ(knights[2]->actor()->position(), Vec3(7, 3, 0.5f)) << "through the small tower";
}

TEST_F(BuildingTest, AnActiveTowerBlocksTheGridAndSendsItsKnightsDownItsPathsOnceItSeesAnEnemy) {
    Entity* tower = Tower(1, 5);
    // Four frames install every child; only then do the indices 0 to 2 below exist.
    Advance(5);
    ExpectErrors({"handerId = 99"});
    EXPECT_FALSE(Blocked(5, 0)) << "inactive: no obstacle";
    Entity* hero = Spawn(HERO, KNIGHT, 1);
    tower->buildingMgr()->Active();
    tower->buildingMgr()->Active();  // one timer
    EXPECT_TRUE(Blocked(5, 0));
    // A 2 × 2 obstacle centred on x = 5 covers 4 to 6 and z from -1 to 1, so this point near the
    // corner is inside and 6.5 is outside.
    EXPECT_TRUE(Blocked(5.75f, 0.75f));
    EXPECT_FALSE(Blocked(6.5f, 0));
    Entity* knight = Monsters()[0];
    EXPECT_TRUE(AI(knight)->isActive());
    EXPECT_EQ(AI(knight)->aiRoot(), EntityBtleAIMgr::stayAIRoot());

    Advance(std::chrono::milliseconds(900));
    EXPECT_FALSE(Part(knight)->isDoingBuildingNav()) << "the first look comes after 1000 ms";
    Advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(Part(knight)->isDoingBuildingNav());
    EXPECT_FALSE(AI(knight)->isActive()) << "walking, the AI is off";
    // From height 1, path 1's exit at 0.5 is 0.5 away and path 2's at 2.5 is 1.5 away. From the
    // second knight's height of 3 the distances are 2.5 and 0.5, so it takes path 2.
    EXPECT_EQ(Part(knight)->pathId(), 1) << "the exit nearest its hanger's height";
    EXPECT_EQ(Part(Monsters()[1])->pathId(), 2);
    RunUntil([&] { return Part(knight)->isDoneBuildingNav(); }, 400);
    // The teleport is a world position: the tower's own x of 5 is not added.
    EXPECT_EQ(knight->actor()->position(), Vec3(1, 0, 0)) << "set down at the teleport position";
    EXPECT_FALSE(knight->IsBuildingPart());
    EXPECT_TRUE(knight->IsReceiveDmg());
    EXPECT_TRUE(AI(knight)->isActive());
    EXPECT_EQ(AI(knight)->aiRoot(), EntityBtleAIMgr::btleAIRoot());
    EXPECT_TRUE(Monsters()[2]->IsBuildingPart()) << "the small tower is no navigation building";

    tower->buildingMgr()->Deactive();
    EXPECT_FALSE(Blocked(5, 0));
    (void)hero;
}

// A hanging knight whose AI Lua switches on while its tower is still off only casts: it stays on its hanger, with
// an enemy in view, until its tower falls.
TEST_F(BuildingTest, AHangingUnitSwitchedOnByLuaStaysOnItsHanger) {
    Entity* tower = Tower(2, 5);
    Advance(2);
    ASSERT_EQ(Monsters().size(), 1u);
    Entity* knight = Monsters()[0];
    EXPECT_EQ(AI(knight)->aiRoot(), EntityBtleAIMgr::stayAIRoot()) << "from its installation";
    Spawn(HERO, KNIGHT, 1);
    Run("SceneMgr.ActiveEntityAI(" + std::to_string(knight->rid()) + ")");
    // Twice the time of a tower's first look, and still no walk, because this tower was never
    // activated.
    Advance(std::chrono::milliseconds(2000));
    EXPECT_TRUE(AI(knight)->isActive());
    EXPECT_EQ(knight->actor()->position(), Vec3(5, 1, -0.1f));
    tower->SetAsDead(0);
    Advance();
    EXPECT_EQ(AI(knight)->aiRoot(), EntityBtleAIMgr::btleAIRoot());
    EXPECT_TRUE(AI(knight)->isActive()) << "on as it was";
    RunUntil([&] { return knight->actor()->position().x < 4; }, 200);
    EXPECT_LT(knight->actor()->position().x, 4) << "set down, it goes for the enemy";
}

TEST_F(BuildingTest, ATowerThatDiesStopsInstallingAndSetsItsChildrenDownToFight) {
    Entity* tower = Tower(1, 5);
    Advance();
    ASSERT_EQ(Monsters().size(), 1u);
    Entity* knight = Monsters()[0];
    tower->SetAsDead(0);
    // Ten frames would have been ample for the three children still to come.
    Advance(10);
    EXPECT_EQ(Monsters().size(), 1u) << "no child after the tower's death";
    EXPECT_FALSE(knight->IsBuildingPart());
    EXPECT_TRUE(knight->IsReceiveDmg());
    EXPECT_FLOAT_EQ(knight->actor()->position().y, 0) << "on the ground";
    EXPECT_EQ(AI(knight)->aiRoot(), EntityBtleAIMgr::btleAIRoot());
}

TEST_F(BuildingTest, AKnightWhoseTowerDiesMidWalkIsSetDownAndFights) {
    Entity* tower = Tower(1, 5);
    Advance(5);
    ExpectErrors({"handerId = 99"});
    Spawn(HERO, KNIGHT, 1);
    tower->buildingMgr()->Active();
    // Just past the first look at 1000 ms, so the knight has set out but not arrived.
    Advance(std::chrono::milliseconds(1100));
    Entity* knight = Monsters()[0];
    ASSERT_TRUE(Part(knight)->isDoingBuildingNav());
    tower->SetAsDead(0);
    Advance();
    EXPECT_FALSE(Part(knight)->isDoingBuildingNav());
    EXPECT_FALSE(knight->IsBuildingPart());
    EXPECT_TRUE(knight->IsReceiveDmg());
    // The walk had switched the AI off, so the tower's death has to end the walk and switch it on
    // again.
    EXPECT_TRUE(AI(knight)->isActive()) << "not left standing with its AI off";
    EXPECT_FALSE(Blocked(5, 0)) << "the dead tower frees the grid";
}

TEST_F(BuildingTest, AKnightWithoutAPathToStartOnStaysHanging) {
    Entity* knight = SendKnight(5);
    const float hanging = knight->actor()->position().y;
    Advance(std::chrono::milliseconds(1100));
    // No path could be chosen, hence the path id 0 in the message; the configured 77 does not
    // appear.
    ExpectErrors({"建筑挂点[id = 1]配置的路径ID = 0，在建筑表[id = 5]不存在!"});
    // Done without ever having walked: this flag means that no walk is left to do, not that the
    // unit is on the ground. IsBuildingPart tells the two cases apart.
    EXPECT_TRUE(Part(knight)->isDoneBuildingNav());
    EXPECT_FALSE(Part(knight)->isDoingBuildingNav());
    EXPECT_TRUE(knight->IsBuildingPart()) << "still hanging";
    EXPECT_FALSE(knight->IsReceiveDmg());
    Advance(10);
    EXPECT_FLOAT_EQ(knight->actor()->position().y, hanging);
}

TEST_F(BuildingTest, AWalkOntoAPathWithoutARowSetsTheKnightDownAndAHangerCycleIsRefused) {
    Entity* knight = SendKnight(4);
    Advance(std::chrono::milliseconds(1100));
    // The knight walks path 1 and then finds no row for 77. Unlike a knight that could not start,
    // it has left its hanger, so it is set down and fights.
    RunUntil([&] { return Part(knight)->isDoneBuildingNav(); }, 400);
    EXPECT_FALSE(knight->IsBuildingPart());
    EXPECT_TRUE(knight->IsReceiveDmg());
    EXPECT_TRUE(AI(knight)->isActive());

    Tower(3, -5);
    Advance(3);
    // The towers 4 and 3 themselves. Hanger 6 names scene building 3 again, and installing it
    // would add another tower with each level.
    EXPECT_EQ(EntityMgr::Instance().GetEntities(EntityType::Building).size(), 2u);
    ExpectErrors({"建筑路径不存在：id = 77", "Building hangers form a cycle, buildingId = 3, hangerId = 6"});
}

}  // namespace
}  // namespace stage
