/*
 * Checks the scene-tree helpers and the layer lookup against real nodes supplied by the engine
 * fixture. The first group covers paths, tolerance of missing objects, cloning, traversal and
 * screen-to-local conversion. The second mounts a package whose project file names the layers,
 * because names resolve to numbers through that list. Many helpers accept null or destroyed
 * objects and return a neutral value, so callers can chain without checks.
 */
#include "base/util/stage_ext.h"

#include <gmock/gmock.h>

#include "base/util/layer_mgr.h"
#include "platform/assets/package.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/device.h"
#include "support/engine_test.h"
#include "support/matchers.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::ElementsAre;

// A three-level line, A over B over C. The members must stay in this order, since each initialiser
// uses the node before it as parent.
struct Chain {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B", a);
    Node* c = Node::Create("C", b);
};

using StageExtTest = EngineTest;

TEST_F(StageExtTest, FullPathRunsFromBelowTheRoot) {
    Chain chain;
    Node* other = Node::Create("Other");
    // The given root is left out of the path, and without a root the path starts at the topmost
    // node.
    EXPECT_EQ(StageExt::GetFullPath(chain.c->transform(), chain.a->transform()), "B/C");
    EXPECT_EQ(StageExt::GetFullPath(chain.c->transform(), nullptr), "A/B/C");
    EXPECT_EQ(StageExt::GetFullPath(chain.a->transform(), chain.a->transform()), "");
    // Other is not an ancestor of C, so the climb never meets it and the whole path comes back.
    EXPECT_EQ(StageExt::GetFullPath(chain.c->transform(), other->transform()), "A/B/C");
    EXPECT_EQ(StageExt::GetFullPath(nullptr, nullptr), "");
}

TEST_F(StageExtTest, MissingObjectsAreToleratedAndReturnedForChaining) {
    Node* node = Node::Create("N");
    Node* rectNode = Node::CreateRect("R");
    RectTransform* rect = rectNode->rectTransform();
    // The two variants differ in what they return: with a null parent this one gives null, while
    // SetParentEx gives back the object it was passed.
    EXPECT_EQ(StageExt::SetParent(node, nullptr, true), nullptr);
    EXPECT_EQ(StageExt::SetParentEx(rect, nullptr, true), rect);
    EXPECT_EQ(StageExt::SetVisible(static_cast<Node*>(nullptr), true), nullptr);
    EXPECT_EQ(StageExt::SetLocalScale(nullptr, Vec3(2)), nullptr);
    EXPECT_EQ(StageExt::SetVisible(node, false), node);
    EXPECT_FALSE(node->activeSelf());

    Node* gone = Node::CreateRect("Gone");
    RectTransform* goneRect = gone->rectTransform();
    // The pointer taken before this call is kept on purpose: the loop below checks that a
    // destroyed object is treated just like null.
    DestroyImmediate(gone);
    for (RectTransform* missing : {static_cast<RectTransform*>(nullptr), goneRect}) {
        EXPECT_EQ(StageExt::ScreenPointToLocalPoint(missing, Vec2(10, 20), 1), Vec2(0));
        EXPECT_FALSE(StageExt::RectangleContainsScreenPoint(missing, Vec2(10, 20), 1));
    }
    EXPECT_EQ(StageExt::AddMissingComponent<Canvas>(static_cast<Node*>(nullptr)), nullptr);
    EXPECT_EQ(StageExt::AddMissingComponent<Canvas>(static_cast<Transform*>(goneRect)), nullptr);

    Node* parent = Node::Create("P");
    Node::Create("X", parent);
    Node::Create("Y", parent);
    StageExt::HideChilds(parent->transform());
    EXPECT_FALSE(parent->GetChild(1)->activeSelf());
    StageExt::ShowChilds(parent->transform());
    EXPECT_TRUE(parent->GetChild(0)->activeSelf());
}

TEST_F(StageExtTest, AddChildPlacesTheCloneAtTheParentsOriginWithItsLayer) {
    Node* parent = Node::Create("Parent");
    parent->SetLayer(3);
    parent->transform()->SetPosition(Vec3(5, 0, 0));
    Node* templateNode = Node::Create("Template");
    templateNode->SetLayer(7);
    templateNode->transform()->SetLocalPosition(Vec3(1, 2, 3));

    // With no layer argument the clone takes the parent's layer 3 instead of the template's 7.
    EXPECT_EQ(StageExt::AddChild(parent, templateNode)->layer(), 3);
    // 40 is not applied as a layer, and the clone keeps the template's 7.
    Node* kept = StageExt::AddChild(parent, templateNode, 40);
    EXPECT_EQ(kept->layer(), 7);
    EXPECT_EQ(kept->parent(), parent);
    // The template's local offset (1, 2, 3) is dropped, which leaves the clone exactly on the
    // parent.
    EXPECT_THAT(kept->transform()->position(), IsNear(Vec3(5, 0, 0)));
    // Without a parent neither the requested layer 2 nor the move to an origin takes effect: layer
    // and offset stay the template's.
    Node* loose = StageExt::AddChild(nullptr, templateNode, 2);
    EXPECT_EQ(loose->layer(), 7);
    EXPECT_THAT(loose->transform()->localPosition(), IsNear(Vec3(1, 2, 3)));
}

TEST_F(StageExtTest, ForeachChildsWalksLevelByLevel) {
    Chain chain;
    Node::Create("B2", chain.a);
    std::vector<std::string> seen;
    StageExt::ForeachChilds<int>(
        chain.a->transform(),
        [&](Transform* each, int tag) { seen.push_back(each->node()->name() + std::to_string(tag)); }, 1);
    // The start node is visited too, and B2 comes before C because a whole level is finished
    // before the next. The trailing 1 is the tag passed through to the callback, so B2 reads B21.
    EXPECT_THAT(seen, ElementsAre("A1", "B1", "B21", "C1"));
    seen.clear();
    StageExt::ForeachChilds<int>(
        chain.c->transform(), [&](Transform* each, int) { seen.push_back(each->node()->name()); }, 0);
    EXPECT_THAT(seen, ElementsAre("C"));
}

TEST_F(StageExtTest, RangesAndScreenPointsIncludeTheirEdges) {
    // (3, 4, 0) is exactly 5 away and counts as in range; the slight z offset below pushes it just
    // past.
    EXPECT_TRUE(StageExt::IsInRange(Vec3(0), Vec3(3, 4, 0), 5));
    EXPECT_FALSE(StageExt::IsInRange(Vec3(0), Vec3(3, 4, 0.01f), 5));

    Node* canvas = Node::CreateRect("Canvas");
    RectTransform* rect = canvas->rectTransform();
    rect->SetSizeDelta(Vec2(100, 100));
    const Vec2 centre = Vec2(Device::screenSize()) * 0.5f;
    EXPECT_THAT(StageExt::ScreenPointToLocalPoint(rect, centre + Vec2(10, -20), 1), IsNear(Vec2(10, -20)));
    // The rect is 100 wide and centred on the screen, so its edges lie 50 from the centre: 50 is
    // still inside and 51 is not.
    EXPECT_TRUE(StageExt::RectangleContainsScreenPoint(rect, centre + Vec2(50, 50), 1));
    EXPECT_FALSE(StageExt::RectangleContainsScreenPoint(rect, centre + Vec2(51, 0), 1));
    EXPECT_EQ(StageExt::AnchorsValues().count(ChildAlignment::None), 0u);
    EXPECT_EQ(StageExt::AnchorsValues().at(ChildAlignment::UpperCenter), Vec2(0.5f, 1));
}

class LayerMgrTest : public EngineTest {
protected:
    LayerMgrTest() {
        // A layer's number is its position in this list, blanks included, which puts UI at 5 and
        // Avatar at 9.
        maker.Add("project.json", R"({"renderLayers": ["Default", "", "", "", "", "UI", "", "", "", "Avatar"]})");
        Package::Mount(maker.Pack(), maker.dataFolder());
    }
    PackageMaker maker;
};

TEST_F(LayerMgrTest, NamesComeFromTheProjectAndMasksTakeTheLowFiveBits) {
    EXPECT_EQ(LayerMgr::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMgr::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMgr::NameToLayer("Nope"), -1);
    const int layers[] = {0, 33};
    // 33 & 31 is 1, so bits 0 and 1 are set.
    EXPECT_EQ(LayerMgr::MakeMask(layers), 0b11u);
    // Nope resolves to -1, whose low five bits are 31, so an unknown name sets bit 31 and is not
    // skipped.
    EXPECT_EQ(LayerMgr::OnlyIncluding({"Default", "Avatar", "Nope"}), (1u | 1u << 9 | 1u << 31));
    EXPECT_EQ(LayerMgr::MakeMask(std::span<const int>()), 0u);
}

TEST_F(LayerMgrTest, SetLayerSkipsARootThatHasItAlready) {
    Chain chain;
    LayerMgr::SetLayer(chain.a, "UI", true);
    EXPECT_EQ(chain.c->layer(), 5);
    // Gives C a layer of its own, to reveal whether the next call walks the children.
    chain.c->SetLayer(2);
    LayerMgr::SetLayer(chain.a, 5, true);
    EXPECT_EQ(chain.c->layer(), 2) << "the root has the layer: nothing changes";
    // Without recursion only A changes, and B keeps the 5 it got from the first call.
    LayerMgr::SetLayer(chain.a, "Avatar", false);
    EXPECT_EQ(chain.a->layer(), 9);
    EXPECT_EQ(chain.b->layer(), 5);
    // An unknown name and a null root both leave the tree as it was.
    LayerMgr::SetLayer(chain.a, "Nope", true);
    LayerMgr::SetLayer(nullptr, 3, true);
    EXPECT_EQ(chain.a->layer(), 9);
}

}  // namespace
}  // namespace stage
