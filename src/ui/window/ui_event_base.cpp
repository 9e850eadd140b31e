/*
 * Routes input on a window's widgets to the virtual _OnTriggerEvent. RegisterEvent marks the type
 * in a bit mask kept per widget name and sets up the component that raises it: a button, a
 * specialised listener or the general one. On input one of the raisers goes through _Raise, which
 * refills the window's single record for that type and delivers it. A handler may destroy the
 * window, so a raiser that needs it after calling out holds a handle and checks it. Once the
 * records are released, later events are dropped.
 */
#include "ui/window/ui_event_base.h"

#include "platform/engine/clock.h"
#include "ui/widgets/ui_button.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_event_listeners.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

constexpr float DRAG_ENABLED_TIME = 0.5f;

bool IsButtonType(UIEventType type) {
    return type == UIEventType::Click || type == UIEventType::Press || type == UIEventType::LongPress ||
           type == UIEventType::DoubleClick;
}

// The listener class that serves the type; null for the general listener's types.
UIEventListenerBase* ListenerFor(UIEventType type, Node* node, bool add) {
    // With add false a missing component gives null and none is created, so removing an event does
    // not add listeners to the node.
    auto get = [&]<class L>() -> UIEventListenerBase* {
        return add ? static_cast<UIEventListenerBase*>(node->GetOrAddComponent<L>()) : node->GetComponent<L>();
    };
    switch (type) {
        case UIEventType::Click:
        case UIEventType::DoubleClick:
        case UIEventType::Url:
            return get.operator()<UIClickEventListener>();
        case UIEventType::Press:
        case UIEventType::LongPress:
            return get.operator()<UIPressEventListener>();
        case UIEventType::BeginDrag:
        case UIEventType::Drag:
        case UIEventType::EndDrag:
            return get.operator()<UIDragEventListener>();
        case UIEventType::BeginDragDrop:
        case UIEventType::EndDragDrop:
            return get.operator()<UIDragDropItem>();
        // Of the declared types only Hover ends up here.
        default:
            return nullptr;
    }
}

}  // namespace

void UIEventHandler::Reset() {
    // eventType is not reset: a record made for one type keeps serving that type.
    soundType = UISoundEventType::None;
    isPress = false;
    fromName.clear();
    uiName.clear();
    toName.clear();
    url.clear();
}

UIEventBase::~UIEventBase() = default;

bool UIEventBase::IsRegistered(UIEventType type, std::string_view name, bool isScript) const {
    const uint32_t* mask = FindValue(isScript ? _uiScriptEventTypes : _uiNativeEventTypes, name);
    return mask && (*mask & UIEventBit(type)) != 0;
}

void UIEventBase::RegisterEvent(UIEventType type, const std::string& name, Node* node, bool isScript) {
    auto& masks = isScript ? _uiScriptEventTypes : _uiNativeEventTypes;
    uint32_t& mask = masks[name];
    // Each type is one bit: Click sets 2 and Press 8, so a name with both holds 10. A bit already
    // set ends the call before a listener is set up again.
    if (mask & UIEventBit(type)) return;
    mask |= UIEventBit(type);
    GetEventHandler(type);
    auto* self = static_cast<UIBehaviour*>(this);
    if (IsButtonType(type)) {
        if (auto* button = node->GetComponent<UIButton>()) {
            // The button serves the type itself, so no listener component is added beside it.
            button->AddUIListener(self, type);
            return;
        }
    }
    if (UIEventListenerBase* listener = ListenerFor(type, node, true)) {
        listener->SetEventUI(self);
        listener->SetEvent(type);
        return;
    }
    auto* general = node->GetOrAddComponent<UIEventListener>();
    general->SetEventUI(self);
    general->SetEvent(type);
}

void UIEventBase::RemoveEvent(UIEventType type, const std::string& name, Node* node, bool isScript) {
    auto& masks = isScript ? _uiScriptEventTypes : _uiNativeEventTypes;
    uint32_t* mask = FindValue(masks, name);
    if (!mask || !(*mask & UIEventBit(type))) return;
    *mask &= ~UIEventBit(type);
    // The lookup follows the order of RegisterEvent: button, specialised listener, general
    // listener.
    if (IsButtonType(type)) {
        if (auto* button = node->GetComponent<UIButton>()) {
            button->RemoveUIListener(type);
            return;
        }
    }
    if (UIEventListenerBase* listener = ListenerFor(type, node, false)) {
        listener->ResetEvent(type);
        return;
    }
    if (auto* general = node->GetComponent<UIEventListener>()) general->ResetEvent(type);
}

void UIEventBase::_RemoveUIEvents(std::string_view name) {
    // Only the masks are cleared; listener components on the node are not touched.
    if (uint32_t* mask = FindValue(_uiScriptEventTypes, name)) *mask = 0;
    if (uint32_t* mask = FindValue(_uiNativeEventTypes, name)) *mask = 0;
}

UIEventHandler* UIEventBase::GetEventHandler(UIEventType type) {
    if (_isReleased) return nullptr;
    // Types 1 to 11 index their own slots among the 12, and slot 0 stays unused; the modulo keeps
    // any other value inside the array.
    auto& slot = _eventHandlers[static_cast<size_t>(type) % _eventHandlers.size()];
    if (!slot) slot = std::make_unique<UIEventHandler>(type);
    return slot.get();
}

void UIEventBase::_ReleaseEventHandlers() {
    // The flag is never cleared again, so from here on GetEventHandler gives null and events find
    // no record to fill.
    _isReleased = true;
    // The memory stays with the window until the engine frees it: a caller further up may still read a record.
    for (auto& handler : _eventHandlers) {
        if (handler) handler->Retire();
    }
}

void UIEventBase::OnWillDestroy() {
    _ReleaseEventHandlers();
}

bool UIEventBase::IsRespondClickEvents() const {
    const double now = Clock::unscaledTime();
    // A drag stamped at 10.0 refuses clicks at 10.4 and lets them through from 10.5 on. A clock
    // that reads zero or less refuses nothing.
    return now <= 0 || now - _lastDragTime >= DRAG_ENABLED_TIME;
}

void UIEventBase::StampDragTime() {
    _lastDragTime = static_cast<float>(Clock::unscaledTime());
}

void UIEventBase::_Raise(Node* node, UIEventType type, UISoundEventType sound, Vec2 position, bool storeClick,
                         bool isPress) {
    UIEventHandler* record = GetEventHandler(type);
    if (!record || !node) return;
    record->eventType = static_cast<int>(type);
    record->isPress = isPress;
    record->soundType = sound;
    // Stored before the delivery, so that a handler already finds the position of its own click.
    if (storeClick) UIMgr::lastClickPos(Vec3(position, 0));
    // This stays the last step: the handler may destroy the window, and no member may be touched
    // after that.
    _OnTriggerEvent(node, record);
}

void UIEventBase::OnUIClick(Node* node, const PointerEventData& pointer) {
    // Cancelling the drag can call out to handlers that destroy this window; the handle then tests
    // as empty and the click is dropped.
    const Ref<Component> self(this);
    CancelDragDrop(node);
    if (!self) return;
    _Raise(node, UIEventType::Click, UISoundEventType::SoundOnClick, pointer.position, true);
}

void UIEventBase::OnUIDoubleClick(Node* node, const PointerEventData& pointer) {
    const Ref<Component> self(this);
    CancelDragDrop(node);
    if (!self) return;
    _Raise(node, UIEventType::DoubleClick, UISoundEventType::SoundOnDoubleClick, pointer.position, true);
}

void UIEventBase::OnUIUrl(Node* node, const std::string& url, const PointerEventData& pointer) {
    // Filled in before the delivery, because _Raise does not set the address.
    if (UIEventHandler* record = GetEventHandler(UIEventType::Url)) record->url = url;
    _Raise(node, UIEventType::Url, UISoundEventType::SoundOnUrl, pointer.position, true);
}

void UIEventBase::OnUIHover(Node* node, const PointerEventData& pointer, bool over) {
    _Raise(node, UIEventType::Hover, UISoundEventType::None, pointer.position, false, over);
}

void UIEventBase::OnUIPress(Node* node, const PointerEventData& pointer, bool pressed) {
    // The release comes through here too, with isPress false and no sound; its position is stored
    // as the last click as well.
    _Raise(node, UIEventType::Press, pressed ? UISoundEventType::SoundOnPress : UISoundEventType::None,
           pointer.position, true, pressed);
}

void UIEventBase::OnUILongPress(Node* node, Vec2 pressPosition, bool pressed) {
    _Raise(node, UIEventType::LongPress, pressed ? UISoundEventType::SoundOnLongPress : UISoundEventType::None,
           pressPosition, true, pressed);
}

void UIEventBase::OnUIBeginDrag(Node* node, Vec2 position) {
    _Raise(node, UIEventType::BeginDrag, UISoundEventType::SoundOnBeginDrag, position, false);
}

void UIEventBase::OnUIDrag(Node* node, Vec2 position) {
    _Raise(node, UIEventType::Drag, UISoundEventType::SoundOnDrag, position, false);
}

void UIEventBase::OnUIEndDrag(Node* node, Vec2 position) {
    _Raise(node, UIEventType::EndDrag, UISoundEventType::SoundOnEndDrag, position, false);
}

void UIEventBase::OnBeginDragAndDrop(Node* node) {
    const Ref<Component> self(this);
    _Raise(node, UIEventType::BeginDragDrop, UISoundEventType::SoundOnBeginDragDrop, {0, 0}, false);
    // The delivery may have destroyed or released the window, and _isDragging must not be written
    // then.
    if (!self || _isReleased) return;
    // Set from the item after the delivery: a handler that cancelled the drag leaves the window hearing.
    auto* item = node ? node->GetComponent<UIDragDropItem>() : nullptr;
    _isDragging = item && item->isDragging();
}

void UIEventBase::OnEndDragAndDrop(Node* node, UIBehaviour* dropUI, Node* dropNode, bool isDrag) {
    // Cleared before the delivery and before the early return, so that the handler sees the drag
    // as over and a released window does not stay in the dragging state.
    _isDragging = false;
    UIEventHandler* record = GetEventHandler(UIEventType::EndDragDrop);
    if (!record) return;
    // The record still holds the names of the previous drop; without a window and node to drop on,
    // both must reach the handler empty.
    record->uiName.clear();
    record->toName.clear();
    if (isDrag && dropUI && dropNode) {
        record->uiName = dropUI->uiName();
        record->toName = dropUI->GetChildUIName(dropNode);
    }
    _Raise(node, UIEventType::EndDragDrop, UISoundEventType::SoundOnEndDragDrop, {0, 0}, false);
}

}  // namespace stage
