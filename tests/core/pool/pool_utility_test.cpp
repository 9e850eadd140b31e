/*
 * Follows pooled instances from request to Recycle and back through PoolUtility, which serves
 * effects from FxPool and other objects from GObjPool. The first request for an asset loads its
 * template, which holds one bundle reference per pool entry; instances are made from it and come
 * back as spares. Asynchronous requests wait for the template and are answered in order. Clear
 * destroys the spares and gives the templates back, while lent instances live on.
 */
#include "core/pool/pool_utility.h"

#include <gmock/gmock.h>

#include "../res/res_test_fixture.h"
#include "platform/render/quad_renderers.h"
#include "platform/scene/scene.h"

namespace stage {
namespace {

using testing::ElementsAre;

class PoolUtilityTest : public ResTest {
protected:
    void SetUp() override {
        // The trail sits on a child of Comet, so clearing has to search below the instance. The
        // distance of 0 lets small movements add points.
        maker.Add("bundles/fx/Spark.template.json", R"({"nodes": [{"name": "Spark"}, {"name": "Tail", "parent": 0}]})")
            .Add("bundles/fx/Smoke.template.json", R"({"nodes": [{"name": "Smoke"}]})")
            .Add("bundles/fx/Comet.template.json", R"({"nodes": [{"name": "Comet"},
                {"name": "Tail", "parent": 0, "components": {"TrailRenderer": {"minVertexDistance": 0}}}]})");
        Mount();
    }
};

// The instance stays in the persistent scene, and Recycle both deactivates it and puts it under
// the FxPools root. The second round matters because the instance is then already under that root,
// and Recycle must deactivate it all the same.
TEST_F(PoolUtilityTest, RecycledEffectComesBackHiddenUnderItsRoot) {
    GObject* first = PoolUtility::GetFx("fx", "Spark");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->node()->activeSelf()) << "a new instance starts inactive";
    EXPECT_TRUE(first->isUsed());
    EXPECT_EQ(first->objType(), GObjType::Fx);
    EXPECT_EQ(first->node()->scene(), Scenes::persistent());

    first->SetActive(true);
    first->Recycle();
    EXPECT_FALSE(first->isUsed());
    EXPECT_FALSE(first->node()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), FxPool::Instance().poolRoot());
    EXPECT_EQ(FxPool::Instance().poolRoot()->node()->name(), "FxPools");

    GObject* again = PoolUtility::GetFx("fx", "Spark");
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isUsed());

    // Shown again without leaving the root: still hidden when it comes back.
    again->SetActive(true);
    again->Recycle();
    EXPECT_FALSE(again->node()->activeSelf());
    EXPECT_EQ(ResMgr::BundleRefCount("fx"), 1) << "the template is loaded once";
}

// A second Recycle is logged and stores nothing. Were the instance stored twice, the two requests
// at the end would both get it and two owners would share it.
TEST_F(PoolUtilityTest, RecyclingTwiceStoresOnce) {
    GObject* spark = PoolUtility::GetObject("fx", "Spark");
    spark->Recycle();
    spark->Recycle();
    ExpectErrors({"[GObject] Asset[Spark] recycle repeat!"});
    EXPECT_EQ(PoolUtility::GetObject("fx", "Spark"), spark);
    EXPECT_NE(PoolUtility::GetObject("fx", "Spark"), spark) << "it was stored once";
}

// First in, first out, unlike ObjPool. Spares of this pool lie under an inactive root, which hides
// them whatever their own state.
TEST_F(PoolUtilityTest, SparesAreHandedOutOldestFirst) {
    GObject* a = PoolUtility::GetObject("fx", "Smoke");
    GObject* b = PoolUtility::GetObject("fx", "Smoke");
    a->Recycle();
    b->Recycle();
    EXPECT_EQ(a->transform()->parent(), GObjPool::poolRoot());
    EXPECT_FALSE(GObjPool::poolRoot()->node()->activeSelf());
    EXPECT_EQ(PoolUtility::GetObject("fx", "Smoke"), a);
    EXPECT_EQ(PoolUtility::GetObject("fx", "Smoke"), b);
}

// The three requests are made before the template arrives and cause a single load, hence the
// bundle count of 1. Each tag comes back with its own instance.
TEST_F(PoolUtilityTest, AsynchronousRequestsShareOneLoadAndGetInstancesInOrder) {
    std::vector<std::pair<GObject*, int>> served;
    for (int at = 0; at < 3; ++at) {
        PoolUtility::GetFx<int>(
            "fx", "Spark", [&](GObject* obj, int tag) { served.emplace_back(obj, tag); }, at);
    }
    EXPECT_TRUE(served.empty());
    Advance(2);
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[0].second, 0);
    EXPECT_EQ(served[2].second, 2);
    EXPECT_NE(served[0].first, served[1].first);
    EXPECT_EQ(ResMgr::BundleRefCount("fx"), 1);

    // With a spare at hand the callback runs inside the call itself, so callers must be ready for
    // it before GetFx returns.
    served[0].first->Recycle();
    PoolUtility::GetFx<int>(
        "fx", "Spark", [&](GObject* obj, int tag) { served.emplace_back(obj, tag); }, 9);
    ASSERT_EQ(served.size(), 4u) << "a spare is handed out before the call returns";
    EXPECT_EQ(served[3].first, served[0].first);
}

// The two kinds of request differ on failure: an effect callback gets null, an object callback is
// not run at all. The loading mark is removed too, so that a later request starts a new load
// instead of waiting for one that has ended.
TEST_F(PoolUtilityTest, FailedAsynchronousLoadEndsItsRequests) {
    std::vector<GObject*> fx;
    int objects = 0;
    PoolUtility::GetFx<int>(
        "fx", "None", [&](GObject* obj, int) { fx.push_back(obj); }, 0);
    PoolUtility::GetObject("fx", "None", [&](GObject*) { ++objects; });
    Advance(2);
    TakeErrors();
    EXPECT_THAT(fx, ElementsAre(nullptr)) << "an effect request hears of the failure";
    EXPECT_EQ(objects, 0) << "an object request is not called";
    EXPECT_FALSE(FxPool::Instance().IsAssetLoading("fx", "None"));

    PoolUtility::GetFx<int>(
        "fx", "None", [&](GObject* obj, int) { fx.push_back(obj); }, 0);
    Advance(2);
    TakeErrors();
    EXPECT_EQ(fx.size(), 2u) << "a later request loads again";
    EXPECT_EQ(PoolUtility::GetFx("fx", "None"), nullptr);
    TakeErrors();
}

TEST_F(PoolUtilityTest, ClearDestroysSparesAndGivesTemplatesBack) {
    GObject* spare = PoolUtility::GetFx("fx", "Spark");
    GObject* lent = PoolUtility::GetObject("fx", "Smoke");
    Ref<GObject> spareRef(spare);
    spare->Recycle();
    // One reference for the Spark template in the effect pool and one for Smoke in the object
    // pool.
    EXPECT_EQ(ResMgr::BundleRefCount("fx"), 2);

    PoolUtility::Clear();
    // The spare is gone only after a frame has passed, so the reference is tested after Advance.
    Advance();
    EXPECT_FALSE(spareRef);
    EXPECT_FALSE(ResMgr::IsBundleCached("fx"));

    lent->Recycle();
    EXPECT_EQ(PoolUtility::GetObject("fx", "Smoke"), lent) << "a lent instance becomes a spare of the new entry";
}

// Clear drops the waiting request, but the load itself still finishes. The template that then
// arrives has no entry to go to, and its bundle reference must be released or the bundle would
// stay cached.
TEST_F(PoolUtilityTest, LateTemplateAfterClearGivesItsReferenceBack) {
    int called = 0;
    PoolUtility::GetObject("fx", "Spark", [&](GObject*) { ++called; });
    PoolUtility::Clear();
    Advance(2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(ResMgr::IsBundleCached("fx"));
}

// The synchronous request overtakes the pending load, so the template is loaded twice. The later
// copy gives its reference back, leaving a count of 1, and the waiting request is served from the
// first.
TEST_F(PoolUtilityTest, DuplicateTemplateIsReleasedAndRequestsAreServed) {
    std::vector<GObject*> served;
    PoolUtility::GetObject("fx", "Spark", [&](GObject* obj) { served.push_back(obj); });
    GObject* sync = PoolUtility::GetObject("fx", "Spark");
    ASSERT_NE(sync, nullptr);
    Advance(2);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_NE(served[0], nullptr);
    EXPECT_EQ(ResMgr::BundleRefCount("fx"), 1);
}

// Two instances of the same template go through the same steps and differ only in SetTrailFx. Both
// must have at least 2 points before Recycle, otherwise the 0 afterwards would prove nothing.
TEST_F(PoolUtilityTest, OnlyTrailEffectsHaveTheirTrailsCleared) {
    GObject* trail = PoolUtility::GetFx("fx", "Comet");
    GObject* plain = PoolUtility::GetFx("fx", "Comet");
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(plain, nullptr);
    trail->SetTrailFx(true);
    for (GObject* obj : {trail, plain}) obj->SetActive(true);
    for (int step = 0; step < 3; ++step) {
        for (GObject* obj : {trail, plain}) obj->AddDirectionRange({1, 0, 0}, 1);
        Advance();
    }
    // The argument true includes inactive nodes, needed because the instances are inactive after
    // Recycle.
    const auto tailOf = [](GObject* obj) { return obj->node()->GetComponentInChildren<TrailRenderer>(true); };
    ASSERT_GE(tailOf(trail)->positionCount(), 2);
    ASSERT_GE(tailOf(plain)->positionCount(), 2);
    EXPECT_EQ(trail->GetRenderers().size(), 1u) << "the child's renderer is found below the instance";

    trail->Recycle();
    plain->Recycle();
    EXPECT_EQ(tailOf(trail)->positionCount(), 0);
    EXPECT_GE(tailOf(plain)->positionCount(), 2) << "an effect not marked as a trail keeps its points";
}

TEST_F(PoolUtilityTest, InstanceWithoutAPoolIsDestroyedAndDirectCacheIsRefused) {
    Node* node = Node::Create("Loose");
    Ref<GObject> loose(node->AddComponent<GObject>());
    loose->Recycle();
    Advance();
    EXPECT_FALSE(loose);

    GObject* spark = PoolUtility::GetObject("fx", "Spark");
    // Cache refuses an instance that has not gone through Recycle; it stays lent, and the next
    // request gets another one.
    GObjPool::Instance().Cache("fx", "Spark", spark);
    ExpectErrors({"[GObjPool] Please use Gobj.Recycle()"});
    EXPECT_NE(PoolUtility::GetObject("fx", "Spark"), spark);
}

}  // namespace
}  // namespace stage
