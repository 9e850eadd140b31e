#pragma once

#include "ui/widgets/ui_button.h"

namespace stage {

/// A button that shrinks to `pressScale` while pressed and grows back when let go. A state change while a scale tween
/// runs starts nothing: the tween's end catches up with the state as it then is.
class UIScaleButton : public UIButton {
public:
    static constexpr Vec3 DEFAULT_SCALE{0.8f, 0.8f, 1};
    Vec3 pressScale = DEFAULT_SCALE;
    /// Seconds.
    float pressScaleTime = 0.05f;
    float scaleTime = 0.2f;

    int kinetraId() const { return _kinetraId; }
    void OnDestroy() override;

protected:
    void DoStateTransition(SelectionState state) override;

private:
    void _TweenTo(bool pressed);

    int _kinetraId = 0;
    SelectionState _state = SelectionState::Normal;

public:
    static constexpr auto FIELDS =
        std::tuple_cat(UIButton::FIELDS, std::tuple{Field("pressScale", &UIScaleButton::pressScale),
                                                    Field("pressScaleTime", &UIScaleButton::pressScaleTime),
                                                    Field("scaleTime", &UIScaleButton::scaleTime)});
};

}  // namespace stage
