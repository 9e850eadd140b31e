#pragma once

#include <array>

#include "platform/math/rect.h"
#include "platform/scene/transform.h"

namespace stage {

/// The transform of a UI node: a rectangle placed by anchors within its parent's rectangle.
///
/// The anchors (0 to 1 of the parent's rectangle) give the reference area; `sizeDelta` is how much larger than that
/// area the rectangle is; `anchoredPosition` is the pivot's offset from the point of the reference area that the pivot
/// names. A parent that has no RectTransform counts as a rectangle of size zero. When the parent's rectangle changes,
/// anchors and offsets stay and the local position follows.
class RectTransform : public Transform {
public:
    RectTransform() { _isRect = true; }
    enum class Axis { Horizontal, Vertical };

    const Vec2& anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vec2& anchor);
    const Vec2& anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vec2& anchor);
    /// Keeps the anchored position: the rectangle moves about the pivot.
    const Vec2& pivot() const { return _pivot; }
    void SetPivot(const Vec2& pivot);
    const Vec2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vec2& sizeDelta);
    const Vec2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vec2& position);
    Vec3 anchoredPosition3D() const { return {_anchoredPosition, localPosition().z}; }
    void SetAnchoredPosition3D(const Vec3& position);
    /// The lower left corner relative to the lower left anchor.
    Vec2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(const Vec2& offset);
    /// The upper right corner relative to the upper right anchor.
    Vec2 offsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2(1) - _pivot); }
    void SetOffsetMax(const Vec2& offset);

    /// The rectangle in local space, around the pivot. Kept until a rectangle's size or place in the tree may have
    /// changed anywhere, so that a move does not climb the parents to work it out again.
    Rect rect() const;
    /// Moves whenever the size of some rectangle may change: an anchor, pivot or size is set, or a node changes
    /// parent. What keeps rectangles keeps them while it stands still.
    static uint64_t sizeVersion();
    /// Makes the size along one axis `size`, anchors unchanged.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Lower left, upper left, upper right, lower right, in world space.
    std::array<Vec3, 4> GetWorldCorners() const;

protected:
    void _OnLocalPositionSet() override;
    void _OnParentChanged() override;

private:
    friend class Node;
    friend struct Cloner;

    Rect _ParentRect() const;
    /// The point of the parent's rectangle that the anchored position counts from; kept as the rectangle is.
    Vec2 _AnchorReference() const;
    /// Places the node from its anchored position, then does the same for the child rectangles.
    void _Layout();

    /// A size may have changed: every kept rectangle is worked out again when next asked for.
    static void _SizeChanged();

    Vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _sizeDelta{100}, _anchoredPosition{0};
    mutable Rect _rect;
    mutable uint64_t _rectAt = 0;  // the size version that `_rect` was worked out at
    mutable Vec2 _anchorReference{0};
    mutable uint64_t _anchorAt = 0;  // the same for `_anchorReference`
};

}  // namespace stage
