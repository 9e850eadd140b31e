/*
 * Works out a UI node's rectangle from its anchors, pivot and size, and turns its anchored
 * position into the local position. One counter shared by all rectangles moves when a size may
 * have changed; a kept value is good while its stamp equals the counter. The setters store first
 * and lay out afterwards, parent before children, because a child's place depends on its parent's
 * rectangle.
 */
#include "platform/scene/rect_transform.h"

#include "platform/scene/node.h"

namespace stage {
namespace {

uint64_t& SizeVersion() {
    static uint64_t version = 1;  // main thread only; a rectangle kept at 0 was never worked out
    return version;
}

/// Stores `value` in `field` and tells the kept rectangles, when it differs.
void SetSized(Vec2& field, const Vec2& value) {
    if (field == value) return;
    field = value;
    ++SizeVersion();
}

}  // namespace

uint64_t RectTransform::sizeVersion() {
    return SizeVersion();
}

void RectTransform::_SizeChanged() {
    ++SizeVersion();
}

Rect RectTransform::_ParentRect() const {
    const Node* above = node()->parent();
    const RectTransform* rect = above ? above->rectTransform() : nullptr;
    return rect ? rect->rect() : Rect{};
}

Rect RectTransform::rect() const {
    if (_rectAt != SizeVersion()) {
        // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 180; a
        // pivot of 0.5 then puts the left edge at -90. Asking for the parent's rectangle may climb
        // further up, as far as the first one still current.
        const Vec2 size = _sizeDelta + (_anchorMax - _anchorMin) * _ParentRect().size();
        _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
        _rectAt = SizeVersion();
    }
    return _rect;
}

Vec2 RectTransform::_AnchorReference() const {
    if (_anchorAt != SizeVersion()) {
        const Rect area = _ParentRect();
        // For a parent spanning -100 to 100, anchors 0 and 0.5 and a pivot of 0.5, the point lies
        // at -100 + 200 * 0.25 = -50.
        _anchorReference = area.min() + area.size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
        _anchorAt = SizeVersion();
    }
    return _anchorReference;
}

void RectTransform::_Layout() {
    _SetLocalPositionQuietly({_AnchorReference() + _anchoredPosition, localPosition().z});
    for (const Node* child : node()->children()) {
        if (RectTransform* rect = child->rectTransform()) rect->_Layout();
    }
}

void RectTransform::_OnLocalPositionSet() {
    // The inverse of the sum in _Layout: a local position set directly becomes the matching
    // anchored position, so the next layout does not undo it.
    _anchoredPosition = Vec2(localPosition()) - _AnchorReference();
}

void RectTransform::_OnParentChanged() {
    // Must come first: the anchor reference kept from the old parent would otherwise still count
    // as current in the next step.
    _SizeChanged();
    _OnLocalPositionSet();
    _Layout();  // the size may follow the new parent
}

void RectTransform::SetAnchorMin(const Vec2& anchor) {
    SetSized(_anchorMin, anchor);
    _Layout();
}

void RectTransform::SetAnchorMax(const Vec2& anchor) {
    SetSized(_anchorMax, anchor);
    _Layout();
}

void RectTransform::SetPivot(const Vec2& pivot) {
    SetSized(_pivot, pivot);
    _Layout();
}

void RectTransform::SetSizeDelta(const Vec2& sizeDelta) {
    SetSized(_sizeDelta, sizeDelta);
    _Layout();
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
    _anchoredPosition = position;
    // Only this node moves: the children keep their places relative to it.
    _SetLocalPositionQuietly({_AnchorReference() + _anchoredPosition, localPosition().z});
}

void RectTransform::SetAnchoredPosition3D(const Vec3& position) {
    _anchoredPosition = position;
    _SetLocalPositionQuietly({_AnchorReference() + _anchoredPosition, position.z});
}

void RectTransform::SetOffsetMin(const Vec2& offset) {
    const Vec2 change = offset - offsetMin();
    SetSized(_sizeDelta, _sizeDelta - change);
    // Holds the upper right corner still. With size 100, pivot 0.5 and position 0, moving
    // offsetMin from -50 to -30 gives size 80 and position 10, and offsetMax stays 10 + 40 = 50.
    _anchoredPosition += change * (Vec2(1) - _pivot);
    _Layout();
}

void RectTransform::SetOffsetMax(const Vec2& offset) {
    const Vec2 change = offset - offsetMax();
    SetSized(_sizeDelta, _sizeDelta + change);
    _anchoredPosition += change * _pivot;
    _Layout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int index = axis == Axis::Horizontal ? 0 : 1;
    Vec2 sizeDelta = _sizeDelta;
    // The anchors already supply part of the size: for 150 under a parent 200 wide with anchors
    // 0.25 and 0.75, they give 100 and sizeDelta becomes 50.
    sizeDelta[index] = size - _ParentRect().size()[index] * (_anchorMax[index] - _anchorMin[index]);
    SetSized(_sizeDelta, sizeDelta);
    _Layout();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect area = rect();
    return {TransformPoint({area.x, area.y, 0}), TransformPoint({area.x, area.y + area.height, 0}),
            TransformPoint({area.x + area.width, area.y + area.height, 0}),
            TransformPoint({area.x + area.width, area.y, 0})};
}

}  // namespace stage
