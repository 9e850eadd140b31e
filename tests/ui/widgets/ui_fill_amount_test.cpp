/*
 * Tests three components that follow or drive the fill of an image: one keeps an object on the
 * fill's edge, one moves the fill at random, and one runs it between two server times. The first
 * two are set up on an inactive node and checked once it is activated. The last is reached through
 * a window and script calls, and its script function is counted by name to show when a fill has
 * ended. The pointers held by a fixture belong to its latest build.
 */
#include "ui/widgets/ui_fill_amount.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_image.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

class FillAmountFitterTest : public EngineTest {
protected:
    /// A bar of 100 by 10 filled from the left, with a knob below it.
    FillAmountFitter* Make(bool knobIsChild = true, bool withKnob = true) {
        Node* node = Node::CreateRect("Bar");
        node->SetActive(false);
        node->rectTransform()->SetSizeDelta({100, 10});
        bar = node->AddComponent<UIImage>();
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(FillMethod::Horizontal);
        bar->SetFillAmount(0.5f);
        // A knob under Holder is a grandchild of the bar, which the fitter has to refuse.
        Node* holder = knobIsChild ? node : Node::CreateRect("Holder", node);
        knob = Node::CreateRect("Knob", holder)->rectTransform();
        // The anchors start in a corner, so a test can tell whether the fitter has moved them to
        // the centre.
        knob->SetAnchorMin({0, 0});
        knob->SetAnchorMax({0, 0});
        auto* fitter = node->AddComponent<FillAmountFitter>();
        if (withKnob) fitter->followObject = knob;
        node->SetActive(true);
        return fitter;
    }
    UIImage* bar = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(FillAmountFitterTest, TheKnobRidesTheFillEdgeAndOnlyADirectChildCanFollow) {
    Make();
    EXPECT_EQ(knob->anchorMin(), Vec2(0.5f));
    EXPECT_EQ(knob->anchorMax(), Vec2(0.5f));
    EXPECT_EQ(knob->anchoredPosition(), Vec2(0, 0)) << "placed once, at the half";
    // From the centre anchor the edge lies at (fill - 0.5) * 100: 0.9 gives 40, and 0 gives -50.
    bar->SetFillAmount(0.9f);
    EXPECT_NEAR(knob->anchoredPosition().x, 40, 1e-4);
    bar->SetFillAmount(0);
    EXPECT_NEAR(knob->anchoredPosition().x, -50, 1e-4);

    // The two calls cause the two errors in this order, and leave bar and knob pointing at the
    // second build, which has no follower.
    Make(false);
    Make(true, false);
    ExpectErrors({"The followObject must be child!, Path:Bar", "The followObject is null!, Path:Bar"});
    bar->SetFillAmount(0.2f);
    EXPECT_EQ(knob->anchorMin(), Vec2(0)) << "a refused follower is left alone";
}

class UIRandomFillAmountTest : public EngineTest {
protected:
    UIRandomFillAmount* Make(ImageType type, float speed) {
        Node* node = Node::CreateRect("Wander");
        node->SetActive(false);
        image = node->AddComponent<UIImage>();
        // The type is set before activation, because a component that finds another type than
        // Filled there ends up disabled.
        image->SetType(type);
        auto* wander = node->AddComponent<UIRandomFillAmount>();
        wander->speed = speed;
        node->SetActive(true);
        return wander;
    }
    UIImage* image = nullptr;
};

TEST_F(UIRandomFillAmountTest, TheFillFallsFromFullThenWandersBetweenItsBoundsAtItsSpeed) {
    auto* wander = Make(ImageType::Filled, 1);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_GE(wander->target(), UIRandomFillAmount::MIN_FILLAMOUNT);
    EXPECT_LE(wander->target(), UIRandomFillAmount::MAX_FILLAMOUNT);
    Advance(5);
    EXPECT_NEAR(image->fillAmount(), 1 - 5 * STEP, 1e-4) << "one fill unit a second, downwards";
    while (image->fillAmount() > UIRandomFillAmount::MAX_FILLAMOUNT) Advance();
    // From there on it stays within the bounds, give or take a step, and keeps turning.
    int turns = 0;
    // The fill has only been falling until here, so direction starts at -1. A move against it
    // counts as a turn and flips it.
    float last = image->fillAmount(), direction = -1;
    for (int frame = 0; frame < 1000; ++frame) {
        Advance();
        const float now = image->fillAmount();
        EXPECT_GE(now, UIRandomFillAmount::MIN_FILLAMOUNT - STEP);
        EXPECT_LE(now, UIRandomFillAmount::MAX_FILLAMOUNT + STEP);
        // A frame moves the fill by a whole step even if the target is nearer, so it may pass a
        // bound by up to one step, as the two checks above allow.
        EXPECT_NEAR(std::abs(now - last), STEP, 1e-4);
        if ((now - last) * direction < 0) ++turns, direction = -direction;
        last = now;
    }
    EXPECT_GT(turns, 10);
}

TEST_F(UIRandomFillAmountTest, AnImageThatIsNotFilledIsRefusedAndNotDriven) {
    auto* wander = Make(ImageType::Simple, 1);
    // The colon in this message is a full-width character, so an ASCII one would make a different
    // string.
    ExpectErrors({"UIImage type is error：Wander"});
    EXPECT_FALSE(wander->enabled());
    // A value set by hand that is still there after ten frames shows that nothing drives the
    // image.
    image->SetFillAmount(0.5f);
    Advance(10);
    EXPECT_EQ(image->fillAmount(), 0.5f);
}

// The node "plain" carries no components, which the two error checks at the end of the test rely
// on.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "F", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "bar", "parent": 0, "rect": {"sizeDelta": [100, 10]}, "components": {"UIImage": {"type": "Filled"}}},
  {"name": "plain", "parent": 0, "rect": {"sizeDelta": [5, 5]}}
]})";

class UIAutoFillTest : public UIFixture {
protected:
    UIAutoFillTest() {
        Window("F", WINDOW);
        Start();
        window = Create("F");
        Run("UIMgr.ShowUI('F', true, -1, -1)");
        bar = window->FindChildUI("bar")->GetComponent<UIImage>();
        // Sets the server clock, from which the test reads the start of its fills.
        TimeMgr::_OnSysHeartBeat({1700000000, 0});
    }
    UIBehaviour* window = nullptr;
    UIImage* bar = nullptr;
};

TEST_F(UIAutoFillTest, TheBarEmptiesOverItsTimeAndItsFunctionMayBeginTheNextFill) {
    const int64_t now = TimeMgr::serverSecond();
    // The function passes itself on, but only in its first call; without the count each fill would
    // begin another.
    Run("function done() note('done') if count('done') == 1 then win('F'):Image_AutoFill4TimeStamp('bar', " +
        std::to_string(now) + ", " + std::to_string(now + 4) + ", true, done) end end");
    // Both fills start at the same second. This one ends after 2 s and the next after 4 s, so the
    // next is about half done when it begins.
    Run("win('F'):Image_AutoFill4TimeStamp('bar', " + std::to_string(now) + ", " + std::to_string(now + 2) +
        ", false, done)");
    Advance(std::chrono::milliseconds(1000));
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    Advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(Calls("done"), 1);
    auto* fill = bar->node()->GetComponent<UIAutoFillMount>();
    EXPECT_TRUE(fill->isAutoFill()) << "the fill begun from the function survives";
    // By now 3.1 s have passed, and 3.1 / 4 = 0.775.
    Advance(std::chrono::milliseconds(1000));
    EXPECT_NEAR(bar->fillAmount(), 0.775f, 0.02f) << "reversed: it fills, three seconds of four in";
    Advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(Calls("done"), 2);

    // Begun after its end: at once, with its function; a node without an image logs.
    Run("win('F'):Image_AutoFill4TimeStamp('bar', 100, 200, false, done)");
    Advance(1);
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(Calls("done"), 3);
    window->Image_AutoFill4TimeStamp("plain", 1, 2, false, {});
    ExpectErrors({"UIImage is missing!"});
    // The same bare node also lacks the number component, and this error names the window and node
    // as F:plain.
    window->UISpriteNums_SetNum("plain", 3);
    ExpectErrors({"UISpriteNums_SetNum error, ui[F:plain] missing component <UISpriteNumbers>! "});
}

}  // namespace
}  // namespace stage
