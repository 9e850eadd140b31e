/*
 * Turns pointer, selection and enabling events into one of five looks and tints a graphic to
 * match. The event handlers set a flag and call _Refresh, which works the state out anew and hands
 * it to DoStateTransition. TrackSelectable adds a value: a press or drag goes to the derived
 * control's _UpdateDrag, and _Set passes a new value through _Constrain, redraws, then tells the
 * listeners.
 */
#include "platform/controls/selectable.h"

#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    if (!interactable && EventSystem::currentSelectedGameObject() == node())
        EventSystem::SetSelectedGameObject(nullptr);
    _Refresh();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(node());
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    _Refresh();
}

// The order of the tests is the priority: a control that is held, selected and hovered at once
// shows Pressed, and Disabled beats them all.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    _Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    _Refresh();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    _Refresh();
}

// Has no IsInteractable test, unlike OnPointerDown: a control switched off while held must still
// drop the flag, or it would look pressed once switched on again.
void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    _Refresh();
}

void Selectable::OnSelect() {
    _hasSelection = true;
    _Refresh();
}

void Selectable::OnDeselect() {
    _hasSelection = false;
    _Refresh();
}

void Selectable::Select() {
    if (IsInteractable()) EventSystem::SetSelectedGameObject(node());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = node()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    _Refresh();
}

// Forgets the hover, press and selection so that they do not show when the control is enabled
// again. Normal is passed directly because _Refresh would ask IsInteractable and could pick the
// Disabled tint.
void Selectable::OnDisable() {
    _pointerInside = _pointerDown = _hasSelection = false;
    DoStateTransition(SelectionState::Normal);
}

void Selectable::DoStateTransition(SelectionState state) {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    // Indexed by the number of the state, so the order must match SelectionState: Pressed is 2 and
    // picks pressedColor.
    const Color* tints[] = {&_colors.normalColor, &_colors.highlightedColor, &_colors.pressedColor,
                            &_colors.selectedColor, &_colors.disabledColor};
    const Color& tint = *tints[static_cast<int>(state)];
    // Scales alpha too: a multiplier of 2 takes the default disabled alpha from 0.5 to 1.
    const float m = _colors.colorMultiplier;
    targetGraphic->SetColor(Color{tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

bool PointerAlongTrack(const RectTransform& track, const PointerEventData& data, int axis, float* along) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(track, data.position, data.pressEventCamera(), &local)) return false;
    // With a left edge at x = -50 and a width of 200, a local x of 50 gives (50 + 50) / 200 = 0.5.
    const Rect area = track.rect();
    const float length = axis == 0 ? area.width : area.height;
    if (length <= 0) return false;
    *along = (local[axis] - (axis == 0 ? area.x : area.y)) / length;
    return true;
}

STAGE_COMPONENT(Selectable);
STAGE_COMPONENT(Button);

void TrackSelectable::_Set(float newValue, bool notify) {
    // NaN would pass through a clamp and compare unequal to any value, so the listeners would run
    // on each such call.
    if (std::isnan(newValue)) return;
    const float before = value();
    _value = _Constrain(newValue);
    _UpdateVisuals();
    if (notify && _value != before) onValueChanged.Invoke(_value);
}

void TrackSelectable::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) _UpdateDrag(data);
}

void TrackSelectable::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void TrackSelectable::OnDrag(PointerEventData& data) {
    if (IsInteractable()) _UpdateDrag(data);
}

}  // namespace stage
