#pragma once

#include <cstdint>

#include "platform/input/event_system.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "ui/window/ui_def.h"
#include "ui/window/ui_pointer_timers.h"

namespace stage {

class DragBehaviour;
class Graphic;
class RectTransform;
class UIBehaviour;
class UIButton;

/// The base of the components that turn the engine's pointer callbacks on a widget into its window's events.
class UIEventListenerBase : public Component {
public:
    virtual void SetEvent(UIEventType type) { _events |= UIEventBit(type); }
    /// Binds the window and makes the node a raycast target (adding an invisible graphic when it has none).
    virtual void SetEventUI(UIBehaviour* ui);
    virtual void ResetEvent(UIEventType type) { _events &= ~UIEventBit(type); }
    bool IsEventSet(UIEventType type) const { return (_events & UIEventBit(type)) != 0; }
    /// The button is interactable or absent, the window is bound and the bit set.
    bool IsEventValid(UIEventType type) const;
    UIBehaviour* eventUI() const;

protected:
    Ref<UIBehaviour> _eventUI;
    uint32_t _events = 0;
    Ref<Graphic> _graphic;
    Ref<UIButton> _button;
};

/// Click, DoubleClick and Url on a widget without a button.
class UIClickEventListener : public UIEventListenerBase, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

private:
    ClickSorter _clicks;
};

/// Press and LongPress on a widget without a button.
class UIPressEventListener : public UIEventListenerBase, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

private:
    LongPressTimer _longPress;
    Vec2 _pressPos{0, 0};
};

class UIDragEventListener : public UIEventListenerBase,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
};

/// The general listener: Hover, and any type that the others do not serve.
class UIEventListener : public UIEventListenerBase, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void SetEventUI(UIBehaviour* ui) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
};

enum class DragType { Self = 0, Clone = 1, ImageId = 2, RawImageId = 3 };
enum class DragState { None = 0, Press = 1, WaitHold = 2, BeginDraging = 3, Draging = 4 };

/// A widget that Lua registered for BeginDragDrop or EndDragDrop: pressing (and holding) it picks it up, a proxy
/// follows the finger, and the release reports what lies under it. Drags that are not a drag and drop go to the
/// nearest scrolling ancestor.
class UIDragDropItem : public UIEventListenerBase,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    void SetDragType(DragType type, int val) {
        _dragType = type;
        _dragTypeVal = val;
    }
    void SetScale(float x, float y) { _scale = {x, y, 1}; }
    /// Ends any drag at once, without EndDragDrop.
    void Cancel();
    bool isDragging() const { return _state == DragState::BeginDraging || _state == DragState::Draging; }
    DragState state() const { return _state; }

    void SetEventUI(UIBehaviour* ui) override;
    void ResetEvent(UIEventType type) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    int pressAndHoldTime = 0;
    Ref<RectTransform> container;

    static constexpr auto FIELDS = std::tuple{Field("pressAndHoldTime", &UIDragDropItem::pressAndHoldTime),
                                              Field("container", &UIDragDropItem::container)};

private:
    bool _IsValid() const;
    void _StartDragging(Vec2 position);
    void _StopDragging(Vec2 position);
    void _ResetProxy();
    Vec3 _PointerInProxySpace(Vec2 position) const;
    void _EndWithoutTarget();

    Vec3 _scale{1.2f, 1.2f, 1};
    DragType _dragType = DragType::Clone;
    int _dragTypeVal = 0;
    Ref<Node> _parent;
    Vec3 _beginPos{0};
    int _siblingIndex = 0;
    Ref<RectTransform> _dragObj;
    Ref<DragBehaviour> _dragHandler;
    bool _dragHandlerFound = false;
    int _holdTimerId = 0;
    DragState _state = DragState::None;
    Vec2 _lastPosition{0, 0};
};

}  // namespace stage
