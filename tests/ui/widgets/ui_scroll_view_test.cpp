/*
 * Checks a scrolling list that keeps items only for the visible lines, an automatic mover over it
 * and a view that turns pages. The fixture shows one window holding them all; tests send requests
 * through Lua, as a window script does, and advance frames to let scrolling, loading and turning
 * happen. The Lua callbacks write notes that Calls counts, which tells how often an item was
 * filled. The paging tests reuse the same window through a derived fixture.
 */
#include "ui/widgets/ui_scroll_view.h"

#include <gmock/gmock.h>

#include "core/res/res_mgr.h"
#include "platform/input/input.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_paging_view.h"
#include "ui/widgets/ui_toggle.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

// A 200 × 300 viewport over a two-column list of 50 × 100 cells, an automatic mover on it, and a paging view of
// 100-wide cells over a 400-wide viewport (five a page), with page toggles.
constexpr const char* WINDOW = R"({"nodes": [
  {"name": "W", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "List", "parent": 0, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollRect": {"content": "List/Content", "horizontal": false, "movementType": "Clamped",
                                   "inertia": false}}},
  {"name": "Content", "parent": 1, "rect": {"sizeDelta": [200, 300]},
   "components": {"UIScrollView": {"scrollRect": "List", "content": "List/Content", "cellSize": [50, 100],
                                   "cols": 2},
                  "UIScrollViewVerticalMove": {"minSpeed": 100, "maxSpeed": 1000}}},
  {"name": "Pages", "parent": 0, "rect": {"sizeDelta": [400, 100]},
   "components": {"UIPagingView": {"viewPort": "Pages", "content": "Pages/PContent", "cellSize": [100, 100],
                                   "horizontalSpaceing": 0, "pageContainer": "Pages/Dots",
                                   "template": "Pages/Dot"}}},
  {"name": "PContent", "parent": 3, "rect": {"sizeDelta": [400, 100]}},
  {"name": "Dots", "parent": 3, "rect": {"sizeDelta": [100, 10]}},
  {"name": "Dot", "parent": 3, "active": false, "rect": {"sizeDelta": [10, 10]}, "components": {"UIToggle": {}}}
]})";

// Has the size of a list cell. It is registered under two names, so that a request can change its
// template without changing any size.
constexpr const char* ITEM = R"({"nodes": [{"name": "Item", "rect": {"sizeDelta": [50, 100]}}]})";

class UIScrollViewTest : public UIFixture {
protected:
    // The templates are registered before Start and the window is created after it. The Lua
    // function fill is global and Update passes whatever it is at that moment, so a test changes
    // the callback by defining it again.
    UIScrollViewTest() {
        Window("W", WINDOW);
        Window("Item", ITEM);
        Window("Other", ITEM);
        Start();
        window = Create("W");
        Run("UIMgr.ShowUI('W', true, -1, -1)");
        Run("function fill(t, name, i) note('i' .. i) end");
        view = window->FindChildUI("List/Content")->GetComponent<UIScrollView>();
    }
    // Goes through the Lua binding rather than calling view directly, so the order of arguments
    // and the callback are tested too.
    void Update(int count, int line, const std::string& cfg = "Item") {
        Run("win('W'):UIScrollView_Update('List/Content', " + std::to_string(count) + ", '" + cfg + "', " +
            std::to_string(line) + ", fill)");
    }
    RectTransform* Content() { return view->content.Get(); }
    // Counts by the active flag, so an item kept under the content but switched off is not taken
    // for a shown one.
    int ActiveItems() {
        int active = 0;
        for (Node* child : Content()->node()->children()) active += child->activeSelf() ? 1 : 0;
        return active;
    }
    UIBehaviour* window = nullptr;
    UIScrollView* view = nullptr;
};

TEST_F(UIScrollViewTest, OnlyTheVisibleLinesExistAndScrolledOutItemsAreReused) {
    Update(100, -1);
    EXPECT_EQ(view->viewCount(), 4) << "three lines fit, one more for the edge";
    EXPECT_EQ(view->createdCount(), 8);
    // 100 items in two columns make 50 lines of 100, so the content is 5000 high; 4 lines of 2
    // need 8 items.
    EXPECT_EQ(Content()->sizeDelta(), Vec2(200, 5000));
    EXPECT_EQ(Calls("i0") + Calls("i7"), 2);
    EXPECT_EQ(view->GetLocalPositionByIndex(3), Vec2(50, -100));
    EXPECT_NE(window->FindChildUI("Item_7"), nullptr) << "items are named widgets of the window";

    Content()->SetAnchoredPosition({0, 250});
    Advance(1);
    EXPECT_EQ(view->curLineIndex(), 2);
    EXPECT_EQ(view->createdCount(), 8) << "the four that left are the four that came";
    EXPECT_EQ(Calls("i8") + Calls("i11"), 2);
    EXPECT_EQ(Calls("i4"), 1) << "staying items are only moved";

    // -2 asks for the end: 5000 less the viewport's 300 is 4700. There only three lines are left
    // to show.
    view->SetLineIndex(-2);
    Advance(1);
    EXPECT_EQ(Content()->anchoredPosition().y, 4700);
    EXPECT_EQ(view->shownCount(), 6u) << "lines 47 to 49";
    EXPECT_EQ(Calls("i99"), 1);

    // A line past the end stops at the end; count 0 parks everything.
    Update(100, 80);
    EXPECT_EQ(Content()->anchoredPosition().y, 4700);
    Update(0, -1);
    EXPECT_EQ(view->shownCount(), 0u);
    EXPECT_EQ(ActiveItems(), 0);
    EXPECT_EQ(Content()->sizeDelta().y, 0);
}

TEST_F(UIScrollViewTest, AnotherTemplateParksTheOldItemsForItsOwnLaterRequests) {
    // Four items fill two lines, 200 high in a viewport of 300, so asking for the end has nowhere
    // to scroll.
    Update(4, -1);
    EXPECT_EQ(view->createdCount(), 4);
    view->SetLineIndex(-2);
    EXPECT_EQ(Content()->anchoredPosition().y, 0) << "content shorter than the view stays at 0";
    Update(3, -1, "Other");
    // The three new items come on top of the four parked ones: objects are reused only for the
    // template they were made from.
    EXPECT_EQ(view->createdCount(), 7);
    EXPECT_EQ(ActiveItems(), 3);
    Update(4, -1, "Item");
    EXPECT_EQ(view->createdCount(), 7) << "the parked items of that template come back";
    EXPECT_EQ(ActiveItems(), 4);
}

TEST_F(UIScrollViewTest, CallbacksMayUpdateTheViewAgainOrDestroyTheWindow) {
    // The flag is cleared before the nested request, or filling item 1 of that request would ask
    // again without end.
    Run(R"(
        local again = true
        function fill(t, name, i)
            note('i' .. i)
            if again and i == 1 then again = false t.window:UIScrollView_Update('List/Content', 3, 'Item', -1, fill) end
        end
    )");
    Update(10, -1);
    // The nested request for 3 items must win over the outer one for 10 that was still being
    // filled.
    EXPECT_EQ(view->itemCount(), 3) << "the request made inside ran after the first";
    EXPECT_EQ(view->shownCount(), 3u);

    // The window is destroyed while the list is still filling its items, so the view has to get
    // out of its own loop. After the frames below, the test asks only UIMgr, because window and
    // view belonged to what was destroyed.
    Run("function fill(t, name, i) UIMgr.DestroyUI('W') end");
    Update(10, -1);
    Advance(2);
    EXPECT_EQ(UIMgr::GetUI("W"), nullptr);
}

TEST_F(UIScrollViewTest, MissingPartsLogAndTheBarValueComesOnTheNextFrame) {
    // Each missing part gives one error and no crash: a view without its scroll rect, a name that
    // is not in the window, and a widget that carries a view but no scroll rect.
    view->scrollRect = nullptr;
    Update(5, -1);
    ExpectErrors({"scrollRect or content is null"});
    window->UIScrollView_SetLineIndex("Nothing", 1);
    ExpectErrors({"UIScrollView_SetLineIndex error, ui[W:Nothing] not found! "});
    window->SetScrollRectBarValue("List/Content", 1);
    ExpectErrors({"SetScrollBarValue error, ui[W:List/Content] missing component <UIScrollRect>! "});

    view->scrollRect = window->FindChildUI("List")->GetComponent<UIScrollRect>();
    Update(100, -1);
    // The bar's value runs from 1 at the top to 0 at the bottom. The content still stands at 0
    // right after the call and moves on the next frame.
    window->SetScrollRectBarValue("List", 0);
    EXPECT_EQ(Content()->anchoredPosition().y, 0);
    Advance(1);
    EXPECT_EQ(Content()->anchoredPosition().y, 4700) << "the bottom of a vertical list";
}

TEST_F(UIScrollViewTest, ABarGivenAValueTellsItsListenersOfAChangeOnly) {
    Update(100, -1);
    auto* rect = window->FindChildUI("List")->GetComponent<UIScrollRect>();
    Node* barNode = Node::CreateRect("bar");
    barNode->SetParent(window->node(), false);
    auto* bar = barNode->AddComponent<Scrollbar>();
    // With this direction the value 0 is the bottom end, which agrees with the content's 4700
    // below.
    bar->direction = ScrollbarDirection::BottomToTop;
    rect->SetVerticalScrollbar(bar);
    int heard = 0;
    bar->onValueChanged.AddListener([&](float) { ++heard; });
    // Called on the scroll rect itself, the value takes effect at once, unlike the window's call,
    // which waits a frame.
    rect->SetVerticalScrollbarValue(0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FLOAT_EQ(Content()->anchoredPosition().y, 4700);
    rect->SetVerticalScrollbarValue(0);
    EXPECT_EQ(heard, 1) << "no change, no word";
}

TEST_F(UIScrollViewTest, AnAutomaticScrollSpinsUntilLuaAllowsTheStopAndARestartInItsCompletionSurvives) {
    Update(20, -1);  // 1000 high: from the end (700) back to the start
    // The delay before the start is the second argument: 100 ms for the first run, none for the
    // one begun in done. That function sets allow back to false before it begins the second run,
    // so that run cannot finish by itself, and the runs counter keeps a later completion from
    // starting a third.
    Run(R"(
        allow = false
        runs = 0
        function check(t) note('check') return allow end
        function done(t)
            note('done') runs = runs + 1
            if runs == 1 then allow = false t.window:UIScrollView_BeginMove('List/Content', 0, check, done) end
        end
        win('W'):UIScrollView_BeginMove('List/Content', 100, check, done)
    )");
    auto* move = window->FindChildUI("List/Content")->GetComponent<UIScrollViewVerticalMove>();
    Advance(50ms);
    EXPECT_FALSE(move->isRunning()) << "waits for its delay";
    Advance(3s);
    EXPECT_TRUE(move->isRunning());
    EXPECT_GT(Calls("check"), 1);
    const float y = Content()->anchoredPosition().y;
    // While check returns false the content goes round between two points inside the 700 it could
    // travel, so y may be anywhere between them, but not at either end.
    EXPECT_GT(y, 70);
    EXPECT_LT(y, 560) << "kept between the two points while the check says no";

    Run("allow = true");
    Advance(3s);
    EXPECT_EQ(Calls("done"), 1);
    EXPECT_TRUE(move->isRunning()) << "begun again from its completion";

    // Switching the content off must end the second run at its goal without calling done, so the
    // count stays at 1.
    Content()->node()->SetActive(false);
    EXPECT_FALSE(move->isRunning());
    EXPECT_EQ(Content()->anchoredPosition().y, 0) << "put at the end";
    EXPECT_EQ(Calls("done"), 1) << "without a completion";
}

// Builds on the list fixture's constructor, so the window is already shown when pages is looked up
// in it.
class UIPagingViewTest : public UIScrollViewTest {
protected:
    UIPagingViewTest() {
        pages = window->FindChildUI("Pages")->GetComponent<UIPagingView>();
        // The note holds item, current page and last page, so p0/1/2 is the first item filled
        // while page 1 of 2 was shown.
        Run("function page(t, name, i, cur, max) note('p' .. i .. '/' .. cur .. '/' .. max) end");
    }
    void PageUpdate(int count, int pageNumber) {
        Run("win('W'):UIPageView_Update('Pages', " + std::to_string(count) + ", " + std::to_string(pageNumber) +
            ", 'Item', page)");
    }
    // The content moves left as pages go by: with five cells of 100 to a page, page 2 stands at
    // -500.
    float X() { return pages->content->anchoredPosition().x; }
    UIPagingView* pages = nullptr;
};

TEST_F(UIPagingViewTest, SevenItemsMakeTwoPagesWithTwoTogglesAndTurnOnlyWhereAPageIs) {
    PageUpdate(7, 1);
    // Seven items at five a page need a second page for the last two, and each page gets its own
    // toggle.
    EXPECT_EQ(pages->maxPage(), 2);
    EXPECT_EQ(Calls("p0/1/2"), 1);
    Node* dots = window->FindChildUI("Pages/Dots");
    ASSERT_EQ(dots->children().size(), 2u);
    EXPECT_EQ(dots->GetChild(0)->name(), "PageItem01");
    EXPECT_EQ(dots->GetChild(1)->name(), "PageItem02");
    EXPECT_TRUE(dots->GetChild(0)->GetComponent<UIToggle>()->isOn());

    // True asks for the page before and false for the one after; the result tells whether there
    // was one to turn to.
    EXPECT_FALSE(window->UIPView_Move2NextPage("Pages", true)) << "nothing before page 1";
    EXPECT_TRUE(window->UIPView_Move2NextPage("Pages", false)) << "stands on the last page";
    EXPECT_TRUE(pages->isMoving());
    // Long enough for the turn to end; the position and the toggle are read only after that.
    Advance(3s);
    EXPECT_FALSE(pages->isMoving());
    EXPECT_EQ(X(), -500);
    EXPECT_TRUE(dots->GetChild(1)->GetComponent<UIToggle>()->isOn());
    EXPECT_FALSE(window->UIPView_Move2NextPage("Pages", false)) << "no page after the last";
    EXPECT_EQ(X(), -500);
}

TEST_F(UIPagingViewTest, AnExplicitNilPrefixIsTheEmptyPrefix) {
    // An explicit nil still takes up the prefix's place in the argument list, so the callback
    // after it must be found one place further on than in the short form.
    Run("win('W'):UIPageView_Update('Pages', 7, 1, 'Item', nil, page)");
    EXPECT_EQ(Calls("p0/1/2"), 1);
    Run("win('W'):UIScrollView_Update('List/Content', 3, 'Item', nil, -1, fill)");
    EXPECT_EQ(Calls("i0"), 1);
}

TEST_F(UIPagingViewTest, ASwipeOfOnePixelTurnsAndAnUpdateDuringTheTurnWaitsForItsEnd) {
    // Fifteen items make three pages, so two turns to the left are possible from page 1.
    PageUpdate(15, 1);
    PointerEventData data;
    data.position = {200, 50};
    pages->OnBeginDrag(data);
    data.position = {199, 50};
    pages->OnEndDrag(data);
    EXPECT_EQ(pages->curPage(), 2);
    // Let go with no drag end, a finger's way left of where it began: the view ends the drag there itself.
    Advance(3s);
    pages->OnBeginDrag(data);
    // Only a pointer position is given and no OnEndDrag, so the page can turn only if the view
    // notices by itself that the drag is over.
    Input::PointerMove(-1, {150, 50});
    Advance(1);
    EXPECT_EQ(pages->curPage(), 3);
    // Asked for while the turn to page 3 still runs. The request is held back, so the old page
    // count stays until the turn ends; then 30 items give six pages and the view is back on page
    // 1.
    PageUpdate(30, 1);
    EXPECT_EQ(pages->maxPage(), 3) << "not yet";
    Advance(3s);
    EXPECT_EQ(pages->maxPage(), 6);
    EXPECT_EQ(pages->curPage(), 1);
    EXPECT_EQ(X(), 0);
    // Stopping a view that is not moving must do nothing and log nothing, as the empty list below
    // demands.
    window->UIPView_StopMove("Pages");
    ExpectErrors({});
}

TEST_F(UIPagingViewTest, ItemsMadeOnTheNextFrameSettleTheViewEvenWhenTheyCannotBeMade) {
    // Items now come on a later frame, so a request leaves the view loading until each item has
    // either arrived or failed.
    pages->_isSync = false;
    const auto update = [&](const char* cfg) {
        Run(Format("win('W'):UIPageView_Update('Pages', 7, 1, '{0}', page)", cfg));
    };
    // No row in the UI table: refused at once. A template that cannot be loaded: refused on the next frame.
    update("Nothing");
    EXPECT_EQ(pages->loadState(), UIResLoadState::Done);
    std::vector<std::string> failures;
    // Only page 1 is filled, so five of the seven items are asked for, and each one that fails
    // logs two messages.
    for (int item = 0; item < 5; ++item)
        failures.insert(failures.end(), {"GetByAssetName Failed", "not found ui config"});
    ExpectErrors(failures);
    // Sends one template to an asset that does not exist while its name stays known to the UI
    // table, so the request passes the first check and fails only at loading. Other names go
    // through unchanged.
    ResMgr::SetResRelocateHook(
        [](std::string_view path, std::string_view name, std::string& rtPath, std::string& rtName) {
            rtPath = path;
            rtName = name == "Other" ? "Gone" : name;
        });
    Run("win('W'):UIPageView_Update('Pages', 0, 1, 'Item', page)");
    update("Other");
    EXPECT_EQ(pages->loadState(), UIResLoadState::Loading);
    Advance(2);
    // The hook is set on the class, not on this window, so left in place it would also redirect
    // the loads that follow.
    ResMgr::SetResRelocateHook(nullptr);
    EXPECT_EQ(pages->loadState(), UIResLoadState::Done) << "nothing left to wait for";
    failures.clear();
    for (int item = 0; item < 5; ++item) {
        failures.insert(failures.end(), {"Asset load failed", "add child fail, load asset ui/Other fail"});
    }
    ExpectErrors(failures);

    Run("win('W'):UIPageView_Update('Pages', 0, 1, 'Item', page)");
    update("Item");
    EXPECT_EQ(pages->loadState(), UIResLoadState::Loading);
    Advance(2);
    EXPECT_EQ(pages->loadState(), UIResLoadState::Done);
    // Item 4 is the last on page 1, so its note shows that the page was filled to its end after
    // the earlier failures.
    EXPECT_EQ(Calls("p4/1/2"), 1);

    // The view takes swipes and requests again.
    EXPECT_TRUE(window->UIPView_Move2NextPage("Pages", false));
    Advance(3s);
    EXPECT_EQ(pages->curPage(), 2);
}

}  // namespace
}  // namespace stage
