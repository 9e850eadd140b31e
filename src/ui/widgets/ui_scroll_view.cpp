/*
 * Runs a recycling list view and the timed scrolling of it. UpdateScrollView stores the request,
 * sizes the content for the whole count and has `_UpdateItems` keep active item nodes only for the
 * lines near the view, filling them through a Lua callback; scrolling comes back through
 * `_OnScroll`. Lua may destroy or re-enter the view, so `_isLoaded` is false during a rebuild,
 * calls made then wait in `_tmpCount`, and Refs are checked after callbacks. The movers wait out a
 * delay, then drive the content's position in LateUpdate through accelerate, cruise and decelerate
 * phases, with a Lua check deciding when cruising may end.
 */
#include "ui/widgets/ui_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "core/util/routine_utility.h"
#include "platform/engine/clock.h"
#include "platform/scene/node.h"
#include "platform/util/console.h"
#include "platform/util/format.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

STAGE_COMPONENT(UIScrollRect);
STAGE_COMPONENT(UIScrollView);
STAGE_COMPONENT(UIScrollViewMove);
STAGE_COMPONENT(UIScrollViewVerticalMove);

// ---- UIScrollRect ----

void UIScrollRect::SetScrollBarValue(float v) {
    // The routine outlives this call and the lambda object with it, so its values come in as
    // parameters, which the coroutine frame copies; captures would dangle. The rect may be gone a
    // frame later, hence the Ref.
    RoutineUtility::RunRoutine([](Ref<UIScrollRect> self, float v) -> Routine {
        co_await NextFrame{};
        UIScrollRect* rect = self.Get();
        if (!rect) co_return;
        v = std::clamp(v, 0.0f, 1.0f);
        if (rect->vertical) rect->SetVerticalScrollbarValue(v);
        if (rect->horizontal) rect->SetHorizontalScrollbarValue(v);
    }(Ref<UIScrollRect>(this), v));
}

void UIScrollRect::_SetBarValue(Scrollbar* bar, float v, int axis) {
    const Ref<UIScrollRect> self(this);
    if (bar) bar->SetValue(v);  // its listeners may move the content, or do anything else
    if (!self) return;
    axis == 0 ? SetHorizontalNormalizedPosition(v) : SetVerticalNormalizedPosition(v);
}

void UIScrollRect::SetContentAnchoredPos(Vec2 position) {
    if (RectTransform* rect = content.Get()) rect->SetAnchoredPosition(position);
}

// ---- UIScrollView ----

RectTransform* UIScrollView::rectTransform() const {
    return node()->rectTransform();
}

// Items per line: a line is a row in a vertical list and a column in a horizontal one. At least 1,
// since callers divide by it.
int UIScrollView::_PerLine() const {
    return std::max(1, _IsVertical() ? cols : rows);
}

float UIScrollView::_Step() const {
    return _IsVertical() ? cellSize.y + verticalSpaceing : cellSize.x + horizontalSpaceing;
}

float UIScrollView::_ViewExtent() const {
    Node* parent = node()->parent();
    RectTransform* view = parent ? parent->rectTransform() : nullptr;
    if (!view) return 0;
    return _IsVertical() ? view->rect().height : view->rect().width;
}

float UIScrollView::_ContentExtent() const {
    const Vec2 size = content->sizeDelta();
    return _IsVertical() ? size.y : size.x;
}

// Distance scrolled from the start, growing as the list advances. Left-aligned horizontal content
// moves to negative x, so x = -300 reads as 300; `_SetContentOffset` flips it back.
float UIScrollView::_ContentOffset() const {
    const Vec2 position = content->anchoredPosition();
    if (_IsVertical()) return position.y;
    return horizontalCellAlignMent == HorizontalCellAlignment::Left ? -position.x : position.x;
}

void UIScrollView::_SetContentOffset(float offset) {
    Vec2 position = content->anchoredPosition();
    if (_IsVertical()) {
        position.y = offset;
    } else {
        position.x = horizontalCellAlignMent == HorizontalCellAlignment::Left ? -offset : offset;
    }
    content->SetAnchoredPosition(position);
}

void UIScrollView::_Init() {
    if (_isInit) return;
    _isInit = true;
    RectTransform* rect = content.Get();
    rect->SetAnchoredPosition({0, 0});
    // Pinned to the corner that the list grows from.
    const bool fromRight = !_IsVertical() && horizontalCellAlignMent == HorizontalCellAlignment::Right;
    const Vec2 corner(fromRight ? 1.0f : 0.0f, 1.0f);
    // Read before the anchors change. With both on one corner, sizeDelta is the size itself, as
    // `_ContentExtent` takes it.
    const Vec2 size = rect->rect().size();
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    rect->SetPivot(corner);
    rect->SetSizeDelta(size);
    const float cell = _IsVertical() ? cellSize.y : cellSize.x;
    // Lines to keep, with one spare for when the first is partly scrolled out: a view of 500 and
    // cells of 120 give 5 + 1 = 6. Leaving out a positive spacing only adds lines.
    _viewCount = cell > 0 ? static_cast<int>(std::ceil(_ViewExtent() / cell)) + 1 : 1;
    _refreshMinNum = _PerLine();
    if (_isResetSizeToFit) {
        const int perLine = _PerLine();
        if (_IsVertical()) {
            // Shares the width among the columns: 340 with paddings of 10 each, spacing 10 and 3
            // columns gives 300 / 3 = 100. The cell's height is kept.
            const float across = size.x - paddingLeft - paddingRight - horizontalSpaceing * (perLine - 1);
            cellSize.x = std::max(0.0f, across / perLine);
        } else {
            const float across = size.y - paddingTop - paddingBottom - verticalSpaceing * (perLine - 1);
            cellSize.y = std::max(0.0f, across / perLine);
        }
    }
    UpdateContentSize(0);
    if (UIScrollRect* scroll = scrollRect.Get()) {
        scroll->onValueChanged.AddListener([self = Ref<UIScrollView>(this)](Vec2) {
            if (UIScrollView* view = self.Get()) view->_OnScroll();
        });
    }
}

void UIScrollView::UpdateContentSize(int count) {
    RectTransform* rect = content.Get();
    if (!rect) return;
    // Rounded up without adding first, which would overflow near the largest count.
    const int lines = count > 0 ? count / _PerLine() + (count % _PerLine() != 0 ? 1 : 0) : 0;
    const Vec2 own = rectTransform()->rect().size();
    if (_IsVertical()) {
        // Gaps lie only between lines: 4 lines of 100 with spacing 10 take 400 + 30, plus the
        // paddings.
        const float along = lines * cellSize.y + std::max(0, lines - 1) * verticalSpaceing + paddingTop + paddingBottom;
        rect->SetSizeDelta({own.x, std::max(0.0f, along)});
    } else {
        const float along =
            lines * cellSize.x + std::max(0, lines - 1) * horizontalSpaceing + paddingLeft + paddingRight;
        rect->SetSizeDelta({std::max(0.0f, along), own.y});
    }
}

void UIScrollView::UpdateScrollView(int count, const std::string& itemCfgName, const std::string& namePrefix,
                                    int lineIndex, LuaFunction callback) {
    _luaCallback = std::move(callback);
    _namePrefix = namePrefix;
    if (!scrollRect || !content) {
        Log::Err<UIScrollView>("scrollRect or content is null");
        return;
    }
    // Done before the name changes, because `_Park` files items under the current `_itemCfgName`.
    if (!_itemCfgName.empty() && _itemCfgName != itemCfgName) _ParkAll();
    _setLineIndex = lineIndex;
    _itemCfgName = itemCfgName;
    // Reached, for one, when an item callback calls back in during a rebuild: the count waits for
    // `_RunParked`, the rest is already stored.
    if (!_isLoaded) {
        _tmpCount = count;
        return;
    }
    _Init();
    if (count != _itemCount) {
        _itemCount = std::max(0, count);
        UpdateContentSize(_itemCount);
    }
    if (scrollRect->isDragging()) return;
    if (_itemCount <= 0) {
        _ParkAll();
        return;
    }
    // The offset is set before the rebuild, which derives the first line from it.
    _ApplyLineIndex();
    _UpdateItems(true);
}

void UIScrollView::SetLineIndex(int lineIndex) {
    _setLineIndex = lineIndex;
    if (content && scrollRect) _ApplyLineIndex();
}

void UIScrollView::_ApplyLineIndex() {
    // A one-shot request: -1 is none, -2 the end, 0 and up a line.
    const int request = std::exchange(_setLineIndex, -1);
    if (request < 0 && request != -2) return;
    scrollRect->StopMovement();
    const float room = std::max(0.0f, _ContentExtent() - _ViewExtent());
    _SetContentOffset(request == -2 ? room : std::min(_Step() * request, room));
}

int UIScrollView::_FirstVisibleLine() const {
    if (_viewCount >= _itemCount) return 0;
    const float offset = _ContentOffset();
    const float step = _Step();
    if (offset <= 0 || step <= 0) return 0;
    return static_cast<int>(std::floor(offset / step));
}

// Brings the items in line with the scroll position: parks those out of range, places those that
// stay and creates the rest. With `refreshAll` off, the staying ones are not filled again. False
// means that the view or its window is gone, so a caller must not go on using the view.
bool UIScrollView::_UpdateItems(bool refreshAll) {
    const Ref<UIScrollView> self(this);
    _isLoaded = false;
    const int perLine = _PerLine();
    const int line = _FirstVisibleLine();
    _curLineIndex = line;
    const int64_t first = static_cast<int64_t>(line) * perLine;
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(line + _viewCount) * perLine, _itemCount);
    _lineItemNum = static_cast<int>(std::max<int64_t>(0, end - first));
    // Walks from the back, because `_Park` erases the item from `_listItem`.
    for (size_t at = _listItem.size(); at-- > 0;) {
        UIScrollViewItem* item = _listItem[at];
        if (item->index < first || item->index >= end) _Park(item);
    }
    // The callbacks may update or destroy the view: each record is taken again by its generation.
    std::vector<PooledRef<UIScrollViewItem>> staying(_listItem.begin(), _listItem.end());
    for (const auto& ref : staying) {
        UIScrollViewItem* item = ref.Get();
        // A negative index means that an earlier callback had the item parked.
        if (!item || item->index < 0) continue;
        _Place(item);
        if (refreshAll && !_Refresh(item)) return false;
        if (!self) return false;
    }
    for (int64_t index = first; index < end; ++index) {
        if (_existItems.contains(static_cast<int>(index))) continue;
        bool alive = false;
        try {
            alive = _Create(static_cast<int>(index));
        } catch (...) {
            // A failed creation must not leave the view locked, or later updates would only be
            // parked.
            if (self) _isLoaded = true;
            throw;
        }
        if (!alive) return false;
    }
    // Set first, else the replayed call would park itself again.
    _isLoaded = true;
    _RunParked();
    return static_cast<bool>(self);
}

void UIScrollView::_RunParked() {
    if (_tmpCount < 0) return;
    // Emptied before the replay, whose own callbacks may park another call.
    const int count = std::exchange(_tmpCount, -1);
    UpdateScrollView(count, _itemCfgName, _namePrefix, _setLineIndex, _luaCallback);
}

bool UIScrollView::_Create(int index) {
    UIScrollViewItem* item = nullptr;
    if (auto* parked = FindValue(_unUseItem, _itemCfgName)) {
        while (!parked->empty() && !item) {
            item = parked->front();
            parked->pop_front();
            if (!item->node) ObjPool::Reuse(item);  // destroyed by a script meanwhile
        }
    }
    if (!item) {
        UIBehaviour* window = ui();
        const std::string name = Format("{0}_{1}", _namePrefix.empty() ? _itemCfgName : _namePrefix, _count++);
        Node* made = window ? window->AddNewChildNow(content->node(), _itemCfgName, name) : nullptr;
        if (!made || !made->rectTransform()) {
            throw std::runtime_error(Format("Item is null, assetName = {0}", _itemCfgName));
        }
        RectTransform* rect = made->rectTransform();
        const Vec2 anchor(horizontalCellAlignMent == HorizontalCellAlignment::Right ? 1.0f : 0.0f,
                          verticalCellAlignMent == VerticalCellAlignment::Bottom ? 0.0f : 1.0f);
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetPivot(anchor);
        rect->SetSizeDelta(cellSize);
        item = ObjPool::Get<UIScrollViewItem>();
        item->node = made;
    }
    item->index = index;
    _listItem.push_back(item);
    _existItems.insert(index);
    _Place(item);
    return _Refresh(item);
}

// Has Lua fill the item, then shows it, so that a reused node appears only with its new content.
// The node is held by its own Ref, as the callback may recycle the record. An item whose node is
// gone is skipped and does not stop the rebuild.
bool UIScrollView::_Refresh(UIScrollViewItem* item) {
    const Ref<UIScrollView> self(this);
    const Ref<Node> itemNode = item->node;
    if (!itemNode) return true;
    const bool windowAlive = UIBase::CallLuaFunc(Ref<UIBehaviour>(ui()), _luaCallback, itemNode->name(), item->index);
    if (!self || !windowAlive) return false;
    if (Node* made = itemNode.Get(); made && !made->activeSelf()) made->SetActive(true);
    return static_cast<bool>(self);
}

void UIScrollView::_Place(UIScrollViewItem* item) const {
    if (Node* made = item->node.Get()) made->rectTransform()->SetAnchoredPosition(GetLocalPositionByIndex(item->index));
}

Vec2 UIScrollView::GetLocalPositionByIndex(int index) const {
    const int perLine = _PerLine();
    const int line = index / perLine;
    int place = index % perLine;
    if (isRTL) place = perLine - 1 - place;
    const float stepX = cellSize.x + horizontalSpaceing;
    const float stepY = cellSize.y + verticalSpaceing;
    const int column = _IsVertical() ? place : line;
    const int row = _IsVertical() ? line : place;
    float x = column * stepX + (isRTL ? paddingRight : paddingLeft);
    float y = row * stepY + paddingTop;
    const auto h = static_cast<int>(horizontalCellAlignMent);
    const auto v = static_cast<int>(verticalCellAlignMent);
    if ((h != 0 && h != 1) || (v != 0 && v != 1)) Console::Err("arrangement error");
    if (h == 1) x = -x;
    if (v == 0) y = -y;
    return {x, y};
}

void UIScrollView::_Park(UIScrollViewItem* item) {
    if (Node* made = item->node.Get()) made->SetActive(false);
    // Needs the index before it is set to -1, the mark of a parked item.
    _existItems.erase(item->index);
    item->index = -1;
    std::erase(_listItem, item);
    _unUseItem[_itemCfgName].push_back(item);
}

void UIScrollView::_ParkAll() {
    while (!_listItem.empty()) _Park(_listItem.back());
}

void UIScrollView::Clear() {
    _ParkAll();
}

void UIScrollView::_OnScroll() {
    if (!_isInit || !_isLoaded || _itemCount <= _viewCount || !content) return;
    // Until the first line changes, the kept items still cover the view and nothing is rebuilt.
    if (_FirstVisibleLine() == _curLineIndex) return;
    _UpdateItems(false);
}

// Returns only the records to the pool; the item nodes are not destroyed here.
void UIScrollView::OnDestroy() {
    for (UIScrollViewItem* item : _listItem) ObjPool::Reuse(item);
    _listItem.clear();
    for (auto& [name, parked] : _unUseItem) {
        for (UIScrollViewItem* item : parked) ObjPool::Reuse(item);
    }
    _unUseItem.clear();
    _existItems.clear();
    _luaCallback = {};
    BusinessUI::OnDestroy();
}

// ---- UIScrollViewMove ----

void UIScrollViewMove::BeginMove(int delayTime, LuaFunction checkComplete, LuaFunction onComplete) {
    _checkComplete = std::move(checkComplete);
    _onComplete = std::move(onComplete);
    _CancelTimer();
    if (delayTime <= 0) {
        BeginDoMove();
        return;
    }
    const Ref<UIScrollViewMove> self(this);
    _timerId = StaticTimerHeap::AddMillisecondTimer(delayTime, 0, [self] {
        if (UIScrollViewMove* move = self.Get()) {
            // The timer has fired, so `_CancelTimer` must not remove its id later.
            move->_timerId = 0;
            move->BeginDoMove();
        }
    });
}

// No check, no window or a check that raises an error counts as yes, so that the run can end. The
// function is copied because the call may replace it.
bool UIScrollViewMove::IsCanComplete() {
    if (!_checkComplete) return true;
    UIBehaviour* window = ui();
    if (!window || window->isDestroyed()) return true;
    const LuaFunction check = _checkComplete;
    try {
        return check.Invoke<bool>(window->luaUI());
    } catch (const LuaError& error) {
        LogUICallbackError(error);
        return true;
    }
}

void UIScrollViewMove::CallOnComplete() {
    if (!_onComplete) return;
    UIBase::CallLuaFunc(Ref<UIBehaviour>(ui()), _onComplete);
}

void UIScrollViewMove::_CancelTimer() {
    if (_timerId != 0) StaticTimerHeap::RemoveTimer(_timerId);
    _timerId = 0;
}

// A start still waiting is dropped, not postponed.
void UIScrollViewMove::OnDisable() {
    _CancelTimer();
}

void UIScrollViewMove::OnDestroy() {
    _CancelTimer();
    _checkComplete = {};
    _onComplete = {};
    BusinessUI::OnDestroy();
}

// ---- UIScrollViewVerticalMove ----

RectTransform* UIScrollViewVerticalMove::_Content() const {
    UIScrollView* view = _scrollView.Get();
    return view ? view->content.Get() : nullptr;
}

void UIScrollViewVerticalMove::BeginDoMove() {
    if (!_scrollView) _scrollView = node()->GetComponent<UIScrollView>();
    RectTransform* content = _Content();
    if (!content) {
        Log::Err<UIScrollViewVerticalMove>("The scroll view or its content is missing");
        return;
    }
    UIScrollView* view = _scrollView.Get();
    if (_moveDir == MoveDir::Tail2Head) {
        // The run starts at the end of the list, so the offset is read after this jump. From 1000
        // with shares of 0.2 and 0.3, speeding up ends at 800 and braking begins at 300.
        view->SetLineIndex(-2);
        _beginPos = content->anchoredPosition().y;
        _endPos = 0;
        _dir = -1;
        _acceleratePos = _beginPos - _beginPos * _accelerateDisPercent;
        _decelerationPos = _beginPos - _beginPos * (1 - _decelerationDisPercent);
    } else {
        view->SetLineIndex(0);
        Node* parent = view->node()->parent();
        const float viewHeight = parent && parent->rectTransform() ? parent->rectTransform()->rect().height : 0;
        _beginPos = 0;
        _endPos = content->rect().height - viewHeight;
        _dir = 1;
        _acceleratePos = _endPos * _accelerateDisPercent;
        _decelerationPos = _endPos * (1 - _decelerationDisPercent);
    }
    const float distance = std::abs(_acceleratePos - _beginPos);
    // From v² = u² + 2as: going from 200 to 1000 over a distance of 400 needs 960000 / 800 = 1200.
    // A zero distance gets no acceleration instead of a division by zero.
    _addSpeedVal = distance > 0 ? (_maxSpeed * _maxSpeed - _minSpeed * _minSpeed) / (2 * distance) : 0;
    _curSpeed = _minSpeed;
    _phase = Phase::Accelerate;
    SetFlag(IS_BEGIN);
}

// Does not halt the list: it slows toward `_minSpeed` and still runs on to `_endPos`, where the
// completion is called.
void UIScrollViewVerticalMove::SetStop() {
    _phase = Phase::Decelerate;
}

void UIScrollViewVerticalMove::_MoveTo(float y) {
    RectTransform* content = _Content();
    Vec2 position = content->anchoredPosition();
    position.y = y;
    content->SetAnchoredPosition(position);
}

void UIScrollViewVerticalMove::_Finish() {
    _MoveTo(_endPos);
    // Cleared first: the completion may begin the next run.
    RemoveFlag(IS_BEGIN);
    // Taken out before the call, which may set new callbacks or destroy this component; no member
    // is touched after it.
    const LuaFunction onComplete = std::exchange(_onComplete, {});
    _checkComplete = {};
    if (onComplete) UIBase::CallLuaFunc(Ref<UIBehaviour>(ui()), onComplete);
}

void UIScrollViewVerticalMove::LateUpdate() {
    if (!IsSetFlag(IS_BEGIN)) return;
    RectTransform* content = _Content();
    if (!content) {
        RemoveFlag(IS_BEGIN);
        return;
    }
    const float dt = Clock::deltaTime();
    const float y = content->anchoredPosition().y;
    switch (_phase) {
        case Phase::Accelerate: {
            _curSpeed = std::min(_curSpeed + _addSpeedVal * dt, _maxSpeed);
            const float next = y + _curSpeed * dt * _dir;
            if (_Before(next, _acceleratePos)) {
                _MoveTo(next);
            } else if (!_Before(next, _endPos)) {
                _Finish();
            } else {
                _phase = Phase::Cruise;
                _curSpeed = _maxSpeed;
            }
            break;
        }
        case Phase::Cruise: {
            const float next = y + _curSpeed * dt * _dir;
            if (_Before(next, _decelerationPos)) {
                _MoveTo(next);
                break;
            }
            const Ref<UIScrollViewVerticalMove> self(this);
            const bool canComplete = IsCanComplete();
            // The check ran Lua, which may have destroyed or disabled this mover or removed the
            // content.
            if (!self || !IsSetFlag(IS_BEGIN) || !_Content()) break;
            if (!canComplete) {
                // Not allowed to end yet: jumps back to the middle of the cruise. With bounds of
                // 200 and 700 it resumes at 450 and asks again on reaching 700.
                _MoveTo((_acceleratePos + _decelerationPos) / 2);
            } else if (_Before(next, _endPos)) {
                const float distance = std::abs(_endPos - _decelerationPos);
                _addSpeedVal = distance > 0 ? (_curSpeed * _curSpeed - _minSpeed * _minSpeed) / (2 * distance) : 0;
                _phase = Phase::Decelerate;
            } else {
                _Finish();
            }
            break;
        }
        case Phase::Decelerate: {
            _curSpeed = std::max(_curSpeed - _addSpeedVal * dt, _minSpeed);
            const float next = y + _curSpeed * dt * _dir;
            if (_Before(next, _endPos)) {
                _MoveTo(next);
            } else {
                _Finish();
            }
            break;
        }
    }
}

// Cuts a run short at its end position without calling the completion.
void UIScrollViewVerticalMove::OnDisable() {
    UIScrollViewMove::OnDisable();
    if (!IsSetFlag(IS_BEGIN)) return;
    if (_Content()) _MoveTo(_endPos);
    RemoveFlag(IS_BEGIN);
}

}  // namespace stage
