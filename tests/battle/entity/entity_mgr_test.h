#pragma once

#include <functional>

#include "battle/battle_test.h"
#include "battle/entity/entity_mgr.h"

namespace stage {

/// The registry with two traps in the tables; `startScene` as BattleTest::StartScene takes it.
class EntityMgrTest : public BattleTest {
protected:
    static constexpr int HERO = 2;
    static constexpr int MONSTER = 3;
    static constexpr int AVATAR = 1;

    explicit EntityMgrTest(std::function<void()> startScene = {}) {
        StartScene(std::move(startScene));
        tables["Trap"] = "h\n7\t1002\t0\t2\t1\n8\t1002\t500\t0\t0\n";
        Start();
    }
    static EntityMgr& Mgr() { return EntityMgr::Instance(); }
};

}  // namespace stage
