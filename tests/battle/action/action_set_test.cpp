/*
 * Plays action sets on a live actor and follows them through running effects, the actor's act and
 * status lists and the independent sets. Play sends a cast through the command and Advance drives
 * it. A cast that is replaced or cancelled leaves the actor's list at once and, if it still has
 * something to run, goes on among the independent sets until its actions are done or its actor
 * unloads. Many checks therefore stand directly after a Play, before the next Advance.
 */
#include "battle/action/action_set.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/action/ac_base.h"
#include "battle/action/action_set_test.h"
#include "battle/actor/actor.h"
#include "battle/actor/cast_args.h"
#include "battle/effect/actor_fx_mgr.h"
#include "battle/effect/fx_mgr.h"
#include "battle/entity/cmd.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "core/pool/obj_pool.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Cast holds one action for each case: a glow that stops on a cancel, a spark that plays on, a
// scene effect at 1 s that is made even after a cancel, and a spark at 1 s that is not.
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

    // Past the 1 s starts but short of 1.2 s, where the scene effect of 200 ms runs out. The first
    // spark ended at 300 ms.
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
    // Gives the new cast of cookie 7 a drive, so its glow is running before the cancel.
    Advance();

    actor->CancelActionSet(STATUS);
    EXPECT_THAT(actor->statusList(), IsEmpty());
    // Three glows: the replaced cast of cookie 7, its successor and cookie 8.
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
    // About 820 ms in, still before the 1 s start of the caster at normal tempo.
    Advance(300ms);
    EXPECT_EQ(FxMgr::slotCount(), 1u) << "the other caster is not retimed";
    Advance(300ms);
    // Both count, because effect 2 loops and the first one is still there.
    EXPECT_EQ(FxMgr::slotCount(), 2u);

    // NaN is in the list because it compares false with everything: a test for "at or below 0"
    // would let it through.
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
    // Taken before Execute so that the address can be compared afterwards. The pool handing out
    // this same object shows that it was returned.
    CastArgs* refused = cmd->castArgs;
    EXPECT_FALSE(cmd->Execute<bool>());
    EXPECT_EQ(ObjPool::Get<CastArgs>(), refused) << "refused arguments go back to the pool once";

    ASSERT_GT(Play(slow, "Empty"), 0);
    EXPECT_EQ(slow->actList().size(), 1u);
    Advance();
    EXPECT_THAT(slow->actList(), IsEmpty()) << "a set without actions ends in its first drive";
}

TEST_F(ActionSetTest, AttacksHitAtTheirIntervalOnThePausableClock) {
    StartBattle();
    std::vector<std::pair<int, int64_t>> hits;
    CmdHandler<void>::AddHandler(CmdType::OnSkillAttack, [&](Cmd& cmd) {
        hits.emplace_back(static_cast<OnSkillAttackCmd&>(cmd).whatTimes, TimeMgr::clientStartup());
    });
    Actor* actor = Soldier();
    const int cookie = Play(actor, "Hits");
    // The first hit falls at the start of the action, so 200 ms covers one hit and leaves 300 ms
    // to the second.
    Advance(200ms);
    TimeMgr::OnPause();
    Advance(1s);
    EXPECT_EQ(hits.size(), 1u) << "a paused clock holds the next hit";
    TimeMgr::OnResume();
    // The rest needs 300 + 500 = 800 ms of running clock, so 1500 ms is ample for hits two and
    // three.
    Advance(1500ms);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].first, 2);
    EXPECT_EQ(hits[2].first, 3);
    // At least 500, not exactly, since a hit waits for the first frame at or after its time.
    EXPECT_GE(hits[1].second - hits[0].second, 500);
    EXPECT_GE(hits[2].second - hits[1].second, 500);
    EXPECT_TRUE(actor->IsActionSetPlaying(cookie, ACT)) << "the looping glow keeps the set";
    actor->EndAllActionSet();
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u);
}

TEST_F(ActionSetTest, AListedFileThatIsMissingIsSkippedWithoutAWord) {
    // Has to come before StartBattle, which reads the listed files.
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

    // No Advance lies between the two plays, so each NoHits cast is cancelled before it was ever
    // driven and must end from the independent list.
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
