/*
 * Signs are built as plain nodes and then driven through BillboardMgr from Lua, by sign id and
 * child name, while the minimap is bound to a window of its own. A sign gets the next id when its
 * Billboard is added, counted from 0, and keeps it for good, so the tests depend on the order in
 * which they create signs. Widgets for countdowns and fills are added to the child when an
 * operation first needs them.
 */
#include "shell/billboard_mgr.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "shell/mini_map_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_fill_amount.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/ui_text_cd.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

// The box is 40 wide and 30 high, unequal on purpose for the radius check at the end.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Map", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "Box", "parent": 0, "rect": {"sizeDelta": [40, 30]}}
]})";

class SignsTest : public UIFixture {
protected:
    SignsTest() {
        Window("Map", WINDOW);
        Start();
    }

    /// A sign with a text child "hp", an image child "bar" and a plain child "tag".
    Node* Sign() {
        // The children are made first, so the sign is complete when its Billboard is added.
        Node* sign = Node::Create("Sign");
        Node::Create("hp", sign)->AddComponent<UIText>();
        Node::Create("bar", sign)->AddComponent<UIImage>();
        Node::Create("tag", sign);
        sign->AddComponent<Billboard>();
        return sign;
    }
};

TEST_F(SignsTest, EveryOperationChecksItsIdAndChild) {
    // No sign exists yet, so even id 0 is refused by each operation. The messages print the range
    // as 0 to the last id, which is -1 here, hence "0--1".
    Run(R"(
        BillboardMgr.SetElementActive(0, "hp", false)
        BillboardMgr.SetElementText(0, "hp", "9")
        BillboardMgr.BeginAutoCoundown(0, "hp", 0, "{0}")
        BillboardMgr.BeginAutoFillMount(0, "bar", 0, 1, false)
        BillboardMgr.StopAutoFillMount(0, "bar")
        BillboardMgr.PlayEffect(0, 1)
        BillboardMgr.StopEffect(0, 1)
    )");
    ExpectErrors({"Set Billboard active error：id = 0, range = 0--1", "Set Billboard text error：id = 0, range = 0--1",
                  "Begin Billboard auto coundown error：id = 0, range = 0--1",
                  "Begin Billboard auto fill error：id = 0, range = 0--1",
                  "Stop Billboard auto fill error：id = 0, range = 0--1",
                  "Play Billboard fx error：id = 0, range = 0--1", "Stop Billboard fx error：id = 0, range = 0--1"});

    Node* first = Sign();
    Node* second = Sign();
    EXPECT_EQ(second->GetComponent<Billboard>()->id(), 1);
    // Three of the six calls log an error: a text for a child without UIText, a text for a missing
    // child, and an id past the end. Switching a missing child off passes without one.
    Run(R"(
        BillboardMgr.SetElementText(1, "hp", "42")
        BillboardMgr.SetElementActive(1, "tag", false)
        BillboardMgr.SetElementActive(1, "none", false)
        BillboardMgr.SetElementText(1, "tag", "x")
        BillboardMgr.SetElementText(1, "none", "x")
        BillboardMgr.SetElementText(2, "hp", "x")
    )");
    ExpectErrors({"UIText is not found， uiName = tag", "Billboard child is not found: name = none",
                  "Set Billboard text error：id = 2, range = 0-1"});
    EXPECT_EQ(second->transform()->Find("hp")->node()->GetComponent<UIText>()->text(), "42");
    EXPECT_FALSE(second->transform()->Find("tag")->node()->activeSelf());

    // The countdown widget was not on the child before; starting the countdown adds it.
    Run("BillboardMgr.BeginAutoCoundown(1, 'hp', TimeMgr.serverSecond, '{0}')");
    EXPECT_NE(second->transform()->Find("hp")->node()->GetComponent<UITextCD>(), nullptr);

    // The id 0 stays within the printed range of 0-1, but its sign is gone, so the operation must
    // still refuse it. The slot is not given away: the next sign gets 2.
    Destroy(first);
    Advance();
    Run("BillboardMgr.SetElementActive(0, 'tag', true)");
    ExpectErrors({"Set Billboard active error：id = 0, range = 0-1"});
    EXPECT_EQ(Sign()->GetComponent<Billboard>()->id(), 2) << "ids do not move when a sign goes";
    TakeErrors();
}

TEST_F(SignsTest, AFillBarRunsOnTheChildAndCallsBackAtItsEnd) {
    Node* sign = Sign();
    auto* bar = sign->transform()->Find("bar")->node();
    // The fill lasts 100 seconds, far longer than this test steps, so it is still running when it
    // is checked and only the stop ends it.
    Run(R"(
        BillboardMgr.BeginAutoFillMount(0, "bar", TimeMgr.serverSecond, TimeMgr.serverSecond + 100, false)
        BillboardMgr.StopAutoFillMount(0, "tag")
        BillboardMgr.BeginAutoFillMount(0, "none", 0, 1, false)
    )");
    ExpectErrors({"Billboard child is not found: name = none"});
    auto* fill = bar->GetComponent<UIAutoFillMount>();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->isAutoFill());
    EXPECT_NE(sign->transform()->Find("tag")->node()->GetComponent<UIAutoFillMount>(), nullptr)
        << "a stop adds the widget when missing";

    Run("BillboardMgr.StopAutoFillMount(0, 'bar')");
    EXPECT_FALSE(fill->isAutoFill());

    // The period began a second ago and ends now, so the bar finishes within the next frames. The
    // script's function must be called once, and not again in later frames.
    Run(R"(BillboardMgr.BeginAutoFillMount(0, "bar", TimeMgr.serverSecond - 1, TimeMgr.serverSecond, true,
                                           function() note("filled") end))");
    Advance(2);
    EXPECT_FALSE(fill->isAutoFill());
    EXPECT_EQ(Calls("filled"), 1);
    EXPECT_FLOAT_EQ(bar->GetComponent<UIImage>()->fillAmount(), 1) << "a reversed bar ends full";
}

TEST_F(SignsTest, TheMinimapBindsOneWindowAtATime) {
    MiniMapMgr::Init();
    UIBehaviour* window = Create("Map");
    // The window has no child of this name. The failed binding leaves nothing bound, so the next
    // call can succeed.
    MiniMapMgr::InitMimiMapUI(window, "Nothing");
    ExpectErrors({"[MiniMapMgr] MiniMap container is null!"});
    EXPECT_FALSE(MiniMapMgr::isInitUI());
    MiniMapMgr::InitMimiMapUI(window, "Box");
    EXPECT_TRUE(MiniMapMgr::isInitUI());
    // The radius equals the height of the box, 30, and not its width of 40.
    EXPECT_FLOAT_EQ(MiniMapMgr::miniMapRadius(), 30);
    // A second binding is refused until the first one is closed, even for the same window and box.
    MiniMapMgr::InitMimiMapUI(window, "Box");
    ExpectErrors({"[MiniMapMgr] Init minimap repeat!"});
    Run("MiniMapMgr.CloseMiniMapUI()");
    EXPECT_FALSE(MiniMapMgr::isInitUI());
    EXPECT_EQ(MiniMapMgr::mapUI(), nullptr);
    MiniMapMgr::InitMimiMapUI(window, "Box");
    EXPECT_TRUE(MiniMapMgr::isInitUI()) << "a new binding after the close";
}

}  // namespace
}  // namespace stage
