#include "battle/entity/entity_grid.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "battle/actor/actor.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_util.h"
#include "battle/movement/field_test.h"
#include "battle/rules/skill_helper.h"
#include "config/battle_cfgs.h"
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

// The nearest pick searched ring by ring outward from the source, against the pick over the list of every entity
// that fits, in registry order: the same entity for every source, camp filter and range, over crowds on a lattice of
// half units (so that equal distances are common and registry order breaks the ties), with wider units among them.
TEST_F(EntityGridTest, TheNearestByRingsIsWhatTheWholeListGives) {
    Random random(9);
    for (int i = 0; i < 90; ++i) {
        Entity* e = Spawn(i % 3 ? HERO : MONSTER, KNIGHT, static_cast<float>(random.Range(-40, 40)) * 0.5f,
                          static_cast<float>(random.Range(-6, 6)) * 0.5f);
        if (i % 11 == 0) e->dbase()->radius(random.Range(0.0f, 2.5f));
    }
    const std::vector<Entity*> all = EntityMgr::Instance().entityList();
    int picked = 0;
    for (int round = 0; round < 6; ++round) {
        for (int move = 0; move < 20; ++move) {
            Entity* e = all[static_cast<size_t>(random.Range(0, 90))];
            e->actor()->position(Vec3(static_cast<float>(random.Range(-40, 40)) * 0.5f, 0,
                                      static_cast<float>(random.Range(-6, 6)) * 0.5f));
        }
        for (const float size : {1.5f, 6.0f, 30.0f}) {
            RangeCfg range;
            range.rangeSize1 = size;
            range.rangeUpHigh = range.rangeDownHigh = 5;
            for (const SkillTargetType type :
                 {SkillTargetType::Enemy, SkillTargetType::Friendly, SkillTargetType::None}) {
                for (Entity* src : all) {
                    const auto fits = [&](const Entity* e) {
                        return !EntityExt::CheckDead(e) && SkillHelper::IsMatchTargetType(type, src, e) &&
                               SkillHelper::IsInSkillRange(src, e, range);
                    };
                    std::vector<Entity*> list;
                    for (Entity* e : all) {
                        if (fits(e)) list.push_back(e);
                    }
                    Entity* expected = SkillHelper::SelectSkillTarget(src, SkillSelectType::Nearest, 0, list);
                    const std::optional<Entity*> nearest = SkillHelper::FindNearest(src, range, type, fits);
                    ASSERT_TRUE(nearest.has_value());
                    ASSERT_EQ(*nearest, expected) << "round " << round << " size " << size << " type "
                                                  << static_cast<int>(type) << " from rid " << src->rid();
                    picked += expected != nullptr && expected != src;
                }
            }
        }
    }
    EXPECT_GT(picked, 1000);
}

// Camps narrow a scan to enemies or friends; a unit whose camp changes is found under its new one at the next scan.
TEST_F(EntityGridTest, ScansForACampFindItsEntitiesAsTheirCampsAreNow) {
    Entity* hero = Spawn(HERO, KNIGHT, 0);
    Entity* other = Spawn(HERO, KNIGHT, 1);
    Entity* monster = Spawn(MONSTER, KNIGHT, 2);
    std::vector<Entity*> scratch;
    const auto near = [&](EntityGrid::Camps camps) { return EntityMgr::Instance().Near(0, 0, 3, scratch, camps); };
    EXPECT_THAT(near(EntityGrid::Camps::EnemiesOf(hero)), ElementsAre(monster));
    EXPECT_THAT(near(EntityGrid::Camps::FriendsOf(hero)), ElementsAre(hero, other));
    EXPECT_THAT(near(EntityGrid::Camps::All()), ElementsAre(hero, other, monster));
    other->dbase()->campType(monster->dbase()->campType());
    EXPECT_THAT(near(EntityGrid::Camps::EnemiesOf(hero)), ElementsAre(other, monster));
    EXPECT_THAT(near(EntityGrid::Camps::FriendsOf(hero)), ElementsAre(hero));
    EXPECT_THAT(near(EntityGrid::Camps::EnemiesOf(nullptr)), IsEmpty()) << "no camp has no enemies";
}

// Entities far from the rest, beyond the cells that the grid lays out, and at the limit of cell coordinates, are
// still found by the scans that reach them, and by no other.
TEST_F(EntityGridTest, EntitiesFarOutAreFoundByTheScansThatReachThem) {
    Entity* home = Spawn(HERO, KNIGHT, 0);
    Entity* far = Spawn(MONSTER, KNIGHT, 0);
    Entity* farther = Spawn(MONSTER, KNIGHT, 0);
    far->actor()->position(Vec3(1e5f, 0, 3));
    farther->actor()->position(Vec3(-3e12f, 0, 0));
    EXPECT_THAT(Near(0, 0, 3), ElementsAre(home));
    EXPECT_THAT(Near(1e5f, 2, 2), ElementsAre(far));
    EXPECT_THAT(Near(-3e12f, 0, 1), ElementsAre(farther));
    // Brought back, each is binned near the rest again.
    far->actor()->position(Vec3(1, 0, 0));
    farther->actor()->position(Vec3(-1, 0, 0));
    EXPECT_THAT(Near(0, 0, 1.5f), ElementsAre(home, far, farther));
    EXPECT_THAT(Near(1e5f, 2, 2), IsEmpty());
    const auto enemy = [](const Entity* e) { return EntityUtil::IsAnyEnemyInSight(e); };
    EXPECT_TRUE(enemy(home));
}

}  // namespace
}  // namespace stage
