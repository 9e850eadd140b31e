/*
 * Turns one pointer's press, drag and release into a stick offset and tells it to the handlers on
 * the listener node. `_pointer` holds the id of the grabbing pointer and decides which events
 * count. `_Follow` computes `_offset` and moves the handle, then `_Tell` passes the offset on;
 * letting go and disabling both end in `_Release`.
 */
#include "platform/controls/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/util/error.h"

namespace stage {

bool Joystick::_Follow(const PointerEventData& data) {
    const RectTransform* area = node()->rectTransform();
    Vec2 local;
    if (!area || !ScreenPointToLocalPointInRectangle(*area, data.position, data.pressEventCamera(), &local)) {
        return false;
    }
    const Rect rect = area->rect();
    // The same reach is worked out in `_ShowHandle`; the two must agree or the handle drifts from
    // the pointer.
    const float reach = radius > 0 && std::isfinite(radius) ? radius : 0.5f * std::min(rect.width, rect.height);
    // An empty rectangle leaves the stick centred but still lets the press grab it.
    if (!(reach > 0)) {
        _offset = Vec2(0);
        return true;
    }
    // With a reach of 50, a pointer (60, 80) from the centre gives (1.2, 1.6) of length 2, cut
    // back to (0.6, 0.8).
    Vec2 offset = (local - rect.center()) / reach;
    const float length = glm::length(offset);
    if (!std::isfinite(length)) offset = Vec2(0);
    if (length > 1) offset /= length;
    _offset = offset;
    _ShowHandle();
    return true;
}

void Joystick::_ShowHandle() {
    RectTransform* shown = handle.Get();
    const RectTransform* area = node()->rectTransform();
    if (!shown || !area) return;
    const Rect rect = area->rect();
    const float reach = radius > 0 && std::isfinite(radius) ? radius : 0.5f * std::min(rect.width, rect.height);
    shown->SetAnchoredPosition(_offset * std::max(reach, 0.f));
}

template <class Call>
void Joystick::_Tell(Call call) {
    Node* target = listener ? listener.Get() : node();
    if (!target) return;
    // By snapshot of handles: a handler may remove components or destroy the joystick.
    std::vector<Ref<Component>> heard;
    for (Component* component : target->components()) {
        if (dynamic_cast<IJoystickHandler*>(component)) heard.emplace_back(component);
    }
    for (const Ref<Component>& component : heard) {
        // Looked up again before each call, since an earlier handler may have destroyed or
        // disabled this one.
        if (Component* alive = component.Get(); alive && alive->isActiveAndEnabled()) {
            Guarded([&] { call(*dynamic_cast<IJoystickHandler*>(alive)); });
        }
    }
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (_pointer || !_Follow(data)) return;
    // Set before the handlers run, so one that disables the joystick in its start call also gets
    // the end call.
    _pointer = data.pointerId;
    // Copied so that the calls do not read the joystick, which a handler may destroy.
    const Vec2 offset = _offset;
    _Tell([offset](IJoystickHandler& handler) { handler.OnJoystickStart(offset); });
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Joystick::OnDrag(PointerEventData& data) {
    if (_pointer != data.pointerId || !_Follow(data)) return;
    const Vec2 offset = _offset;
    _Tell([offset](IJoystickHandler& handler) { handler.OnJoystickMove(offset); });
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (_pointer == data.pointerId) _Release();
}

void Joystick::OnDisable() {
    // A stick let go by hiding it ends its move, so that nothing keeps walking.
    if (_pointer) _Release();
}

void Joystick::_Release() {
    // Cleared before the handlers run: if one disables the joystick, OnDisable finds no pointer
    // and the end is not told twice.
    _pointer.reset();
    _offset = Vec2(0);
    _ShowHandle();
    _Tell([](IJoystickHandler& handler) { handler.OnJoystickEnd(); });
}

STAGE_COMPONENT(Joystick);

}  // namespace stage
