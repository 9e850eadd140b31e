/*
 * Checks the table that maps a bundle to the bundles it depends on. Build parses a JSON text and
 * replaces the table, whereas Load finds the file itself and builds only once per run. Find gives
 * null for a bundle without an entry, even if others depend on it.
 */
#include "core/res/bundle_dep_table.h"

#include <gmock/gmock.h>

#include "platform/util/json.h"
#include "res_test_fixture.h"

namespace stage {
namespace {

using testing::ElementsAre;

class BundleDepTableTest : public ResTest {
protected:
    // Mounts the package directly instead of through the fixture's Mount, so that the table is
    // still unbuilt when the test begins.
    void MountWithoutTable() { Package::Mount(maker.Pack(), maker.dataFolder()); }
};

TEST_F(BundleDepTableTest, LooksUpEveryDependencyInOrderWithKeysInterned) {
    BundleDepTable::Build(R"({"a": ["b", "c"], "b": ["c"]})");
    const auto* a = BundleDepTable::Find("a");
    const auto* b = BundleDepTable::Find("b");
    ASSERT_TRUE(a && b);
    EXPECT_THAT(*a, ElementsAre("b", "c"));
    EXPECT_THAT(*b, ElementsAre("c"));
    EXPECT_EQ(BundleDepTable::Find("c"), nullptr);
    // Comparing the data pointers shows that both lists view the same characters, not merely equal
    // ones.
    EXPECT_EQ((*a)[1].data(), (*b)[0].data()) << "equal keys share one text";

    BundleDepTable::Build("{}");
    EXPECT_EQ(BundleDepTable::Find("a"), nullptr);
    EXPECT_THROW(BundleDepTable::Build(R"({"a": [1]})"), JsonError);
}

TEST_F(BundleDepTableTest, BuildsFromTheDownloadedFileFirstAndOnce) {
    MountWithoutTable();
    EXPECT_FALSE(BundleDepTable::isBuilt());
    Download("abd.json", Scramble(R"({"ui": ["common"]})"));
    BundleDepTable::Load();
    EXPECT_THAT(*BundleDepTable::Find("ui"), ElementsAre("common"));
    Download("abd.json", Scramble("{}"));
    BundleDepTable::Load();
    EXPECT_NE(BundleDepTable::Find("ui"), nullptr) << "built once for the run";
}

// Build throws on bad content, but Load logs the error and counts the table as built, so lookups
// just find nothing.
TEST_F(BundleDepTableTest, BadFileIsLoggedAndGivesAnEmptyTable) {
    MountWithoutTable();
    Download("abd.json", Scramble(R"(["not", "an object"])"));
    BundleDepTable::Load();
    ExpectErrors({"[ResMonitor] abd.json: "});
    EXPECT_TRUE(BundleDepTable::isBuilt());
    EXPECT_EQ(BundleDepTable::Find("not"), nullptr);
}

}  // namespace
}  // namespace stage
