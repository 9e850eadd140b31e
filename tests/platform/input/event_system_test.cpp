#include "platform/input/event_system.h"

#include "platform/canvas/canvas.h"
#include "platform/input/input_playback.h"
#include "platform/input/input_test.h"
#include "platform/scene/node.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

/// A Panel (40 x 40 about the centre, hears everything) holding a Button (10 x 10, upper right: screen 37 to 47,
/// hears all but drags) and a Plain image (10 x 10, lower left: screen 17 to 27, hears nothing).
class EventSystemTest : public InputTest {
protected:
    EventSystemTest() {
        panel = Widget(root(), "Panel", {0, 0}, {40, 40});
        panel->AddComponent<Recorder>();
        button = Widget(panel, "Button", {10, 10}, {10, 10});
        button->AddComponent<Pressable>();
        plain = Widget(panel, "Plain", {-10, -10}, {10, 10});
        Draw();
    }

    /// Plays lines of the recorded input's form straight into Input for one pointer; `wait N` runs N frames.
    void Play(const std::string& script, int pointerId) {
        for (const auto& event : InputPlayback::Parse(script, "case")) {
            switch (event.kind) {
                case InputPlayback::Event::Wait:
                    Advance(event.frames);
                    break;
                case InputPlayback::Event::Down:
                    Input::PointerDown(pointerId, event.point);
                    break;
                case InputPlayback::Event::Move:
                    Input::PointerMove(pointerId, event.point);
                    break;
                case InputPlayback::Event::Up:
                    Input::PointerUp(pointerId, event.point);
                    break;
                default:
                    FAIL() << "not a pointer event";
            }
        }
    }

    Node* panel;
    Node* button;
    Node* plain;
};

struct Sequence {
    const char* what;
    const char* script;
    std::vector<std::string> heard;
};

TEST_F(EventSystemTest, PointerSequencesReachTheNodesUnderThemAndBubbleToTheNearestHandler) {
    const Sequence sequences[] = {
        {"a tap on the button",
         "down 42 42\nup 42 42",
         {"Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:click1", "Button:exit",
          "Panel:exit"}},
        {"a tap on the plain image bubbles to the panel",
         "down 22 22\nup 22 22",
         {"Panel:enter", "Panel:down", "Panel:potential", "Panel:up", "Panel:click1", "Panel:exit"}},
        {"a move under the drag threshold still clicks",
         "down 22 22\nmove 27 22\nup 27 22",
         {"Panel:enter", "Panel:down", "Panel:potential", "Panel:up", "Panel:click1", "Panel:exit"}},
        {"a move past the threshold drags; the dragged node, pressed too, still hears the click, while dragging",
         "down 22 22\nmove 33 22\nmove 35 22\nup 35 22",
         {"Panel:enter", "Panel:down", "Panel:potential", "Panel:begin", "Panel:drag", "Panel:drag", "Panel:up",
          "Panel:click1", "Panel:end", "Panel:exit"}},
        {"a press on the button that drags lets the button go and drags the panel",
         "down 42 42\nmove 42 25\nup 42 25",
         {"Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:exit", "Panel:begin", "Button:up",
          "Panel:drag", "Panel:drop", "Panel:end", "Panel:exit"}},
        {"a release off the pressed button is no click",
         "down 42 42\nup 36 42",
         {"Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:exit", "Panel:exit"}},
        {"two quick taps count two clicks",
         "down 42 42\nup 42 42\nwait 3\ndown 42 42\nup 42 42",
         {"Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:click1", "Button:exit",
          "Panel:exit", "Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:click2",
          "Button:exit", "Panel:exit"}},
        {"slow taps count one each",
         "down 42 42\nup 42 42\nwait 20\ndown 42 42\nup 42 42",
         {"Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:click1", "Button:exit",
          "Panel:exit", "Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up", "Button:click1",
          "Button:exit", "Panel:exit"}},
        {"outside everything nothing hears", "down 5 5\nmove 6 6\nup 6 6", {}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        Advance(30);  // no multiple click carries over
        TakeLog();
        Play(sequence.script, 0);
        EXPECT_THAT(TakeLog(), ElementsAreArray(sequence.heard));
    }
}

TEST_F(EventSystemTest, TheMouseStaysInsideAfterItsButtonIsReleased) {
    Play("move 42 42\ndown 42 42\nup 42 42", -1);
    EXPECT_THAT(TakeLog(), ElementsAre("Panel:enter", "Button:enter", "Button:down", "Panel:potential", "Button:up",
                                       "Button:click1"));
    Play("move 22 22\nmove 60 60", -1);
    EXPECT_THAT(TakeLog(), ElementsAre("Button:exit", "Panel:exit"));
    EXPECT_EQ(Input::mousePosition(), Vec2(60, 60));
}

TEST_F(EventSystemTest, TheDragThresholdCanBeChangedAndADraggedNodeMayOptOutOfIt) {
    EventSystem::SetPixelDragThreshold(2);
    Play("down 22 22\nmove 25 22\nup 25 22", 0);
    EXPECT_THAT(TakeLog(), testing::Contains("Panel:begin"));
    EventSystem::SetPixelDragThreshold(-5);
    EXPECT_EQ(EventSystem::pixelDragThreshold(), 0);
}

TEST_F(EventSystemTest, ANodeDestroyedWhilePressedIsLetGo) {
    Play("down 42 42", 0);
    DestroyImmediate(button);
    Advance(1);
    TakeLog();
    Play("move 22 22\nup 22 22", 0);
    EXPECT_THAT(TakeLog(), ElementsAre("Panel:begin", "Panel:drag", "Panel:drop", "Panel:end", "Panel:exit"));
}

TEST_F(EventSystemTest, EventsCanBeSentToAChosenNode) {
    PointerEventData data;
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(button, [&](auto& h) { h.OnPointerClick(data); }));
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(plain, [&](auto& h) { h.OnPointerClick(data); }));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(plain, [&](auto& h) { h.OnPointerClick(data); }),
              panel);
    button->GetComponent<Pressable>()->SetEnabled(false);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(button), panel) << "a disabled handler hears none";
    EXPECT_THAT(TakeLog(), ElementsAre("Button:click0", "Panel:click0"));
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillHear) {
    struct Thrower : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw Error("the handler failed"); }
    };
    button->AddComponent<Thrower>();
    Play("down 42 42\nup 42 42", 0);
    ExpectErrors({"the handler failed"});
    EXPECT_THAT(TakeLog(), testing::Contains("Button:click1"));
}

TEST_F(EventSystemTest, RaycastsSortByCanvasSortingThenDepthAndSkipWhatTakesNoRaycasts) {
    Canvas* over = MakeCanvas("Over");
    over->sortingOrder = 5;
    over->node()->AddComponent<GraphicRaycaster>();
    Node* cover = Widget(over->node(), "Cover", {10, 10}, {4, 4});
    Draw();
    PointerEventData data;
    data.position = {42, 42};
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(data, results);
    std::vector<std::string> names;
    for (const auto& result : results) names.push_back(result.node->name());
    EXPECT_THAT(names, ElementsAre("Cover", "Button", "Panel"));

    over->sortingOrder = -5;
    EXPECT_EQ(EventSystem::NodeAt({42, 42}), button);
    button->GetComponent<Graphic>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::NodeAt({42, 42}), panel);
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::NodeAt({42, 42}), cover);
    cover->SetActive(false);
    Draw();
    EXPECT_EQ(EventSystem::NodeAt({42, 42}), nullptr);
    EXPECT_EQ(EventSystem::NodeAt({100, 100}), nullptr) << "off the screen";
}

// A nested canvas that sorts with its parent (a paging view's) has a raycaster of its own: it answers for its own
// graphics only, and its results sort by depth with the parent's, whichever raycaster came first.
TEST_F(EventSystemTest, ANestedCanvasRaycastsItsOwnGraphicsAndSortsByDepthWithItsParent) {
    Canvas* pager = MakeCanvas("Pager", panel);
    Node* card = Widget(pager->node(), "Card", {-10, 10}, {10, 10});
    Node* cover = Widget(root(), "Cover", {-10, 10}, {4, 4});
    pager->node()->AddComponent<GraphicRaycaster>();
    auto* rootRaycaster = root()->GetComponent<GraphicRaycaster>();
    rootRaycaster->SetEnabled(false);
    rootRaycaster->SetEnabled(true);  // now the pager's raycaster is asked first
    Draw();
    const auto namesAt = [](Vec2 point) {
        PointerEventData data;
        data.position = point;
        std::vector<RaycastResult> results;
        EventSystem::RaycastAll(data, results);
        std::vector<std::string> names;
        for (const auto& result : results) names.push_back(result.node->name());
        return names;
    };
    EXPECT_THAT(namesAt({42, 42}), ElementsAre("Button", "Panel")) << "outside the pager: the root's results alone";
    EXPECT_EQ(EventSystem::NodeAt({22, 42}), cover) << "drawn over the card";
    EXPECT_EQ(EventSystem::NodeAt({18, 38}), card);
}

/// Stands for whatever a game raycasts: a node at every point of the left half of the screen.
class LeftHalf : public BaseRaycaster {
public:
    Node* target = nullptr;
    int priority = 0;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override {
        if (data.position.x < 32) results.push_back({target, this, 0, static_cast<int>(results.size())});
    }
    int sortOrderPriority() const override { return priority; }
};

TEST_F(EventSystemTest, ARaycasterOfOurOwnTakesPartAndSortsByItsPriority) {
    auto* left = Node::Create("World")->AddComponent<LeftHalf>();
    left->target = Node::Create("Ground");
    left->target->AddComponent<Recorder>();
    left->priority = -1;
    EXPECT_EQ(EventSystem::NodeAt({22, 22}), plain);
    EXPECT_EQ(EventSystem::NodeAt({10, 50}), left->target);
    left->priority = 1;
    EXPECT_EQ(EventSystem::NodeAt({22, 22}), left->target);
    Play("down 22 22\nup 22 22", 0);
    EXPECT_THAT(TakeLog(), ElementsAre("Ground:enter", "Ground:down", "Ground:potential", "Ground:up", "Ground:click1",
                                       "Ground:exit"));
    left->SetEnabled(false);
    EXPECT_EQ(EventSystem::NodeAt({22, 22}), plain);
}

TEST_F(EventSystemTest, PointersCanBePolledWithinTheFrameOfTheirEvents) {
    Play("down 42 42", -1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Advance(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Play("up 42 42", -1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Play("down 10 10", 0);
    Play("down 50 50", 1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Advance(1);
    Play("move 12 10", 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(2, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Play("up 12 10", 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Advance(1);
    EXPECT_EQ(Input::touchCount(), 1) << "a lifted finger is gone the next frame";
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    Play("move 60 60", 1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

/// Keeps what is typed while selected.
class Typist : public Component, public ISelectHandler, public IDeselectHandler, public ITextHandler {
public:
    std::string typed;
    bool selected = false;
    void OnSelect() override { selected = true; }
    void OnDeselect() override { selected = false; }
    void OnText(const std::string& text) override { typed += text; }
};

TEST_F(EventSystemTest, TextGoesToTheSelectedNodeAndPressingElsewhereDeselectsIt) {
    auto* typist = button->AddComponent<Typist>();
    Input::Text("lost");
    Play("down 42 42\nup 42 42", 0);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), button);
    EXPECT_TRUE(typist->selected);
    Input::Text("h\xC3\xA9");
    Input::Text("!");
    EXPECT_EQ(typist->typed, "h\xC3\xA9!");
    EXPECT_EQ(Input::inputString(),
              "lost"
              "h\xC3\xA9!");
    Advance(1);
    EXPECT_EQ(Input::inputString(), "");
    Play("down 22 22\nup 22 22", 0);
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_FALSE(typist->selected);
    Input::Text("x");
    EXPECT_EQ(typist->typed, "h\xC3\xA9!");
}

}  // namespace
}  // namespace stage
