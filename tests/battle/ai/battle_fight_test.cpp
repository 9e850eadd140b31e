#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_grid.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/math/random.h"
#include "shell/app/scene_mgr.h"

namespace stage {
namespace {

using testing::IsEmpty;

/// Two armies of seven, knights in front, archers behind, a lancer last, on three lanes, left to their AI.
class BattleFightTest : public FieldTest {
protected:
    void SpawnArmies() {
        army.clear();
        for (int side : {-1, 1}) {
            const int eType = side < 0 ? HERO : MONSTER;
            for (float z : {-1.0f, 0.0f, 1.0f}) army.emplace_back(Spawn(eType, KNIGHT, side * 8.0f, z));
            for (float z : {-0.5f, 0.5f}) army.emplace_back(Spawn(eType, ARCHER, side * 10.0f, z));
            army.emplace_back(Spawn(eType, LANCER, side * 11.0f, 0));
            army.emplace_back(Spawn(eType, KNIGHT, side * 12.5f, 1.5f));
        }
        for (const PooledRef<Entity>& held : army) held.Get()->aiMgr()->Active();
    }
    /// Two crowds of 36 on four lanes, ranks 1.25 apart from 3 to 13 units out, knights, archers and lancers by rank.
    void SpawnCrowds() {
        army.clear();
        for (int side : {-1, 1}) {
            for (int rank = 0; rank < 9; ++rank) {
                const int kind = rank % 3 == 0 ? KNIGHT : rank % 3 == 1 ? ARCHER : LANCER;
                for (float z : {-1.5f, -0.5f, 0.5f, 1.5f}) {
                    army.emplace_back(Spawn(side < 0 ? HERO : MONSTER, kind, side * (3.0f + 1.25f * rank), z));
                }
            }
        }
        for (const PooledRef<Entity>& held : army) held.Get()->aiMgr()->Active();
    }
    /// Every change of a unit's hp, by frame and place in the army, until one side is gone.
    std::vector<std::string> Fight(int maxFrames) {
        std::vector<std::string> log;
        std::vector<int> hp(army.size(), -1);
        for (int frame = 0; frame < maxFrames && Alive(1) > 0 && Alive(2) > 0; ++frame) {
            Advance();
            for (size_t at = 0; at < army.size(); ++at) {
                const Entity* e = army[at].Get();
                const int now = e && !e->isDestroyed() ? e->dbase()->hp() : 0;
                if (now != hp[at])
                    log.push_back(std::to_string(frame) + " " + std::to_string(at) + " " + std::to_string(now));
                hp[at] = now;
            }
        }
        return log;
    }

    std::vector<PooledRef<Entity>> army;
};

TEST_F(BattleFightTest, TwoArmiesMarchFightToTheEndAndASeededBattleRepeatsItsLog) {
    StartField();
    Random::Shared() = Random(7);
    SpawnArmies();
    const std::vector<std::string> first = Fight(3000);
    EXPECT_TRUE(Alive(1) == 0 || Alive(2) == 0) << "one side is left after " << first.size() << " changes";
    EXPECT_GT(first.size(), 40u);

    EntityMgr::Instance().Clear();
    Advance(std::chrono::milliseconds(3000));
    Random::Shared() = Random(7);
    SpawnArmies();
    const std::vector<std::string> second = Fight(3000);
    EXPECT_EQ(first, second);
}

// The grid that narrows the target scans finds what a walk of the whole registry finds, in the same order: the same
// seeded battles, with and without it, change the same hp in the same frames.
TEST_F(BattleFightTest, TheGridChangesNothingOfASeededBattle) {
    StartField();
    const auto fight = [this](bool withGrid, bool crowds) {
        EntityMgr::Instance().Clear();
        Advance(std::chrono::milliseconds(3000));
        EntityGrid::enabled = withGrid;
        Random::Shared() = Random(11);
        crowds ? SpawnCrowds() : SpawnArmies();
        std::vector<std::string> log = Fight(4000);
        EntityGrid::enabled = true;
        return log;
    };
    for (const bool crowds : {false, true}) {
        const std::vector<std::string> plain = fight(false, crowds);
        EXPECT_GT(plain.size(), crowds ? 200u : 40u);
        EXPECT_TRUE(Alive(1) == 0 || Alive(2) == 0);
        EXPECT_EQ(plain, fight(true, crowds)) << (crowds ? "crowds" : "armies");
    }
}

class BattleHandlerTest : public BattleFightTest, public testing::WithParamInterface<int> {};

// Death and dodge handlers that end the battle in the middle of it, from hits of swords and projectiles.
TEST_P(BattleHandlerTest, AHandlerThatSwitchesTheSceneMidBattleEndsItCleanly) {
    Script("main.lua", "seen = 0\nEventMgr.Register(" + std::to_string(GetParam()) +
                           ", function() seen = seen + 1 if seen == 3 then SceneMgr.SwitchScene(2) end end)");
    StartField();
    SpawnArmies();
    for (const PooledRef<Entity>& held : army) held.Get()->dbase()->dodge(GetParam() == 104 ? 30 : 0);
    for (int frame = 0; frame < 3000 && !EntityMgr::Instance().entityList().empty(); ++frame) Advance();
    Run("assert(seen >= 3, 'seen ' .. seen)");
    EXPECT_THAT(EntityMgr::Instance().entityList(), IsEmpty());
    for (int frame = 0; frame < 30 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    Advance(std::chrono::milliseconds(3500));
    EXPECT_THAT(ActorMgr::actors(), IsEmpty());
    TakeInfos();
}

INSTANTIATE_TEST_SUITE_P(Events, BattleHandlerTest, testing::Values(5212, 104));

}  // namespace
}  // namespace stage
