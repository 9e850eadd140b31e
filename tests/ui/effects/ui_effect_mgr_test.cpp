/*
 * Plays effects on a window's nodes and follows them from call to load, show, stop and reuse, then
 * does the same for groups of flying rewards. The fixture packs one window, one effect template
 * and a table of five rows, and shows the window, which starts the effect bound to it in row 5.
 * Tests that need an empty slot therefore stop everything first. Time moves only through Advance,
 * in frames or in seconds, so loads, delays and ends can be checked one at a time.
 */
#include "ui/effects/ui_effect_mgr.h"

#include <gmock/gmock.h>

#include "core/res/res_mgr.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/effects/reward_fly_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Fx", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "slot", "parent": 0, "rect": {"sizeDelta": [50, 50], "anchoredPosition": [-200, 0]}},
  {"name": "goal", "parent": 0, "rect": {"sizeDelta": [50, 50], "anchoredPosition": [200, 100]}}
]})";

constexpr const char* SPARK = R"({"nodes": [{"name": "Spark", "rect": {"sizeDelta": [10, 10]},
  "components": {"Image": {}}}]})";

// Rows: 1 loops, 2 lasts 1 s after 0.5 s, 3 is never played, 4 sorts 20 above, 5 is bound to the window's slot.
constexpr const char* UIFX =
    "id\tassetPath\tassetName\tdelayTime\ttime\tscale\taudioId\taudioDelayTime\tisSyncLoad\tsiblingIndex\t"
    "addSortingOrder\tisNotPlayLowerLv\toffset\tbindUIs\n"
    "1\tfx\tSpark\t0\t0\t1_1_1\t0\t0\t1\t0\t0\t0\t0_0_0\t\n"
    "2\tfx\tSpark\t0.5\t1\t2_2_1\t0\t0\t1\t0\t3\t0\t0_0_0\t\n"
    "3\tfx\tSpark\t0\t1\t1_1_1\t0\t0\t1\t0\t0\t1\t0_0_0\t\n"
    "4\tfx\tSpark\t0\t0\t1_1_1\t0\t0\t0\t0\t20\t0\t0_0_0\t\n"
    "5\tfx\tSpark\t0\t0\t1_1_1\t0\t0\t1\t0\t0\t0\t4_5_0\tFx:slot\n";

class UIEffectMgrTest : public UIFixture {
protected:
    UIEffectMgrTest() {
        Window("Fx", WINDOW);
        maker.Add("bundles/fx/Spark.template.json", SPARK).Add("text/Cfg/UIFx.tsv", UIFX);
        // False keeps the base fixture from adding its own empty UIFx table beside the one packed
        // above. The window template and the tables must be in the maker by now, as Start mounts
        // the package.
        Start(false);
        window = Create("Fx");
        Run("UIMgr.ShowUI('Fx', true, -1, -1)");
    }
    UIEffectMgr& effects() { return *UIMgr::uiEffectMgr(); }
    Node* Slot() { return window->FindChildUI("slot"); }
    // The last child is the effect attached most recently. Ended instances are kept elsewhere, so
    // a slot with nothing playing gives null.
    Node* Instance() { return Slot()->childCount() > 0 ? Slot()->children().back() : nullptr; }

    UIBehaviour* window = nullptr;
};

TEST_F(UIEffectMgrTest, TheWindowsBoundEffectPlaysWhileItIsShownAndSurvivesStoppingLuasEffects) {
    ASSERT_TRUE(window->IsPlayingEffect("slot", 5));
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Instance()->rectTransform()->anchoredPosition(), Vec2(4, 5)) << "at the row's offset";
    // Row 1 loops and never ends by itself, so its note can come only from being stopped.
    Run("win('Fx'):PlayEffect('slot', 1, function() note('stopped') end)");
    // False spares the effect bound by the table. The tests below pass true to stop that one as
    // well.
    window->StopAllEffects(false);
    Advance(1);
    EXPECT_TRUE(window->IsPlayingEffect("slot", 5));
    EXPECT_FALSE(window->IsPlayingEffect("slot", 1));
    EXPECT_EQ(Calls("stopped"), 1);
    Run("UIMgr.HideUI('Fx', true)");
    Advance(1);
    EXPECT_FALSE(window->IsPlayingEffect("slot", 5));
    EXPECT_EQ(effects().playingCount(), 0u);
    // One instance is left from row 1 and one from row 5.
    EXPECT_EQ(effects().useableCount(), 2u) << "ended instances wait hidden for the next play";
    EXPECT_EQ(Instance(), nullptr);
}

TEST_F(UIEffectMgrTest, ALoopingEffectPlaysOnceAndATimedOneRestartsAndEndsAfterItShowed) {
    window->StopAllEffects(true);
    Advance(1);
    // The second call finds the loop already playing and is ignored: one effect stays filed, and
    // it keeps position (10, 10) instead of moving to (20, 20).
    Run(R"(
        win('Fx'):PlayEffect('slot', 1, function() note('first') end, 10, 10)
        win('Fx'):PlayEffect('slot', 1, function() note('second') end, 20, 20)
    )");
    EXPECT_EQ(effects().filedCount("Fx"), 1u);
    EXPECT_EQ(Instance()->rectTransform()->anchoredPosition(), Vec2(10, 10));

    window->PlayEffect("slot", 2, {}, {}, 30, 0, false);
    // The one child is the loop of row 1. Row 2 waits out its 0.5 s delay before it is attached.
    EXPECT_EQ(Slot()->childCount(), 1) << "shown after its delay";
    Advance(1s);
    ASSERT_EQ(Slot()->childCount(), 2);
    Node* timed = Instance();
    ASSERT_TRUE(timed->activeSelf());
    EXPECT_EQ(timed->transform()->localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(timed->GetComponent<SortingGroup>()->sortingOrder, window->GetSortingOrder() + 3);
    // 1.6 s have now passed since the call, so a time of 1 s counted from the call would already
    // be over.
    Advance(600ms);
    EXPECT_TRUE(window->IsPlayingEffect("slot", 2)) << "its time counts from the showing";
    Advance(1s);
    EXPECT_FALSE(window->IsPlayingEffect("slot", 2));
    EXPECT_TRUE(window->IsPlayingEffect("slot", 1));

    window->PlayEffect("slot", 3, {}, {}, 0, 0, false);
    EXPECT_FALSE(window->IsPlayingEffect("slot", 3)) << "a row that is never played";
    window->PlayEffect("slot", 99, {}, {}, 0, 0, false);
    window->PlayEffect("nothing", 1, {}, {}, 0, 0, false);
    // Only the unknown row and the missing target are logged. Row 3 is skipped without a message.
    ExpectErrors({"UIFFx.xlsx id 99", "[UIEffectMgr] Fx.nothing play effet fail, target is null"});
}

TEST_F(UIEffectMgrTest, AnEffectStoppedWhileLoadingOrDestroyedWithItsWindowGivesItsBundleBack) {
    window->StopAllEffects(true);
    Advance(1);
    // Row 4 does not load synchronously, so the stop below arrives while the load is still under
    // way. When the load finishes, it must not bring the effect back.
    window->PlayEffect("slot", 4, {}, {}, 0, 0, false);
    EXPECT_TRUE(window->IsPlayingEffect("slot", 4)) << "loading counts";
    window->StopEffect("slot", 4);
    Advance(3);
    EXPECT_EQ(effects().filedCount("Fx"), 0u);

    window->PlayEffect("slot", 4, {}, {}, 0, 0, false);
    Advance(3);
    ASSERT_NE(Instance(), nullptr);
    // Row 4 asks for 20, yet the instance sorts only 8 above the window, whereas the 3 of row 2 is
    // applied in full.
    EXPECT_EQ(Instance()->GetComponent<SortingGroup>()->sortingOrder, window->GetSortingOrder() + 8);
    // The idle instance of the first play holds the bundle; destroying the window must leave that one alone.
    const size_t bundles = ResMgr::cachedBundleCount();
    Run("UIMgr.DestroyUI('Fx')");
    Advance(3);
    EXPECT_EQ(effects().playingCount(), 0u);
    // Not an exact match, because destroying the window may release other bundles too.
    EXPECT_LE(ResMgr::cachedBundleCount(), bundles);
}

class RewardFlyTest : public UIEffectMgrTest {};

TEST_F(RewardFlyTest, AGroupReportsEachLandingThenEndsOnce) {
    // The id is a Lua global, so the end callback and the later script can both read it. The
    // callback compares it with its own argument, which works only if the group ends after
    // BeginFlyFromPos has returned.
    Run(R"(
        id = RewardFlyMgr.BeginFlyFromPos(1, 0, 0, win('Fx'), 'goal', 0.1, 3,
            function(g) note('done') assert(g == id) end,
            function(g, landed, last) note(landed .. (last and ' last' or '')) end)
        assert(id ~= 0)
    )");
    EXPECT_EQ(RewardFlyMgr::groupCount(), 1u);
    Advance(3s);
    // The second argument is the number landed so far, and the last flag is set only on the third,
    // which gives "3 last".
    EXPECT_EQ(Calls("1") + Calls("2") + Calls("3 last"), 3);
    EXPECT_EQ(Calls("done"), 1);
    EXPECT_EQ(RewardFlyMgr::groupCount(), 0u);
    EXPECT_EQ(RewardFlyMgr::flyCount(1), 3u) << "idle flies stay for the next group";

    // Stopped flies land at once; one fly alone starts after the frame.
    Run(R"(
        id = RewardFlyMgr.BeginFlyFromUI(1, win('Fx'), 'slot', win('Fx'), 'goal', 5, 1, function() note('stopped') end)
    )");
    Advance(2);
    Run("RewardFlyMgr.StopFlyEffect(1, id)");
    EXPECT_EQ(Calls("stopped"), 1);
    // Still 3: the single fly of the second group was one of the idle ones and not a fourth.
    EXPECT_EQ(RewardFlyMgr::flyCount(1), 3u);

    // An id of 0 means no group was started. The three calls fail on the row, the entity and the
    // target node in turn, with one error each.
    EXPECT_EQ(RewardFlyMgr::PlayEffect(99, Vec3(0), Vec3(0), 1, 2, {}, {}), 0) << "an unknown row starts nothing";
    EXPECT_EQ(RewardFlyMgr::BeginFlyFromEntity(1, 12345, 0, 0, window, "goal", 1, 1, {}), 0);
    EXPECT_EQ(RewardFlyMgr::BeginFlyFromPos(1, 0, 0, window, "missing", 1, 1, {}, {}), 0);
    ExpectErrors(
        {"UIFFx.xlsx id 99", "[RewardFlyMgr] Rid is invalid, rid = 12345", "[RewardFlyMgr] Dst ui is not found!"});
}

}  // namespace
}  // namespace stage
