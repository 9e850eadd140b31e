/*
 * Moves the node's scale between full and `pressScale` with at most one tween in flight.
 * Transitions record the state and start a tween only while `_kinetraId` is zero; the completion
 * handler zeroes it and decides on the next tween from the recorded state.
 */
#include "ui/widgets/ui_scale_button.h"

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {

STAGE_COMPONENT(UIScaleButton);

void UIScaleButton::DoStateTransition(SelectionState state) {
    UIButton::DoStateTransition(state);
    _state = state;
    // A tap let go after 0.02 s still shrinks for the full 0.05 s, then grows back over 0.2 s.
    if (_kinetraId != 0) return;
    switch (state) {
        case SelectionState::Normal:
            _TweenTo(false);
            break;
        case SelectionState::Pressed:
            _TweenTo(true);
            break;
        default:
            // Other states snap to full scale without a tween.
            transform()->SetLocalScale(Vec3(1));
            break;
    }
}

void UIScaleButton::_TweenTo(bool pressed) {
    const Ref<UIScaleButton> self(this);
    KnDescr& tween = Kinetra::scale(node(), pressed ? pressScale : Vec3(1), pressed ? pressScaleTime : scaleTime);
    tween.setOnComplete([self, pressed] {
        UIScaleButton* button = self.Get();
        if (!button) return;
        button->_kinetraId = 0;
        // The state moved on while the tween ran: follow it.
        const bool nowPressed = button->_state == SelectionState::Pressed;
        if (nowPressed != pressed) button->_TweenTo(nowPressed);
    });
    _kinetraId = tween.uniqueId();
}

void UIScaleButton::OnDestroy() {
    if (_kinetraId != 0) Kinetra::cancel(_kinetraId);
    _kinetraId = 0;
    UIButton::OnDestroy();
}

}  // namespace stage
