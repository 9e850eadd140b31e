/*
 * Drags a scroll view, lets frames pass and checks where its content comes to rest, then does the
 * same through a scroll bar. The content's y runs from 30, with its bottom end in view and a
 * normalized position of 0, to -30, with its top end in view and a position of 1. Gliding,
 * springing back and reports to listeners are checked after Advance(), whereas a bar's SetValue()
 * is seen to move the content at once.
 */
#include "platform/controls/scroll_rect.h"

#include "platform/input/input_test.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "support/template_source.h"

namespace stage {
namespace {

/// A 40 x 40 view about the centre of the screen (screen 12 to 52) over a 40 x 100 content centred in it: the
/// content can move 30 up or down.
class ScrollRectTest : public InputTest {
protected:
    // The content is 60 taller than the view and starts centred, which leaves 30 of travel either
    // way.
    ScrollRectTest() {
        Node* view = Widget(root(), "View", {0, 0}, {40, 40});
        scroll = view->AddComponent<ScrollRect>();
        Node* list = Box(view, {0, 0}, {40, 100}, "Content");
        scroll->content = list->rectTransform();
        scroll->horizontal = false;
        Draw();
    }
    float y() const { return scroll->content->anchoredPosition().y; }
    /// Drags the finger from (32, 32) by `step` a frame for `frames` frames, past the threshold first.
    void Drag(float step, int frames, bool lift = true) {
        Vec2 at{32, 32};
        Input::PointerDown(0, at);
        // These first 10 pixels only start the drag and don't move the content: Drag(-2, 5) ends
        // at y -10, not -20.
        at.y += step > 0 ? 10 : -10;
        Input::PointerMove(0, at);  // the drag begins here
        for (int i = 0; i < frames; ++i) {
            // A frame passes before each move, so the movement is spread over time and gives the
            // content a velocity to glide on with.
            Advance(1);
            at.y += step;
            Input::PointerMove(0, at);
        }
        // Tests of the edges keep the finger down, to look at the content while it is still being
        // pulled.
        if (lift) Input::PointerUp(0, at);
    }

    ScrollRect* scroll;
};

TEST_F(ScrollRectTest, ContentFollowsTheDragAndGlidesOnWhenReleased) {
    Drag(-2, 5);
    EXPECT_FLOAT_EQ(y(), -10);
    EXPECT_LT(scroll->velocity().y, -50);
    Advance(1);
    const float afterOne = y();
    EXPECT_LT(afterOne, -10);
    Advance(1);
    EXPECT_LT(y() - afterOne, 0);
    // Both sides are negative. The right one is the first frame's glide, counted from -10 at
    // release, so the second frame's must be the shorter.
    EXPECT_GT(y() - afterOne, afterOne + 10) << "slower each frame";
    Advance(200);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    EXPECT_NEAR(y(), -30, 0.01f) << "the elastic edge holds it at the end";
}

TEST_F(ScrollRectTest, WithoutInertiaItStopsWhereReleased) {
    scroll->inertia = false;
    Drag(-2, 5);
    Advance(10);
    EXPECT_FLOAT_EQ(y(), -10);
}

TEST_F(ScrollRectTest, ElasticContentStretchesLessThanThePullAndSpringsBack) {
    Drag(-10, 5, false);  // 50 down: 20 past the edge
    // The pull alone would reach -50. The content passes its edge at -30 but falls short of the
    // finger.
    EXPECT_LT(y(), -30);
    EXPECT_GT(y(), -50);
    Input::PointerUp(0, {32, 12});
    Advance(50);
    EXPECT_NEAR(y(), -30, 0.01f);
}

TEST_F(ScrollRectTest, ClampedContentNeverPassesAnEdge) {
    scroll->movementType = MovementType::Clamped;
    Drag(10, 5, false);
    // The pull of 50 stops exactly at the edge, even with the finger still down.
    EXPECT_FLOAT_EQ(y(), 30);
    Input::PointerUp(0, {32, 82});
    Advance(20);
    EXPECT_FLOAT_EQ(y(), 30);
}

TEST_F(ScrollRectTest, TheNormalizedPositionMovesTheContentAndAScrollbarFollowsAndLeads) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 30) << "the bottom of the content at the bottom of the view";
    std::vector<Vec2> heard;
    scroll->onValueChanged.AddListener([&](Vec2 position) { heard.push_back(position); });

    Node* track = Widget(root(), "Track", {25, 0}, {6, 40});
    auto* bar = track->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    Node* handle = Box(track, {0, 0}, {0, 0}, "Handle");
    bar->handleRect = handle->rectTransform();
    scroll->SetVerticalScrollbar(bar);
    // The view shows 40 of the content's 100. The bar also takes over the current position, 0, so
    // the handle covers the track from 0 to 0.4.
    EXPECT_FLOAT_EQ(bar->size(), 0.4f);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_FLOAT_EQ(handle->rectTransform()->anchorMax().y, 0.4f);

    bar->SetValue(1);
    EXPECT_FLOAT_EQ(y(), -30);
    // The listener is checked after a frame has passed, not straight after the bar moved.
    Advance(1);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back().y, 1);

    Draw();
    // At value 1 the handle covers screen y 36 to 52, so this press lands on the bare track and
    // brings the handle's middle to it.
    Input::PointerDown(0, {57, 32});  // the middle of the track
    Input::PointerUp(0, {57, 32});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_NEAR(y(), 0, 0.01f);
    // Three steps allow 0, 0.5 and 1, and 0.8 is nearest to 1.
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.8f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    scroll->SetVerticalScrollbar(nullptr);
    bar->SetValue(0);
    // Still attached, a value of 0 would have sent the content to 30.
    EXPECT_FLOAT_EQ(y(), -30) << "a bar taken away moves nothing";
}

TEST_F(ScrollRectTest, ABarThatATemplateNamesMovesTheContent) {
    // The list refers to its content and bar by name, and both nodes come after it, so the names
    // can't be resolved while the nodes are read one by one in order.
    constexpr std::string_view LIST = R"({
  "nodes": [
    {"name": "List", "rect": {"sizeDelta": [40, 40]},
     "components": {"ScrollRect": {"content": "Content", "horizontal": false, "verticalScrollbar": "Bar"}}},
    {"name": "Content", "parent": 0, "rect": {"sizeDelta": [40, 100]}},
    {"name": "Bar", "parent": 0, "rect": {"sizeDelta": [6, 40]}, "components": {"Scrollbar": {"direction": "BottomToTop"}}}
  ]
})";
    const auto list = LoadUiTemplate("List", LIST);
    ASSERT_NE(list, nullptr);
    Node* node = Instantiate(*list, root());
    auto* rect = node->GetComponent<ScrollRect>();
    auto* bar = node->Find("Bar")->GetComponent<Scrollbar>();
    // The name must lead to the bar in this instance, the same one found under the new node.
    ASSERT_EQ(rect->verticalScrollbar(), bar);
    bar->SetValue(1);
    EXPECT_FLOAT_EQ(rect->verticalNormalizedPosition(), 1) << "the bar moved the content";
    EXPECT_FLOAT_EQ(rect->content->anchoredPosition().y, -30);
    // A second subscription to the same bar would risk reporting one movement twice, which the
    // count of moves guards against.
    rect->SetVerticalScrollbar(bar);
    int moves = 0;
    rect->onValueChanged.AddListener([&](Vec2) { ++moves; });
    bar->SetValue(0);
    Advance(1);
    EXPECT_EQ(moves, 1) << "giving the same bar again hears it once";
}

}  // namespace
}  // namespace stage
