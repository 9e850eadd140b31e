/*
 * Turns pointer callbacks on a widget into calls on the window bound through SetEventUI. The
 * click, press, drag and hover listeners test IsEventValid before each call, so a disabled button,
 * a lost window or a cleared event bit silences them. The drag-and-drop item is a state machine: a
 * press leads to Press or WaitHold, picking up to BeginDraging, the first move to Draging, and
 * release or Cancel back to None. While its state is None or WaitHold, drags go to a scrolling
 * ancestor instead. Window hooks may destroy the listener, so state is settled or a Ref is held
 * around them.
 */
#include "ui/window/ui_event_listeners.h"

#include <vector>

#include "base/time/timer_heap.h"
#include "base/util/log.h"
#include "base/util/stage_ext.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/controls/drag_behaviour.h"
#include "platform/input/input.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/atlas/ui_atlas_mgr.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_raw_image.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"
#include "ui/window/ui_layer_mgr.h"
#include "ui/window/ui_mgr.h"
#include "ui/window/ui_pointer_timers.h"

namespace stage {

STAGE_COMPONENT(UIClickEventListener);
STAGE_COMPONENT(UIPressEventListener);
STAGE_COMPONENT(UIDragEventListener);
STAGE_COMPONENT(UIEventListener);
STAGE_COMPONENT(UIDragDropItem);

namespace {

// The nearest DragBehaviour on the node's ancestors, below the window's node.
DragBehaviour* FindDragHandler(Node* node, const UIBehaviour* ui) {
    // The walk starts at the parent, so for the window's own node it would never meet its stopping
    // point and could pick up a handler outside the window.
    if (!ui || node == ui->node()) return nullptr;
    for (Node* up = node->parent(); up && up != ui->node(); up = up->parent()) {
        if (auto* handler = up->GetComponent<DragBehaviour>()) return handler;
    }
    return nullptr;
}

}  // namespace

UIBehaviour* UIEventListenerBase::eventUI() const {
    return _eventUI.Get();
}

void UIEventListenerBase::SetEventUI(UIBehaviour* ui) {
    _eventUI = ui;
    Graphic* graphic = node()->GetComponent<Graphic>();
    if (!graphic) graphic = node()->AddComponent<Empty4Raycast>();
    graphic->raycastTarget = true;
    _graphic = graphic;
    // The button is looked up only here. One added to the node later is not consulted by
    // IsEventValid until the window is bound again.
    auto* button = node()->GetComponent<UIButton>();
    _button = button;
    if (button) button->SetHasEventListener(true);
}

bool UIEventListenerBase::IsEventValid(UIEventType type) const {
    const UIButton* button = _button.Get();
    return (!button || button->IsInteractable()) && _eventUI && IsEventSet(type);
}

// ---- Click ----

void UIClickEventListener::OnPointerClick(PointerEventData& data) {
    UIBehaviour* ui = _eventUI.Get();
    // A release that ends a drag is not a click.
    if (data.dragging || !ui || !ui->IsRespondClickEvents()) return;
    // The flag is true only when both kinds are wanted; with Click or DoubleClick alone it is
    // false. The callbacks test validity again because the window, button or bits may have changed
    // by the time they run.
    _clicks.Sort(
        *this, data, IsEventValid(UIEventType::Click) && IsEventValid(UIEventType::DoubleClick),
        [this](const PointerEventData& click) {
            if (IsEventValid(UIEventType::Click)) _eventUI->OnUIClick(node(), click);
        },
        [this](const PointerEventData& click) {
            if (IsEventValid(UIEventType::DoubleClick)) _eventUI->OnUIDoubleClick(node(), click);
        });
}

void UIClickEventListener::OnDisable() {
    _clicks.Cancel();
}

// ---- Press ----

void UIPressEventListener::OnPointerDown(PointerEventData& data) {
    // OnUIPress runs window code that may destroy this listener. The Ref then reads as null, and
    // no member may be touched after that.
    const Ref<UIPressEventListener> self(this);
    _pressPos = data.position;
    _longPress.Cancel();
    if (IsEventValid(UIEventType::Press)) _eventUI->OnUIPress(node(), data, true);
    if (!self || !IsEventValid(UIEventType::LongPress)) return;
    // Validity is tested when the hold completes, not only when it is armed. The window gets the
    // position of the press, not where the finger is by then.
    _longPress.Arm(*this, [this] {
        if (IsEventValid(UIEventType::LongPress)) _eventUI->OnUILongPress(node(), _pressPos, true);
    });
}

void UIPressEventListener::OnPointerUp(PointerEventData& data) {
    const Ref<UIPressEventListener> self(this);
    // Release comes first in the test so that it runs on every pointer up, even if LongPress has
    // been unregistered since the press. The long press is closed before the press, the reverse of
    // the order in which they began.
    if (_longPress.Release() && IsEventValid(UIEventType::LongPress)) {
        _eventUI->OnUILongPress(node(), _pressPos, false);
        if (!self) return;
    }
    if (IsEventValid(UIEventType::Press)) _eventUI->OnUIPress(node(), data, false);
}

void UIPressEventListener::OnDisable() {
    _longPress.Cancel();
}

// ---- Drag ----

void UIDragEventListener::OnBeginDrag(PointerEventData& data) {
    // Each phase is tested on its own bit, so a window registered for EndDrag alone gets the end
    // without a begin.
    if (IsEventValid(UIEventType::BeginDrag)) _eventUI->OnUIBeginDrag(node(), data.position);
}

void UIDragEventListener::OnDrag(PointerEventData& data) {
    if (IsEventValid(UIEventType::Drag)) _eventUI->OnUIDrag(node(), data.position);
}

void UIDragEventListener::OnEndDrag(PointerEventData& data) {
    if (IsEventValid(UIEventType::EndDrag)) _eventUI->OnUIEndDrag(node(), data.position);
}

// ---- General ----

void UIEventListener::SetEventUI(UIBehaviour* ui) {
    // Unlike the base version, this adds no graphic and does not tell the button that it has a
    // listener. A widget without a graphic is still bound, with an error logged.
    _eventUI = ui;
    if (Graphic* graphic = node()->GetComponent<Graphic>()) {
        graphic->raycastTarget = true;
        _graphic = graphic;
    } else {
        Log::Err<UIEventListener>("{0} has no graphic to take raycasts", node()->name());
    }
    _button = node()->GetComponent<UIButton>();
}

void UIEventListener::OnPointerEnter(PointerEventData& data) {
    if (IsEventValid(UIEventType::Hover)) _eventUI->OnUIHover(node(), data, true);
}

void UIEventListener::OnPointerExit(PointerEventData& data) {
    if (IsEventValid(UIEventType::Hover)) _eventUI->OnUIHover(node(), data, false);
}

// ---- Drag and drop ----

void UIDragDropItem::Awake() {
    // Not the proxy's: a clone starts without a window.
}

void UIDragDropItem::SetEventUI(UIBehaviour* ui) {
    UIEventListenerBase::SetEventUI(ui);
    // The search runs on the first binding only. The flag, not the pointer, records it, so a
    // search that found nothing is not repeated either.
    if (!_dragHandlerFound) {
        _dragHandler = FindDragHandler(node(), ui);
        _dragHandlerFound = true;
    }
}

void UIDragDropItem::ResetEvent(UIEventType type) {
    UIEventListenerBase::ResetEvent(type);
    // Clearing one of the two bits leaves a running drag alone; clearing the second cancels it,
    // without an end event.
    if (!IsEventSet(UIEventType::BeginDragDrop) && !IsEventSet(UIEventType::EndDragDrop)) Cancel();
}

bool UIDragDropItem::_IsValid() const {
    // One registration is enough to make the widget draggable. The window's begin and end hooks
    // are then called without testing their separate bits.
    return IsEventValid(UIEventType::BeginDragDrop) || IsEventValid(UIEventType::EndDragDrop);
}

Vec3 UIDragDropItem::_PointerInProxySpace(Vec2 position) const {
    // The same choice as in _StartDragging, which puts a made proxy under the container or else
    // the Drag layer. The two must agree, or the proxy would be placed in the wrong space.
    if (RectTransform* box = container.Get()) {
        Canvas* root = UIMgr::uiCanvas();
        return Vec3(StageExt::ScreenPointToLocalPoint(box, position, root ? root->effectiveScaleFactor() : 1), 0);
    }
    Vec3 pos{0};
    UILayerMgr::GetCurrentMousePosInRectangle(UILayerType::Drag, position, &pos);
    return pos;
}

void UIDragDropItem::OnPointerDown(PointerEventData& data) {
    // Recorded before the validity test, so presses on widgets that cannot be dragged count too.
    UIMgr::lastClickPos(Vec3(data.position, 0));
    _lastPosition = data.position;
    if (!_IsValid()) return;
    if (pressAndHoldTime <= 0) {
        // Set before the start, because OnBeginDrag tries again while the state is still Press.
        _state = DragState::Press;
        _StartDragging(data.position);
        return;
    }
    CancelTimer(_holdTimerId);
    _state = DragState::WaitHold;
    const Ref<UIDragDropItem> self(this);
    // The timer holds a Ref, since the item may be destroyed before it fires. With a time of 300,
    // a finger resting for 300 ms picks the widget up; one that starts dragging after 100 ms has
    // the state set to None by OnBeginDrag, and the gesture scrolls instead.
    _holdTimerId = StaticTimerHeap::AddMillisecondTimer(pressAndHoldTime, 0, [self] {
        UIDragDropItem* item = self.Get();
        if (!item) return;
        item->_holdTimerId = 0;
        if (item->_state == DragState::WaitHold) item->_StartDragging(item->_lastPosition);
    });
}

void UIDragDropItem::_StartDragging(Vec2 position) {
    if (isDragging()) return;
    UIBehaviour* ui = _eventUI.Get();
    if (!ui) return;
    RectTransform* proxy = nullptr;
    const Vec3 scale = _scale;
    switch (_dragType) {
        case DragType::RawImageId:
        case DragType::ImageId: {
            // With the state back at None, the rest of the gesture is treated as an ordinary drag
            // and goes to the scrolling ancestor.
            if (_dragTypeVal <= 0) {
                Log::Err(_dragType == DragType::RawImageId ? "RawImage id is 0， drag failed"
                                                           : "Image id is 0， drag failed");
                _state = DragState::None;
                return;
            }
            Node* made = Node::CreateRect(node()->name() + "_Drag");
            if (_dragType == DragType::RawImageId) {
                auto* image = made->AddComponent<UIRawImage>();
                image->SetSerializeFlag(UIRawImage::FLAG_NATIVE_SIZE);
                image->SetImageNow(_dragTypeVal);
            } else {
                auto* image = made->AddComponent<UIImage>();
                image->SetSerializeFlag(UIImage::SFLAG_NATIVE_SIZE);
                if (UIAtlasMgr* atlases = UIMgr::uiAtlasMgr()) atlases->SetSpriteByResourceCfg(*image, _dragTypeVal);
            }
            proxy = made->rectTransform();
            break;
        }
        case DragType::Clone: {
            Node* made = StageExt::AddChild(node()->parent(), node());
            // The copy carries this component too and would be a second draggable widget, so it is
            // removed at once.
            if (auto* own = made->GetComponent<UIDragDropItem>()) DestroyImmediate(own);
            proxy = made->rectTransform();
            break;
        }
        case DragType::Self:
            proxy = node()->rectTransform();
            // Parent, position and index are saved before SetAsLastSibling below changes the
            // order; _ResetProxy puts them back.
            _parent = node()->parent();
            _beginPos = proxy->localPosition();
            _siblingIndex = node()->siblingIndex();
            proxy->SetLocalScale(scale);
            break;
    }
    if (!proxy) return;
    _state = DragState::BeginDraging;
    _dragObj = proxy;
    if (_dragType != DragType::Self) {
        proxy->node()->SetLayer(node()->layer());
        // A centred pivot keeps the middle of the proxy under the pointer. The parent is set
        // before the position, which is relative to it.
        proxy->SetPivot({0.5f, 0.5f});
        proxy->SetLocalScale(scale);
        if (RectTransform* box = container.Get()) {
            proxy->node()->SetParent(box->node(), false);
        } else {
            UILayerMgr::AddChild(UILayerType::Drag, proxy->node(), false);
        }
        proxy->SetAnchoredPosition3D(_PointerInProxySpace(position));
    }
    proxy->node()->SetAsLastSibling();
    // Called last, when state and proxy are in place, so the window may call Cancel from inside
    // the hook.
    ui->OnBeginDragAndDrop(node());
}

void UIDragDropItem::OnInitializePotentialDrag(PointerEventData& data) {
    // Passed on in every state, because it is not yet known whether the gesture will scroll or
    // pick the widget up.
    if (_dragHandler) _dragHandler->OnInitializePotentialDrag(data);
}

void UIDragDropItem::OnBeginDrag(PointerEventData& data) {
    if (_state != DragState::None && _IsValid()) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->StampDragTime();
        if (_state != DragState::WaitHold) {
            if (_state == DragState::Press) _StartDragging(data.position);
            return;
        }
        // The finger moved before the hold was over, so this is a scroll. The state must be None
        // for OnDrag and OnEndDrag to follow the same route to the handler.
        _state = DragState::None;
        CancelTimer(_holdTimerId);
    }
    if (DragBehaviour* handler = _dragHandler.Get()) handler->OnBeginDrag(data);
}

void UIDragDropItem::OnDrag(PointerEventData& data) {
    _lastPosition = data.position;
    if (_state != DragState::None && _state != DragState::WaitHold && _IsValid()) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->StampDragTime();
        // Only Draging makes _StopDragging look for a drop target, so one move is enough to count
        // as a real drag.
        _state = DragState::Draging;
        if (RectTransform* proxy = _dragObj.Get()) proxy->SetAnchoredPosition3D(_PointerInProxySpace(data.position));
        return;
    }
    if (DragBehaviour* handler = _dragHandler.Get()) handler->OnDrag(data);
}

void UIDragDropItem::OnPointerUp(PointerEventData& data) {
    UIMgr::lastClickPos(Vec3(data.position, 0));
    CancelTimer(_holdTimerId);
    if (isDragging() && _IsValid()) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->StampDragTime();
        _StopDragging(data.position);
        return;
    }
    // Reached by a tap, an unfinished hold, or a drag whose events are no longer valid: it ends
    // without an end event.
    Cancel();
}

void UIDragDropItem::_StopDragging(Vec2 position) {
    // Kept because _ResetProxy sets the state to None before the window is told.
    const DragState was = _state;
    UIBehaviour* ui = _eventUI.Get();
    if (was == DragState::Draging) {
        std::vector<RaycastResult> hits;
        hits.reserve(16);
        UIHelper::GetOverSceneNodes(position, hits);
        Node* proxyNode = _dragObj ? _dragObj->node() : nullptr;
        Node* drop = nullptr;
        // The first hit other than the proxy's node wins: for proxy, slot, background the target
        // is the slot. With the proxy as the only hit the target is null, and the drop is still
        // reported with true.
        for (const RaycastResult& hit : hits) {
            if (hit.node != proxyNode) {
                drop = hit.node;
                break;
            }
        }
        const Ref<Node> dropRef(drop);
        _ResetProxy();
        Node* dropNode = dropRef.Get();
        if (ui) ui->OnEndDragAndDrop(node(), dropNode ? UIHelper::GetParentUI(dropNode) : nullptr, dropNode, true);
    } else if (was == DragState::BeginDraging) {
        _ResetProxy();
        if (ui) ui->OnEndDragAndDrop(node(), nullptr, nullptr, false);
    }
}

void UIDragDropItem::OnEndDrag(PointerEventData& data) {
    if (_state == DragState::None) {
        if (DragBehaviour* handler = _dragHandler.Get()) handler->OnEndDrag(data);
        return;
    }
    _EndWithoutTarget();
}

void UIDragDropItem::_EndWithoutTarget() {
    if (UIBehaviour* ui = _eventUI.Get()) ui->StampDragTime();
    Cancel();
    // Fetched again, since Cancel calls into the window and the earlier pointer may no longer
    // hold.
    UIBehaviour* ui = _eventUI.Get();
    if (ui && _IsValid() && node()->activeInHierarchy()) ui->OnEndDragAndDrop(node(), nullptr, nullptr, true);
}

void UIDragDropItem::Update() {
    if (!isDragging()) return;
    // Ends a drag whose release did not arrive through OnPointerUp. If it did, the state is
    // already None and nothing is reported twice.
    if (Input::GetMouseButtonUp(0)) _EndWithoutTarget();
}

void UIDragDropItem::_ResetProxy() {
    // State and proxy are cleared before any node is touched, so a Cancel arriving meanwhile
    // returns at once.
    _state = DragState::None;
    RectTransform* proxy = _dragObj.Get();
    _dragObj = nullptr;
    if (!proxy) return;
    if (_dragType == DragType::Self) {
        // The parent comes first, because the sibling index and local position only have meaning
        // under it.
        if (Node* parent = _parent.Get()) proxy->node()->SetParent(parent, false);
        proxy->node()->SetSiblingIndex(_siblingIndex);
        proxy->SetLocalPosition(_beginPos);
        proxy->SetLocalScale({1, 1, 1});
        return;
    }
    // A made proxy is not used again: it goes.
    proxy->node()->SetActive(false);
    Destroy(proxy->node());
}

void UIDragDropItem::Cancel() {
    if (_state == DragState::None) return;
    CancelTimer(_holdTimerId);
    if (UIBehaviour* ui = _eventUI.Get()) ui->_ClearDragging();
    _ResetProxy();
}

void UIDragDropItem::OnDisable() {
    Cancel();
}

void UIDragDropItem::OnDestroy() {
    CancelTimer(_holdTimerId);
}

}  // namespace stage
