/*
 * Sends simulated mouse and finger input to buttons, toggles, toggle groups and sliders, then
 * checks the state, tint or value that results and what the listeners heard. Widgets are placed in
 * canvas units from the centre while input uses screen points, so 32 is added on both axes: a
 * widget at {10, 10} is hit at {42, 42}. The tests build their widgets and call Draw() before the
 * first input. From there a test is one running sequence whose expectations rest on the state left
 * by earlier lines, so steps can't be reordered on their own.
 */
#include "platform/canvas/canvas.h"
#include "platform/controls/selectable.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/input/input_test.h"
#include "platform/scene/node.h"

namespace stage {
namespace {

using testing::ElementsAre;

class ControlsTest : public InputTest {
protected:
    /// Presses and lifts the first finger at a screen point.
    static void Tap(Vec2 point) {
        // Down and up share one point with no frame between them, so this is a click and not a
        // drag.
        Input::PointerDown(0, point);
        Input::PointerUp(0, point);
    }
};

TEST_F(ControlsTest, ASelectableShowsItsStateByTint) {
    auto* button = Widget(root(), "Button", {10, 10}, {10, 10})->AddComponent<Button>();
    // Gives the later press somewhere to land off the button: its centre is at screen {22, 22}.
    Widget(root(), "Elsewhere", {-10, -10}, {10, 10});
    ColorBlock colors;
    colors.highlightedColor = {0, 1, 0, 1};
    colors.pressedColor = {1, 0, 0, 1};
    colors.selectedColor = {0, 0, 1, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 1};
    // With a multiplier of 1 the tint equals the block's colour, so the table can compare colours
    // exactly.
    colors.colorMultiplier = 1;
    button->SetColors(colors);
    Draw();
    auto tint = [&] { return button->targetGraphic->color(); };
    struct Step {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        Color color;
    };
    // The steps run in order on one button, each starting from the state the one before it left:
    // "released" needs the press, and "a press elsewhere" needs the selection.
    const Step steps[] = {
        {"at rest", [] {}, SelectionState::Normal, {1, 1, 1, 1}},
        {"the mouse over it",
         [] {
             Input::PointerMove(-1, {42, 42});
         },
         SelectionState::Highlighted,
         {0, 1, 0, 1}},
        {"pressed",
         [] {
             Input::PointerDown(-1, {42, 42});
         },
         SelectionState::Pressed,
         {1, 0, 0, 1}},
        {"released: selected",
         [] {
             Input::PointerUp(-1, {42, 42});
         },
         SelectionState::Selected,
         {0, 0, 1, 1}},
        {"a press elsewhere deselects",
         [] {
             // Moving away first ends the hover, so losing the selection leads to Normal and not
             // to Highlighted.
             Input::PointerMove(-1, {22, 22});
             Input::PointerDown(-1, {22, 22});
             Input::PointerUp(-1, {22, 22});
         },
         SelectionState::Normal,
         {1, 1, 1, 1}},
        {"not interactable", [&] { button->SetInteractable(false); }, SelectionState::Disabled, {0.5f, 0.5f, 0.5f, 1}},
        {"interactable again", [&] { button->SetInteractable(true); }, SelectionState::Normal, {1, 1, 1, 1}},
        {"a group above that forbids interaction",
         [&] {
             // The button's own flag goes off and on again and ends true, so Disabled can only
             // come from the group on its ancestor.
             root()->AddComponent<CanvasGroup>()->interactable = false;
             button->SetInteractable(false);
             button->SetInteractable(true);
         },
         SelectionState::Disabled,
         {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(button->currentSelectionState(), step.state);
        EXPECT_EQ(tint(), step.color);
    }
}

TEST_F(ControlsTest, AButtonRunsItsListenersOnClicksWhileInteractable) {
    auto* button = Widget(root(), "Button", {10, 10}, {10, 10})->AddComponent<Button>();
    Draw();
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        // Added while the click is being delivered. If it ran in that same delivery, the first tap
        // would count 101 instead of 1.
        button->onClick.AddListener([&] { clicks += 100; });  // joins from the next click on
    });
    Tap({42, 42});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({42, 42});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    Tap({42, 42});
    // 1 from the first tap, 1 more from the outer listener and 100 from the one it added then. The
    // one added during this tap has not run yet.
    EXPECT_EQ(clicks, 102);
}

TEST_F(ControlsTest, ATogglesFlipsOnClicksAndTellsItsListenersUnlessSetSilently) {
    Node* node = Widget(root(), "Toggle", {10, 10}, {10, 10});
    auto* check = Widget(node, "Check", {0, 0}, {5, 5})->GetComponent<Image>();
    auto* toggle = node->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    Draw();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check->enabled()) << "shown from the start";
    Tap({42, 42});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    Tap({42, 42});
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    // The two taps give true and false, and the first SetIsOn(true) gives true. The repeated call
    // changes nothing and the silent one tells nobody, so neither is heard.
    EXPECT_THAT(heard, ElementsAre(true, false, true));
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOnUnlessItMaySwitchOff) {
    auto* group = root()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The centres fall on screen x 12, 32 and 52, all at y 32.
        auto* toggle = Widget(root(), "T" + std::to_string(i), {-20.0f + 20 * i, 0}, {10, 10})->AddComponent<Toggle>();
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener(
            [&heard, i](bool on) { heard.push_back("T" + std::to_string(i) + (on ? ":on" : ":off")); });
        toggles.push_back(toggle);
    }
    Draw();
    EXPECT_EQ(group->ActiveToggle(), toggles[0]) << "the first is turned on at the start";
    Tap({32, 32});
    // The toggle that loses its place reports before the one tapped. Nothing from the start is in
    // the list, although the listeners were added before Draw().
    EXPECT_THAT(heard, ElementsAre("T0:off", "T1:on"));
    Tap({32, 32});
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
    // A silent change still keeps the group's rule: T1 goes off to make room for T2, and neither
    // is heard.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(heard.size(), 2u);
    // Has no effect while allowSwitchOff is false, so T2 stays on.
    group->SetAllTogglesOff();
    EXPECT_TRUE(group->AnyTogglesOn());
    group->allowSwitchOff = true;
    Tap({52, 32});
    EXPECT_FALSE(group->AnyTogglesOn());
    // Once out of the group, T2 can be on together with T1, and the group lists just the two that
    // remain.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn()) << "out of the group";
    EXPECT_THAT(group->toggles(), ElementsAre(toggles[0], toggles[1]));
}

TEST_F(ControlsTest, ASliderFollowsPressesAndDragsAlongItsTrack) {
    Node* node = Widget(root(), "Slider", {0, 0}, {40, 10});  // screen x 12 to 52
    auto* slider = node->AddComponent<Slider>();
    Node* fillArea = Box(node, {0, 0}, {0, 0}, "FillArea");
    // The fill area spans the whole track, so the fill's anchors inside it read directly as
    // fractions of the track.
    Stretch(fillArea);
    Node* fill = Box(fillArea, {0, 0}, {0, 0}, "Fill");
    slider->fillRect = fill->rectTransform();
    slider->SetRange(0, 10);
    Draw();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float value) { heard.push_back(value); });

    // 10 pixels into a track of 40 is 0.25, which on the range 0 to 10 gives 2.5.
    Input::PointerDown(0, {22, 32});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.25f);
    Input::PointerMove(0, {23, 32});  // no threshold: a slider drags at once
    EXPECT_FLOAT_EQ(slider->value(), 2.75f);
    // Past the right end at 52, so the value is held at 10. Lifting there adds no further call.
    Input::PointerMove(0, {80, 32});
    Input::PointerUp(0, {80, 32});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_THAT(heard, ElementsAre(2.5f, 2.75f, 10));

    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValueWithoutNotify(7);
    slider->SetValue(7);
    // The fourth call is for 3. The silent 7 is not heard, and setting 7 again is no change.
    EXPECT_EQ(heard.size(), 4u);
    slider->SetDirection(SliderDirection::RightToLeft);
    // From the right, 7 of 10 fills the part from 0.3 to 1, so the lower anchor is the one that
    // moves.
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMin().x, 0.3f);
    // x 22 is 0.75 of the way from the right, or 7.5, which whole numbers round to 8.
    Tap({22, 32});
    EXPECT_FLOAT_EQ(slider->value(), 8);
    slider->SetNormalizedValue(2);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetRange(0, 5);
    // The value was 10 after the normalized 2 was held at 1; the narrower range pulls it down to
    // 5.
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

}  // namespace
}  // namespace stage
