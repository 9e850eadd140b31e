/*
 * Pins down how nodes and their components live: the tree and its lookups, the order of callbacks
 * in a frame, deferred and immediate destruction, reparenting and cloning. Most tests build a
 * small tree, run it with Advance, and compare the log that Probe components fill with the exact
 * list expected. TakeProbeLog empties that log as it returns it, so each call shows just what
 * happened since the one before. Tests therefore often call it once, ignoring the result, to drop
 * the set-up callbacks.
 */
#include "platform/scene/node.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "probe.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Cloning copies what FIELDS lists. The three listed fields cover a reference into the cloned
// subtree, one out of it, and a list that mixes both.
struct Linker : Component {
    Ref<Node> target;
    Ref<Transform> outside;
    std::vector<Ref<Node>> all;
    // Left out of FIELDS, so a clone keeps the default 0.
    int notCloned = 0;
    static constexpr auto FIELDS =
        std::tuple{Field("target", &Linker::target), Field("outside", &Linker::outside), Field("all", &Linker::all)};
};

class NodeTest : public EngineTest {
protected:
    // The log is one static shared by all tests in the process, so whatever an earlier test left
    // must go first.
    NodeTest() { TakeProbeLog(); }
};

std::vector<std::string> Names(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(node->name());
    return names;
}

TEST_F(NodeTest, FindsBySlashedPathAndKeepsSiblingOrder) {
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", root);
    Node* c = Node::Create("C", root);
    Node* deep = Node::Create("Deep", Node::Create("Inner", b));

    EXPECT_EQ(root->Find("B/Inner/Deep"), deep);
    // An empty path names the node itself. A search from the scene, unlike one from a node, starts
    // with the root's own name.
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->Find("B/Missing"), nullptr);
    EXPECT_EQ(Scenes::active()->Find("Root/B/Inner"), deep->parent());

    c->SetAsFirstSibling();
    EXPECT_THAT(Names(root->children()), ElementsAre("C", "A", "B"));
    // An index past the end is taken as the last place.
    c->SetSiblingIndex(99);
    EXPECT_THAT(Names(root->children()), ElementsAre("A", "B", "C"));
    // The index counts places after the move: A goes from 0 to 1 in A, B, C, which gives B, A, C.
    a->SetSiblingIndex(1);
    EXPECT_THAT(Names(root->children()), ElementsAre("B", "A", "C"));
    EXPECT_EQ(a->siblingIndex(), 1);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(deep));
}

TEST_F(NodeTest, RefusesACycleAndABadLayer) {
    Node* root = Node::Create("Root");
    Node* child = Node::Create("Child", root);
    EXPECT_THROW(root->SetParent(child), Error);
    EXPECT_THROW(root->SetParent(root), Error);
    // Layers run from 0 to 31, so 32 is the first one refused.
    EXPECT_THROW(root->SetLayer(32), Error);
    root->SetLayer(31);
    EXPECT_EQ(root->layer(), 31);
    // The refused moves left the tree as it was.
    EXPECT_EQ(child->parent(), root);
}

TEST_F(NodeTest, FindsComponentsByBaseKindInOrderOfAdding) {
    struct Base : Component {};
    struct Derived : Base {};
    Node* node = Node::Create("N");
    auto* derived = node->AddComponent<Derived>();
    auto* base = node->AddComponent<Base>();

    // A lookup by base class takes the first match in order of adding, and the Derived was added
    // before the Base.
    EXPECT_EQ(node->GetComponent<Base>(), derived);
    EXPECT_EQ(node->GetComponent<Derived>(), derived);
    EXPECT_THAT(node->GetComponents<Base>(), ElementsAre(derived, base));
    EXPECT_EQ(node->GetComponent<Transform>(), node->transform());
    // A Derived already serves as a Base, so nothing is added.
    EXPECT_EQ(node->GetOrAddComponent<Base>(), derived);
    EXPECT_EQ(derived->GetComponent<Base>(), derived);
}

TEST_F(NodeTest, FindsComponentsBelowANodeAndAddsThemByClass) {
    Node* root = Node::Create("Root");
    Node* hidden = Node::Create("Hidden", root);
    hidden->SetActive(false);
    auto* deep = Node::Create("Deep", hidden)->AddComponent<Quiet>();
    auto* near = Node::Create("Near", root)->AddComponent<Quiet>();
    // The search skips inactive subtrees unless passed true. It goes depth first, so Deep, below
    // the first child, comes before Near.
    EXPECT_THAT(root->GetComponentsInChildren<Quiet>(), ElementsAre(near));
    EXPECT_THAT(root->GetComponentsInChildren<Quiet>(true), ElementsAre(deep, near));
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(true), deep);

    Component* added = root->AddComponent(ClassOf<Probe>());
    EXPECT_NE(dynamic_cast<Probe*>(added), nullptr);
    // On an active node, Awake and OnEnable run inside AddComponent, before it returns.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Root.Awake", "Root.OnEnable"));
    // A node already has its transform and refuses a second one.
    EXPECT_THROW(root->AddComponent(ClassOf<Transform>()), Error);
}

TEST_F(NodeTest, CallbacksRunInTheirOrderAcrossFrames) {
    Node* node = Node::Create("N");
    node->AddComponent<Probe>();
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.Awake", "N.OnEnable"));
    Advance();
    // Start waits for the next frame and comes before that frame's updates.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.Start", "N.FixedUpdate", "N.Update", "N.LateUpdate"));
    node->SetActive(false);
    node->SetActive(true);
    // Switching the node off and on repeats neither Awake nor Start.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.OnDisable", "N.OnEnable"));
    DestroyImmediate(node);
    // An enabled component is disabled before it is destroyed.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.OnDisable", "N.OnDestroy"));
}

TEST_F(NodeTest, AwakeWaitsUntilTheNodeIsActiveInTheHierarchy) {
    Node* parent = Node::Create("Parent");
    parent->SetActive(false);
    Node* child = Node::Create("Child", parent);
    auto* probe = child->AddComponent<Probe>();
    // Two things now hold the probe back: the inactive parent delays Awake, and its own switch
    // delays OnEnable and Start. They are lifted one at a time below.
    probe->SetEnabled(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Advance();
    EXPECT_THAT(TakeProbeLog(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Child.Awake"));
    probe->SetEnabled(true);
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Child.OnEnable"));
    Advance();
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate"));
}

TEST_F(NodeTest, AComponentAddedDuringUpdateStartsNextFrame) {
    Node* node = Node::Create("First");
    Node* other = Node::Create("Second");
    // The check keeps the callback, which runs every frame, from adding a second Probe. Both nodes
    // are captured by reference and outlive the two frames.
    node->AddComponent<Probe>()->onUpdate = [&](Probe&) {
        if (!other->GetComponent<Probe>()) other->AddComponent<Probe>();
    };
    Advance();
    // Drops the first frame, in which Second woke after the point where Start runs.
    TakeProbeLog();
    Advance();
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Second.Start", "First.FixedUpdate", "Second.FixedUpdate", "First.Update",
                                            "Second.Update", "First.LateUpdate", "Second.LateUpdate"));
}

TEST_F(NodeTest, DeferredDestructionWaitsForTheDestructionStage) {
    Node* node = Node::Create("N");
    Node* child = Node::Create("Child", node);
    child->AddComponent<Probe>();
    Ref<Node> ref = node;
    Ref<Node> childRef = child;
    TakeProbeLog();

    // Only marks the node; it and its child stay alive through the whole frame, and the child
    // still gets its LateUpdate before OnDisable and OnDestroy.
    Destroy(node);
    EXPECT_TRUE(ref);
    Advance();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate",
                                            "Child.OnDisable", "Child.OnDestroy"));
    // A Ref to a destroyed object throws when used, so it never reaches freed memory.
    EXPECT_THROW(ref->name(), MissingObjectError);
    EXPECT_THAT(Scenes::active()->roots(), IsEmpty());
    // Nor does a handle that no object ever had name anything.
    EXPECT_EQ((ObjectHandle{ref.handle().index + 1000000, 0}.Resolve()), nullptr);
}

TEST_F(NodeTest, ImmediateDestructionKeepsTheMemoryForTheCallerUntilTheStage) {
    Node* node = Node::Create("N");
    auto* probe = node->AddComponent<Probe>();
    Node* survivor = Node::Create("Survivor");
    // Despite its name, this node goes too: its probe destroys the whole node, while the probe on
    // N destroys only itself. Both do so from inside their own Update, so the memory has to last
    // until that call returns.
    survivor->AddComponent<Probe>()->onUpdate = [&](Probe& self) {
        DestroyImmediate(self.node());
        // Still readable within the call.
        EXPECT_TRUE(self.isDestroyed());
        EXPECT_EQ(self.node()->name(), "Survivor");
    };
    probe->onUpdate = [&](Probe& self) { DestroyImmediate(&self); };
    Advance();
    EXPECT_EQ(node->GetComponent<Probe>(), nullptr);
    EXPECT_THAT(Names(Scenes::active()->roots()), ElementsAre("N"));
    ExpectErrors({});
}

TEST_F(NodeTest, ACallbackThatDestroysTheNodeStopsTheRestOfItsCallbacks) {
    Node* node = Node::Create("N");
    node->SetActive(false);
    node->AddComponent<Probe>()->onAwake = [](Probe& self) { DestroyImmediate(self.node()); };
    node->AddComponent<Probe>();
    node->SetActive(true);
    // OnEnable had not run yet when Awake destroyed the node, so there is no OnDisable. The second
    // probe gets no OnDestroy either, as it never had its Awake.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.Awake", "N.OnDestroy"));  // the second never woke
    Advance();
    EXPECT_THAT(TakeProbeLog(), IsEmpty());
}

TEST_F(NodeTest, AnExceptionFromACallbackIsLoggedAndTheFrameGoesOn) {
    Node::Create("Thrower")->AddComponent<Probe>()->onUpdate = [](Probe&) { throw Error("broken"); };
    Node::Create("Next")->AddComponent<Probe>();
    Advance();
    ExpectErrors({"broken"});
    // Thrower updates before Next, so this shows that the exception did not end the round of
    // updates.
    EXPECT_THAT(TakeProbeLog(), testing::Contains("Next.Update"));
}

TEST_F(NodeTest, NodesWithoutFrameCallbacksJoinNoList) {
    for (int index = 0; index < 100; ++index) Node::Create("Q")->AddComponent<Quiet>();
    Node::Create("P")->AddComponent<Probe>();
    Advance();
    // The 100 Quiet components override no callback and are not counted; only the one Probe is.
    EXPECT_EQ(Behaviours::updateCount(), 1u);
}

TEST_F(NodeTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Node* parent = Node::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale(Vec3(2));
    Node* node = Node::Create("N");
    node->transform()->SetPosition({12, 0, 0});

    node->SetParent(parent);
    // The world position is kept by solving for the local one: (12 - 10) / 2 = 1, and the scale
    // becomes 1 / 2 = 0.5.
    EXPECT_THAT(node->transform()->localPosition(), IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(node->transform()->localScale(), IsNear(Vec3(0.5f)));
    EXPECT_THAT(node->transform()->position(), IsNear(Vec3(12, 0, 0)));

    // With false the local values stay, so the local (1, 0, 0) becomes the world position.
    node->SetParent(nullptr, false);
    EXPECT_THAT(node->transform()->position(), IsNear(Vec3(1, 0, 0)));
    EXPECT_THAT(Names(Scenes::active()->roots()), ElementsAre("Parent", "N"));
}

TEST_F(NodeTest, ReparentingUnderAnInactiveParentDisables) {
    Node* hidden = Node::Create("Hidden");
    hidden->SetActive(false);
    Node* node = Node::Create("N");
    node->AddComponent<Probe>();
    TakeProbeLog();
    node->SetParent(hidden);
    EXPECT_THAT(TakeProbeLog(), ElementsAre("N.OnDisable"));
    EXPECT_FALSE(node->activeInHierarchy());
}

TEST_F(NodeTest, QuitCallbacksReachEveryAwakeComponent) {
    Node::Create("A")->AddComponent<Probe>()->SetEnabled(false);
    Node* sleeping = Node::Create("B");
    sleeping->SetActive(false);
    sleeping->AddComponent<Probe>();
    TakeProbeLog();
    Engine::Shutdown();
    Engine::Shutdown();
    // A is disabled but has had its Awake, so it is told; B never woke and is not. The second
    // Shutdown adds nothing.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("A.OnApplicationQuit"));
}

TEST_F(NodeTest, InstantiateClonesASubtreeAndRemapsInnerReferences) {
    Node* elsewhere = Node::Create("Elsewhere");
    Node* root = Node::Create("Root");
    root->SetTag("Hero");
    root->transform()->SetPosition({1, 2, 3});
    Node* child = Node::Create("Child", root);
    child->SetActive(false);
    auto* linker = root->AddComponent<Linker>();
    linker->target = child;
    linker->outside = elsewhere->transform();
    linker->all = {root, child, elsewhere};
    linker->notCloned = 5;

    Node* clone = Instantiate(root);
    auto* copy = clone->GetComponent<Linker>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(clone->tag(), "Hero");
    EXPECT_EQ(clone->transform()->position(), Vec3(1, 2, 3));
    // References into the copied subtree move to the matching node of the clone, while those to
    // nodes outside it, such as Elsewhere, stay as they are.
    EXPECT_EQ(copy->target.Get(), clone->Find("Child"));
    EXPECT_FALSE(copy->target->activeSelf());
    EXPECT_EQ(copy->outside.Get(), elsewhere->transform());
    EXPECT_THAT(copy->all, ElementsAre(Ref<Node>(clone), Ref<Node>(clone->Find("Child")), Ref<Node>(elsewhere)));
    EXPECT_EQ(copy->notCloned, 0);
    EXPECT_NE(clone->instanceId(), root->instanceId());
}

}  // namespace
}  // namespace stage
