#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "battle/actor/actor_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_grid.h"
#include "battle/entity/entity_mgr.h"
#include "battle/movement/field_test.h"
#include "platform/math/random.h"

namespace stage {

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

}  // namespace stage
