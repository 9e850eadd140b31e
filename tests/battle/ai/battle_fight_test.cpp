#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "battle/actor/actor_mgr.h"
#include "battle/ai/battle_fight_test.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_grid.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/math/random.h"

namespace stage {
namespace {

using testing::IsEmpty;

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

}  // namespace
}  // namespace stage
