/*
 * Places a node's active children in a grid of equal cells and finds out when that must be done
 * again. Enabled groups stand in one shared list; MarkChangedGroups compares the present signature
 * of each with the one stored at its last layout and marks those that differ. SetLayoutHorizontal
 * stores the new signature and then sets the children's anchors, sizes and positions on both axes
 * in one pass. A setting that affects the placement must also go into the signature, or a change
 * of it goes unnoticed here.
 */
#include "platform/canvas/grid_layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

std::vector<GridLayoutGroup*>& Groups() {
    return Immortal<std::vector<GridLayoutGroup*>>();
}

// The signature's child count and the placement both go through this filter, so the running index
// there stays below the count.
template <class Visit>
void ForEachLaidOutChild(const Node* node, Visit visit) {
    for (Node* child : node->children()) {
        if (!child->activeInHierarchy()) continue;
        if (RectTransform* rect = child->rectTransform()) visit(*rect);
    }
}

/// How many cells fit along a length; every child in one line when nothing limits it.
int CellsAlong(float length, float cell, float spacing, int count) {
    const float step = cell + spacing;
    if (!(step > 1e-3f)) return std::max(1, count);
    // n cells need n - 1 gaps, so one spacing is added to the length before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing
    // a cell that fits exactly.
    const float fits = std::floor((length + spacing + 0.001f) / step);
    return std::max(1, static_cast<int>(std::clamp(fits, 1.f, 1e6f)));
}

}  // namespace

GridLayoutGroup::Signature GridLayoutGroup::_Signature() const {
    Signature signature;
    if (const RectTransform* own = node()->rectTransform()) signature.rect = own->rect();
    signature.padding = padding;
    signature.cellSize = cellSize;
    signature.spacing = spacing;
    // Each setting has its own bits, so that no two share any: corner from bit 0, axis at 2,
    // alignment from 3, constraint from 7 and the count from 9.
    signature.settings = static_cast<int>(startCorner) | static_cast<int>(startAxis) << 2 |
                         static_cast<int>(childAlignment) << 3 | static_cast<int>(constraint) << 7 |
                         constraintCount << 9;
    ForEachLaidOutChild(node(), [&](RectTransform& child) {
        ++signature.children;
        // Multiplying before adding makes the order matter, so swapping two siblings changes the
        // hash. A child's own size and position are left out.
        signature.childHash = signature.childHash * 1099511628211ull + child.handle().bits();
    });
    return signature;
}

void GridLayoutGroup::MarkChangedGroups() {
    for (GridLayoutGroup* group : Groups()) {
        if (group->_Signature() != group->_laidOut)
            LayoutRebuilder::MarkLayoutForRebuild(group->node()->rectTransform());
    }
}

void GridLayoutGroup::SetLayoutHorizontal() {
    RectTransform* own = node()->rectTransform();
    // Stored ahead of the early returns; otherwise a group without children would differ from its
    // signature and be marked at every check.
    _laidOut = _Signature();
    if (!own) return;
    const int count = static_cast<int>(_laidOut.children);
    if (count == 0) return;
    const Rect area = own->rect();
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    const int fixed = std::max(1, constraintCount);
    int columns = 0, rows = 0;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = fixed;
            // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
            rows = (count + columns - 1) / columns;
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            columns = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            columns = CellsAlong(area.width - left - right, cellSize.x, spacing.x, count);
            rows = CellsAlong(area.height - top - bottom, cellSize.y, spacing.y, count);
            break;
    }
    int perLine = 0, usedColumns = 0, usedRows = 0;
    if (startAxis == GridAxis::Horizontal) {
        perLine = columns;
        // Columns that no child reaches are not counted, so that alignment works on the filled
        // block: 2 children with room for 5 columns use 2.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, (count + perLine - 1) / perLine);
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, (count + perLine - 1) / perLine);
    }
    const Vec2 required(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    const auto alignment = static_cast<int>(childAlignment);
    const Vec2 surplus(area.width - left - right - required.x, area.height - top - bottom - required.y);
    // The remainder picks the share of the spare width and the quotient that of the height: 5
    // gives 2 and 1, so all of the width and half of the height. When the cells do not fit, the
    // surplus is negative and a centred block spills over both sides equally.
    const Vec2 start(left + surplus.x * static_cast<float>(alignment % 3) * 0.5f,
                     top + surplus.y * static_cast<float>(alignment / 3) * 0.5f);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    int index = 0;
    ForEachLaidOutChild(node(), [&](RectTransform& child) {
        // With 3 to a line, index 5 is column 2, row 1 along the horizontal axis, and column 1,
        // row 2 along the other.
        int column = startAxis == GridAxis::Horizontal ? index % perLine : index / perLine;
        int row = startAxis == GridAxis::Horizontal ? index / perLine : index % perLine;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        ++index;
        // From the upper left corner of the group: x grows rightwards, y downwards.
        const Vec2 offset(start.x + (cellSize.x + spacing.x) * static_cast<float>(column),
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(row));
        // Both anchors sit on the parent's upper left corner, so the size delta is the child's
        // whole size and the position is measured from that corner.
        if (child.anchorMin() != Vec2(0, 1)) child.SetAnchorMin({0, 1});
        if (child.anchorMax() != Vec2(0, 1)) child.SetAnchorMax({0, 1});
        child.SetSizeDelta(cellSize);
        const Vec2 pivot = child.pivot();
        // The position is that of the pivot, with y growing upwards. A 100 by 50 cell at offset
        // (110, 60) with its pivot in the middle goes to (160, -85).
        child.SetAnchoredPosition({offset.x + cellSize.x * pivot.x, -offset.y - cellSize.y * (1 - pivot.y)});
    });
}

void GridLayoutGroup::OnEnable() {
    Groups().push_back(this);
    _laidOut = {};
    // A count that no real group reaches, so the first check after enabling finds a difference and
    // marks the group.
    _laidOut.children = ~size_t(0);
}

void GridLayoutGroup::OnDisable() {
    std::erase(Groups(), this);
}

STAGE_COMPONENT(GridLayoutGroup);

}  // namespace stage
