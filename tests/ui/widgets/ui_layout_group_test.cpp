/*
 * Checks where row and column layout groups put their children and how they fit their own size to
 * them. MakeGroup builds a 200 × 100 group with children of given sizes, Sort lays them out, and
 * Positions and Size read the result from root. Only the automatic case goes without Sort and
 * waits for a frame instead.
 */
#include "ui/widgets/ui_layout_group.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::Pair;

class UILayoutGroupTest : public EngineTest {
protected:
    // The children are named c0, c1 and so on, in order, and exist before the group component is
    // added. Every call points root at the new group, so Positions and Size no longer see an
    // earlier one.
    template <class Group>
    Group* MakeGroup(std::vector<Vec2> sizes) {
        root = Node::CreateRect("Group");
        root->rectTransform()->SetSizeDelta({200, 100});
        for (size_t index = 0; index < sizes.size(); ++index) {
            Node* child = Node::CreateRect("c" + std::to_string(index), root);
            child->rectTransform()->SetSizeDelta(sizes[index]);
        }
        return root->AddComponent<Group>();
    }
    std::vector<Vec2> Positions() const {
        std::vector<Vec2> positions;
        for (Node* child : root->children()) positions.push_back(child->rectTransform()->anchoredPosition());
        return positions;
    }
    Vec2 Size() const { return root->rectTransform()->rect().size(); }

    struct Case {
        ChildAlignment alignment;
        bool isReverse;
        std::vector<Vec2> positions;
    };
    /// Two children of 10 × 10, 10 apart, laid out by each case.
    template <class Group>
    void ExpectPositions(std::initializer_list<Case> cases) {
        for (const Case& each : cases) {
            auto* group = MakeGroup<Group>({{10, 10}, {10, 10}});
            group->spacing = 10, group->childAligment = each.alignment, group->isReverse = each.isReverse;
            group->Sort();
            EXPECT_EQ(Positions(), each.positions) << EnumName(each.alignment) << " " << each.isReverse;
            // Each case gets a fresh group, so no position or anchor left by the case before can
            // make the next one pass.
            DestroyImmediate(root);
        }
    }
    Node* root = nullptr;
};

TEST_F(UILayoutGroupTest, ARowFromTheLeftFitsBothPaddingsTheWidthsAndTheSpacingBetween) {
    auto* group = MakeGroup<UIHorizontalLayoutGroup>({{10, 4}, {20, 8}, {30, 6}});
    group->spacing = 5, group->left = 2, group->right = 3, group->top = 1, group->bottom = 1;
    group->isHorizontalFit = group->isVerticalFit = true;
    group->Sort();
    // Width: 10 + 20 + 30, two gaps of 5 and paddings of 2 and 3 make 75. Height: the tallest
    // child, 8, and two paddings of 1 make 10.
    EXPECT_EQ(Size(), Vec2(75, 10));
    // Positions are the children's centres measured from the upper left corner: the first is at 2
    // + 10 / 2 = 7 across and 1 + 4 / 2 = 3 down.
    EXPECT_THAT(Positions(), ElementsAre(Vec2(7, -3), Vec2(27, -5), Vec2(57, -4)));
    EXPECT_EQ(root->GetChild(0)->rectTransform()->anchorMin(), Vec2(0, 1));
    // The rate counts what lies before the child, without the left padding: 10 + 5 + 20 + 5 = 40
    // of the 75.
    EXPECT_FLOAT_EQ(group->CalcChildPosRate("c2"), 40.0f / 75);
    EXPECT_EQ(group->CalcChildPosRate("nobody"), 0);
}

TEST_F(UILayoutGroupTest, AlignmentsPlaceTheRowAndKeepTheVisualOrder) {
    // Positions are relative to the aligned edge or centre. On the right the last child's centre
    // is 5 inside the edge, and the first is a width and a gap further in, at -25.
    ExpectPositions<UIHorizontalLayoutGroup>({
        // Packed against the right edge, the first child leftmost.
        {ChildAlignment::RightCenter, false, {{-25, 0}, {-5, 0}}},
        {ChildAlignment::RightCenter, true, {{-5, 0}, {-25, 0}}},
        {ChildAlignment::LowerLeft, false, {{5, 5}, {25, 5}}},
        // Centred: a run of 30 from 15 leftwards; the first child leftmost, but for the middle.
        {ChildAlignment::UpperCenter, false, {{-10, -5}, {10, -5}}},
        {ChildAlignment::MiddleCenter, false, {{10, 0}, {-10, 0}}},
    });
}

// A column is centred as a row is, from its high end (the top) downwards: the middle keeps the children's order, the
// left and right centres take them from the last.
TEST_F(UILayoutGroupTest, ACentredColumnRunsFromTheTopAsACentredRowRunsFromTheRight) {
    // The run of 30 puts the centres 10 above and 10 below the middle; isReverse swaps which child
    // takes which place.
    ExpectPositions<UIVerticalLayoutGroup>({
        {ChildAlignment::MiddleCenter, false, {{0, 10}, {0, -10}}},
        {ChildAlignment::MiddleCenter, true, {{0, -10}, {0, 10}}},
        {ChildAlignment::LeftCenter, false, {{5, -10}, {5, 10}}},
        {ChildAlignment::RightCenter, true, {{-5, 10}, {-5, -10}}},
    });
}

TEST_F(UILayoutGroupTest, AColumnFromTheTopFitsWithItsMinimumsAndSkipsWhatItIsToldTo) {
    auto* group = MakeGroup<UIVerticalLayoutGroup>({{10, 10}, {30, 20}, {5, 5}});
    group->top = 4, group->bottom = 6, group->spacing = 2, group->left = 1;
    group->isVerticalFit = group->isHorizontalFit = true;
    group->minWidth = 50;
    root->GetChild(2)->AddComponent<UIIgnoreLayout>();
    group->Sort();
    // The widest child and the left padding make only 31, so minWidth raises the width to 50.
    EXPECT_EQ(Size(), Vec2(50, 4 + 6 + 35 + 4)) << "the marker counts only when asked";
    group->isHasIgnoreUI = true;
    group->minHeight = 100;
    root->GetChild(1)->SetActive(false);
    group->Sort();
    // The marked third child and the inactive second drop out. What is left, 4 + 10 + 6 = 20, is
    // raised to the minimum of 100.
    EXPECT_EQ(Size(), Vec2(50, 100));
    // The first child keeps its place by the paddings, 1 + 5 across and 4 + 5 down, although the
    // group is now taller than its content.
    EXPECT_EQ(Positions()[0], Vec2(6, -9));
    group->minHeight = -1;
    group->Sort();
    EXPECT_EQ(Size().y, 20) << "-1 never limits";
}

TEST_F(UILayoutGroupTest, NothingToLayOutChangesNothingAndAnUnknownAlignmentIsLoggedPerChild) {
    auto* empty = MakeGroup<UIHorizontalLayoutGroup>({});
    empty->isHorizontalFit = true;
    empty->Sort();
    // Even with fitting on, a group without children keeps its size instead of shrinking to its
    // paddings.
    EXPECT_EQ(Size(), Vec2(200, 100));
    auto* group = MakeGroup<UIVerticalLayoutGroup>({{10, 10}, {10, 10}});
    root->GetChild(0)->rectTransform()->SetAnchoredPosition({3, 3});
    group->childAligment = ChildAlignment::None;
    group->Sort();
    // The child moved to 3, 3 is put back to 0, 0 too: an unknown alignment still writes
    // positions.
    EXPECT_THAT(Positions(), ElementsAre(Vec2(0, 0), Vec2(0, 0)));
    ExpectErrors({"未知类型:None", "未知类型:None"});
}

TEST_F(UILayoutGroupTest, AnAutoSortingRowFollowsItsChildrenAtTheLayoutStage) {
    auto* group = MakeGroup<UIHorizontalLayoutGroup>({{10, 10}, {20, 10}});
    group->isAutoSort = group->isHorizontalFit = true;
    Advance();
    EXPECT_EQ(Size().x, 30);
    // A child added later and a child resized later must both count: 15 + 20 + 5 = 40, with the
    // new one centred at 35 + 2.5.
    Node::CreateRect("late", root)->rectTransform()->SetSizeDelta({5, 5});
    root->GetChild(0)->rectTransform()->SetSizeDelta({15, 10});
    Advance();
    EXPECT_EQ(Size().x, 40);
    EXPECT_EQ(Positions()[2], Vec2(37.5f, -2.5f));
}

}  // namespace
}  // namespace stage
