/*
 * Shows one page of a long horizontal list with a small set of recycled item nodes. UpdateView
 * stores the request, sets the page count and content position, then _UpdateItems parks the items
 * that left the visible columns and places or creates the wanted ones, calling Lua as it goes.
 * Move2NextPage sets a target that Update glides the content to, refilling items as columns pass.
 * A request made during loading or a page turn is stored, and _LoadDone or _MoveComplete runs it.
 * Lua callbacks can destroy the view, so a Ref is checked before members are touched again.
 */
#include "ui/widgets/ui_paging_view.h"

#include <algorithm>
#include <cmath>

#include "base/util/log.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/grid_layout_group.h"
#include "platform/engine/clock.h"
#include "platform/input/input.h"
#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/widgets/ui_toggle.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

STAGE_COMPONENT(UIPagingView);

namespace {

// A page turn takes this long, whatever the distance.
constexpr float MOVE_TIME = 0.6f;

}  // namespace

void UIPagingView::Awake() {
    if (!node()->GetComponent<Canvas>()) node()->AddComponent<Canvas>();
    if (!node()->GetComponent<UIGraphicRaycaster>()) node()->AddComponent<UIGraphicRaycaster>();
}

bool UIPagingView::IsActive() const {
    return isActiveAndEnabled();
}

// Content x at which the page starts. With a stride of 105 and 5 columns a page, page 3 lies 105 *
// 5 * 2 = 1050 along, so -1050 when left-aligned and 1050 when right-aligned.
float UIPagingView::_PageX(int page) const {
    const float x = _Stride() * _viewCount * (page - 1);
    return horizontalAlignMent == HorizontalCellAlignment::Left ? -x : x;
}

// Runs once, on the first update or preload, so the column count follows the viewport width and
// cell size of that moment; later changes to them do not alter it.
void UIPagingView::_Init() {
    if (_isInit) return;
    _isInit = true;
    const bool right = horizontalAlignMent == HorizontalCellAlignment::Right;
    const Vec2 corner(right ? 1.0f : 0.0f, 1.0f);
    content->SetAnchorMin(corner);
    content->SetAnchorMax(corner);
    content->SetPivot(corner);
    const float width = viewPort->rect().width;
    if (disabledDragingAnim && isVerticalAlignMent) {
        // Whole columns only, with the leftover width spread as spacing: a 550 wide viewport and
        // 100 wide cells give 5 columns and a spacing of at least 50 / 5 = 10.
        _viewCount = cellSize.x > 0 ? std::max(1, static_cast<int>(width / cellSize.x)) : 1;
        horizontalSpaceing = std::max(horizontalSpaceing, (width - _viewCount * cellSize.x) / _viewCount);
    } else {
        // Rounds up and adds a column, so partly visible cells at both edges are filled while the
        // content slides: 550 / 100 gives 6 + 1 = 7.
        _viewCount = cellSize.x > 0 ? static_cast<int>(std::ceil(width / cellSize.x)) + 1 : 1;
    }
    if (Node* container = pageContainer.Get()) {
        if (auto* grid = container->GetComponent<GridLayoutGroup>()) {
            grid->startCorner = right ? GridCorner::LowerRight : GridCorner::LowerLeft;
        }
    }
    // Drags reach the view through a raycast target, so an existing graphic is switched on, or an
    // Empty4Raycast is added where there is none.
    if (Graphic* graphic = node()->GetComponent<Graphic>()) {
        graphic->raycastTarget = true;
    } else {
        node()->AddComponent<Empty4Raycast>();
    }
}

void UIPagingView::UpdateView(UIBehaviour* ui, int count, int page, const std::string& itemCfgName,
                              const std::string& namePrefix, LuaFunction callback) {
    if (!viewPort || !content) {
        Log::Err<UIPagingView>("viewPort or content is null");
        return;
    }
    if (!ui) {
        Log::Err<UIPagingView>("ui is null");
        return;
    }
    // Stored before the waiting check below, because _RunParked passes these members back in; a
    // waiting request therefore runs with the latest names, callback and window.
    _itemCfgName = itemCfgName;
    _namePrefix = namePrefix;
    _luaCallback = std::move(callback);
    _ui = ui;
    _Init();
    if (_resLoadState == UIResLoadState::Loading || _isMoving) {
        // One slot: a newer request replaces the waiting one. A page below 1 means "stay", so the
        // current page is noted instead.
        _tempCount = count;
        _tempPage = page < 1 ? _curPage : page;
        return;
    }
    // A real request takes over from a preload. The items made so far stay in _unUseItem, where
    // _Create picks them up.
    _StopPreload();
    if (count < 1) {
        _ParkAll();
        // Zeroing the count makes the next non-empty request differ from it, so the page count and
        // content width are worked out again.
        _itemCount = 0;
        return;
    }
    if (count != _itemCount) {
        _itemCount = count;
        const int perPage = std::max(1, _viewCount * std::max(1, rows));
        // Rounds up: 23 items with 5 columns of 2 rows make 10 a page, and (23 + 9) / 10 = 3
        // pages.
        _maxPage = (count + perPage - 1) / perPage;
        content->SetSizeDelta({_maxPage * (_viewCount * _Stride()), content->sizeDelta().y});
    }
    const Ref<UIPagingView> self(this);
    _GoToPage(page);
    if (!_UpdateItems() || !self) return;
    _UpdatePages();
}

// Jumps without animation. A page below 1 leaves page and position alone, and one past the end
// becomes the last page.
void UIPagingView::_GoToPage(int page) {
    if (page < 1) return;
    _curPage = std::min(page, std::max(1, _maxPage));
    content->SetAnchoredPosition({_PageX(_curPage), content->anchoredPosition().y});
}

// Hides the toggles, adds copies of the template until there is one entry per page, then shows
// those in use. Surplus toggles stay hidden for a later, longer list, and a single page shows
// none.
void UIPagingView::_UpdatePages() {
    Node* container = pageContainer.Get();
    Node* original = pageTemplate.Get();
    for (const Ref<UIToggle>& toggle : _pageItems) {
        if (UIToggle* each = toggle.Get()) each->node()->SetActive(false);
    }
    if (!container || !original) return;
    while (static_cast<int>(_pageItems.size()) < _maxPage) {
        Node* made = Instantiate(original, container);
        made->SetName(Format("PageItem0{0}", _pageItems.size() + 1));
        UIToggle* toggle = made->GetComponent<UIToggle>();
        if (toggle) toggle->SetIsOnWithoutNotify(false);
        // Pushed even when the copy has no UIToggle, so that entry page - 1 keeps belonging to its
        // page and the loop ends.
        _pageItems.emplace_back(toggle);
    }
    if (_maxPage < 2) return;
    for (int page = 1; page <= _maxPage; ++page) {
        UIToggle* toggle = _pageItems[page - 1].Get();
        if (!toggle) continue;
        toggle->node()->SetActive(true);
        toggle->SetIsOnWithoutNotify(page == _curPage);
    }
}

// Index of the first column at the viewport's edge: content at -1050 with a stride of 105 gives
// column 10. Content pulled past its start gives 0, not a negative column.
int UIPagingView::_FirstVisibleLine() const {
    const float stride = _Stride();
    if (stride <= 0) return 0;
    const float x = content->anchoredPosition().x;
    const float offset = horizontalAlignMent == HorizontalCellAlignment::Left ? -x : x;
    return offset > 0 ? static_cast<int>(std::floor(offset / stride)) : 0;
}

// Fills each column downwards before starting the next. With 3 rows and strides of 105 both ways,
// index 7 is column 2, row 1, at (210, -105), or (-210, -105) when right-aligned.
Vec2 UIPagingView::GetLocalPositionByIndex(int index) const {
    const int perColumn = std::max(1, rows);
    const float x = (index / perColumn) * _Stride();
    const float y = -((index % perColumn) * (cellSize.y + verticalSpaceing));
    return {horizontalAlignMent == HorizontalCellAlignment::Left ? x : -x, y};
}

bool UIPagingView::_UpdateItems() {
    const Ref<UIPagingView> self(this);
    if (!UIBase::CallLuaFunc(_ui, _updateRectLuaCallback, _curPage, _maxPage) || !self) return false;
    const int perColumn = std::max(1, rows);
    _curLineIndex = _FirstVisibleLine();
    const int first = _curLineIndex * perColumn;
    // The last page may be short: from column 10 with 5 columns, one row and 12 items, the range
    // is 10 to 11.
    const int end = std::min((_curLineIndex + _viewCount) * perColumn, _itemCount);
    _createdIndexs.clear();
    // The map holds the wanted indices: 0 is still to be placed, 1 is placed.
    for (int index = first; index < end; ++index) _createdIndexs[index] = 0;
    // Goes backwards because _Park erases the item from this same list.
    for (size_t at = _listItem.size(); at-- > 0;) {
        if (!_createdIndexs.contains(_listItem[at]->index)) _Park(_listItem[at]);
    }
    // Works on a copy, since the Lua callbacks run between steps and the pooled references notice
    // records that were given back meanwhile.
    std::vector<PooledRef<UIPagingViewItem>> shown(_listItem.begin(), _listItem.end());
    // The callbacks may ask again: those requests wait until every item is placed.
    _resLoadState = UIResLoadState::Loading;
    _lineItemNum = static_cast<int>(_createdIndexs.size());
    _loadedNum = 0;
    // Holds _ItemSettled back, so that loading cannot end before the whole range has been gone
    // through.
    _placing = true;
    const auto placeAll = [&] {
        // Items that stay visible are placed again too, which refreshes their position and calls
        // Lua with the current page.
        for (const auto& ref : shown) {
            UIPagingViewItem* item = ref.Get();
            if (!item || item->index < 0) continue;
            _Placed(item, item->index);
            if (!self || !_ui) return false;
        }
        // Indices are copied out first, so the map is not being walked while _Create and the
        // callbacks run.
        std::vector<int> wanted;
        for (const auto& [index, state] : _createdIndexs) {
            if (state == 0) wanted.push_back(index);
        }
        for (int index : wanted) {
            _Create(index);
            if (!self || !_ui) return false;
        }
        return true;
    };
    const bool placed = placeAll();
    if (!self) return false;
    _placing = false;
    if (!placed) return false;
    // With synchronous creation this ends the loading here and may run a waiting request, whose
    // callbacks can destroy the view; hence the check on return.
    _ItemSettled();
    return static_cast<bool>(self);
}

void UIPagingView::_ItemSettled() {
    if (!_placing && _resLoadState == UIResLoadState::Loading && _loadedNum >= _lineItemNum) _LoadDone();
}

// Takes the longest parked item first. If its node has died, the record goes back to the pool and
// a new item is made.
void UIPagingView::_Create(int index) {
    if (!_unUseItem.empty()) {
        UIPagingViewItem* item = _unUseItem.front();
        _unUseItem.pop_front();
        if (item->node) {
            _Placed(item, index);
            return;
        }
        ObjPool::Reuse(item);
    }
    UIBehaviour* window = _ui.Get();
    if (!window) return;
    const std::string name = _NextName();
    Node* parent = content->node();
    if (_isSync) {
        Node* made = window->AddNewChildNow(parent, _itemCfgName, name);
        if (!made) {
            ++_loadedNum;  // nothing to wait for
            return;
        }
        auto* item = ObjPool::Get<UIPagingViewItem>();
        item->node = made;
        _Placed(item, index);
        return;
    }
    // The counter in the name makes the key unique. The entry is in place before the request, and
    // whichever callback comes first erases it, so a request is counted once at most.
    _loadingItems[name] = index;
    const Ref<UIPagingView> self(this);
    // An item that cannot be made counts as the sync path counts it, or the view would wait for it for good.
    const auto failed = [self, name] {
        UIPagingView* view = self.Get();
        if (!view) return;
        const auto found = view->_loadingItems.find(name);
        if (found == view->_loadingItems.end()) return;
        const auto wanted = view->_createdIndexs.find(found->second);
        view->_loadingItems.erase(found);
        if (wanted == view->_createdIndexs.end() || wanted->second != 0) return;  // a range no longer shown
        ++view->_loadedNum;
        view->_ItemSettled();
    };
    window->AddNewChild(
        parent, _itemCfgName, name,
        [self, name](Node* made) {
            UIPagingView* view = self.Get();
            if (!view) return;
            const auto found = view->_loadingItems.find(name);
            if (found == view->_loadingItems.end()) return;
            const int wantedIndex = found->second;
            view->_loadingItems.erase(found);
            auto* item = ObjPool::Get<UIPagingViewItem>();
            item->node = made;
            const auto wanted = view->_createdIndexs.find(wantedIndex);
            if (wanted == view->_createdIndexs.end() || wanted->second != 0) {
                // No longer wanted: kept for later.
                made->SetActive(false);
                view->_unUseItem.push_back(item);
                return;
            }
            view->_Placed(item, wantedIndex);
            if (self) view->_ItemSettled();
        },
        failed);
}

// Binds an item to an index, marks the index as filled and positions the node from the corner the
// content is aligned to. An item already in the list is not added twice.
void UIPagingView::_Placed(UIPagingViewItem* item, int index) {
    item->index = index;
    if (std::find(_listItem.begin(), _listItem.end(), item) == _listItem.end()) _listItem.push_back(item);
    _createdIndexs[index] = 1;
    Node* made = item->node.Get();
    if (made) {
        RectTransform* rect = made->rectTransform();
        const Vec2 anchor(horizontalAlignMent == HorizontalCellAlignment::Left ? 0.0f : 1.0f, 1.0f);
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot(anchor);
        rect->SetAnchoredPosition(GetLocalPositionByIndex(index));
    }
    // Counted before _Refresh, because the Lua callback there may destroy the view; nothing here
    // may touch a member after it.
    ++_loadedNum;
    _Refresh(item);
}

// Lua fills the item before it is shown, so a recycled node does not appear with its former
// content. The local Ref tells whether the node outlived the callback.
bool UIPagingView::_Refresh(UIPagingViewItem* item) {
    const Ref<Node> made = item->node;
    if (!made) return true;
    if (!UIBase::CallLuaFunc(_ui, _luaCallback, made->name(), item->index, _curPage, _maxPage)) return false;
    if (Node* alive = made.Get(); alive && !alive->activeSelf()) alive->SetActive(true);
    return true;
}

void UIPagingView::_Park(UIPagingViewItem* item) {
    if (Node* made = item->node.Get()) made->SetActive(false);
    // An index of -1 makes _UpdateItems skip the record if it is parked while the copied list is
    // being walked.
    item->index = -1;
    std::erase(_listItem, item);
    _unUseItem.push_back(item);
}

void UIPagingView::_ParkAll() {
    while (!_listItem.empty()) _Park(_listItem.back());
}

void UIPagingView::_LoadDone() {
    // Set before the waiting request runs, or UpdateView would see Loading and store it again.
    _resLoadState = UIResLoadState::Done;
    _RunParked();
}

void UIPagingView::_RunParked() {
    if (_tempCount < 0) return;
    // Emptied first, so the request runs once and UpdateView can use the slot anew, as it does
    // when a page is still turning. If the window is gone, the request is dropped.
    const int count = std::exchange(_tempCount, -1);
    if (UIBehaviour* window = _ui.Get()) {
        UpdateView(window, count, _tempPage, _itemCfgName, _namePrefix, _luaCallback);
    }
}

// Counts from 0 across the view's life: prefix "Item" gives Item_0, Item_1. Without a prefix the
// template's name is used.
std::string UIPagingView::_NextName() {
    return Format("{0}_{1}", _namePrefix.empty() ? _itemCfgName : _namePrefix, ++_count);
}

bool UIPagingView::Move2NextPage(bool isRight) {
    if (!_isInit || _maxPage < 1) return false;
    // A right swipe (or isRight) turns back on a left-aligned view, forward on a right-aligned one.
    const bool back = isRight == (horizontalAlignMent == HorizontalCellAlignment::Left);
    int page = _curPage;
    if (back) {
        if (page <= 1) return false;
        --page;
    } else {
        if (page >= _maxPage) return false;
        ++page;
    }
    // The current page and toggles change at once, before the content arrives, so a second call
    // during the glide aims one page further.
    _curPage = page;
    for (size_t at = 0; at < _pageItems.size(); ++at) {
        if (UIToggle* toggle = _pageItems[at].Get()) toggle->SetIsOnWithoutNotify(static_cast<int>(at) + 1 == page);
    }
    _DoMove(_PageX(page));
    return back ? page == 1 : page == _maxPage;
}

// Constant braking that ends at the target after MOVE_TIME: from d = a * t * t / 2, a distance of
// 525 gives a = 1050 / 0.36, about 2917, and a starting speed of 1750.
void UIPagingView::_DoMove(float x) {
    _toPos = x;
    const float distance = std::abs(x - content->anchoredPosition().x);
    _acceleratedSpeed = 2 * distance / (MOVE_TIME * MOVE_TIME);
    _velocity = MOVE_TIME * _acceleratedSpeed;
    _isMoving = true;
}

void UIPagingView::StopMove() {
    if (!_isMoving) return;
    content->SetAnchoredPosition({_toPos, content->anchoredPosition().y});
    _MoveComplete();
}

void UIPagingView::_MoveComplete() {
    _isMoving = false;
    // A waiting request goes first and rebuilds the items itself, so the refill below would be
    // wasted work.
    if (_tempCount >= 0) {
        _RunParked();
        return;
    }
    if (_resLoadState == UIResLoadState::Done && _FirstVisibleLine() != _curLineIndex) _UpdateItems();
}

void UIPagingView::Update() {
    // Released without a drag end: the drag ends where the pointer was let go.
    if (_isDraging && !Input::GetMouseButton(0) && Input::touchCount() == 0) _EndDrag(Input::mousePosition());
    if (!_isMoving || !content) return;
    const float dt = Clock::deltaTime();
    // Frame steps cover slightly less than the exact curve, so near the end the brake is eased to
    // let the content creep in. At speed 100 and 0.02 s frames, the limit is 2 * 2917 * 0.02 =
    // 117, and the brake drops to 100 / 0.6 = 167.
    if (_velocity <= 2 * _acceleratedSpeed * dt) _acceleratedSpeed = std::max(_velocity / MOVE_TIME, 90.0f);
    _velocity -= _acceleratedSpeed * dt;
    const float step = _velocity * dt;
    const float x = content->anchoredPosition().x;
    const float remaining = std::abs(_toPos - x);
    // Out of speed or within one step of the target: StopMove sets the exact position instead of
    // overshooting.
    if (_velocity <= 0 || remaining <= step) {
        StopMove();
        return;
    }
    content->SetAnchoredPosition({x + (_toPos > x ? step : -step), content->anchoredPosition().y});
    if (_resLoadState == UIResLoadState::Done && _FirstVisibleLine() != _curLineIndex) _UpdateItems();
}

void UIPagingView::OnBeginDrag(PointerEventData& data) {
    // Swipes are ignored until the first items are there and while a load runs.
    if (_resLoadState != UIResLoadState::Done || !IsActive()) return;
    _isDraging = true;
    _beginPos = data.position;
}

void UIPagingView::OnEndDrag(PointerEventData& data) {
    if (_isDraging) _EndDrag(data.position);
}

void UIPagingView::_EndDrag(Vec2 end) {
    // Cleared first, so the drag event and the fallback in Update cannot both turn the page.
    _isDraging = false;
    // From x 300 to 200 is a left swipe. Equal x values take the other branch and count as a right
    // swipe.
    if (_beginPos.x - end.x > 0) {
        _dragDirection = UIDragDirection::Left;
        Move2NextPage(false);
    } else {
        _dragDirection = UIDragDirection::Right;
        Move2NextPage(true);
    }
}

// Fills the parked list ahead of the first UpdateView, one item per frame to spread the cost. It
// runs only from the None state, so not after a load or an earlier preload.
void UIPagingView::PreloadItems(UIBehaviour* ui, const std::string& itemCfgName, const std::string& namePrefix) {
    if (_resLoadState != UIResLoadState::None || !ui || !viewPort || !content) return;
    _resLoadState = UIResLoadState::Preloading;
    _ui = ui;
    _itemCfgName = itemCfgName;
    _namePrefix = namePrefix;
    _Init();
    // Two columns more than are shown: 2 rows and 5 columns give 14 items.
    const int total = std::max(1, rows) * (_viewCount + 2);
    // The view and total are parameters, not captures: the lambda object is gone after this
    // statement, while parameters live in the coroutine's own frame.
    _preload = StartRoutine([](Ref<UIPagingView> self, int total) -> Routine {
        for (int made = 0; made < total; ++made) {
            co_await EndOfFrame{};
            UIPagingView* view = self.Get();
            if (!view) co_return;
            UIBehaviour* window = view->_ui.Get();
            Node* item =
                window ? window->AddNewChildNow(view->content->node(), view->_itemCfgName, view->_NextName()) : nullptr;
            if (!item) break;
            item->SetActive(false);
            auto* record = ObjPool::Get<UIPagingViewItem>();
            record->node = item;
            view->_unUseItem.push_back(record);
        }
        if (UIPagingView* view = self.Get()) {
            // The handle is dropped before _LoadDone, as the routine is ending and must not be
            // stopped later.
            view->_preload = {};
            view->_LoadDone();
        }
    }(Ref<UIPagingView>(this), total));
}

void UIPagingView::_StopPreload() {
    if (_resLoadState != UIResLoadState::Preloading) return;
    StopRoutine(_preload);
    _preload = {};
    _resLoadState = UIResLoadState::Done;
}

// Gives the item records back to the pool and releases the Lua functions. Creation callbacks still
// under way hold a Ref to the view and do nothing once it is gone.
void UIPagingView::OnDestroy() {
    StopAllRoutines();
    for (UIPagingViewItem* item : _listItem) ObjPool::Reuse(item);
    for (UIPagingViewItem* item : _unUseItem) ObjPool::Reuse(item);
    _listItem.clear();
    _unUseItem.clear();
    _luaCallback = {};
    _updateRectLuaCallback = {};
    _ui = {};
}

}  // namespace stage
