#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/drag_behaviour.h"
#include "platform/lua/lua.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/string_map.h"
#include "ui/widgets/ui_scroll_view.h"

namespace stage {

class UIBehaviour;
class UIToggle;

enum class UIResLoadState { None = 0, Preloading = 1, Loading = 2, Done = 3 };
enum class UIDragDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

/// An item of a paging view: its node and its index (-1 parked).
struct UIPagingViewItem : UIScrollViewItem {};

/// A horizontal list turned page by page, by swipes or by Lua, with optional page toggles. Items are laid out in
/// columns of `rows`; a page holds `_viewCount` columns. Items are copies of a UI-table template, made at once or,
/// with `_isSync` off, one frame later; requests that arrive while items load or a page turns wait and run once.
/// Lua callbacks: items get (window table, item name, index, current page, page count); the rectangle callback
/// (window table, current page, page count) whenever the shown items change.
class UIPagingView : public DragBehaviour {
public:
    HorizontalCellAlignment horizontalAlignMent = HorizontalCellAlignment::Left;
    Vec2 cellSize{100, 100};
    int rows = 1;
    float horizontalSpaceing = 5, verticalSpaceing = 5;
    bool disabledDragingAnim = false;
    bool isVerticalAlignMent = false;
    float switchRate = 0.25f;
    float moveTime = 0.2f;
    Ref<RectTransform> viewPort;
    Ref<RectTransform> content;
    Ref<Node> pageContainer;
    Ref<Node> pageTemplate;
    bool _isSync = true;

    void UpdateView(UIBehaviour* ui, int count, int page, const std::string& itemCfgName, const std::string& namePrefix,
                    LuaFunction callback);
    void PreloadItems(UIBehaviour* ui, const std::string& itemCfgName, const std::string& namePrefix);
    /// Turns one page; true when the view then stands at the end in that direction, false when nothing moved.
    bool Move2NextPage(bool isRight);
    void StopMove();
    void SetUpdateRectCallback(LuaFunction callback) { _updateRectLuaCallback = std::move(callback); }
    Vec2 GetLocalPositionByIndex(int index) const;
    bool IsActive() const;

    int curPage() const { return _curPage; }
    int maxPage() const { return _maxPage; }
    bool isMoving() const { return _isMoving; }
    UIResLoadState loadState() const { return _resLoadState; }
    int createdCount() const { return _count + 1; }

    void Awake() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Update() override;
    void OnDestroy() override;

private:
    float _Stride() const { return cellSize.x + horizontalSpaceing; }
    float _PageX(int page) const;
    void _Init();
    int _FirstVisibleLine() const;
    void _GoToPage(int page);
    void _UpdatePages();
    /// False when a callback destroyed the view.
    bool _UpdateItems();
    void _Create(int index);
    void _Placed(UIPagingViewItem* item, int index);
    bool _Refresh(UIPagingViewItem* item);
    void _Park(UIPagingViewItem* item);
    void _ParkAll();
    /// Ends `Loading` once every wanted item is placed or failed, unless the items are still being gone through.
    void _ItemSettled();
    void _LoadDone();
    void _RunParked();
    void _DoMove(float x);
    void _MoveComplete();
    void _EndDrag(Vec2 end);
    void _StopPreload();
    std::string _NextName();

    bool _isInit = false;
    bool _isDraging = false;
    bool _isMoving = false;
    bool _placing = false;
    UIResLoadState _resLoadState = UIResLoadState::None;
    int _viewCount = 5;
    int _itemCount = 0;
    int _curLineIndex = -1;
    int _lineItemNum = 0;
    int _loadedNum = 0;
    int _maxPage = 0;
    int _curPage = 1;
    int _tempCount = -1;
    int _tempPage = 1;
    float _velocity = 0, _acceleratedSpeed = 0;
    std::string _itemCfgName;
    std::string _namePrefix;
    int _count = -1;
    UIDragDirection _dragDirection = UIDragDirection::None;
    float _toPos = 0;
    Vec2 _beginPos{0, 0};
    Ref<UIBehaviour> _ui;
    LuaFunction _luaCallback;
    LuaFunction _updateRectLuaCallback;
    std::vector<UIPagingViewItem*> _listItem;
    std::map<int, int> _createdIndexs;
    std::vector<Ref<UIToggle>> _pageItems;
    std::deque<UIPagingViewItem*> _unUseItem;
    StringMap<int> _loadingItems;
    RoutineHandle _preload;

public:
    static constexpr auto FIELDS = std::tuple{Field("horizontalAlignMent", &UIPagingView::horizontalAlignMent),
                                              Field("cellSize", &UIPagingView::cellSize),
                                              Field("rows", &UIPagingView::rows),
                                              Field("horizontalSpaceing", &UIPagingView::horizontalSpaceing),
                                              Field("verticalSpaceing", &UIPagingView::verticalSpaceing),
                                              Field("disabledDragingAnim", &UIPagingView::disabledDragingAnim),
                                              Field("isVerticalAlignMent", &UIPagingView::isVerticalAlignMent),
                                              Field("switchRate", &UIPagingView::switchRate),
                                              Field("moveTime", &UIPagingView::moveTime),
                                              Field("viewPort", &UIPagingView::viewPort),
                                              Field("content", &UIPagingView::content),
                                              Field("pageContainer", &UIPagingView::pageContainer),
                                              Field("template", &UIPagingView::pageTemplate),
                                              Field("isSync", &UIPagingView::_isSync)};
};

}  // namespace stage
