/*
 * Maps a value in a range to the anchors of the fill and handle, and a pointer position back to a
 * value. The normalized value knows nothing of direction: _axis and _reversed bring it in when
 * drawing and when reading the pointer, and both places must mirror alike. A drag runs from
 * _UpdateDrag through SetNormalizedValue to the base's _Set, which calls back into _Constrain and
 * _UpdateVisuals.
 */
#include "platform/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

float Slider::_Constrain(float value) const {
    // The ends may be given in either order, but std::clamp needs low <= high.
    const float low = std::min(_minValue, _maxValue), high = std::max(_minValue, _maxValue);
    const float clamped = std::clamp(value, low, high);
    return _wholeNumbers ? std::round(clamped) : clamped;
}

float Slider::normalizedValue() const {
    if (_maxValue == _minValue) return 0;
    // Also works for a falling range: from 10 to 0, a value of 2.5 gives (2.5 - 10) / (0 - 10) =
    // 0.75.
    return std::clamp((value() - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    _Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    _Set(_value, true);
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    _UpdateVisuals();
}

bool Slider::_reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

int Slider::_axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::_UpdateVisuals() {
    const float at = normalizedValue();
    const int axis = _axis();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 low{0, 0}, high{1, 1};
        if (_reversed()) {
            // Grows from the far end: at 0.25 the fill spans 0.75 to 1.
            low[axis] = 1 - at;
        } else {
            high[axis] = at;
        }
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 low{0, 0}, high{1, 1};
        low[axis] = high[axis] = _reversed() ? 1 - at : at;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

void Slider::_UpdateDrag(const PointerEventData& data) {
    // Measures against the parent because the part's own rectangle moves with the value.
    RectTransform* part = handleRect ? handleRect.Get() : fillRect.Get();
    Node* parent = part ? part->node()->parent() : nullptr;
    RectTransform* track = parent ? parent->rectTransform() : nullptr;
    if (!track) return;
    float along = 0;
    if (!PointerAlongTrack(*track, data, _axis(), &along)) return;
    along = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(_reversed() ? 1 - along : along);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // FIELDS exposes the value and its limits directly, so the stored value may lie outside them
    // until now. No listener is told.
    _value = value();
    _UpdateVisuals();
}

STAGE_COMPONENT(Slider);

}  // namespace stage
