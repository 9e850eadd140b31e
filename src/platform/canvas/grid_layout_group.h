#pragma once

#include "platform/canvas/canvas.h"
#include "platform/canvas/text_anchor.h"
#include "platform/scene/component.h"
#include "platform/util/enum_names.h"

namespace stage {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
STAGE_ENUM_NAMES(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
enum class GridAxis { Horizontal = 0, Vertical = 1 };
STAGE_ENUM_NAMES(GridAxis, Horizontal, Vertical);
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
STAGE_ENUM_NAMES(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

/// Places the active child rectangles of its node in a grid of `cellSize` cells, `spacing` apart, from
/// `startCorner` along `startAxis`: as many to a row as fit, or a fixed number of columns or rows. Each child is
/// anchored to the upper left corner and sized to its cell. It lays out again at the canvas layout stage whenever its
/// rectangle, its settings or its set of active children change.
class GridLayoutGroup : public Component, public LayoutController {
public:
    /// Left, right, top, bottom.
    Vec4 padding{0};
    Vec2 cellSize{100, 100};
    Vec2 spacing{0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    /// For the fixed constraints; at least 1.
    int constraintCount = 2;

    static constexpr auto FIELDS = std::tuple{
        Field("padding", &GridLayoutGroup::padding),       Field("cellSize", &GridLayoutGroup::cellSize),
        Field("spacing", &GridLayoutGroup::spacing),       Field("startCorner", &GridLayoutGroup::startCorner),
        Field("startAxis", &GridLayoutGroup::startAxis),   Field("childAlignment", &GridLayoutGroup::childAlignment),
        Field("constraint", &GridLayoutGroup::constraint), Field("constraintCount", &GridLayoutGroup::constraintCount)};

    /// Horizontal and vertical placement happen together, in the horizontal call.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

    /// Marks for layout every enabled grid whose rectangle, settings or children changed; for the layout stage.
    static void MarkChangedGroups();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Signature {
        Rect rect;
        Vec4 padding;
        Vec2 cellSize, spacing;
        int settings = 0;
        size_t children = 0;
        uint64_t childHash = 0;
        bool operator==(const Signature&) const = default;
    };
    Signature _Signature() const;

    Signature _laidOut;
};

}  // namespace stage
