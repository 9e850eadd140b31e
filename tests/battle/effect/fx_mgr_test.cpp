/*
 * Plays effects freely in the scene through FxMgr and attached to an actor through its own
 * manager. A scene effect occupies a slot that is reused under a new id, so callers hold ids, not
 * pointers. Instances load over the following frames, which is why tests advance before looking at
 * an effect's object. Durations run on the battle clock, which TimeMgr can hold.
 */
#include "battle/effect/fx_mgr.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "battle/actor/actor.h"
#include "battle/battle_test.h"
#include "battle/effect/actor_fx_mgr.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "core/pool/g_object.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Effects: 1 a spark of 300 ms with a height factor of 0.5, 2 a looping glow, 9 a row whose template is missing.
class FxTest : public BattleTest {
protected:
    FxTest() {
        content().AddEffectModels();
        tables["Effect"] =
            "h\n"
            "1\t\tfx\tSpark\t300\t2_2_2\t0.5\t0\t0\n"
            "2\t\tfx\tGlow\t0\t1_1_1\t0\t1\t0\n"
            "9\t\tfx\tMissing\t100\t1_1_1\t0\t0\t0\n";
        TimeMgr::Init();
        Start();
    }
};

TEST_F(FxTest, SceneEffectsReuseTheirSlotsAndEndOnTheBattleClock) {
    int completed = 0;
    IFx* first = FxMgr::PlaySceneFx(1, Vec3(1, 2, 3));
    first->SetOnComplete([&] { ++completed; });
    // Copied now, because the same object will carry another id once its slot is reused.
    const int firstId = first->id();
    Advance();
    auto* spark = static_cast<Fx*>(first);
    EXPECT_FALSE(spark->isUseable()) << "a prepared effect starts loading at the next update";
    Advance(5);
    ASSERT_TRUE(spark->isPlaying());
    EXPECT_EQ(spark->fxObject()->trans()->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(spark->fxObject()->trans()->localScale(), Vec3(2));
    EXPECT_EQ(spark->fxObject()->trans()->parent(), FxMgr::fxRoot());

    TimeMgr::OnPause();
    // Longer than the spark's 300 ms, so only the held clock keeps it from ending.
    Advance(500ms);
    EXPECT_EQ(completed, 0) << "the battle clock is held";
    TimeMgr::OnResume();
    Advance(320ms);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FxMgr::GetFx(firstId), nullptr);

    IFx* second = FxMgr::PlaySceneFx(2);
    EXPECT_EQ(second, first) << "the free slot is reused";
    EXPECT_NE(second->id(), firstId);
    FxMgr::StopFx(firstId);
    EXPECT_EQ(FxMgr::GetFx(second->id()), second) << "the old id stops nothing";
    Advance(2s);
    EXPECT_EQ(FxMgr::GetFx(second->id()), second) << "a looping effect never ends by itself";

    // Stopped while its instance loads: the slot is free at once and the late instance goes back.
    IFx* late = FxMgr::PlaySceneFx(9);
    late->SetOnComplete([&] { ++completed; });
    FxMgr::StopFx(late->id());
    EXPECT_TRUE(late->isUseable());
    Advance(3);
    // Still 1: stopping an effect does not call its completion callback.
    EXPECT_EQ(completed, 1);

    EXPECT_EQ(FxMgr::PlaySceneFx(77), nullptr);
    ExpectErrors({"Effect cfg not found, id = 77"});
    const int loopId = second->id();
    FxMgr::Clear();
    EXPECT_EQ(FxMgr::slotCount(), 0u);
    EXPECT_EQ(FxMgr::GetFx(loopId), nullptr);
    TakeErrors();
}

TEST_F(FxTest, ActorEffectsSortAboveTheSceneAndGoWithTheirActor) {
    const int rid = Load(2, 1001);
    Advance(5);
    Actor* actor = Get(rid)->actor();
    const int spark = actor->PlayFx(1);
    ASSERT_GT(spark, 0);
    EXPECT_TRUE(actor->IsFxPlaying(spark));
    GObject* instance = nullptr;
    // The knight's template has no renderer, so the first one found belongs to the effect, and its
    // node is the instance's root. Passing true includes inactive nodes, which the hidden sprite B
    // needs.
    for (Renderer* renderer : actor->transform()->node()->GetComponentsInChildren<Renderer>(true)) {
        if (!instance) instance = renderer->node()->GetComponent<GObject>();
    }
    ASSERT_NE(instance, nullptr);
    std::vector<int> orders;
    for (Renderer* renderer : instance->node()->GetComponentsInChildren<Renderer>(true)) {
        orders.push_back(renderer->sortingOrder);
    }
    // 5 and 9999 are raised by 10000, while B's 10000 is already high enough and stays.
    EXPECT_THAT(orders, ElementsAre(10005, 19999, 10000));
    EXPECT_EQ(instance->trans()->localPosition(), Vec3(0, 1, 0)) << "half of the actor's height of 2";

    bool done = false;
    const int timed = actor->PlayFx(1, Vec3(0, 3, 0), "Body", [&] { done = true; });
    Advance(320ms);
    EXPECT_TRUE(done) << "a non-looping actor effect ends by its timer";
    EXPECT_FALSE(actor->IsFxPlaying(timed));
    // Started earlier with the same 300 ms, so it has ended too.
    EXPECT_FALSE(actor->IsFxPlaying(spark));

    const int glow = actor->PlayFx(2);
    // Both ids give -1, but an error is expected only for 77; 0 stands for no effect.
    EXPECT_EQ(actor->PlayFx(0), -1);
    EXPECT_EQ(actor->PlayFx(77), -1);
    ExpectErrors({"Effect cfg not found, id = 77"});
    // The glow loops and would not end by time, so only the removal of its actor can stop it.
    EntityMgr::Instance().RemoveEntity(Get(rid));
    EXPECT_FALSE(ActorFxMgr::IsFxPlaying(glow)) << "an actor's effects go with it";
    EXPECT_EQ(ActorFxMgr::playingCount(), 0u);
}

}  // namespace
}  // namespace stage
