#pragma once

#include <string_view>
#include <vector>

#include "base/util/stage_ext.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/component.h"

namespace stage {

STAGE_ENUM_NAMES(ChildAlignment, UpperLeft, UpperRight, LowerLeft, LowerRight, UpperCenter, LowerCenter, MiddleCenter,
                 LeftCenter, RightCenter, None);

/// A marker: a child that carries it is left out of a layout group that checks for it.
class UIIgnoreLayout : public Component {};

/// The base of the row and column layouts. Sort collects the active children of the node and places them; with
/// `isAutoSort` the canvas layout stage does it too, whenever the node is enabled or its children change.
class UILayoutGroup : public Component, public LayoutController {
public:
    /// Collects the children, then lays them out. The base does nothing.
    virtual void Sort() {}
    RectTransform* rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

protected:
    virtual bool isAutoSortOn() const = 0;
    virtual bool isCheckIgnoreUIs() const = 0;
    virtual bool isReverseSort() const = 0;
    /// The children to lay out, in order or, when `isReverseSort`, from the last; pointers good within the call.
    void _UpdateRectChildren();
    /// Whether the children or the rectangle changed since the last layout.
    bool _IsChanged() const;
    void _Laid() { _laidOut = _Signature(); }

    std::vector<RectTransform*> _rectChildren;

private:
    uint64_t _Signature() const;
    uint64_t _laidOut = 0;
};

/// Places the active children in one row. An alignment on the right starts at the right edge and takes the children
/// from the last, so that they keep their visual order; the centre alignments centre the row on the group.
class UIHorizontalLayoutGroup : public UILayoutGroup {
public:
    float left = 0, right = 0, top = 0, bottom = 0, spacing = 0;
    bool isHorizontalFit = false, isVerticalFit = false, isReverse = false;
    ChildAlignment childAligment = ChildAlignment::UpperLeft;
    bool isHasIgnoreUI = false, isAutoFit = false, isAutoSort = false;

    static constexpr auto FIELDS = std::tuple{Field("left", &UIHorizontalLayoutGroup::left),
                                              Field("right", &UIHorizontalLayoutGroup::right),
                                              Field("top", &UIHorizontalLayoutGroup::top),
                                              Field("bottom", &UIHorizontalLayoutGroup::bottom),
                                              Field("spacing", &UIHorizontalLayoutGroup::spacing),
                                              Field("isHorizontalFit", &UIHorizontalLayoutGroup::isHorizontalFit),
                                              Field("isVerticalFit", &UIHorizontalLayoutGroup::isVerticalFit),
                                              Field("isReverse", &UIHorizontalLayoutGroup::isReverse),
                                              Field("childAligment", &UIHorizontalLayoutGroup::childAligment),
                                              Field("isHasIgnoreUI", &UIHorizontalLayoutGroup::isHasIgnoreUI),
                                              Field("isAutoFit", &UIHorizontalLayoutGroup::isAutoFit),
                                              Field("isAutoSort", &UIHorizontalLayoutGroup::isAutoSort)};

    void Sort() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}
    /// The widths and spacing before the named child over the group's width; 0 when it is not laid out.
    float CalcChildPosRate(std::string_view name);

protected:
    bool isAutoSortOn() const override { return isAutoSort; }
    bool isCheckIgnoreUIs() const override { return isHasIgnoreUI; }
    bool isReverseSort() const override;
};

/// Places the active children in one column; the mirror of the row, with minimums for the fitted size.
class UIVerticalLayoutGroup : public UILayoutGroup {
public:
    float left = 0, right = 0, top = 0, bottom = 0, spacing = 0;
    bool isVerticalFit = false;
    /// −1: no minimum.
    float minHeight = -1;
    bool isHorizontalFit = false;
    float minWidth = -1;
    bool isReverse = false;
    ChildAlignment childAligment = ChildAlignment::UpperLeft;
    bool isHasIgnoreUI = false, isAutoSort = false;

    static constexpr auto FIELDS = std::tuple{Field("left", &UIVerticalLayoutGroup::left),
                                              Field("right", &UIVerticalLayoutGroup::right),
                                              Field("top", &UIVerticalLayoutGroup::top),
                                              Field("bottom", &UIVerticalLayoutGroup::bottom),
                                              Field("spacing", &UIVerticalLayoutGroup::spacing),
                                              Field("isVerticalFit", &UIVerticalLayoutGroup::isVerticalFit),
                                              Field("minHeight", &UIVerticalLayoutGroup::minHeight),
                                              Field("isHorizontalFit", &UIVerticalLayoutGroup::isHorizontalFit),
                                              Field("minWidth", &UIVerticalLayoutGroup::minWidth),
                                              Field("isReverse", &UIVerticalLayoutGroup::isReverse),
                                              Field("childAligment", &UIVerticalLayoutGroup::childAligment),
                                              Field("isHasIgnoreUI", &UIVerticalLayoutGroup::isHasIgnoreUI),
                                              Field("isAutoSort", &UIVerticalLayoutGroup::isAutoSort)};

    void Sort() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;
    /// The heights and spacing before the named child over the group's height; 0 when it is not laid out.
    float CalcChildPosRate(std::string_view name);

protected:
    bool isAutoSortOn() const override { return isAutoSort; }
    bool isCheckIgnoreUIs() const override { return isHasIgnoreUI; }
    bool isReverseSort() const override;
};

}  // namespace stage
