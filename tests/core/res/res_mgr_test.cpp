/*
 * Follows bundles through ResMgr, from load to unload. A bundle counts its direct references, one
 * for each load, apart from the cached bundles that depend on it, and it is unloaded when neither
 * is left and no load is pending. Releasing a load operation does not give the bundle reference
 * back; that takes ReleaseBundleRef with the names used for loading. The failure tests check that
 * a load that breaks off leaves no bundle or link behind.
 */
#include "core/res/res_mgr.h"

#include <gmock/gmock.h>

#include "core/res/res_deps_locater.h"
#include "core/update/res_monitor.h"
#include "platform/assets/text_asset.h"
#include "platform/scene/scene.h"
#include "res_test_fixture.h"

namespace stage {
namespace {

using testing::HasSubstr;

class ResMgrTest : public ResTest {
protected:
    void SetUp() override {
        // Hero and Bag both refer to an asset in common, which makes ui/hero and ui/bag depend on
        // that bundle.
        maker.Add("bundles/ui/hero/Hero.json", R"({"icon": {"bundle": "common", "asset": "Shared"}})")
            .Add("bundles/ui/hero/Notes.txt", "notes")
            .Add("bundles/ui/bag/Bag.json", R"({"icon": {"bundle": "common", "asset": "Shared"}})")
            .Add("bundles/common/Shared.json", "{}")
            .Add("bundles/lone/Lone.txt", "lone")
            .Add("bundles/maps/Field.scene.json", R"({"nodes": [{"name": "Ground"}]})");
        Mount();
    }
};

TEST_F(ResMgrTest, EachLoadHoldsOneReferenceUntilReleased) {
    const auto first = Take(ResMgr::LoadAsset("ui/hero", "Notes"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "notes");
    // The asset is not kept, yet the count rises: references belong to loads, not to the pointers
    // that callers hold.
    Take(ResMgr::LoadAsset("ui/hero", "Notes"));
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 2);

    ResMgr::ReleaseBundleRef("ui/hero", "Notes");
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 1);
    ResMgr::ReleaseBundleRef("ui/hero", "Notes");
    EXPECT_FALSE(ResMgr::IsBundleCached("ui/hero"));
    EXPECT_EQ(first->text(), "notes") << "an asset that is held outlives its bundle";

    ResMgr::ReleaseBundleRef("ui/hero", "Notes");  // already unloaded: nothing
    ResMgr::ReleaseBundleRef("", "");
    EXPECT_EQ(ResMgr::cachedBundleCount(), 0u);
}

// A bundle opened only as a dependency has a reference count of 0 and lives by its dependents. It
// must outlast the first release and go with the second, without a release of its own.
TEST_F(ResMgrTest, DependenciesAreHeldByTheirDependentsAndGoWithTheLast) {
    ASSERT_THAT(*ResMonitor::GetDepBundles("ui/hero"), testing::ElementsAre("common"));
    Take(ResMgr::LoadAsset("ui/hero", "Hero"));
    Take(ResMgr::LoadAsset("ui/bag", "Bag"));
    EXPECT_EQ(ResMgr::BundleRefCount("common"), 0);
    EXPECT_EQ(ResMgr::BundleDependentCount("common"), 2u);

    ResMgr::ReleaseBundleRef("ui/hero", "Hero");
    EXPECT_TRUE(ResMgr::IsBundleCached("common")) << "the bag still needs it";
    ResMgr::ReleaseBundleRef("ui/bag", "Bag");
    EXPECT_FALSE(ResMgr::IsBundleCached("common"));
    EXPECT_EQ(ResMgr::cachedBundleCount(), 0u);
}

TEST_F(ResMgrTest, CallbackLoadsAreDoneAndReleasedWhenTheCallbackRuns) {
    std::vector<std::string> seen;
    const auto op = ResMgr::LoadAsset(
        "ui/hero", "Notes",
        [&](const AssetPtr& asset, std::string tag, int number) {
            seen.push_back(tag + std::to_string(number) + (asset ? asset->name() : "null"));
        },
        std::string("sync"), 1);
    // The synchronous callback has run before LoadAsset returns, with the extra arguments passed
    // after the asset. The operation is released by then and no longer gives out the asset.
    EXPECT_THAT(seen, testing::ElementsAre("sync1Notes"));
    EXPECT_TRUE(op->isReleased());
    EXPECT_EQ(op->GetAsset(), nullptr);
    op->Release();  // safe to hold and release again

    ResMgr::LoadAssetAsync("ui/hero", "Notes", [&](const AssetPtr& asset) { seen.push_back(asset->name()); });
    EXPECT_EQ(seen.size(), 1u) << "an asynchronous callback waits for a later frame";
    Advance(2);
    EXPECT_THAT(seen, testing::ElementsAre("sync1Notes", "Notes"));
    // One reference from each of the two loads; the released operations have not reduced the
    // count.
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 2);
}

// The cases differ in who must release. After a synchronous load of a missing asset the bundle
// still holds a reference; after an asynchronous one it does not.
TEST_F(ResMgrTest, MissingAssetsAndBundlesFailWithTheirErrors) {
    EXPECT_EQ(Take(ResMgr::LoadAsset("ui/hero", "Nothing")), nullptr);
    ExpectErrors({"Asset load failed：bundle:ui/hero, astName:Nothing"});
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 1) << "a synchronous load takes its reference anyway";

    ResMgr::LoadAssetAsync("ui/hero", "Nothing", [](const AssetPtr&) {});
    Advance(2);
    ExpectErrors({"no asset \"Nothing\"", "Asset load failed：bundle:ui/hero, astName:Nothing"});
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 1) << "an asynchronous load that failed takes none";

    bool called = false;
    // The flag becomes true only if the callback runs and gets null. No frame passes before the
    // check, so it must run within the call.
    ResMgr::LoadAssetAsync("no/such", "X", [&](const AssetPtr& asset) { called = asset == nullptr; });
    EXPECT_TRUE(called) << "a bundle that cannot be opened ends the load at once";
    ExpectErrors(
        {"no/such", "[ResMgr] cached bundle is null!", "[SceneOperation] Load asset bundle error：Asset:no/such/X"});
    EXPECT_FALSE(ResMgr::IsBundleCached("no/such"));
}

TEST_F(ResMgrTest, DependencyThatCannotBeOpenedFailsTheLoadAndLeavesNoLinks) {
    // lone comes first and opens, then gone fails. The order gives the load something to undo:
    // lone must be closed again.
    ResMonitor::BuildDepManifest(R"({"ui/hero": ["lone", "gone"]})");
    EXPECT_EQ(Take(ResMgr::LoadAsset("ui/hero", "Notes")), nullptr);
    ExpectErrors({"gone", "[ResMgr] cached bundle is null!", "Load asset bundle error：Asset:ui/hero/Notes"});
    EXPECT_EQ(ResMgr::cachedBundleCount(), 0u) << "the dependency opened for it is closed again";
}

// Here the dependency opens and the bundle itself does not. The failed load has to remove its link
// from common, or the count would be 2 and common would stay cached after the hero's release.
TEST_F(ResMgrTest, BundleThatCannotBeOpenedLetsGoOfItsDependencies) {
    ResMonitor::BuildDepManifest(R"({"gone": ["common"], "ui/hero": ["common"]})");
    Take(ResMgr::LoadAsset("ui/hero", "Hero"));
    EXPECT_EQ(Take(ResMgr::LoadAsset("gone", "X")), nullptr);
    ExpectErrors({"gone", "[ResMgr] cached bundle is null!", "Load asset bundle error：Asset:gone/X"});
    EXPECT_EQ(ResMgr::BundleDependentCount("common"), 1u) << "only the hero holds it";

    ResMgr::ReleaseBundleRef("ui/hero", "Hero");
    EXPECT_EQ(ResMgr::cachedBundleCount(), 0u) << "nothing is left cached with a dependent that never opened";
}

TEST_F(ResMgrTest, PendingAsynchronousLoadKeepsItsBundle) {
    Take(ResMgr::LoadAsset("ui/hero", "Notes"));
    AssetPtr arrived;
    ResMgr::LoadAssetAsync("ui/hero", "Hero", [&](const AssetPtr& asset) { arrived = asset; });
    ResMgr::ReleaseBundleRef("ui/hero", "Notes");
    // The count goes 1, 0 and stays at 0, and the pending load then makes it 1. Had it dropped to
    // -1, the arrival would only bring it to 0 and the check below would fail.
    ResMgr::ReleaseBundleRef("ui/hero", "Notes");  // more releases than loads: never below 0
    EXPECT_TRUE(ResMgr::IsBundleCached("ui/hero"));
    Advance(2);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(ResMgr::BundleRefCount("ui/hero"), 1);
    ResMgr::ReleaseBundleRef("ui/hero", "Hero");
    EXPECT_EQ(ResMgr::cachedBundleCount(), 0u);
}

TEST_F(ResMgrTest, RelocationHookChoosesTheBundleForLoadsAndReleases) {
    ResMgr::SetResRelocateHook(
        [](std::string_view path, std::string_view name, std::string& rtPath, std::string& rtName) {
            // The hook redirects the bundle and the asset name separately and passes other names
            // through unchanged.
            rtPath = path == "ui/hero" ? "lone" : path;
            rtName = name == "Notes" ? "Lone" : name;
        });
    const auto asset = Take(ResMgr::LoadAsset("ui/hero", "Notes"));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text(), "lone");
    EXPECT_FALSE(ResMgr::IsBundleCached("ui/hero"));
    // The release uses the original names and must go through the hook too; otherwise lone would
    // keep its reference.
    ResMgr::ReleaseBundleRef("ui/hero", "Notes");
    EXPECT_FALSE(ResMgr::IsBundleCached("lone"));
}

using ResMgrCacheTest = ResTest;

TEST_F(ResMgrCacheTest, ManyBundlesStayCached) {
    for (int at = 0; at < 40; ++at) maker.Add("bundles/b" + std::to_string(at) + "/A.txt", "a");
    Mount();
    for (int at = 0; at < 40; ++at) Take(ResMgr::LoadAsset("b" + std::to_string(at), "A"));
    EXPECT_EQ(ResMgr::cachedBundleCount(), 40u);
}

TEST_F(ResMgrTest, SceneLoadPutsTheSceneOnStageInALaterFrame) {
    const auto op = ResMgr::LoadSceneAsync("maps", "Field", LoadSceneMode::Additive);
    EXPECT_FALSE(op->IsDone());
    Advance(2);
    ASSERT_TRUE(op->IsDone());
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_NE(op->scene()->Find("Ground"), nullptr);
    EXPECT_EQ(ResMgr::BundleRefCount("maps"), 1);
    op->Release();
    // Releasing the operation resets it, so IsDone is false again, while the bundle stays until
    // its own release.
    EXPECT_FALSE(op->IsDone());
    ResMgr::ReleaseBundleRef("maps", "Field");
    EXPECT_FALSE(ResMgr::IsBundleCached("maps"));
}

// The first lookup decides between package and download and is remembered. lone is asked for
// before its download and stays in the package; common is first asked for after its download and
// resolves to the cache folder.
TEST_F(ResMgrTest, LocatorKeepsItsFirstChoiceForTheRun) {
    EXPECT_FALSE(ResDepsLocater::IsDynamicAsset("lone"));
    Download("lone", "not a bundle");
    EXPECT_FALSE(ResDepsLocater::IsDynamicAsset("lone"));
    EXPECT_THAT(ResDepsLocater::GetAssetPath("lone"), testing::StartsWith("jar:file://"));
    Download("common", "x");
    EXPECT_TRUE(ResDepsLocater::IsDynamicAsset("common"));
    EXPECT_THAT(ResDepsLocater::GetAssetPath("common"), testing::EndsWith("/persistent/_Cache/common"));
}

}  // namespace
}  // namespace stage
