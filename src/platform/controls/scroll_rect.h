#pragma once

#include "platform/controls/drag_behaviour.h"
#include "platform/controls/selectable.h"
#include "platform/scene/rect_transform.h"

namespace stage {

class Scrollbar;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
STAGE_ENUM_NAMES(MovementType, Unrestricted, Elastic, Clamped);

/// Moves `content` within `viewport` (by default its own rectangle) by dragging. Released, it glides on with its
/// speed falling by `decelerationRate` a second while `inertia` is on; Elastic content pulled past an edge follows the
/// pointer less and less and springs back in `elasticity` seconds; Clamped content never passes an edge. A content
/// smaller than the view counts as the view's size. Positions and times are the unscaled clock's.
class ScrollRect : public DragBehaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Runs whenever the content moves, with normalizedPosition.
    ControlEvent<Vec2> onValueChanged;

    /// Canvas units a second.
    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    /// 0 at the left or bottom edge, 1 at the right or top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { _SetNormalized(value, 0); }
    void SetVerticalNormalizedPosition(float value) { _SetNormalized(value, 1); }
    /// Bars that show the position and size of the view and move the content when dragged.
    void SetHorizontalScrollbar(Scrollbar* scrollbar) { _SetScrollbar(_horizontalScrollbar, scrollbar, 0); }
    void SetVerticalScrollbar(Scrollbar* scrollbar) { _SetScrollbar(_verticalScrollbar, scrollbar, 1); }
    Scrollbar* horizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    Scrollbar* verticalScrollbar() const { return _verticalScrollbar.Get(); }
    bool isDragging() const { return _dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 size() const { return max - min; }
    };
    RectTransform* _view() const;
    void _UpdateBounds();
    /// How far the content, moved by `delta`, must move back to stay within the view.
    Vec2 _Offset(Vec2 delta) const;
    bool _LocalCursor(const PointerEventData& data, Vec2* local) const;
    void _SetContentPosition(Vec2 position);
    void _SetNormalized(float value, int axis);
    void _SetScrollbar(Ref<Scrollbar>& slot, Scrollbar* scrollbar, int axis);
    void _UpdateScrollbars();

    Bounds _viewBounds, _contentBounds;
    Vec2 _velocity{0, 0};
    Vec2 _pointerStart{0, 0};
    Vec2 _contentStart{0, 0};
    Vec2 _previousPosition{0, 0};
    Bounds _previousContentBounds, _previousViewBounds;
    bool _dragging = false;
    Ref<Scrollbar> _horizontalScrollbar, _verticalScrollbar;
    Ref<Scrollbar> _heard[2];  // the bar of each axis whose changes this rect listens to

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple{Field("content", &ScrollRect::content),
                                              Field("viewport", &ScrollRect::viewport),
                                              Field("horizontal", &ScrollRect::horizontal),
                                              Field("vertical", &ScrollRect::vertical),
                                              Field("movementType", &ScrollRect::movementType),
                                              Field("elasticity", &ScrollRect::elasticity),
                                              Field("inertia", &ScrollRect::inertia),
                                              Field("decelerationRate", &ScrollRect::decelerationRate),
                                              Field("horizontalScrollbar", &ScrollRect::_horizontalScrollbar),
                                              Field("verticalScrollbar", &ScrollRect::_verticalScrollbar)};
};

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
STAGE_ENUM_NAMES(ScrollbarDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// A handle that slides along its parent's rectangle: `size` is the handle's share of it, `value` (0 to 1) where it
/// sits; dragging the handle, or pressing the track, moves it. With `numberOfSteps` above 1 the value snaps to steps.
class Scrollbar : public TrackSelectable {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float size() const { return _size; }
    void SetSize(float size);
    int numberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);

    void OnEnable() override;

private:
    float _Constrain(float value) const override;
    void _UpdateVisuals() override;
    void _UpdateDrag(const PointerEventData& data) override;
    int _axis() const;
    bool _reversed() const;

    float _size = 0.2f;
    int _numberOfSteps = 0;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        Selectable::FIELDS,
        std::tuple{Field("handleRect", &Scrollbar::handleRect), Field("direction", &Scrollbar::direction),
                   Field("value", &Scrollbar::_value), Field("size", &Scrollbar::_size),
                   Field("numberOfSteps", &Scrollbar::_numberOfSteps)});
};

}  // namespace stage
