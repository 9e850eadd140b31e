/*
 * Follows tips from the moment they are queued until their widgets are free again. Toasts go
 * through the states Free, Appear, Staying and Push in two slots, which the fixture's helpers read
 * straight from tipsData(); game tips scroll a single line through its box, one after another. The
 * guide mask is checked through the material it shares with the shader manager, and a last fixture
 * renders a toast offscreen and looks at pixels. The timings rest on frames of 20 ms, so the
 * durations in the templates and the Advance calls belong together.
 */
#include "ui/widgets/ui_tips.h"

#include <gmock/gmock.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/lua_mgr.h"
#include "services/shader_mgr.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_guide_mask.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

using namespace std::chrono_literals;
using State = UITipsState;

// Two toast slots that rise 100 units in 0.1 s and are pushed 100 more in 0.2 s, after (100 - 40) / 1000 s.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "Tips", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "toast", "parent": 0, "components": {"UIErrorTips": {
     "toasts": ["toast/t0", "toast/t1"], "toastTexts": ["toast/t0/txt", "toast/t1/txt"],
     "appearPos": [0, 0], "appearToPos": [0, 100], "pushToPos": [0, 200], "appearSpeed": 1000, "pushSpeed": 500,
     "stayTime": 0.2, "disappearTime": 0.1}}},
  {"name": "t0", "parent": 1, "rect": {"sizeDelta": [100, 40]}},
  {"name": "txt", "parent": 2, "rect": {}, "components": {"UIText": {}}},
  {"name": "t1", "parent": 1, "rect": {"sizeDelta": [100, 40]}},
  {"name": "txt", "parent": 4, "rect": {}, "components": {"UIText": {}}},
  {"name": "game", "parent": 0, "rect": {"sizeDelta": [200, 30]},
   "components": {"UIGameTips": {"text": "game/line", "moveTime": 0.2}}},
  {"name": "line", "parent": 6, "rect": {"sizeDelta": [40, 24]}, "components": {"UIText": {"fontSize": 20}}},
  {"name": "mask", "parent": 0, "rect": {}, "components": {"Image": {}, "UIGuideMask": {}}},
  {"name": "plain", "parent": 0}
]})";

class UITipsTest : public UIFixture {
protected:
    UITipsTest() {
        Window("Tips", WINDOW);
        Start();
        window = Create("Tips");
        Run("UIMgr.ShowUI('Tips', true, -1, -1)");
        toasts = window->FindChildUI("toast")->GetComponent<UIErrorTips>();
        game = window->FindChildUI("game")->GetComponent<UIGameTips>();
    }
    // The helpers take the index in tipsData(), which follows the order of "toasts" in the
    // template: slot 0 is t0 and slot 1 is t1.
    State StateOf(size_t slot) const { return toasts->tipsData()[slot].state; }
    std::string TextOf(size_t slot) const { return toasts->tipsData()[slot]._toastText->text(); }
    bool Shown(size_t slot) const { return toasts->tipsData()[slot]._toast->node()->activeSelf(); }
    float AlphaOf(size_t slot) const { return toasts->tipsData()[slot]._canvasGroup->alpha; }
    std::string Line() const { return game->text->text(); }

    UIBehaviour* window = nullptr;
    UIErrorTips* toasts = nullptr;
    UIGameTips* game = nullptr;
};

TEST_F(UITipsTest, ToastsRiseStayFadeAndAreServedHeaviestFirstAndPushedUp) {
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    Run(R"(
        local w = win('Tips')
        w:Toast_ShowErrorTips('toast', 1, 'first', 0, 1)
        w:Toast_ShowErrorTips('toast', 2, 'light', 0, 1)
        w:Toast_ShowErrorTips('toast', 3, 'heavy', 0, 5)
    )");
    // The last free slot takes the first tip at once; the others wait while it rises.
    EXPECT_EQ(StateOf(1), State::Appear);
    EXPECT_EQ(TextOf(1), "first");
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(StateOf(0), State::Free);
    // 60 of the 100 ms of the rise have passed. The bounds are wide, so the height need not be
    // exactly 60.
    Advance(60ms);
    const float rising = toasts->tipsData()[1]._toast->anchoredPosition().y;
    EXPECT_GT(rising, 20);
    EXPECT_LT(rising, 90);
    EXPECT_GT(AlphaOf(1), 0.3f);
    // 120 ms in all: the rise is over and the stay of 200 ms has begun, which is the state the
    // next tip needs.
    Advance(60ms);
    EXPECT_EQ(StateOf(1), State::Staying);
    EXPECT_EQ(StateOf(0), State::Free);

    // A tip added while it stays plays the heaviest queued one, which pushes the staying toast up.
    Run("win('Tips'):Toast_ShowErrorTips('toast', 4, 'later', 0, 1)");
    EXPECT_EQ(StateOf(0), State::Appear);
    EXPECT_EQ(TextOf(0), "heavy") << "weight 5 before weight 1";
    EXPECT_EQ(StateOf(1), State::Push);
    EXPECT_FLOAT_EQ(toasts->tipsData()[1]._toast->anchoredPosition().y, 100) << "the push waits for its delay";

    // Both slots busy: the next tip waits until the push frees its slot.
    Advance(140ms);
    EXPECT_EQ(StateOf(0), State::Staying);
    EXPECT_EQ(StateOf(1), State::Push);
    EXPECT_GT(toasts->tipsData()[1]._toast->anchoredPosition().y, 100);
    Run("win('Tips'):Toast_ShowErrorTips('toast', 5, 'last', 0, 1)");
    EXPECT_EQ(StateOf(1), State::Push);
    // Now 320 ms after the heavy tip's start, the push has ended at 260 and its slot has been
    // given to "light", which is still rising. The heavy toast would have stayed until 300, so it
    // is being pushed in its turn.
    Advance(180ms);
    EXPECT_EQ(StateOf(1), State::Appear);
    EXPECT_EQ(TextOf(1), "light") << "oldest first within a weight";
    EXPECT_EQ(StateOf(0), State::Push);

    Advance(3s);
    for (size_t slot : {0, 1}) {
        EXPECT_EQ(StateOf(slot), State::Free);
        EXPECT_FALSE(Shown(slot));
    }
    EXPECT_FALSE(toasts->IsHasTips());
}

TEST_F(UITipsTest, ARepeatedToastShowsAgainOnItsSlotAndPrioritiesMergeTips) {
    // The last argument asks for two showings. One takes 0.1 s to rise, 0.2 s to stay and 0.1 s to
    // fade, so both fit well into the 60 frames, or 1.2 s, of the loop.
    toasts->AddTip(4, "twice", 0, 1, 0.0f, 2);
    int appearances = 0;
    State last = State::Free;
    for (int frame = 0; frame < 60; ++frame) {
        // Counts the changes into Appear and not the frames spent in it. Starting from Free makes
        // the first showing count, although it began before the loop.
        if (StateOf(1) == State::Appear && last != State::Appear) ++appearances;
        last = StateOf(1);
        EXPECT_EQ(StateOf(0), State::Free);
        Advance(1);
    }
    EXPECT_EQ(appearances, 2);
    EXPECT_EQ(StateOf(1), State::Free);
    EXPECT_FALSE(Shown(1));

    // Queued behind a rising toast: priority 1 keeps the first, priority 2 the last text, others all.
    toasts->AddTip(9, "busy", 0, 1);
    // The third argument is the priority and the fourth the weight. Seven tips go in and five come
    // out: "one again" is dropped, "two again" takes the place of "two", and the weights 3, 2 and
    // 1 set the order of those that waited.
    toasts->AddTip(5, "one", 1, 3);
    toasts->AddTip(5, "one again", 1, 3);
    toasts->AddTip(6, "two", 2, 2);
    toasts->AddTip(6, "two again", 2, 2);
    toasts->AddTip(7, "many", 0, 1);
    toasts->AddTip(7, "many", 0, 1);
    std::vector<std::string> seen;
    State before[2] = {State::Free, State::Free};
    for (int frame = 0; frame < 200; ++frame) {
        for (size_t slot : {0, 1}) {
            // The text is read in the frame in which the slot enters Appear, because the slot is
            // used again for a later tip.
            if (StateOf(slot) == State::Appear && before[slot] != State::Appear) seen.push_back(TextOf(slot));
            before[slot] = StateOf(slot);
        }
        Advance(1);
    }
    EXPECT_THAT(seen, testing::ElementsAre("busy", "one", "two again", "many", "many"));
}

TEST_F(UITipsTest, AToastWidgetDestroyedMidwayCancelsItsTweens) {
    toasts->AddTip(1, "gone", 0, 1);
    toasts->AddTip(2, "queued", 0, 1);
    // At this point one toast is rising and another tip waits. The second that follows is longer
    // than a toast's whole rise, stay and fade, so a tween or a queued tip that outlived the
    // widget would have its turn.
    DestroyImmediate(toasts->node());
    Advance(1s);
    ExpectErrors({});
}

TEST_F(UITipsTest, GameTipsScrollAcrossOneAfterAnotherAndReportTheEmptyQueueOnce) {
    // The function is global so that GetFunction can find it by its name.
    LuaMgr::Instance()->lua()->Run("function gameTipsDone() note('done') end", "=test");
    game->SetOnComplete(LuaMgr::Instance()->lua()->GetFunction("gameTipsDone"));
    game->AddTip(1, "hello", 0, 1, 0.0f);
    EXPECT_TRUE(game->isMoving());
    EXPECT_EQ(Line(), "hello");
    const float width = game->text->preferredWidth();
    const float start = game->text->transform()->localPosition().x;
    // The box is 200 wide, so its right edge lies 100 from the middle; half the text's width more
    // puts the line wholly outside.
    EXPECT_FLOAT_EQ(start, 100 + width / 2) << "just beyond the right edge";
    game->AddTip(2, "world", 0, 1, 0.5f, 2);
    Advance(100ms);
    EXPECT_LT(game->text->transform()->localPosition().x, start);
    EXPECT_EQ(Line(), "hello") << "a moving line is not interrupted";

    // 240 ms have passed since the first line set out, and a crossing takes 200, so the second
    // line is on its way.
    Advance(140ms);
    EXPECT_EQ(Line(), "world");
    // The width has to be taken while the line is shown, as the text is empty at the end. The
    // first line's width would not do, since the words differ.
    const float world = game->text->preferredWidth();
    Advance(2s);
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(game->isMoving());
    EXPECT_EQ(Calls("done"), 1);
    // A line that is just out of sight would be at -100 - world / 2; the scroll goes 10 units
    // further.
    EXPECT_FLOAT_EQ(game->text->transform()->localPosition().x, -100 - 10 - world / 2) << "past the left edge";
}

TEST_F(UITipsTest, TheGuideMaskCutsACircleOrARectangleIntoTheSharedMaterial) {
    Run(R"(
        local w = win('Tips')
        w:SetGuideMask('mask', 1, 40, 0, 5)
    )");
    auto* mask = window->FindChildUI("mask")->GetComponent<UIGuideMask>();
    const std::shared_ptr<Material> material = mask->maskMaterial();
    ASSERT_TRUE(material);
    // The widget, its Image and the shader manager hold the same object, so the later calls can be
    // checked through this one pointer.
    EXPECT_EQ(material, ShaderMgr::GetShadedMaterial("Game/UI/GuideMask"));
    EXPECT_EQ(window->FindChildUI("mask")->GetComponent<Image>()->material(), material);
    EXPECT_TRUE(material->IsKeywordEnabled("_SHAPETYPE_CIRCLE"));
    EXPECT_FLOAT_EQ(material->GetFloat(ShaderMgr::ID_RADIUS), 40);
    EXPECT_FLOAT_EQ(material->GetFloat(ShaderMgr::ID_CIRCLE_FADE), 5);

    // The numbers are width 30 and height 20 for a rectangle, where type 1 took 40 as the radius
    // and 5 as the fade. The circle's keyword has to go when the rectangle's comes, or the
    // material would carry both shapes.
    Run("win('Tips'):SetGuideMask('mask', 2, 30, 20, 2)");
    EXPECT_FALSE(material->IsKeywordEnabled("_SHAPETYPE_CIRCLE"));
    EXPECT_TRUE(material->IsKeywordEnabled("_SHAPETYPE_RECTANGLE"));
    EXPECT_FLOAT_EQ(material->GetFloat(ShaderMgr::ID_HEIGHT), 20);

    Run("win('Tips'):SetGuideMask('mask', 3, 1, 1, 1)");
    EXPECT_TRUE(material->IsKeywordEnabled("_SHAPETYPE_RECTANGLE"));
    EXPECT_FLOAT_EQ(material->GetFloat(ShaderMgr::ID_WIDTH), 30) << "an unknown type changes nothing";

    // "plain" has no guide mask, so the call is answered with one error.
    Run("win('Tips'):SetGuideMask('plain', 1, 1, 1, 1)");
    ExpectErrors({"SetGuideMask"});
}

// One toast slot of 300 by 60 in a dark box, over no scene camera: only the UI's, which clears depth alone.
constexpr const char* DRAWN = R"({"nodes": [
  {"name": "Drawn", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "toast", "parent": 0, "components": {"UIErrorTips": {
     "toasts": ["toast/t0"], "toastTexts": ["toast/t0/txt"], "appearPos": [0, 0], "appearToPos": [0, 100],
     "pushToPos": [0, 200], "appearSpeed": 1000, "pushSpeed": 500, "stayTime": 2, "disappearTime": 0.1}}},
  {"name": "t0", "parent": 1, "rect": {"sizeDelta": [300, 60]},
   "components": {"Image": {"color": [0.2, 0.2, 0.2, 1]}}},
  {"name": "txt", "parent": 2, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"UIText": {"fontSize": 30}}}
]})";

// Has no set-up of its own, because the graphics have to be started with the picture's size before
// the window exists.
class UIToastPictureTest : public UIFixture {};

TEST_F(UIToastPictureTest, ARisenToastIsDrawnOnceWhereItStandsAndNothingWhereItPassed) {
    Graphics::Start(GraphicsMode::Offscreen, Vec2i(750, 1334));
    Window("Drawn", DRAWN);
    Start();
    UIBehaviour* window = Create("Drawn");
    Run("UIMgr.ShowUI('Drawn', true, -1, -1)");
    window->FindChildUI("toast")->GetComponent<UIErrorTips>()->AddTip(1, "hello", 0, 1);
    // 20 frames are 400 ms: the rise of 100 ms is long over and the stay of 2 s still lasts, so
    // the toast stands still in the picture.
    Advance(20);
    const Pixels picture = Graphics::Screenshot();
    ASSERT_FALSE(picture.rgba.empty());
    // Rows from the top: the screen's middle is 667; the toast rose from 637..697 to 537..597.
    const Rgba8 background = picture.At(10, 10);
    EXPECT_NE(picture.At(375, 590), background) << "the toast where it stands";
    // The camera does not clear colour, so a toast drawn in an earlier frame of the rise would
    // still be seen in these rows if nothing else wiped the picture.
    for (int row : {610, 640, 667, 690}) EXPECT_EQ(picture.At(375, row), background) << "where it passed: " << row;
}

}  // namespace
}  // namespace stage
