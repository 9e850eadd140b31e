#include "battle/entity/entity_grid.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/math/random.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EntityGridTest : public FieldTest {
protected:
    EntityGridTest() { StartField(); }
    ~EntityGridTest() override { EntityGrid::enabled = true; }

    std::vector<Entity*> Near(float x, float z, float reach) {
        std::vector<Entity*> scratch;
        return EntityMgr::Instance().Near(x, z, reach, scratch);
    }
    static Vec3 At(const Entity* e) { return e->actor()->position(); }
};

// Units 0.5 in radius at x −9, −1, 3 and 11 (registered in that order), and scans about one point.
TEST_F(EntityGridTest, AScanGetsTheEntitiesInReachInRegistryOrderWhereverTheirActorsMoved) {
    Entity* a = Spawn(HERO, KNIGHT, -9);
    Entity* b = Spawn(HERO, KNIGHT, 3);
    Entity* c = Spawn(MONSTER, KNIGHT, -1);
    Entity* d = Spawn(MONSTER, KNIGHT, 11);
    EXPECT_THAT(Near(0, 0, 3), ElementsAre(b, c));
    EXPECT_THAT(Near(-9, 0.6f, 0.2f), ElementsAre(a));
    EXPECT_THAT(Near(0, 20, 3), IsEmpty());
    // Moves by the world and by the local position, into another cell and back to an earlier one.
    a->actor()->position(Vec3(1, 0, 0));
    d->actor()->localPosition(Vec3(-2, 0, 1));
    EXPECT_THAT(Near(0, 0, 3), ElementsAre(a, b, c, d));
    EXPECT_THAT(Near(-9, 0, 2), IsEmpty());
    EntityMgr::Instance().RemoveEntity(b);
    EXPECT_THAT(Near(0, 0, 3), ElementsAre(a, c, d));
    // A wider radius widens every scan; a position that is not a number is a candidate of each.
    c->dbase()->radius(8);
    EXPECT_THAT(Near(-9, 0, 0.5f), ElementsAre(c, d));
    a->actor()->position(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    EXPECT_THAT(Near(14, 0, 0), ElementsAre(a));
    // Off, or for a reach that is no size, the caller walks the registry.
    std::vector<Entity*> scratch;
    EXPECT_EQ(&EntityMgr::Instance().Near(0, 0, std::numeric_limits<float>::infinity(), scratch),
              &EntityMgr::Instance().entityList());
    EntityGrid::enabled = false;
    EXPECT_EQ(&EntityMgr::Instance().Near(0, 0, 3, scratch), &EntityMgr::Instance().entityList());
    EXPECT_THAT(scratch, IsEmpty());
}

// Against the whole registry: every entity whose edge is within reach is a candidate, and candidates keep the
// registry's order, over random crowds, moves, removals and scans, negative reaches included.
TEST_F(EntityGridTest, NoEntityInReachIsEverLeftOut) {
    Random random(5);
    std::vector<Entity*> entities;
    for (int i = 0; i < 80; ++i) {
        entities.push_back(
            Spawn(i % 2 ? HERO : MONSTER, KNIGHT, random.Range(-14.0f, 14.0f), random.Range(-2.0f, 2.0f)));
        if (i % 7 == 0) entities.back()->dbase()->radius(random.Range(0.0f, 3.0f));
    }
    for (int round = 0; round < 200; ++round) {
        for (int move = 0; move < 5; ++move) {
            Entity* e = entities[static_cast<size_t>(random.Range(0, 80))];
            if (e->isDestroyed()) continue;
            const Vec3 to(random.Range(-14.0f, 14.0f), 0, random.Range(-2.0f, 2.0f));
            move % 2 ? e->actor()->position(to) : e->actor()->localPosition(to);
        }
        if (round % 20 == 19) EntityMgr::Instance().RemoveEntity(entities[static_cast<size_t>(round / 20 * 7)]);
        const float x = random.Range(-16.0f, 16.0f);
        const float z = random.Range(-3.0f, 3.0f);
        const float reach = random.Range(-6.0f, 6.0f);
        const std::vector<Entity*> near = Near(x, z, reach);
        const std::vector<Entity*>& all = EntityMgr::Instance().entityList();
        size_t at = 0;
        for (Entity* e : all) {
            const bool found = at < near.size() && near[at] == e;
            if (found) ++at;
            const Vec3 pos = At(e);
            const float edge = std::fabs(reach) + std::fabs(e->dbase()->radius());
            if (std::hypot(pos.x - x, pos.z - z) <= edge) {
                EXPECT_TRUE(found) << "round " << round << " rid " << e->rid();
            }
        }
        EXPECT_EQ(at, near.size()) << "round " << round << ": candidates out of registry order";
    }
}

}  // namespace
}  // namespace stage
