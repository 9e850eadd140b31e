#include <gmock/gmock.h>

#include "battle/actor/actor_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/rules/rules_test.h"
#include "shell/app/scene_mgr.h"

namespace stage {
namespace {

using testing::IsEmpty;

// Scripts that answer a death, a dodge or a cure in the middle of a hit by switching the scene, which clears every
// entity at once: the hit, its later targets, its buffs and the ticking buff all find their entities gone.
class RulesLuaTest : public RulesTest {
protected:
    void StartWith(int eventId) {
        tables["Skill"] += "905\t0\t0\tSweep\t0\t\t1\t0\t0\t1\t0\t0\tHit\t0\t-1\t0\t0\t2\t0\t10,12\t2\n";
        tables["HeroLevel"] += "200201\t1\t0.5,2\t1\t905\t\t\t1000\t0\t0\t100\t1\t2\t0\t0.5\t0\t0\t0\t0\t0\t\t0\n";
        tables["Hero"] += "2002\tSweeper\t\t0\t0\t0\t0\t1\t2\t3\t4\t\t0\t0\t0\t\t0\t\t0\t0\t\n";
        // id efectType overlay time applyTimes interval immediately dmgID type attribs shield fxId uIFxId desc
        tables["Buff"] = "h\n2\t0\t0\t3000\t3\t1000\t1\t10\t0\t\t0\t0\t0\t\n";
        Script("main.lua", "seen = 0\nEventMgr.Register(" + std::to_string(eventId) +
                               ", function() seen = seen + 1 SceneMgr.SwitchScene(2) end)");
        StartRules();
        attacker = Spawn(HERO, 0, 1, 2002);
        for (float x : {1.0f, 2.0f, 3.0f}) targets.push_back(Spawn(MONSTER, x));
        Advance(3);
    }
    void Hit(int whatTimes) {
        auto* cmd = Cmd::Get<OnSkillAttackCmd>();
        cmd->rid = attacker->rid();
        cmd->skillId = 905;
        cmd->rangeId = 2;
        cmd->whatTimes = whatTimes;
        cmd->Execute();
    }
    void ExpectAllGone() {
        Run("assert(seen == 1, 'seen ' .. seen)");
        EXPECT_THAT(EntityMgr::Instance().entityList(), IsEmpty());
        for (int frame = 0; frame < 30 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
        Advance(std::chrono::milliseconds(3500));
        EXPECT_THAT(ActorMgr::actors(), IsEmpty());
        TakeInfos();
    }
    Entity* attacker = nullptr;
    std::vector<Entity*> targets;
};

TEST_F(RulesLuaTest, ADeathHandlerThatEndsTheBattleStopsTheHit) {
    StartWith(5212);
    for (Entity* t : targets) t->dbase()->hp(1), t->dbase()->dodge(0);
    Hit(1);
    ExpectAllGone();
}

TEST_F(RulesLuaTest, ADodgeHandlerThatEndsTheBattleStopsTheHit) {
    StartWith(104);
    for (Entity* t : targets) t->dbase()->dodge(1000);
    Hit(1);
    ExpectAllGone();
}

TEST_F(RulesLuaTest, ACureHandlerThatEndsTheBattleStopsTheHitAndItsBuffs) {
    StartWith(105);
    attacker->dbase()->hp(10);
    Hit(2);  // the second id: a cure of every entity, the attacker first
    ExpectAllGone();
}

TEST_F(RulesLuaTest, ADeathByABuffTickThatEndsTheBattleEndsTheBuff) {
    StartWith(5212);
    for (Entity* t : targets) t->dbase()->dodge(1000);
    targets[0]->dbase()->hp(150);
    Hit(1);  // all dodge; the buffs land despite a dodge and tick at once
    ASSERT_FALSE(targets[0]->IsDead());
    Advance(std::chrono::milliseconds(1100));
    ExpectAllGone();
}

}  // namespace
}  // namespace stage
