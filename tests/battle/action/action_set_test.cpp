#include "battle/action/action_set.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/action/ac_base.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/battle_test.h"
#include "battle/effect/actor_fx_mgr.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "core/pool/obj_pool.h"
#include "shell/app/scene_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int ACT = ActorActionSet::AST_ACT;
constexpr int STATUS = ActorActionSet::AST_STATUS;

// Effects: 1 a spark of 300 ms raised half the actor's height, 2 a looping glow, 3 a spark of 200 ms.
class ActionSetTest : public BattleTest {
protected:
    ActionSetTest() {
        content().AddEffectModels();
        tables["Effect"] =
            "h\n"
            "1\t\tfx\tSpark\t300\t1_1_1\t0.5\t0\t0\n"
            "2\t\tfx\tGlow\t0\t1_1_1\t0\t1\t0\n"
            "3\t\tfx\tSpark\t200\t2_2_2\t0\t0\t0\n";
        ActionSets("Test", R"(<skill_action>
  <action_set name="Cast" type="AST_ACT">
    <action type="AcActorFx" stop_when_cancel="true"><property name="effect_id" value="2" ctype="int"/></action>
    <action type="AcActorFx"><property name="effect_id" value="1" ctype="int"/></action>
    <action type="AcSceneFx" start_time="1" create_when_canceled="true">
      <property name="effect_id" value="3" ctype="int"/></action>
    <action type="AcActorFx" start_time="1"><property name="effect_id" value="1" ctype="int"/></action>
  </action_set>
  <action_set name="Other" type="AST_ACT"><action type="AcSound"/></action_set>
  <action_set name="Empty" type="AST_ACT"><action/></action_set>
  <action_set name="Late" type="AST_ACT">
    <action type="AcSceneFx" start_time="1"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="Aura" type="AST_STATUS">
    <action type="AcActorFx"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="Hits" type="AST_ACT">
    <action type="AcAttack"><property name="times" value="3" ctype="int"/>
      <property name="interval" value="500" ctype="int"/><property name="rangeID" value="1" ctype="int"/></action>
    <action type="AcActorFx"><property name="effect_id" value="2" ctype="int"/></action>
  </action_set>
  <action_set name="NoHits" type="AST_ACT">
    <action type="AcAttack"><property name="times" value="0" ctype="int"/></action>
    <action type="AcAttack"><property name="times" value="many" ctype="int"/></action>
  </action_set>
</skill_action>)");
        TimeMgr::Init();
    }

    /// Starts the battle; the "Empty" set's action without a kind is logged.
    void StartBattle() {
        Start();
        ExpectErrors({"Action Node:ActionSets/Test.xml->Empty type is null！"});
    }

    /// A soldier whose model has arrived.
    Actor* Soldier(int camp = 1) {
        const int rid = Load(2, 1001, 1, camp);
        Advance(5);
        return Get(rid)->actor();
    }

    /// Plays through the command, as skills do; the cookie of the cast, or 0 when it was refused.
    int Play(Actor* actor, const std::string& name, float timeScale = 1, int cookie = 0) {
        auto* cmd = Cmd::Get<PlayActionSetCmd>();
        CastArgs* args = cmd->castArgs;
        args->SetActor(actor);
        args->actionSet = name;
        args->timeScale = timeScale;
        args->cookie(cookie);
        return cmd->Execute<bool>() ? args->cookie() : 0;
    }
};

TEST_F(ActionSetTest, ANewActSetCancelsTheRunningOneWhichFinishesOnItsOwn) {
    StartBattle();
    Actor* actor = Soldier();
    const int cast = Play(actor, "Cast");
    ASSERT_GT(cast, 0);
    Advance();
    EXPECT_TRUE(actor->IsActionSetPlaying(cast, ACT));
    EXPECT_EQ(ActorFxMgr::playingCount(), 2u) << "the glow and the first spark";

    ASSERT_GT(Play(actor, "Other"), 0);
    EXPECT_FALSE(actor->IsActionSetPlaying(cast, ACT));
    EXPECT_EQ(ActorFxMgr::playingCount(), 1u) << "the glow stops on a cancel, the spark plays on";
    ASSERT_EQ(ActionMgr::independentSets().size(), 1u);
    EXPECT_TRUE(ActionMgr::independentSets()[0]->isCanceled());

    Advance(1100ms);
    EXPECT_EQ(FxMgr::slotCount(), 1u) << "the scene effect is made after a cancel";
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u) << "the later spark is not";
    Advance(300ms);
    EXPECT_THAT(ActionMgr::independentSets(), IsEmpty()) << "all its actions ran out";
    EXPECT_THAT(actor->actList(), IsEmpty()) << "the sound set ended at once";
}

TEST_F(ActionSetTest, StatusSetsRunSideBySideAndReplaceOnlyTheirOwnCookie) {
    StartBattle();
    Actor* actor = Soldier();
    ASSERT_EQ(Play(actor, "Aura", 1, 7), 7);
    ASSERT_EQ(Play(actor, "Aura", 1, 8), 8);
    ASSERT_GT(Play(actor, "Other"), 0) << "an act set leaves status sets alone";
    Advance();
    EXPECT_EQ(actor->statusList().size(), 2u);
    EXPECT_EQ(ActorFxMgr::playingCount(), 2u);
    ASSERT_EQ(Play(actor, "Aura", 1, 7), 7);
    EXPECT_EQ(actor->statusList().size(), 2u);
    EXPECT_EQ(ActionMgr::independentSets().size(), 1u) << "the first cast of cookie 7";
    Advance();

    actor->CancelActionSet(STATUS);
    EXPECT_THAT(actor->statusList(), IsEmpty());
    EXPECT_EQ(ActorFxMgr::playingCount(), 3u) << "a glow does not stop on a cancel: it runs on, handed over";
    EntityMgr::Instance().RemoveEntity(Get(actor->rid()));
    EXPECT_THAT(ActionMgr::independentSets(), IsEmpty()) << "an unloading actor ends its handed-over sets";
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u) << "and its effects";
}

TEST_F(ActionSetTest, EachCastKeepsItsOwnTempo) {
    StartBattle();
    Actor* fast = Soldier(1);
    Actor* slow = Soldier(2);
    ASSERT_GT(Play(slow, "Late", 1), 0);
    ASSERT_GT(Play(fast, "Late", 2), 0);
    Advance(520ms);
    EXPECT_EQ(FxMgr::slotCount(), 1u) << "at twice the tempo the effect at 1 s starts at 0.5 s";
    Advance(300ms);
    EXPECT_EQ(FxMgr::slotCount(), 1u) << "the other caster is not retimed";
    Advance(300ms);
    EXPECT_EQ(FxMgr::slotCount(), 2u);

    for (float scale : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_EQ(Play(fast, "Late", scale), 0);
        ExpectErrors({"ActionSet time scale is not above 0"});
    }
    EXPECT_EQ(Play(fast, ""), 0);
    EXPECT_EQ(Play(fast, "Nothing"), 0);
    ExpectErrors({"ActionSet name is empty!", "ActionSet is not exist with name = Nothing"});
    fast->SetActive(false);
    EXPECT_EQ(Play(fast, "Late"), 0) << "an inactive node";
    auto* cmd = Cmd::Get<PlayActionSetCmd>();
    CastArgs* refused = cmd->castArgs;
    EXPECT_FALSE(cmd->Execute<bool>());
    EXPECT_EQ(ObjPool::Get<CastArgs>(), refused) << "refused arguments go back to the pool once";

    ASSERT_GT(Play(slow, "Empty"), 0);
    EXPECT_EQ(slow->actList().size(), 1u);
    Advance();
    EXPECT_THAT(slow->actList(), IsEmpty()) << "a set without actions ends in its first drive";
}

TEST_F(ActionSetTest, LuaThatEndsEverythingInTheMiddleOfAHitIsSurvived) {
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

TEST_F(ActionSetTest, AttacksHitAtTheirIntervalOnThePausableClock) {
    StartBattle();
    std::vector<std::pair<int, int64_t>> hits;
    CmdHandler<void>::AddHandler(CmdType::OnSkillAttack, [&](Cmd& cmd) {
        hits.emplace_back(static_cast<OnSkillAttackCmd&>(cmd).whatTimes, TimeMgr::clientStartup());
    });
    Actor* actor = Soldier();
    const int cookie = Play(actor, "Hits");
    Advance(200ms);
    TimeMgr::OnPause();
    Advance(1s);
    EXPECT_EQ(hits.size(), 1u) << "a paused clock holds the next hit";
    TimeMgr::OnResume();
    Advance(1500ms);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].first, 2);
    EXPECT_EQ(hits[2].first, 3);
    EXPECT_GE(hits[1].second - hits[0].second, 500);
    EXPECT_GE(hits[2].second - hits[1].second, 500);
    EXPECT_TRUE(actor->IsActionSetPlaying(cookie, ACT)) << "the looping glow keeps the set";
    actor->EndAllActionSet();
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u);
}

TEST_F(ActionSetTest, AListedFileThatIsMissingIsSkippedWithoutAWord) {
    content().actionSetFiles += ",ActionSets/Missing.xml";
    StartBattle();
    EXPECT_THAT(TakeWarnings(), IsEmpty());
    EXPECT_NE(ActionMgr::GetActionSetData("Cast"), nullptr) << "the files listed before it are read";
}

TEST_F(ActionSetTest, AnAttackOfNoHitsIsDoneAtOnceAndItsCancelledCastLeavesTheIndependentList) {
    StartBattle();
    int hits = 0;
    CmdHandler<void>::AddHandler(CmdType::OnSkillAttack, [&](Cmd&) { ++hits; });
    Actor* actor = Soldier();
    const int cookie = Play(actor, "NoHits");
    ASSERT_GT(cookie, 0);
    Advance(5);
    EXPECT_FALSE(actor->IsActionSetPlaying(cookie, ACT)) << "times 0 and an unreadable times end the set";

    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(Play(actor, "NoHits"), 0);
        ASSERT_GT(Play(actor, "Other"), 0);
    }
    Advance(5);
    EXPECT_THAT(ActionMgr::independentSets(), IsEmpty()) << "cancelled casts of it end too";
    EXPECT_EQ(hits, 0);
    TakeErrors();
}

}  // namespace
}  // namespace stage
