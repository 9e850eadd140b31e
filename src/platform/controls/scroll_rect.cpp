/*
 * Scrolls content inside a view, and draws and drags the scrollbars tied to it. `_UpdateBounds`
 * measures view and content in the view's own space, and the other steps work from those bounds,
 * so they must be fresh before `_Offset` is asked. Drag events place the content directly;
 * LateUpdate then springs or glides it when it is free, estimates its velocity while it is held,
 * and reports changes. Bars and content drive each other: a bar's listener calls `_SetNormalized`,
 * and `_UpdateScrollbars` writes back without notifying.
 */
#include "platform/controls/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/clock.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace stage {

namespace {

/// Moves `current` towards `target` as a critically damped spring that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    // A floor on the time keeps `omega` finite when `elasticity` is 0 or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    // `speed` is carried by the caller from frame to frame; without it the spring would start from
    // rest each time.
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = deltaTime > 0 ? (result - target) / deltaTime : 0;
    }
    return result;
}

/// How far content pulled `overStretching` past an edge of a view `viewSize` long moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears `viewSize` but does not reach it: in a view of 100, a pull of 100 gives (1
    // - 1/1.55) * 100, about 35.5. The sign follows the pull.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::_view() const {
    if (RectTransform* own = viewport.Get()) return own;
    return node()->rectTransform();
}

// Without content the two bounds are made equal, so nothing is out of place and nothing is hidden.
void ScrollRect::_UpdateBounds() {
    RectTransform* view = _view();
    RectTransform* moved = content.Get();
    if (!view) return;
    const Rect area = view->rect();
    _viewBounds = {area.min(), area.min() + Vec2(area.width, area.height)};
    if (!moved) {
        _contentBounds = _viewBounds;
        return;
    }
    Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    // Taking the extremes of all corners gives an upright box even when the content is rotated or
    // scaled against the view.
    for (const Vec3& corner : moved->GetWorldCorners()) {
        const Vec2 local = Vec2(view->InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    _contentBounds = {low, high};
    // Content smaller than the view counts as the view's size, grown about its pivot.
    const Vec2 excess = _viewBounds.size() - _contentBounds.size();
    const Vec2 pivot = moved->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] <= 0) continue;
        // A content of 60 in a view of 100 with pivot 1 grows by 40 at its low edge and 0 at its
        // high one, so it rests against the top or right.
        _contentBounds.min[axis] -= excess[axis] * pivot[axis];
        _contentBounds.max[axis] += excess[axis] * (1 - pivot[axis]);
    }
}

// Only a gap between a view edge and the content counts: with the view 0 to 100 and the content 0
// to 300, a delta of 20 leaves a gap at the low edge and gives -20. An axis that does not scroll
// gives 0.
Vec2 ScrollRect::_Offset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    const bool moves[] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        const float low = _contentBounds.min[axis] + delta[axis];
        const float high = _contentBounds.max[axis] + delta[axis];
        // One edge at most can gap, since `_UpdateBounds` makes the content at least as large as
        // the view.
        if (low > _viewBounds.min[axis]) {
            offset[axis] = _viewBounds.min[axis] - low;
        } else if (high < _viewBounds.max[axis]) {
            offset[axis] = _viewBounds.max[axis] - high;
        }
    }
    return offset;
}

bool ScrollRect::_LocalCursor(const PointerEventData& data, Vec2* local) const {
    RectTransform* view = _view();
    return view && ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera(), local);
}

void ScrollRect::_SetContentPosition(Vec2 position) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    // An axis that is switched off keeps its present position whatever the caller computed.
    if (!horizontal) position.x = moved->anchoredPosition().x;
    if (!vertical) position.y = moved->anchoredPosition().y;
    if (position == moved->anchoredPosition()) return;
    moved->SetAnchoredPosition(position);
    _UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press alone stops a glide, before any drag begins.
    _velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    _UpdateBounds();
    if (!_LocalCursor(data, &_pointerStart)) return;
    // The drag is measured from these two starting points, so both are taken together.
    _contentStart = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !isActiveAndEnabled() || !content) return;
    Vec2 cursor;
    if (!_LocalCursor(data, &cursor)) return;
    _UpdateBounds();
    // Worked out from the start of the drag, not added up by event, so errors do not build up and
    // the content returns with the pointer.
    Vec2 position = _contentStart + (cursor - _pointerStart);
    // The bounds describe the content where it is now, so the delta is taken from its current
    // position.
    const Vec2 offset = _Offset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The position has just been put back on the edge; this lets part of the pull through.
            // In a view of 100, an offset of -100 leaves the content about 35.5 past the edge.
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], _viewBounds.size()[axis]);
        }
    }
    _SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* moved = content.Get();
    if (!moved) return;
    _UpdateBounds();
    // Unscaled time keeps the scrolling alive while the game's time is slowed or stopped.
    const float dt = Clock::unscaledDeltaTime();
    const Vec2 offset = _Offset({0, 0});
    if (!_dragging && dt > 0 && (offset != Vec2(0, 0) || _velocity != Vec2(0, 0))) {
        Vec2 position = moved->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                // The target is the place where the edge meets the view; the velocity left from
                // the drag feeds the spring.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second. Under 1 it is set to 0 so the glide ends.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        // Measured against the old position, because the content has not been moved yet.
        if (movementType == MovementType::Clamped) position += _Offset(position - moved->anchoredPosition());
        _SetContentPosition(position);
    }
    if (_dragging && inertia && dt > 0) {
        // `_previousPosition` still holds the last frame's position here, as it is saved at the
        // end.
        const Vec2 speed = (moved->anchoredPosition() - _previousPosition) / dt;
        // Blends the speed over several frames so one jerk does not decide the throw: a frame of
        // 0.02 seconds weighs 0.2, one of 0.1 or more replaces the old value.
        _velocity = glm::mix(_velocity, speed, std::min(1.0f, dt * 10));
    }
    // A resized view or content also counts, since it changes the bars even when the position
    // stays.
    const bool changed = _viewBounds.min != _previousViewBounds.min || _viewBounds.max != _previousViewBounds.max ||
                         _contentBounds.min != _previousContentBounds.min ||
                         _contentBounds.max != _previousContentBounds.max ||
                         moved->anchoredPosition() != _previousPosition;
    if (changed) {
        _UpdateScrollbars();
        onValueChanged.Invoke(normalizedPosition());
    }
    _previousPosition = moved->anchoredPosition();
    _previousViewBounds = _viewBounds;
    _previousContentBounds = _contentBounds;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {0, 0};
}

Vec2 ScrollRect::normalizedPosition() {
    _UpdateBounds();
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
        // With nothing hidden there is no range to divide by, so the answer is one end or the
        // other.
        if (hidden <= 0) {
            result[axis] = _viewBounds.min[axis] > _contentBounds.min[axis] ? 1.0f : 0.0f;
        } else {
            // A view from 0 to 100 over content from -50 to 250 hides 200 and gives 50 / 200 =
            // 0.25. Elastic content pulled past an edge gives values outside 0 to 1.
            result[axis] = (_viewBounds.min[axis] - _contentBounds.min[axis]) / hidden;
        }
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    _SetNormalized(position.x, 0);
    _SetNormalized(position.y, 1);
}

// The inverse of normalizedPosition for one axis: with 200 hidden, 0.25 wants the content's low
// edge 50 below the view's. It writes the position directly, so it also moves an axis whose
// dragging is switched off.
void ScrollRect::_SetNormalized(float value, int axis) {
    RectTransform* moved = content.Get();
    if (!moved || std::isnan(value)) return;
    _UpdateBounds();
    const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
    const float wantedMin = _viewBounds.min[axis] - value * hidden;
    Vec2 position = moved->anchoredPosition();
    const float next = position[axis] + wantedMin - _contentBounds.min[axis];
    // Tiny differences are ignored, so that rounding neither nudges the content nor stops its
    // glide.
    if (std::abs(next - position[axis]) > 0.01f) {
        position[axis] = next;
        moved->SetAnchoredPosition(position);
        _velocity[axis] = 0;
        _UpdateBounds();
    }
}

void ScrollRect::Awake() {
    // Bars that a template names are heard as those given later are.
    _SetScrollbar(_horizontalScrollbar, _horizontalScrollbar.Get(), 0);
    _SetScrollbar(_verticalScrollbar, _verticalScrollbar.Get(), 1);
}

void ScrollRect::_SetScrollbar(Ref<Scrollbar>& slot, Scrollbar* scrollbar, int axis) {
    slot = scrollbar;
    if (!scrollbar) return;
    // Setting the same bar again only refreshes it; a second listener would move the content twice
    // for each change.
    if (_heard[axis] == slot) return _UpdateScrollbars();
    _heard[axis] = slot;
    // The listener holds handles, not pointers, since the bar may outlive this rect.
    Ref<ScrollRect> self(this);
    Ref<Scrollbar> bar(scrollbar);
    scrollbar->onValueChanged.AddListener([self, bar, axis](float value) {
        ScrollRect* rect = self.Get();
        if (!rect) return;
        // A bar that was replaced no longer moves the content.
        if ((axis == 0 ? rect->_horizontalScrollbar : rect->_verticalScrollbar) != bar) return;
        rect->_SetNormalized(value, axis);
    });
    _UpdateScrollbars();
}

void ScrollRect::_UpdateScrollbars() {
    if (!content) return;
    const Vec2 position = normalizedPosition();
    Scrollbar* bars[] = {_horizontalScrollbar.Get(), _verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float contentSize = _contentBounds.size()[axis];
        // The handle's share is the visible part: a view of 100 over 300 gives a third.
        bar->SetSize(contentSize > 0 ? std::clamp(_viewBounds.size()[axis] / contentSize, 0.0f, 1.0f) : 1);
        // Without notifying, or the bar's listener would move the content again in answer to its
        // own scrolling.
        bar->SetValueWithoutNotify(position[axis]);
    }
}

float Scrollbar::_Constrain(float value) const {
    float clamped = std::clamp(value, 0.0f, 1.0f);
    if (_numberOfSteps > 1)
        clamped = std::round(clamped * static_cast<float>(_numberOfSteps - 1)) / static_cast<float>(_numberOfSteps - 1);
    return clamped;
}

void Scrollbar::SetSize(float size) {
    // NaN would pass through the clamp into the anchors, so the old size is kept.
    _size = std::isnan(size) ? _size : std::clamp(size, 0.0f, 1.0f);
    _UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    _numberOfSteps = std::max(0, steps);
    // The present value goes through `_Set` again, because a new step count can change what
    // `_Constrain` gives for it.
    _Set(_value, true);
}

int Scrollbar::_axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::_reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::_UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int axis = _axis();
    // The handle travels only over the part it does not fill: size 0.2 and value 0.5 start it at
    // 0.4 and end it at 0.6. Reversed, value 0 puts it at 0.8 to 1.
    const float start = value() * (1 - _size);
    Vec2 low{0, 0}, high{1, 1};
    low[axis] = _reversed() ? 1 - start - _size : start;
    high[axis] = low[axis] + _size;
    // Anchors are fractions of the parent, so the handle keeps its share when the track is
    // resized.
    handle->SetAnchorMin(low);
    handle->SetAnchorMax(high);
}

void Scrollbar::_UpdateDrag(const PointerEventData& data) {
    // The track is the handle's parent; without either the drag does nothing.
    RectTransform* handle = handleRect.Get();
    Node* parent = handle ? handle->node()->parent() : nullptr;
    RectTransform* track = parent ? parent->rectTransform() : nullptr;
    float along = 0;
    if (!track || !PointerAlongTrack(*track, data, _axis(), &along)) return;
    // The handle's centre follows the pointer.
    const float free = 1 - _size;
    // Undoes the placing in `_UpdateVisuals`: with size 0.2, 0.3 along the track gives (0.3 - 0.1)
    // / 0.8 = 0.25. A handle that fills the track has no travel, so the division is skipped.
    float next = free > 0 ? (along - _size / 2) / free : 0;
    SetValue(_reversed() ? 1 - next : next);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // `direction` and `handleRect` are plain fields that can change without a redraw, so the
    // anchors are set afresh here.
    _UpdateVisuals();
}

STAGE_COMPONENT(ScrollRect);
STAGE_COMPONENT(Scrollbar);

}  // namespace stage
