#include "core/res/res_monitor.h"

#include <gmock/gmock.h>

#include "platform/util/json.h"
#include "res_test_fixture.h"

namespace stage {
namespace {

using testing::ElementsAre;

class ResMonitorTest : public ResTest {
protected:
    void MountWithoutTable() { Package::Mount(maker.Pack(), maker.dataFolder()); }
};

TEST_F(ResMonitorTest, LooksUpEveryDependencyInOrderWithKeysInterned) {
    ResMonitor::BuildDepManifest(R"({"a": ["b", "c"], "b": ["c"]})");
    const auto* a = ResMonitor::GetDepBundles("a");
    const auto* b = ResMonitor::GetDepBundles("b");
    ASSERT_TRUE(a && b);
    EXPECT_THAT(*a, ElementsAre("b", "c"));
    EXPECT_THAT(*b, ElementsAre("c"));
    EXPECT_EQ(ResMonitor::GetDepBundles("c"), nullptr);
    EXPECT_EQ((*a)[1].data(), (*b)[0].data()) << "equal keys share one text";

    ResMonitor::BuildDepManifest("{}");
    EXPECT_EQ(ResMonitor::GetDepBundles("a"), nullptr);
    EXPECT_THROW(ResMonitor::BuildDepManifest(R"({"a": [1]})"), JsonError);
}

TEST_F(ResMonitorTest, BuildsFromTheDownloadedFileFirstAndOnce) {
    MountWithoutTable();
    EXPECT_FALSE(ResMonitor::isDepManifestBuilt());
    Download("abd.json", Scramble(R"({"ui": ["common"]})"));
    ResMonitor::_GetDepManifestInternal();
    EXPECT_THAT(*ResMonitor::GetDepBundles("ui"), ElementsAre("common"));
    Download("abd.json", Scramble("{}"));
    ResMonitor::_GetDepManifestInternal();
    EXPECT_NE(ResMonitor::GetDepBundles("ui"), nullptr) << "built once for the run";
}

TEST_F(ResMonitorTest, BadFileIsLoggedAndGivesAnEmptyTable) {
    MountWithoutTable();
    Download("abd.json", Scramble(R"(["not", "an object"])"));
    ResMonitor::_GetDepManifestInternal();
    ExpectErrors({"[ResMonitor] abd.json: "});
    EXPECT_TRUE(ResMonitor::isDepManifestBuilt());
    EXPECT_EQ(ResMonitor::GetDepBundles("not"), nullptr);
}

}  // namespace
}  // namespace stage
