/*
 * Drives the UI animation manager through one test window and checks what its groups do to the
 * window's nodes as frames advance. The fixture adds a window template and its animation groups to
 * the package, starts up and creates the window, which is still hidden. Its tests then show the
 * window, play groups by name from Lua or C++ and step the frame loop. Lua functions leave notes
 * that Calls counts, which tells whether a finish function ran and how often.
 */
#include "ui/animation/ui_ani_mgr.h"

#include <gmock/gmock.h>

#include "platform/canvas/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/support/ui_fixture.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

// A node's parent is an index into this list: dot has parent 2, which is panel, so its path is
// panel/dot.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Anim", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {"uiClass": "AnimUI", "rootPath": "Anim"}}},
  {"name": "box", "parent": 0, "rect": {"sizeDelta": [50, 50]}, "components": {"Image": {}}},
  {"name": "panel", "parent": 0, "rect": {"sizeDelta": [50, 50]}},
  {"name": "dot", "parent": 2, "rect": {"sizeDelta": [5, 5]}, "components": {"Image": {}}}
]})";

// value1 and value2 are texts; a step's kind is its aniType.
constexpr const char* ANIMS = R"({"animGroups": [
  {"groupName": "Open", "uiAnimSettings": [
    {"aniName": "in", "aniType": 1, "target": "box", "endTime": 0.2, "value1": "{0,0,0}", "value2": "{100,0,0}"}]},
  {"groupName": "Close", "uiAnimSettings": [
    {"aniName": "out", "aniType": 2, "target": "box", "endTime": 0.2, "value1": "{1,1,1}", "value2": "{0,0,0}"}]},
  {"groupName": "Empty"},
  {"groupName": "Spin", "uiAnimSettings": [
    {"aniName": "spin", "aniType": 3, "loopType": 1, "target": "box", "endTime": 0.2, "value2": "{0,0,90}"}]},
  {"groupName": "Idle", "uiAnimSettings": [{"aniName": "idle", "aniType": 0, "isRoot": true}]},
  {"groupName": "Late", "uiAnimSettings": [
    {"aniName": "late", "aniType": 1, "isRelative": true, "target": "box", "beginTime": 0.5, "endTime": 0.3,
     "value1": "{10,0,0}"}]},
  {"groupName": "Fade", "uiAnimSettings": [
    {"aniName": "fade", "aniType": 4, "target": "panel", "endTime": 0.1, "value1": "0.5", "value2": "1"},
    {"aniName": "hide", "aniType": 7, "target": "panel/dot"},
    {"aniName": "lost", "aniType": 1, "target": "nothing"}]},
  {"groupName": "LateJump", "uiAnimSettings": [
    {"aniName": "jump", "aniType": 1, "target": "box", "beginTime": 0.5, "endTime": 0.3, "value1": "{0,0,0}",
     "value2": "{40,0,0}"}]},
  {"groupName": "Broken", "uiAnimSettings": [{"aniName": "x", "aniType": 40, "target": "box"}]}
]})";

// Most tests show the window silently first, because a hidden window plays nothing and a silent
// show starts no animation of its own.
class UIAniMgrTest : public UIFixture {
protected:
    explicit UIAniMgrTest(const char* openAni = "", const char* closeAni = "") {
        Window("Anim", WINDOW, openAni, closeAni);
        maker
            .Add("bundles/UI/UIFx/Anim/AnimUI.uifx.json", ANIMS)
            // A window has an animation asset when the language's mapping names it.
            .Add("text/Setting/Lang/resenmapping", "[UI/UIFx/Anim]\nAnimUI=AnimUI=UI/UIFx/Anim\n");
        Start();
        window = Create("Anim");
    }
    RectTransform* Box() { return window->FindChildUI("box")->rectTransform(); }
    UIAniMgr& anis() { return *UIMgr::uiAniMgr(); }

    UIBehaviour* window = nullptr;
};

// Opens and closes the window with the groups Open and Close of ANIMS.
class UIOpenAniTest : public UIAniMgrTest {
protected:
    UIOpenAniTest() : UIAniMgrTest("Open", "Close") {}
};

// Open moves box from x 0 to 100 and Close scales it from 1 to 0, each within 0.2 s, so 300 ms
// sees either through to its finish.
TEST_F(UIOpenAniTest, AWindowOpensThroughItsAnimationAndClosesThroughTheOther) {
    ASSERT_NE(window, nullptr);
    // Moved away from the group's start value, so that finding it at 0 below proves that the
    // animation has set it.
    Box()->SetAnchoredPosition({7, 7});
    Run("UIMgr.ShowUI('Anim', false, -1, -1)");
    EXPECT_EQ(window->dbase()->uiState, UIState::Showing);
    EXPECT_EQ(Box()->anchoredPosition(), Vec2(0, 0)) << "the open group shows its start at once";
    Advance(300ms);
    EXPECT_EQ(window->dbase()->uiState, UIState::Show);
    EXPECT_NEAR(Box()->anchoredPosition().x, 100, 1e-3);
    EXPECT_EQ(Calls("opened"), 1);

    Run("UIMgr.HideUI('Anim', false)");
    EXPECT_EQ(window->dbase()->uiState, UIState::Hiding);
    // The window has to stay active while it is hiding, or its closing animation would not be
    // seen.
    EXPECT_TRUE(window->IsActive());
    Advance(300ms);
    EXPECT_EQ(window->dbase()->uiState, UIState::Hide);
    EXPECT_FALSE(window->IsActive());
    EXPECT_NEAR(Box()->node()->transform()->localScale().x, 0, 1e-3);

    // A silent show plays no animation.
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    EXPECT_EQ(window->dbase()->uiState, UIState::Show);
    EXPECT_EQ(anis().GroupCount("Anim"), 0u);
}

// Playing a group that is still playing does not replace its finish function: Open is asked for
// twice, and only the first function is called.
TEST_F(UIAniMgrTest, GroupsFinishInTheUpdateAfterTheirLastStepAndKeepTheirFirstFinishFunction) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    Run(R"(
        win("Anim"):PlayAni('Open', function(t) note('first') end)
        win("Anim"):PlayAni('Open', function(t) note('second') end)
        win("Anim"):PlayAni('Empty', function(t) note('empty') end)
        assert(win("Anim"):IsAniPlaying('Open'))
    )");
    // One frame is enough for Empty, while Open still has most of its 0.2 s to go.
    Advance(1);
    EXPECT_EQ(Calls("empty"), 1) << "a group without steps finishes at the next update";
    Advance(300ms);
    EXPECT_EQ(Calls("first"), 1);
    EXPECT_EQ(Calls("second"), 0);
    EXPECT_EQ(anis().GroupCount("Anim"), 0u);

    // A finish function may play its own group again.
    Run(R"(
        local n = 0
        local function again(t) n = n + 1 note('again') if n < 3 then t.window:PlayAni('Empty', again) end end
        win("Anim"):PlayAni('Empty', again)
    )");
    // The function replays its group until n reaches 3; five frames leave room for the three runs
    // and show that no fourth follows.
    Advance(5);
    EXPECT_EQ(Calls("again"), 3);
}

// Spin has a loop type of 1, which maps to pingPong, and Idle is a single step of kind 0. Neither
// reaches an end by itself, so their finish functions must not be called, not even by the stop.
TEST_F(UIAniMgrTest, LoopingAndDummyGroupsPlayUntilStoppedAndCallNoFinish) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    Run(R"(
        win("Anim"):PlayAni('Spin', function() note('spun') end)
        win("Anim"):PlayAni('Idle', function() note('idled') end)
    )");
    // Ten times the 0.2 s of Spin's step, so a group that ended with its step would be gone by
    // now.
    Advance(2s);
    EXPECT_TRUE(window->IsAniPlaying("Spin"));
    EXPECT_TRUE(window->IsAniPlaying("Idle"));
    window->StopAllAnis();
    // Two more frames, in which a finish function left over from the stop would show itself.
    Advance(2);
    EXPECT_FALSE(window->IsAniPlaying("Spin"));
    EXPECT_EQ(Calls("spun") + Calls("idled"), 0);
    EXPECT_EQ(Box()->node()->transform()->localEulerAngles(), Vec3(0)) << "a stopped loop goes back to its origin";
}

// Late begins at 0.5 s but its endTime is 0.3 s, which leaves no duration, so the step jumps as
// soon as it begins. It is relative: its 10 is added to the position found then, and 5 becomes 15.
TEST_F(UIAniMgrTest, ADelayedStepStoppedBeforeItBeginsLeavesItsTargetAndLaterPlaysWithNoDuration) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    Box()->SetAnchoredPosition({5, 5});
    window->PlayAni("Late");
    Advance(200ms);
    // Stopped at 0.2 s, before the step begins. A relative end depends on the position at the
    // beginning, so there is nothing to jump to and box stays at 5.
    window->StopAni("Late");
    EXPECT_EQ(Box()->anchoredPosition(), Vec2(5, 5)) << "no end value was computed yet";

    window->PlayAni("Late");
    // 0.4 s is still before the beginning; the 200 ms that follow pass 0.5 s.
    Advance(400ms);
    EXPECT_EQ(Box()->anchoredPosition(), Vec2(5, 5));
    Advance(200ms);
    EXPECT_NEAR(Box()->anchoredPosition().x, 15, 1e-3) << "after 0.5 s, at once";
    Advance(1);
    EXPECT_FALSE(window->IsAniPlaying("Late"));
}

// LateJump has the same times as Late but is not relative, so its end of 40 is known from the
// start, and a stop at 0.2 s applies it.
TEST_F(UIAniMgrTest, AnAbsoluteMoveStoppedBeforeItBeginsJumpsToItsEnd) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    window->PlayAni("LateJump");
    Advance(200ms);
    window->StopAni("LateJump");
    EXPECT_EQ(Box()->anchoredPosition(), Vec2(40, 0));
}

TEST_F(UIAniMgrTest, AFinishFunctionThatRaisesIsLoggedAsTheGroupsFailure) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    Run("win('Anim'):PlayAni('Empty', function(t) error('no luck') end)");
    Advance(2);
    // Taken as a list, because two parts of the same line are checked: the prefix that names the
    // window and the group, and the Lua message.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("[UIAniGroup] Failed to call UIAniGroup.finishHandler, ui:Anim, "
                                               "ani:Empty, e:"));
    EXPECT_THAT(errors[0], testing::HasSubstr("no luck"));
    // Plays the same group again: had the failed finish left it listed as playing, this new
    // function would be ignored and no note made.
    Run("win('Anim'):PlayAni('Empty', function(t) note('again') end)");
    Advance(2);
    EXPECT_EQ(Calls("again"), 1) << "the next group plays and finishes";
}

TEST_F(UIAniMgrTest, ABrokenStepIsSkippedAnUnknownKindFailsItsGroupAndAnInactiveWindowPlaysNothing) {
    window->PlayAni("Fade");
    EXPECT_FALSE(window->IsAniPlaying("Fade")) << "the window is hidden";
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    // Fade has three steps: panel's alpha from 0.5 to 1, an instant hide of panel/dot, and a move
    // whose target does not exist.
    window->PlayAni("Fade");
    // Exactly two lines are expected, both about the broken step, so this also shows that the play
    // on the hidden window logged no error.
    ExpectErrors({"[BaseUIAni] UI[Anim] ani target[nothing] is null, aniName = lost",
                  "[UIAniMgr] UI[Anim] load anim failed, groupName = Fade aniName = lost"});
    EXPECT_FALSE(window->FindChildUI("panel/dot")->activeSelf()) << "the instant step ran";
    // The template gives panel no CanvasGroup, so finding one here shows that playing the fade has
    // provided it.
    EXPECT_EQ(window->FindChildUI("panel")->GetComponent<CanvasGroup>()->alpha, 0.5f);
    Advance(200ms);
    EXPECT_EQ(window->FindChildUI("panel")->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FALSE(window->IsAniPlaying("Fade")) << "the group finished without its broken step";

    // A step of an unknown kind costs the whole group, whereas a missing target costs only its own
    // step.
    EXPECT_FALSE(window->PlayAniNative("Broken", nullptr));
    ExpectErrors({"[UIAniMgr] 未知UI动画类型：40", "[UIAniMgr] UI[Anim] create ani Broken failed!"});
    // A name that no group has returns false without an error line; one left untaken would fail
    // the test.
    EXPECT_FALSE(window->PlayAniNative("Missing", nullptr));
}

TEST_F(UIAniMgrTest, AFinishThatStopsAnotherFinishedGroupAndOneThatDestroysItsWindowEndSafely) {
    Run("UIMgr.ShowUI('Anim', true, -1, -1)");
    Run(R"(
        win("Anim"):PlayAni('Empty', function(t) note('a') t.window:StopAni('Open') end)
    )");
    // Both groups are done at the same update; the first finish stops the second.
    window->PlayAniNative("Open", [](UIBehaviour*, const std::string&) { ADD_FAILURE() << "stopped"; });
    Advance(300ms);
    EXPECT_EQ(Calls("a"), 1);

    // The first finish function destroys the window while Spin is still playing on it, so the
    // manager loses a window in the midst of finishing its groups and must drop the looping one as
    // well.
    Run(R"(
        win("Anim"):PlayAni('Empty', function(t) UIMgr.DestroyUI('Anim') end)
        win("Anim"):PlayAni('Spin')
    )");
    Advance(3);
    EXPECT_EQ(UIMgr::GetUI("Anim"), nullptr);
    EXPECT_EQ(anis().GroupCount("Anim"), 0u) << "a destroyed window's groups go";
}

// The mappings are static functions, so a plain TEST without an engine or a window is enough.
// Several numbers share a result: 1 and 8 both give easeInOutQuad, and 16 and -1 give linear just
// as 0 does.
TEST(UIAniMgrMappingTest, EasesAndLoopsMapAsTheirTablesSay) {
    const std::pair<int, KinetraType> eases[] = {{0, KinetraType::linear},         {1, KinetraType::easeInOutQuad},
                                                 {5, KinetraType::animationCurve}, {8, KinetraType::easeInOutQuad},
                                                 {15, KinetraType::easeShake},     {16, KinetraType::linear},
                                                 {-1, KinetraType::linear},        {13, KinetraType::easeInOutQuint}};
    // The number is added to the message because all the pairs fail on this same line.
    for (const auto& [meth, ease] : eases) EXPECT_EQ(UIAniMgr::GetKinetraType(meth), ease) << meth;
    EXPECT_EQ(UIAniMgr::GetKinetraLoopType(1), KinetraType::pingPong);
    EXPECT_EQ(UIAniMgr::GetKinetraLoopType(2), KinetraType::clamp);
    EXPECT_EQ(UIAniMgr::GetKinetraLoopType(7), KinetraType::once);
}

}  // namespace
}  // namespace stage
