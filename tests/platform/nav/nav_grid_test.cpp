/*
 * Tests path finding on a small grid whose walls are box colliders, from the scan to requests that
 * complete on a later frame. A scan or a box update turns the colliders into walkable flags on the
 * nodes, and searches go by those flags, so disabling a wall changes nothing before the next
 * update. Find and Walkable use the grid directly, while the last tests go through NavSystem,
 * where a path is made, started, completed by a frame and returned by the caller.
 */
#include "platform/nav/nav_grid.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "platform/math/random.h"
#include "platform/nav/nav_system.h"
#include "platform/render/layers.h"
#include "platform/scene/box_collider.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;

/// A grid of 10 × 10 nodes of 1 unit, node (x, z) at world (x, 0, z), with walls on the layer "Obstacle".
class NavGridTest : public EngineTest {
protected:
    NavGridTest() {
        RenderLayers::Configure({"Default", "Obstacle"});
        grid = Node::Create("Grid")->AddComponent<NavGrid>();
        // Ten nodes one unit apart span 9 units, so a centre of 4.5 puts them on 0 to 9.
        grid->center = {4.5f, 0, 4.5f};
    }
    /// A box collider from (x0, z0) to (x1, z1), nodes included.
    BoxCollider* Wall(int x0, int z0, int x1, int z1, const char* layer = "Obstacle") {
        Node* node = Node::Create("Wall");
        node->SetLayer(RenderLayers::NameToLayer(layer));
        node->transform()->SetPosition({(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f});
        auto* collider = node->AddComponent<BoxCollider>();
        // The extra half unit reaches 0.25 past the outer nodes: a wall with z from 0 to 8 covers
        // -0.25 to 8.25, which blocks node 8 and leaves node 9 free.
        collider->size = {static_cast<float>(x1 - x0) + 0.5f, 1, static_cast<float>(z1 - z0) + 0.5f};
        return collider;
    }
    // Nodes lie in rows along x, so (3, 8) is index 83. Both coordinates must be 0 to 9; nothing
    // here checks them.
    bool Walkable(int x, int z) const { return grid->nodes()[static_cast<size_t>(z * 10 + x)].walkable; }
    std::vector<Vec3> Find(Vec3 from, Vec3 to) {
        std::vector<Vec3> path;
        // The outcome goes to a member, so a test has to read found before its next Find.
        found = grid->FindPath(from, to, path);
        return path;
    }

    NavGrid* grid;
    bool found = false;
};

TEST_F(NavGridTest, NodesLieInWholeMillimetresFromCornerToCornerAndCollidersOfItsLayersBlockThem) {
    Wall(3, 0, 3, 8);
    Wall(6, 6, 6, 6, "Default");  // not an obstacle
    EXPECT_TRUE(NavSystem::isScanning());
    Advance();
    EXPECT_FALSE(NavSystem::isScanning());
    ASSERT_EQ(grid->nodes().size(), 100u);
    EXPECT_EQ(grid->nodes().front().position, glm::ivec3(0, 0, 0));
    EXPECT_EQ(grid->nodes().back().position, glm::ivec3(9000, 0, 9000));
    EXPECT_FALSE(Walkable(3, 0));
    EXPECT_FALSE(Walkable(3, 8));
    EXPECT_TRUE(Walkable(3, 9));
    EXPECT_TRUE(Walkable(6, 6));
    EXPECT_EQ(NavSystem::firstGraph(), grid);
}

TEST_F(NavGridTest, AStarTakesTheShortestWayRoundWallsWithoutCuttingCorners) {
    Wall(3, 0, 3, 8);
    grid->Scan();
    const std::vector<Vec3> path = Find({1, 0, 1}, {5, 0, 1});
    ASSERT_TRUE(found);
    EXPECT_EQ(path.front(), Vec3(1, 0, 1));
    EXPECT_EQ(path.back(), Vec3(5, 0, 1));
    // Round the wall's end by way of (3, 9): never diagonally past a blocked node.
    EXPECT_THAT(path, testing::Contains(Vec3(3, 0, 9)));
    for (size_t at = 1; at < path.size(); ++at) {
        const Vec3 from = path[at - 1], step = path[at] - from;
        ASSERT_TRUE(std::abs(step.x) <= 1 && std::abs(step.z) <= 1 && step != Vec3(0));
        // A diagonal step needs both nodes beside it free: (2, 8) to (3, 9) is out because (3, 8)
        // is wall, so the way climbs to (2, 9) first.
        if (step.x != 0 && step.z != 0) {
            EXPECT_TRUE(Walkable(int(from.x + step.x), int(from.z)) && Walkable(int(from.x), int(from.z + step.z)))
                << "cuts a corner at step " << at;
        }
    }
    // 19 counts nodes, one more than the 18 steps.
    EXPECT_EQ(path.size(), 19u) << "8 steps up to (2, 9), 2 across the top, 8 down";

    // A straight line where nothing stands in the way, diagonals included.
    EXPECT_THAT(Find({5, 0, 5}, {8, 0, 8}), ElementsAre(Vec3(5, 0, 5), Vec3(6, 0, 6), Vec3(7, 0, 7), Vec3(8, 0, 8)));
}

// Against a plain shortest-way count over random walls: every way found is a chain of walkable neighbours that cuts
// no corner and costs what the shortest costs (10 a straight step, 14 a diagonal one), rows, columns and diagonals
// with a wall or a corner in their way included.
TEST_F(NavGridTest, EveryWayFoundIsAShortestOne) {
    // The fixed seed repeats the same layouts and trips, so a failure's layout and trip numbers
    // can be reproduced.
    Random random(3);
    for (int layout = 0; layout < 12; ++layout) {
        std::vector<BoxCollider*> walls;
        for (int wall = 0; wall < 14; ++wall) {
            const int x = random.Range(0, 10), z = random.Range(0, 10);
            walls.push_back(Wall(x, z, x, z));
        }
        grid->Scan();
        const auto open = [&](int x, int z) { return x >= 0 && z >= 0 && x < 10 && z < 10 && Walkable(x, z); };
        for (int trip = 0; trip < 30; ++trip) {
            const int sx = random.Range(0, 10), sz = random.Range(0, 10);
            // Half the trips along a row, a column or a diagonal.
            int gx = random.Range(0, 10), gz = random.Range(0, 10);
            if (trip % 2) {
                // reach stops at the nearest edge and at 4: from (7, 5) it is 2, so the diagonal
                // goal is (9, 7). From a node on an edge it is 0, and start and goal coincide.
                const int reach = std::min({9 - sx, 9 - sz, sx, sz, 4});
                // Of the odd trips, remainder 1 keeps x and leaves z random; remainder 3 moves
                // both by reach.
                gx = trip % 4 == 1 ? sx : sx + reach;
                gz = trip % 4 == 1 ? gz : sz + reach;
            }
            // FindPath would move a blocked end to another node, and the ends and the cost
            // compared below would no longer match.
            if (!open(sx, sz) || !open(gx, gz)) continue;
            // Dijkstra over the 100 nodes, in the steps that the grid allows.
            std::vector<int> best(100, 1 << 30);
            std::vector<bool> done(100, false);
            // The 1 << 30 in the other entries means not reached. It leaves room to add a step
            // without overflowing int, and since steps add to it, a node that is cut off keeps
            // exactly that value.
            best[static_cast<size_t>(sz * 10 + sx)] = 0;
            for (int round = 0; round < 100; ++round) {
                int at = -1;
                // Picks the cheapest unfinished node. One is finished per round, so each of the
                // 100 rounds still finds one and at does not stay -1.
                for (int n = 0; n < 100; ++n) {
                    if (!done[static_cast<size_t>(n)] &&
                        (at < 0 || best[static_cast<size_t>(n)] < best[static_cast<size_t>(at)]))
                        at = n;
                }
                done[static_cast<size_t>(at)] = true;
                const int x = at % 10, z = at / 10;
                for (int dz = -1; dz <= 1; ++dz) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dz == 0) || !open(x + dx, z + dz)) continue;
                        if (dx != 0 && dz != 0 && (!open(x + dx, z) || !open(x, z + dz))) continue;
                        const int cost = best[static_cast<size_t>(at)] + (dx != 0 && dz != 0 ? 14 : 10);
                        int& there = best[static_cast<size_t>((z + dz) * 10 + x + dx)];
                        there = std::min(there, cost);
                    }
                }
            }
            const int shortest = best[static_cast<size_t>(gz * 10 + gx)];
            const std::vector<Vec3> path = Find(Vec3(sx, 0, sz), Vec3(gx, 0, gz));
            ASSERT_EQ(found, shortest < (1 << 30)) << "layout " << layout << " trip " << trip;
            if (!found) continue;
            ASSERT_EQ(path.front(), Vec3(sx, 0, sz));
            ASSERT_EQ(path.back(), Vec3(gx, 0, gz));
            int cost = 0;
            for (size_t at = 1; at < path.size(); ++at) {
                const int x = static_cast<int>(path[at - 1].x), z = static_cast<int>(path[at - 1].z);
                const int dx = static_cast<int>(path[at].x) - x, dz = static_cast<int>(path[at].z) - z;
                ASSERT_TRUE(std::abs(dx) <= 1 && std::abs(dz) <= 1 && (dx || dz) && open(x + dx, z + dz));
                ASSERT_TRUE(dx == 0 || dz == 0 || (open(x + dx, z) && open(x, z + dz))) << "a corner cut";
                cost += dx != 0 && dz != 0 ? 14 : 10;
            }
            // Costs are compared and not nodes, since several ways can be equally short.
            EXPECT_EQ(cost, shortest) << "layout " << layout << " trip " << trip;
        }
        // Removes the walls at once, so that the next layout's scan does not meet them.
        for (BoxCollider* wall : walls) DestroyImmediate(wall->node());
    }
}

TEST_F(NavGridTest, BlockedEndsMoveToTheNearestWalkableNodeAndAnUnreachableGoalFailsAtOnce) {
    Wall(3, 0, 3, 9);  // cuts the grid in two
    Wall(7, 4, 7, 4);
    grid->Scan();
    std::vector<Vec3> path = Find({5, 0, 4}, {7, 0, 4});
    ASSERT_TRUE(found);
    // Several neighbours of (7, 4) are 1 away, so the distance is checked and not which of them
    // was taken.
    EXPECT_FLOAT_EQ(glm::distance(path.back(), Vec3(7, 0, 4)), 1) << "the blocked goal's nearest walkable node";
    path = Find({1, 0, 4}, {3, 0, 4});
    ASSERT_TRUE(found);
    EXPECT_EQ(path.back(), Vec3(2, 0, 4)) << "on the start's side of the wall, though (4, 4) is as near";
    path = Find({3, 0, 5}, {1, 0, 5});
    ASSERT_TRUE(found);
    EXPECT_EQ(path.front(), Vec3(2, 0, 5)) << "a blocked start moves to its nearest walkable node";
    // The wall fills the whole column x = 3, so there is no way round it.
    path = Find({1, 0, 1}, {8, 0, 8});
    EXPECT_FALSE(found);
    EXPECT_TRUE(path.empty());
    // Far outside the grid, ends clamp to its edge.
    path = Find({-50, 0, -50}, {2, 0, 0});
    ASSERT_TRUE(found);
    EXPECT_EQ(path.front(), Vec3(0, 0, 0));
}

TEST_F(NavGridTest, AnUpdateRetestsTheNodesInItsBoxAgainstTheCollidersAsTheyAreNow) {
    BoxCollider* gate = Wall(3, 0, 3, 9);
    grid->Scan();
    Find({1, 0, 1}, {8, 0, 8});
    EXPECT_FALSE(found);
    gate->SetEnabled(false);
    Find({1, 0, 1}, {8, 0, 8});
    EXPECT_FALSE(found) << "nothing changes until the box is updated";
    // The second argument is half the size: z runs from 0 to 4, so (3, 4) is retested and (3, 5)
    // is not.
    NavSystem::UpdateGraphs({3, 0, 2}, {0.5f, 1, 2});
    EXPECT_TRUE(Walkable(3, 0));
    EXPECT_TRUE(Walkable(3, 4));
    EXPECT_FALSE(Walkable(3, 5)) << "outside the box";
    Find({1, 0, 1}, {8, 0, 8});
    EXPECT_TRUE(found);
    gate->SetEnabled(true);
    NavSystem::UpdateGraphs({3, 0, 2}, {0.5f, 1, 2});
    EXPECT_FALSE(Walkable(3, 2));
}

TEST_F(NavGridTest, RequestsCompleteOnALaterFrameInOrderWithIdsNeverZeroNorInUse) {
    Advance();
    std::vector<std::string> heard;
    // Notes the id with the number of points, or with error, so that one list shows both order and
    // outcome.
    const auto note = [&](NavPath& path) {
        heard.push_back(std::to_string(path.pathId()) +
                        (path.error() ? " error" : " " + std::to_string(path.vectorPath().size())));
    };
    NavPath* first = NavSystem::MakePath({0, 0, 0}, {2, 0, 0}, note);
    NavPath* second = NavSystem::MakePath({0, 0, 0}, {0, 0, 1}, note);
    NavPath* dropped = NavSystem::MakePath({0, 0, 0}, {0, 0, 1}, note);
    EXPECT_NE(first->pathId(), 0);
    EXPECT_NE(first->pathId(), second->pathId());
    NavSystem::StartPath(first);
    NavSystem::StartPath(second);
    NavSystem::StartPath(dropped);
    // Returning a started request withdraws it: its completion is not among those heard below.
    NavSystem::ReturnPath(dropped);
    EXPECT_TRUE(heard.empty());
    Advance();
    EXPECT_THAT(heard, ElementsAre(std::to_string(first->pathId()) + " 3", std::to_string(second->pathId()) + " 2"));
    EXPECT_TRUE(first->isDone());
    // The paths go back after their last use here, since the id of a returned path may be given
    // out again.
    NavSystem::ReturnPath(first);
    NavSystem::ReturnPath(second);
    EXPECT_EQ(NavSystem::outstandingCount(), 0);

    // Ids wrap past 65535 to 1, skipping those still in use.
    NavPath* kept = NavSystem::MakePath({}, {}, note);
    const uint16_t keptId = kept->pathId();
    // 70000 is more than the 65535 usable ids, so the counter wraps and comes past keptId while
    // that path is still held.
    for (int made = 0; made < 70000; ++made) {
        NavPath* path = NavSystem::MakePath({}, {}, note);
        ASSERT_NE(path->pathId(), 0);
        ASSERT_NE(path->pathId(), keptId);
        NavSystem::ReturnPath(path);
    }
}

TEST_F(NavGridTest, WithoutAGridARequestFailsThroughItsCompletion) {
    Destroy(grid->node());
    Advance();
    EXPECT_EQ(NavSystem::firstGraph(), nullptr);
    bool failed = false;
    NavPath* path = NavSystem::MakePath({0, 0, 0}, {1, 0, 0}, [&](NavPath& done) { failed = done.error(); });
    NavSystem::StartPath(path);
    // The failure arrives through the completion on a frame, as a found path would, and the
    // request is still returned afterwards.
    Advance();
    EXPECT_TRUE(failed);
    NavSystem::ReturnPath(path);
}

}  // namespace
}  // namespace stage
