/*
 * Places a node's active children in a row or a column. Sort collects them into _rectChildren,
 * turns the alignment into a start along the run and a side across it, lets Place set the
 * positions, and then fits the group to them. One Place serves both directions, x for the row and
 * y for the column. Sort ends with _Laid, which stores a hash of children and sizes; LateUpdate
 * compares against it and asks for a rebuild, which sorts again through SetLayoutHorizontal or
 * SetLayoutVertical.
 */
#include "ui/widgets/ui_layout_group.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/util/log.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

namespace {

// Where a run starts along its axis: from the low edge (left, bottom) upwards, from the high edge downwards, or
// centred on the group from its high end.
enum class Start { Low, High, CentredFromHigh };
// Where a child sits across the run.
enum class Side { Low, High, Middle };

// One direction of the layout: the pads are left and right for x, bottom and top for y.
struct Axis {
    int index;  // 0 x, 1 y
    float lowPad, highPad;
};

struct Placement {
    Start start;
    Side side;
};

// A child's offset across the run.
float CrossPosition(Side side, const Axis& axis, float size, float pivot) {
    // Offsets run from the child's anchor to its pivot, so those from the high edge are negative.
    // Size 40, pivot 0.5 and pads of 10 give 30 for Low, -30 for High and 0 for Middle.
    switch (side) {
        case Side::Low:
            return axis.lowPad + size * pivot;
        case Side::High:
            return -axis.highPad - size * (1 - pivot);
        case Side::Middle:
            return (axis.lowPad - axis.highPad) / 2 + size * (pivot - 0.5f);
    }
    return 0;
}

// The sizes alone; the caller adds pads and spacing when it fits the group.
struct Extent {
    float sum = 0, widest = 0;
};

// Places the children along `main`; the x pivot of a child that `flipped` says is turned is mirrored.
template <class Flipped>
Extent Place(const std::vector<RectTransform*>& children, ChildAlignment alignment, std::optional<Placement> placement,
             const Axis& main, const Axis& cross, float spacing, Flipped flipped) {
    // Anchors go first, since drawing them together can change the size of a stretched child,
    // which is read below. An alignment without an entry leaves the children's anchors alone.
    if (const auto anchor = StageExt::AnchorsValues().find(alignment); anchor != StageExt::AnchorsValues().end()) {
        for (RectTransform* child : children) {
            child->SetAnchorMin(anchor->second);
            child->SetAnchorMax(anchor->second);
        }
    }
    Extent extent;
    for (const RectTransform* child : children) {
        const Vec2 size = child->rect().size();
        extent.sum += size[main.index];
        extent.widest = std::max(extent.widest, size[cross.index]);
    }
    // The max keeps the unsigned count from wrapping when there are no children. Three children of
    // 50 with pads 10 and 20 and spacing 5 give 150 + 30 + 10 = 190.
    const float total = extent.sum + main.lowPad + main.highPad +
                        spacing * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
    float at = 0;
    bool forward = true;
    if (placement) {
        switch (placement->start) {
            case Start::Low:
                at = main.lowPad;
                break;
            case Start::High:
                at = -main.highPad, forward = false;
                break;
            case Start::CentredFromHigh:
                // In the same example the run starts at 190 / 2 - 20 = 75 and goes down 160 to
                // -85, which leaves the low pad of 10 before -95, so the padded run is centred on
                // 0.
                at = total / 2 - main.highPad, forward = false;
                break;
        }
    }
    for (RectTransform* child : children) {
        // An alignment without a placement, such as None, puts each child on its anchor and logs
        // once per child. The extent is still returned, so fitting goes on.
        if (!placement) {
            Log::Err("未知类型:{0}", alignment);
            child->SetAnchoredPosition({0, 0});
            continue;
        }
        const Vec2 size = child->rect().size();
        Vec2 pivot = child->pivot();
        // A child turned by 180° about y extends the other way from its pivot: 100 wide with pivot
        // 0.2, it reaches 80 to the left and 20 to the right, as if the pivot were 0.8.
        if (flipped(*child)) pivot.x = 1 - pivot.x;
        Vec2 position;
        // `at` is the child's low edge going forward and its high edge going back. Size 40, pivot
        // 0.5 and spacing 5 from 10 give position 30 and next start 55; from -10 they give -30 and
        // -55.
        position[main.index] =
            forward ? at + size[main.index] * pivot[main.index] : at - size[main.index] * (1 - pivot[main.index]);
        position[cross.index] = CrossPosition(placement->side, cross, size[cross.index], pivot[cross.index]);
        child->SetAnchoredPosition(position);
        at += forward ? size[main.index] + spacing : -(size[main.index] + spacing);
    }
    return extent;
}

// The run goes along x, so left or right picks the start and upper or lower the side: UpperLeft
// starts at the left and hugs the top. nullopt makes Place log the alignment.
std::optional<Placement> RowPlacement(ChildAlignment alignment) {
    switch (alignment) {
        case ChildAlignment::UpperLeft:
            return Placement{Start::Low, Side::High};
        case ChildAlignment::UpperRight:
            return Placement{Start::High, Side::High};
        case ChildAlignment::LowerLeft:
            return Placement{Start::Low, Side::Low};
        case ChildAlignment::LowerRight:
            return Placement{Start::High, Side::Low};
        case ChildAlignment::UpperCenter:
            return Placement{Start::CentredFromHigh, Side::High};
        case ChildAlignment::LowerCenter:
            return Placement{Start::CentredFromHigh, Side::Low};
        case ChildAlignment::MiddleCenter:
            return Placement{Start::CentredFromHigh, Side::Middle};
        case ChildAlignment::LeftCenter:
            return Placement{Start::Low, Side::Middle};
        case ChildAlignment::RightCenter:
            return Placement{Start::High, Side::Middle};
        default:
            return std::nullopt;
    }
}

// The two roles swap: UpperLeft starts at the top, the high end of y, and hugs the left.
std::optional<Placement> ColumnPlacement(ChildAlignment alignment) {
    switch (alignment) {
        case ChildAlignment::UpperLeft:
            return Placement{Start::High, Side::Low};
        case ChildAlignment::UpperRight:
            return Placement{Start::High, Side::High};
        case ChildAlignment::LowerLeft:
            return Placement{Start::Low, Side::Low};
        case ChildAlignment::LowerRight:
            return Placement{Start::Low, Side::High};
        case ChildAlignment::UpperCenter:
            return Placement{Start::High, Side::Middle};
        case ChildAlignment::LowerCenter:
            return Placement{Start::Low, Side::Middle};
        // Centred as a row is: from the high end (here the top) towards the low one.
        case ChildAlignment::MiddleCenter:
            return Placement{Start::CentredFromHigh, Side::Middle};
        case ChildAlignment::LeftCenter:
            return Placement{Start::CentredFromHigh, Side::Low};
        case ChildAlignment::RightCenter:
            return Placement{Start::CentredFromHigh, Side::High};
        default:
            return std::nullopt;
    }
}

bool IsOneOf(ChildAlignment alignment, std::initializer_list<ChildAlignment> among) {
    return std::ranges::find(among, alignment) != among.end();
}

// The share of the run before the named child.
float PositionRate(const std::vector<RectTransform*>& children, std::string_view name, int axis, float spacing,
                   float length) {
    // Counts in the order of the run and without pads: for the third of children 50 long with
    // spacing 5 in a length of 200, (55 + 55) / 200 = 0.55. The first child gives 0, the same as a
    // name not found.
    float before = 0;
    for (const RectTransform* child : children) {
        if (child->node()->name() == name) return length != 0 ? before / length : 0;
        before += child->rect().size()[axis] + spacing;
    }
    return 0;
}

}  // namespace

RectTransform* UILayoutGroup::rectTransform() const {
    return node()->rectTransform();
}

// The row leaves the vertical call empty and the column the horizontal one, so a group sorts once
// here, given isAutoSort.
void UILayoutGroup::Start() {
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void UILayoutGroup::OnEnable() {
    if (isAutoSortOn()) Sort();
}

void UILayoutGroup::LateUpdate() {
    if (isAutoSortOn() && _IsChanged()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void UILayoutGroup::_UpdateRectChildren() {
    _rectChildren.clear();
    const auto& children = node()->children();
    const bool reverse = isReverseSort();
    for (size_t step = 0; step < children.size(); ++step) {
        Node* child = children[reverse ? children.size() - 1 - step : step];
        RectTransform* rect = child->rectTransform();
        if (!rect || !child->activeSelf()) continue;
        if (isCheckIgnoreUIs() && child->GetComponent<UIIgnoreLayout>()) continue;
        _rectChildren.push_back(rect);
    }
}

// Covers the group's size and each child's handle, active flag and size, in order, so reordering
// siblings counts as a change. Pads, spacing, alignment and positions are not in it: after
// changing one of these, call Sort.
uint64_t UILayoutGroup::_Signature() const {
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](const void* data, size_t size) {
        for (size_t index = 0; index < size; ++index) {
            hash = (hash ^ static_cast<const uint8_t*>(data)[index]) * 1099511628211ull;
        }
    };
    const auto mixRect = [&](const RectTransform* rect) {
        const Vec2 size = rect->rect().size();
        mix(&size, sizeof size);
    };
    if (const RectTransform* own = rectTransform()) mixRect(own);
    for (const Node* child : node()->children()) {
        const uint64_t bits = child->handle().bits() ^ (child->activeSelf() ? 1ull << 63 : 0);
        mix(&bits, sizeof bits);
        if (const RectTransform* rect = child->rectTransform()) mixRect(rect);
    }
    return hash;
}

bool UILayoutGroup::_IsChanged() const {
    return _Signature() != _laidOut;
}

bool UIHorizontalLayoutGroup::isReverseSort() const {
    using enum ChildAlignment;
    // UpperRight with isReverse off takes A, B, C from the last and places them from the right
    // edge leftwards, so the row still reads A, B, C.
    const bool keeps = IsOneOf(childAligment, {UpperLeft, LowerLeft, MiddleCenter, LeftCenter});
    return keeps ? isReverse : !isReverse;
}

void UIHorizontalLayoutGroup::Sort() {
    _UpdateRectChildren();
    RectTransform* own = rectTransform();
    if (!own || _rectChildren.empty()) return;
    const Axis main{0, left, right}, cross{1, bottom, top};
    const Extent extent =
        Place(_rectChildren, childAligment, RowPlacement(childAligment), main, cross, spacing,
              [](const RectTransform& child) { return std::trunc(child.localEulerAngles().y) == 180; });
    const float spacings = spacing * static_cast<float>(_rectChildren.size() - 1);
    if (isHorizontalFit) {
        own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, left + right + extent.sum + spacings);
    }
    if (isVerticalFit) own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, extent.widest + top + bottom);
    // Comes after the fitting because the group's own size is in the hash; taken earlier, the
    // resize would look like a change and cause another layout.
    _Laid();
}

void UIHorizontalLayoutGroup::SetLayoutHorizontal() {
    if (isAutoSort) Sort();
}

float UIHorizontalLayoutGroup::CalcChildPosRate(std::string_view name) {
    const RectTransform* own = rectTransform();
    return own ? PositionRate(_rectChildren, name, 0, spacing, own->rect().width) : 0;
}

bool UIVerticalLayoutGroup::isReverseSort() const {
    using enum ChildAlignment;
    const bool keeps = IsOneOf(childAligment, {UpperLeft, UpperRight, UpperCenter, MiddleCenter});
    return keeps ? isReverse : !isReverse;
}

void UIVerticalLayoutGroup::Sort() {
    _UpdateRectChildren();
    RectTransform* own = rectTransform();
    if (!own || _rectChildren.empty()) return;
    const Axis main{1, bottom, top}, cross{0, left, right};
    const Extent extent = Place(_rectChildren, childAligment, ColumnPlacement(childAligment), main, cross, spacing,
                                [](const RectTransform& child) { return child.localEulerAngles().y >= 179; });
    const float spacings = spacing * static_cast<float>(_rectChildren.size() - 1);
    if (isVerticalFit) {
        float height = top + bottom + extent.sum + spacings;
        // Children of 30 and 40 with pads of 5 and spacing 10 make 90; a minHeight of 120 raises
        // that to 120, and -1 leaves it.
        if (minHeight >= 0) height = std::max(height, minHeight);
        own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
    if (isHorizontalFit) {
        float width = left + extent.widest + right;
        if (minWidth >= 0) width = std::max(width, minWidth);
        own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    }
    _Laid();
}

void UIVerticalLayoutGroup::SetLayoutVertical() {
    if (isAutoSort) Sort();
}

float UIVerticalLayoutGroup::CalcChildPosRate(std::string_view name) {
    const RectTransform* own = rectTransform();
    return own ? PositionRate(_rectChildren, name, 1, spacing, own->rect().height) : 0;
}

STAGE_COMPONENT(UIIgnoreLayout);
STAGE_COMPONENT(UIHorizontalLayoutGroup);
STAGE_COMPONENT(UIVerticalLayoutGroup);

}  // namespace stage
