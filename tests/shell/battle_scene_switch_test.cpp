// Scripts and scene switches that end a battle in the middle of its work: the scene service clears every entity
// at once, and what was running finds its entities gone.
#include <gmock/gmock.h>

#include "battle/action/action_set_test.h"
#include "battle/actor/actor_mgr.h"
#include "battle/ai/battle_fight_test.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/entity/entity_mgr_test.h"
#include "battle/rules/rules_test.h"
#include "shell/scene_mgr.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Scripts that answer a death, a dodge or a cure in the middle of a hit by switching the scene, which clears every
// entity at once: the hit, its later targets, its buffs and the ticking buff all find their entities gone.
class RulesLuaTest : public RulesTest {
protected:
    RulesLuaTest() { StartScene(&SceneMgr::InitScene); }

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

class ActionSetSceneTest : public ActionSetTest {
protected:
    ActionSetSceneTest() { StartScene(&SceneMgr::InitScene); }
};

TEST_F(ActionSetSceneTest, LuaThatEndsEverythingInTheMiddleOfAHitIsSurvived) {
    Script("main.lua", R"(
        hits = 0
        EventMgr.Register(5212, function()
            SceneMgr.StopAllEntityBehaviours()
            SceneMgr.PlayWin4AllHeros()
            SceneMgr.SwitchScene(2)
        end)
    )");
    StartBattle();
    // In a scene already, so that the script's switch waits for the loading screen.
    SceneMgr::SwitchScene(1);
    for (int frame = 0; frame < 20 && SceneMgr::IsSwitchingScene(); ++frame) Advance();
    std::vector<int> times;
    // A stand-in for the damage rules: each hit kills one enemy, and the death runs the script.
    CmdHandler<void>::AddHandler(CmdType::OnSkillAttack, [&](Cmd& cmd) {
        auto& attack = static_cast<OnSkillAttackCmd&>(cmd);
        times.push_back(attack.whatTimes);
        for (Entity* e : EntityMgr::Instance().entityList()) {
            if (e->rid() != attack.rid && !e->IsDead()) {
                e->OnReceiveDmg(attack.rid, 1, 100000);
                return;
            }
        }
    });
    Actor* attacker = Soldier(1);
    for (int enemy = 0; enemy < 3; ++enemy) Soldier(2);
    const PooledRef<Actor> held(attacker);
    ASSERT_GT(Play(attacker, "Hits"), 0);
    Advance();
    EXPECT_THAT(times, ElementsAre(1)) << "the first hit comes at the start";
    ASSERT_TRUE(held);
    EXPECT_EQ(attacker->actList().size(), 1u) << "the win pose replaced the ended set";
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u) << "nothing of the ended set was created after the hit";
    Run("EventMgr.Notify(5057)");
    Advance(60);
    EXPECT_THAT(EntityMgr::Instance().entityList(), IsEmpty());
    EXPECT_THAT(ActionMgr::independentSets(), IsEmpty());
    TakeErrors();
    TakeInfos();
}

class BattleHandlerTest : public BattleFightTest, public testing::WithParamInterface<int> {
protected:
    BattleHandlerTest() { StartScene(&SceneMgr::InitScene); }
};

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

class EntityMgrSceneTest : public EntityMgrTest {
protected:
    EntityMgrSceneTest() : EntityMgrTest(&SceneMgr::InitScene) {}
};

TEST_F(EntityMgrSceneTest, AModelStillLoadingWhenASceneSwitchClearsItsActorFailsSilently) {
    ASSERT_GT(Load(HERO, 1001), 0);
    SceneMgr::SwitchScene(1);
    Advance(20);
    EXPECT_TRUE(Mgr().entityList().empty());
    EXPECT_TRUE(ActorMgr::actors().empty());
}

}  // namespace
}  // namespace stage
