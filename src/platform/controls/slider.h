#pragma once

#include "platform/controls/selectable.h"
#include "platform/scene/rect_transform.h"

namespace stage {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
STAGE_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// A value between `minValue` and `maxValue`, set by pressing or dragging along the handle's parent (or, with no
/// handle, the fill's parent). The fill stretches from the start to the value; the handle sits at the value.
class Slider : public TrackSelectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    /// `value`, `SetValue` and `SetValueWithoutNotify` keep the value within the range, rounded when `wholeNumbers`.
    /// 0 at the start, 1 at the end.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    /// Keeps the value within the new range, telling the listeners when that moves it.
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    SliderDirection direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    void OnEnable() override;

private:
    float _Constrain(float value) const override;
    void _UpdateVisuals() override;
    void _UpdateDrag(const PointerEventData& data) override;
    bool _reversed() const;
    int _axis() const;

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        Selectable::FIELDS, std::tuple{Field("fillRect", &Slider::fillRect), Field("handleRect", &Slider::handleRect),
                                       Field("direction", &Slider::_direction), Field("minValue", &Slider::_minValue),
                                       Field("maxValue", &Slider::_maxValue),
                                       Field("wholeNumbers", &Slider::_wholeNumbers), Field("value", &Slider::_value)});
};

}  // namespace stage
