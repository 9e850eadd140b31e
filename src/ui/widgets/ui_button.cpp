/*
 * Delivers taps on a button to native listeners and to one bound window. A release inside the
 * button starts a fallback timer, so the click still arrives when OnPointerClick does not follow;
 * whichever comes first enters _OnClick, which stops that timer. From there the click passes
 * through the sorter to the single or double handler, where the event bits, the state of button
 * and window, and the cool-down decide whether the window hears of it. User code can destroy the
 * button during a callback, so a Ref to it is tested before members are used again.
 */
#include "ui/widgets/ui_button.h"

#include "base/time/time_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/stage_ext.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {

STAGE_COMPONENT(UIButton);

void UIButton::Awake() {
    Selectable::Awake();
    // Listeners may have been bound before Awake runs, so the button is switched off only when
    // there are none.
    if (!_isHasEventListener && !_eventUI) {
        SetEnabled(false);
        _SetRaycast(false);
    }
}

void UIButton::_SetRaycast(bool on) {
    if (Graphic* graphic = targetGraphic.Get()) graphic->raycastTarget = on;
}

void UIButton::AddListener(std::function<void()> action) {
    m_OnClick.push_back(std::move(action));
    _isHasEventListener = true;
    SetEnabled(true);
    _SetRaycast(true);
}

void UIButton::RemoveAllListeners() {
    m_OnClick.clear();
}

void UIButton::SetHasEventListener(bool has) {
    _isHasEventListener = has;
    SetEnabled(has);
    _SetRaycast(has);
}

// The button holds one window: a later call with another window replaces it, while the event bits
// add up.
void UIButton::AddUIListener(UIBehaviour* eventUI, UIEventType eventType) {
    _eventUI = eventUI;
    _events |= UIEventBit(eventType);
    SetEnabled(true);
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->raycastTarget = true;
    } else if (Graphic* own = node()->GetComponent<Graphic>()) {
        own->raycastTarget = true;
    } else {
        // With no graphic to hit, the raycaster would never find this node, so an invisible one is
        // added.
        node()->AddComponent<Empty4Raycast>();
    }
}

void UIButton::RemoveUIListener(UIEventType eventType) {
    _events &= ~UIEventBit(eventType);
    // The window stays bound until its last event bit is removed.
    if (_events != 0) return;
    _eventUI = nullptr;
    if (!_isHasEventListener) {
        SetEnabled(false);
        _SetRaycast(false);
    }
}

void UIButton::OnPointerDown(PointerEventData& data) {
    if (data.pointerId > 0) return;  // fingers beyond the first and other mouse buttons do not count
    const Ref<UIButton> self(this);
    Selectable::OnPointerDown(data);
    // Kept because the long-press calls come without the pointer data of this press.
    _pressPosition = data.position;
    _longPress.Cancel();
    if (IsEventSet(UIEventType::Press)) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->OnUIPress(node(), data, true);
        if (!self) return;
    }
    if (!IsEventSet(UIEventType::LongPress)) return;
    _longPress.Arm(*this, [this] {
        // Window and event bit are read again when the timer fires, since either may have changed
        // since the press.
        if (UIBehaviour* ui = _eventUI.Get(); ui && IsEventSet(UIEventType::LongPress)) {
            ui->OnUILongPress(node(), _pressPosition, true);
        }
    });
}

void UIButton::OnPointerUp(PointerEventData& data) {
    if (data.pointerId > 0) return;
    const Ref<UIButton> self(this);
    Selectable::OnPointerUp(data);
    // Release() stands first so that it runs even when the long-press event is no longer set.
    if (_longPress.Release() && IsEventSet(UIEventType::LongPress)) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->OnUILongPress(node(), _pressPosition, false);
        if (!self) return;
    }
    if (IsEventSet(UIEventType::Press)) {
        if (UIBehaviour* ui = _eventUI.Get()) ui->OnUIPress(node(), data, false);
        if (!self) return;
    }
    Canvas* root = UIMgr::uiCanvas();
    const float scale = root ? root->effectiveScaleFactor() : 1;
    if (isActiveAndEnabled() && IsInteractable() &&
        StageExt::RectangleContainsScreenPoint(node()->rectTransform(), data.position, scale) && !data.dragging &&
        data.pointerPress) {
        // A new release replaces the pending check, so at most one fallback click waits per
        // button.
        CancelTimer(_clickCheckTimer);
        // The timer runs after this call has returned, so it takes its own copy of the event data.
        const PointerEventData copy = data;
        _clickCheckTimer = StaticTimerHeap::AddMillisecondTimer(UIDef::DoubleClickTime, 0, [self, copy] {
            if (UIButton* button = self.Get()) {
                // The timer has fired, so its id is dropped before _OnClick would cancel it.
                button->_clickCheckTimer = 0;
                button->_OnClick(copy);
            }
        });
    }
}

void UIButton::OnPointerClick(PointerEventData& data) {
    if (data.pointerId > 0) return;
    _OnClick(data);
}

void UIButton::_OnClick(const PointerEventData& data) {
    const Ref<UIButton> self(this);
    // Native listeners run on every click, interactable or not; a copy, since one may change the list.
    const auto listeners = m_OnClick;
    for (const auto& listener : listeners) {
        listener();
        if (!self) return;
    }
    // For a click from OnPointerClick this stops the fallback armed on release, which would
    // otherwise deliver the same click twice.
    CancelTimer(_clickCheckTimer);
    _clicks.Sort(
        *this, data, IsEventSet(UIEventType::Click) && IsEventSet(UIEventType::DoubleClick),
        [this](const PointerEventData& click) { _SingleClick(click); },
        [this](const PointerEventData& click) { _DoubleClick(click); });
}

// A true result also guarantees a live window, which lets both click handlers use _eventUI without
// a test.
bool UIButton::_WindowResponds() const {
    const UIBehaviour* ui = _eventUI.Get();
    return ui && !ui->isDestroyed() && ui->IsRespondClickEvents();
}

void UIButton::_SingleClick(const PointerEventData& data) {
    // The cool-down is tested first here, so a click refused by the next line has already started
    // it.
    if (!_CheckCDTime()) return;
    if (!IsEventSet(UIEventType::Click) || !isActiveAndEnabled() || !IsInteractable() || !_WindowResponds()) return;
    _eventUI->OnUIClick(node(), data);
}

void UIButton::_DoubleClick(const PointerEventData& data) {
    if (!IsEventSet(UIEventType::DoubleClick) || !isActiveAndEnabled() || !IsInteractable()) return;
    if (!_CheckCDTime() || !_WindowResponds()) return;
    _eventUI->OnUIDoubleClick(node(), data);
}

// Accepting a click starts the next wait; a refused one does not extend it. With invalidTime 50, a
// click at 1000 sets the limit to 1050: 1049 is refused, 1050 accepted.
bool UIButton::_CheckCDTime() {
    if (invalidTime <= 0) return true;
    // Real time: a pause must not freeze the buttons of its own menu.
    const int64_t now = TimeMgr::realClientStartup();
    if (now < _nextClickTime) return false;
    _nextClickTime = now + invalidTime;
    return true;
}

void UIButton::_CancelTimers() {
    _longPress.Cancel();
    _clicks.Cancel();
    CancelTimer(_clickCheckTimer);
}

void UIButton::OnDisable() {
    _CancelTimers();
    Selectable::OnDisable();
}

void UIButton::OnDestroy() {
    _CancelTimers();
}

}  // namespace stage
