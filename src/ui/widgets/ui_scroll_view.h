#pragma once

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/pool/obj_pool.h"
#include "platform/controls/scroll_rect.h"
#include "platform/lua/lua.h"
#include "platform/util/string_map.h"
#include "ui/widgets/business_ui.h"

namespace stage {

/// The scroll rectangle of the client's lists: a scroll rect whose bar value can be set for the next frame.
class UIScrollRect : public ScrollRect {
public:
    /// On the next frame, whether or not the game clock runs: v (clamped to 0..1) along each axis that scrolls.
    void SetScrollBarValue(float v);
    /// The axis's bar takes v, telling its listeners when its value changed; the content moves to v, bar or not.
    void SetVerticalScrollbarValue(float v) { _SetBarValue(verticalScrollbar(), v, 1); }
    void SetHorizontalScrollbarValue(float v) { _SetBarValue(horizontalScrollbar(), v, 0); }
    void SetContentAnchoredPos(Vec2 position);

private:
    void _SetBarValue(Scrollbar* bar, float v, int axis);
};

/// A shown or parked item of a scroll view: its node and its index (-1 parked).
struct UIScrollViewItem : IReusableObj {
    Ref<Node> node;
    int index = -1;
    void OnReuse() override {
        node = {};
        index = -1;
    }
};

enum class ScrollAlignment { Horizontal = 0, Vertical = 1 };
STAGE_ENUM_NAMES(ScrollAlignment, Horizontal, Vertical);
enum class HorizontalCellAlignment { Left = 0, Right = 1 };
STAGE_ENUM_NAMES(HorizontalCellAlignment, Left, Right);
enum class VerticalCellAlignment { Top = 0, Bottom = 1 };
STAGE_ENUM_NAMES(VerticalCellAlignment, Top, Bottom);

/// A virtualised grid of items, copies of a UI-table template that a Lua callback fills. The view sits on the content
/// node of its scroll rectangle; its parent's rectangle is the viewport. Only the items of the visible lines, plus
/// one line, exist: items that scroll out are parked, inactive, and reused by the next request of the same template.
/// The Lua callback gets (window table, item node name, 0-based index) for each item placed or refreshed; it may
/// update the view again (the request waits until the present one ends) or destroy the window.
class UIScrollView : public BusinessUI {
public:
    ScrollAlignment alignment = ScrollAlignment::Vertical;
    HorizontalCellAlignment horizontalCellAlignMent = HorizontalCellAlignment::Left;
    VerticalCellAlignment verticalCellAlignMent = VerticalCellAlignment::Top;
    bool isRTL = false;
    Vec2 cellSize{100, 100};
    int rows = 1, cols = 1;
    float horizontalSpaceing = 0, verticalSpaceing = 0;
    Ref<UIScrollRect> scrollRect;
    Ref<RectTransform> content;
    bool _isResetSizeToFit = false;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    /// lineIndex: -1 keeps the position, -2 scrolls to the end, a line ≥ 0 scrolls to that line.
    void UpdateScrollView(int count, const std::string& itemCfgName, const std::string& namePrefix, int lineIndex,
                          LuaFunction callback);
    void SetLineIndex(int lineIndex);
    void SetCallback(LuaFunction callback) { _luaCallback = std::move(callback); }
    void UpdateContentSize(int count);
    Vec2 GetLocalPositionByIndex(int index) const;
    /// Parks every item.
    void Clear();
    RectTransform* rectTransform() const;

    int itemCount() const { return _itemCount; }
    int viewCount() const { return _viewCount; }
    int curLineIndex() const { return _curLineIndex; }
    /// Items ever created: the nodes that the view holds.
    int createdCount() const { return _count; }
    size_t shownCount() const { return _listItem.size(); }

    void OnDestroy() override;

private:
    int _PerLine() const;
    bool _IsVertical() const { return alignment == ScrollAlignment::Vertical; }
    float _Step() const;
    float _ViewExtent() const;
    float _ContentExtent() const;
    float _ContentOffset() const;
    void _SetContentOffset(float offset);
    void _Init();
    void _ApplyLineIndex();
    int _FirstVisibleLine() const;
    /// Parks what left the window and places what entered; `refreshAll` refreshes the items that stay too. False when
    /// a callback destroyed the view.
    bool _UpdateItems(bool refreshAll);
    bool _Create(int index);
    bool _Refresh(UIScrollViewItem* item);
    void _Place(UIScrollViewItem* item) const;
    void _Park(UIScrollViewItem* item);
    void _ParkAll();
    void _OnScroll();
    void _RunParked();

    bool _isInit = false;
    bool _isLoaded = true;
    int _viewCount = 0;
    int _itemCount = 0;
    int _tmpCount = -1;
    int _curLineIndex = 0;
    int _setLineIndex = -1;
    int _lineItemNum = 0;
    int _refreshMinNum = 0;
    int _count = 0;
    std::string _itemCfgName;
    std::string _namePrefix;
    LuaFunction _luaCallback;
    std::vector<UIScrollViewItem*> _listItem;
    std::unordered_set<int> _existItems;
    StringMap<std::deque<UIScrollViewItem*>> _unUseItem;

public:
    static constexpr auto FIELDS = std::tuple{Field("alignment", &UIScrollView::alignment),
                                              Field("horizontalCellAlignMent", &UIScrollView::horizontalCellAlignMent),
                                              Field("verticalCellAlignMent", &UIScrollView::verticalCellAlignMent),
                                              Field("isRTL", &UIScrollView::isRTL),
                                              Field("cellSize", &UIScrollView::cellSize),
                                              Field("rows", &UIScrollView::rows),
                                              Field("cols", &UIScrollView::cols),
                                              Field("horizontalSpaceing", &UIScrollView::horizontalSpaceing),
                                              Field("verticalSpaceing", &UIScrollView::verticalSpaceing),
                                              Field("scrollRect", &UIScrollView::scrollRect),
                                              Field("content", &UIScrollView::content),
                                              Field("isResetSizeToFit", &UIScrollView::_isResetSizeToFit),
                                              Field("paddingLeft", &UIScrollView::paddingLeft),
                                              Field("paddingRight", &UIScrollView::paddingRight),
                                              Field("paddingTop", &UIScrollView::paddingTop),
                                              Field("paddingBottom", &UIScrollView::paddingBottom)};
};

/// Scrolls a list by itself, after a delay, and asks Lua whether it may stop.
class UIScrollViewMove : public BusinessUI {
public:
    /// delayTime in ms; both functions are called with the window's table.
    void BeginMove(int delayTime, LuaFunction checkComplete, LuaFunction onComplete);
    /// True without a check function, else what the check function answers (a Lua error allows the stop).
    bool IsCanComplete();
    void CallOnComplete();
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void BeginDoMove() {}
    void _CancelTimer();

    int _timerId = 0;
    LuaFunction _checkComplete;
    LuaFunction _onComplete;
};

enum class MoveDir { Head2Tail = 0, Tail2Head = 1 };
STAGE_ENUM_NAMES(MoveDir, Head2Tail, Tail2Head);

/// Runs the content of the node's scroll view from one end to the other: speeding up from `_minSpeed` to `_maxSpeed`
/// over the first share of the way, cruising, then, once Lua allows the stop, slowing down to the end. While Lua
/// does not allow it, the list spins on in its middle part.
class UIScrollViewVerticalMove : public UIScrollViewMove {
public:
    MoveDir _moveDir = MoveDir::Tail2Head;
    float _minSpeed = 20, _maxSpeed = 100;
    float _accelerateDisPercent = 0.2f, _decelerationDisPercent = 0.1f;

    void BeginDoMove() override;
    /// Starts slowing down at once.
    void SetStop();
    bool isRunning() const { return IsSetFlag(IS_BEGIN); }
    void LateUpdate() override;
    void OnDisable() override;

private:
    enum class Phase { Accelerate, Cruise, Decelerate };
    RectTransform* _Content() const;
    /// Whether y is still short of the point in the direction of the move.
    bool _Before(float y, float point) const { return _dir * (point - y) > 0; }
    void _MoveTo(float y);
    void _Finish();

    float _beginPos = 0, _endPos = 0, _dir = 1;
    float _acceleratePos = 0, _decelerationPos = 0;
    float _curSpeed = 0, _addSpeedVal = 0;
    Phase _phase = Phase::Accelerate;
    Ref<UIScrollView> _scrollView;

public:
    static constexpr auto FIELDS = std::tuple{
        Field("moveDir", &UIScrollViewVerticalMove::_moveDir), Field("minSpeed", &UIScrollViewVerticalMove::_minSpeed),
        Field("maxSpeed", &UIScrollViewVerticalMove::_maxSpeed),
        Field("accelerateDisPercent", &UIScrollViewVerticalMove::_accelerateDisPercent),
        Field("decelerationDisPercent", &UIScrollViewVerticalMove::_decelerationDisPercent)};
};

}  // namespace stage
