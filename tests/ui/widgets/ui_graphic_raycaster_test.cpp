/*
 * Tests which graphics under a pointer a window's raycaster reports, in what order, and when it
 * reports none. The fixture shows the window and lets a frame pass before it fetches the
 * raycaster, which the template does not list among its components. The test then calls Raycast
 * directly with event data of its own.
 */
#include "ui/widgets/ui_graphic_raycaster.h"

#include <gmock/gmock.h>

#include "platform/engine/device.h"
#include "platform/input/event_system.h"
#include "platform/scene/node.h"
#include "ui/support/ui_fixture.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

// Two pads over the middle of the screen, the upper one drawn later, and one in a corner.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "R", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "lower", "parent": 0, "rect": {"sizeDelta": [200, 200]}, "components": {"Image": {}}},
  {"name": "upper", "parent": 0, "rect": {"sizeDelta": [100, 100]}, "components": {"Image": {}}},
  {"name": "aside", "parent": 0, "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [10, 10]},
   "components": {"Image": {}}}
]})";

class UIGraphicRaycasterTest : public UIFixture {
protected:
    UIGraphicRaycasterTest() {
        Window("R", WINDOW);
        Start();
        window = Create("R");
        Run("UIMgr.ShowUI('R', true, -1, -1)");
        Advance(1);
        raycaster = window->node()->GetComponent<UIGraphicRaycaster>();
    }
    UIBehaviour* window = nullptr;
    UIGraphicRaycaster* raycaster = nullptr;
};

TEST_F(UIGraphicRaycasterTest, DeeperGraphicsInOrderWhateverTheirLayerIndexedInTheWholeList) {
    ASSERT_NE(raycaster, nullptr);
    window->FindChildUI("lower")->SetLayer(3);  // a render layer other than the UI's
    EXPECT_EQ(raycaster->blockingMask(), GUIHelper::UI_LAYER_MASK()) << "set, but blocks no graphic";
    PointerEventData data;
    // The middle of the screen lies in "lower" and "upper" but not in "aside", which sits in a
    // corner, so two hits are expected.
    data.position = Vec2(Device::screenSize()) * 0.5f;
    // The hits are added behind this entry, and their index counts it too: 1 and 2 instead of 0
    // and 1.
    std::vector<RaycastResult> results(1);  // what an earlier raycaster found
    raycaster->Raycast(data, results);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].node, window->FindChildUI("lower"));
    EXPECT_EQ(results[2].node, window->FindChildUI("upper"));
    EXPECT_EQ(results[1].index, 1);
    EXPECT_EQ(results[2].index, 2);

    results.clear();
    data.dragging = true;
    // A drag is under way, so this setting keeps the raycaster silent. The same data gives both
    // hits again with All, which shows that the setting made the difference.
    raycaster->eventType(UIGraphicRaycaster::EventType::NotDragging);
    raycaster->Raycast(data, results);
    EXPECT_TRUE(results.empty());
    raycaster->eventType(UIGraphicRaycaster::EventType::All);
    raycaster->Raycast(data, results);
    EXPECT_EQ(results.size(), 2u);
}

}  // namespace
}  // namespace stage
