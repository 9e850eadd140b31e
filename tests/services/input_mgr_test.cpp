/*
 * Follows pointer input through a Joystick to the events that scripts hear, then checks the finger
 * tracker of InputMgr. The Joystick turns a pointer position into an offset of length 1 at most
 * and passes it to the handlers on its listener node. ETouch is such a handler: it turns the
 * offset into an angle and raises it through EventMgr, where Events writes it down as text. The
 * InputMgr test feeds no touches and calls the callbacks by hand.
 */
#include "services/input_mgr.h"

#include "base/event/event_mgr.h"
#include "platform/controls/joystick.h"
#include "platform/input/input_test.h"
#include "platform/scene/template_asset.h"
#include "services/e_touch.h"
#include "support/console_test.h"
#include "support/template_source.h"

namespace stage {
namespace {

using testing::ElementsAre;

TEST(ETouchTest, TheStickAngleIsDegreesFromStraightUp) {
    // Right is positive and left negative, straight down is 180, and a centred stick gives 0. The
    // last case shows that the length of the offset does not matter.
    const struct {
        float x, y, angle;
    } cases[] = {{1, 1, 45}, {0, 1, 0}, {1, 0, 90}, {-1, 0, -90}, {0, -1, 180}, {0, 0, 0}, {0.2f, 0.2f, 45}};
    for (const auto& one : cases) EXPECT_NEAR(ETouch::StickAngle(one.x, one.y), one.angle, 1e-4f) << one.x << one.y;
}

/// Writes down the joystick events as "ID:ANGLE".
struct Events {
    std::vector<std::string> heard;
    // Rounds to whole degrees, so small float errors do not change the text.
    void Angle(int id, float angle) { heard.push_back(std::to_string(id) + ":" + std::to_string(std::lround(angle))); }
    void OnStart(const float& angle) { Angle(ETouch::EventJoystickStart, angle); }
    void OnMove(const float& angle) { Angle(ETouch::EventJoystickMove, angle); }
    // The end event carries no angle, so its number stands alone.
    void OnEnd() { heard.push_back("5203"); }
    std::vector<float> distances;
    void OnTwoFingers(const float& distance) { distances.push_back(distance); }
};

/// A joystick of 40 canvas units about screen pixel (32, 32), with ETouch beside it, as a window template places them.
class JoystickTest : public InputTest {
protected:
    JoystickTest() {
        // The joystick finds its knob by node name. The knob's image takes no raycasts, so a press
        // on top of it still lands on the pad.
        constexpr std::string_view PAD = R"({
  "nodes": [
    {"name": "Pad", "rect": {"sizeDelta": [40, 40]},
     "components": {"Image": {}, "Joystick": {"handle": "Knob", "radius": 20}, "ETouch": {}}},
    {"name": "Knob", "parent": 0, "rect": {"sizeDelta": [10, 10]}, "components": {"Image": {"raycastTarget": false}}}
  ]
})";
        pad = Instantiate(*LoadUiTemplate("Pad", PAD), root())->GetComponent<Joystick>();
        EventMgr::Register(ETouch::EventJoystickStart, EventCallback<float>::Of<&Events::OnStart>(&events));
        EventMgr::Register(ETouch::EventJoystickMove, EventCallback<float>::Of<&Events::OnMove>(&events));
        EventMgr::Register(ETouch::EventJoystickEnd, EventCallback<>::Of<&Events::OnEnd>(&events));
        Draw();
    }

    Joystick* pad;
    Events events;
    // Refers to the list inside `events`, so it shows new entries as they come.
    std::vector<std::string>& heard = events.heard;
};

TEST_F(JoystickTest, PressDragAndReleaseRaiseTheStickAnglesForLua) {
    // 10 right and 10 up of the centre at (32, 32) is the offset (0.5, 0.5), so 45 degrees.
    Input::PointerDown(0, {42, 42});
    EXPECT_TRUE(pad->isHeld());
    // 22 pixels down exceed the radius of 20, so the offset is cut to length 1 and the knob to
    // -20.
    Input::PointerMove(0, {32, 10});  // far below: the stick stops at its radius
    EXPECT_NEAR(glm::length(pad->offset()), 1, 1e-4f);
    EXPECT_NEAR(pad->handle->anchoredPosition().y, -20, 1e-3f) << "the knob shows the stick";
    // 10 pixels left of the centre, so -90 degrees. The release below adds no move of its own,
    // just the end event.
    Input::PointerMove(0, {22, 32});
    Input::PointerUp(0, {22, 32});
    EXPECT_FALSE(pad->isHeld());
    EXPECT_EQ(pad->handle->anchoredPosition(), Vec2(0));
    EXPECT_THAT(heard, ElementsAre("5201:45", "5202:180", "5202:-90", "5203"));
}

TEST_F(JoystickTest, OnePointerHoldsItAndHidingItEndsTheMove) {
    Input::PointerDown(0, {32, 42});
    // Were this pointer followed, its place to the right would add an entry of 90 degrees.
    Input::PointerDown(1, {42, 32});
    Input::PointerMove(1, {42, 22});
    Input::PointerUp(1, {42, 22});
    EXPECT_TRUE(pad->isHeld()) << "a second finger neither moves nor lets go of it";
    // Hiding the node has the effect of a release: the hold ends and 5203 is raised while pointer
    // 0 is still down.
    pad->node()->SetActive(false);
    EXPECT_FALSE(pad->isHeld());
    EXPECT_THAT(heard, ElementsAre("5201:0", "5203"));
}

TEST_F(JoystickTest, AnyComponentOfTheListenerNodeHearsIt) {
    // Writes every call into one list. Vec2(9) marks the end, as no stick offset can be that long.
    struct Heard : Component, IJoystickHandler {
        std::vector<Vec2> offsets;
        void OnJoystickStart(Vec2 offset) override { offsets.push_back(offset); }
        void OnJoystickMove(Vec2 offset) override { offsets.push_back(offset); }
        void OnJoystickEnd() override { offsets.push_back(Vec2(9)); }
    };
    Node* other = Node::Create("Listener");
    auto* listener = other->AddComponent<Heard>();
    // A listener set here replaces the pad's own node instead of joining it.
    pad->listener = other;
    Input::PointerDown(0, {37, 32});
    Input::PointerUp(0, {37, 32});
    // 5 pixels right of the centre over a radius of 20 gives 0.25.
    EXPECT_THAT(listener->offsets, ElementsAre(Vec2(0.25f, 0), Vec2(9)));
    EXPECT_TRUE(heard.empty()) << "the ETouch on the pad's own node is no longer its listener";
}

class InputMgrTest : public ConsoleTest {};

TEST_F(InputMgrTest, TheFingerTrackerStaysInertAndItsCallbacksRaiseOrLog) {
    EXPECT_EQ(InputMgr::fingerHandler(), nullptr);
    InputMgr::Init();
    FingerHandler* fingers = InputMgr::fingerHandler();
    ASSERT_NE(fingers, nullptr);
    EXPECT_EQ(fingers->MAX_FINGERS, 10);
    EXPECT_EQ(fingers->oneFinger().currentGesture, FingerHandler::GestureType::None);
    EXPECT_EQ(fingers->oneFinger().finger.phase, TouchPhase::Ended);
    // With no touches to read, an update must leave the tracker empty.
    InputMgr::Update();
    EXPECT_TRUE(fingers->fingers().empty());
    EXPECT_EQ(fingers->trackedFingerCount(), 0u);

    Events events;
    EventMgr::Register(InputMgr::EventTwoFingerMove, EventCallback<float>::Of<&Events::OnTwoFingers>(&events));
    InputMgr::_OnTwoFingerMove(2.5f);
    EXPECT_THAT(events.distances, ElementsAre(2.5f));
    // Unlike the two-finger callback, this one writes an error line, with the vector shown to two
    // decimals.
    InputMgr::_OnOneFingerMove({1, 0, 0}, 3);
    ExpectErrors({"dir = (1.00, 0.00, 0.00), dis = 3"});
}

}  // namespace
}  // namespace stage
