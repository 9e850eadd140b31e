#include "platform/engine/package_game.h"

#include <gmock/gmock.h>

#include "platform/assets/asset.h"
#include "platform/engine/project_settings.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr std::string_view PROJECT = R"({
    "name": "Test",
    "renderLayers": ["Default", "", "", "", "", "UI", "", "", "Avatar"],
    "sortingLayers": ["Billboard", "Default", "Popup"],
    "firstScene": {"bundle": "scenes/launch", "asset": "Launch"}
})";

class PackageGameTest : public EngineTest {
protected:
    PackageMaker maker;
};

TEST_F(PackageGameTest, MountsThePackageLoadsTheFirstSceneAndThenCallsTheEntry) {
    maker.Add("project.json", PROJECT);
    maker.Add("bundles/scenes/launch/Launch.scene.json", R"({"nodes": [{"name": "Stage"}, {"name": "Light"}]})");
    std::vector<std::string> rootsAtEntry;
    PackageGame game(maker.Pack(), [&] {
        for (const Node* root : Scenes::active()->roots()) rootsAtEntry.push_back(root->name());
    });
    game.Begin();
    EXPECT_THAT(rootsAtEntry, ElementsAre("Stage", "Light"));

    EXPECT_EQ(RenderLayers::NameToLayer("Avatar"), 8);
    EXPECT_EQ(RenderLayers::LayerToName(5), "UI");
    EXPECT_EQ(SortingLayers::ValueOf("Default"), 1);
    EXPECT_EQ(SortingLayers::ValueOf("Popup"), 2);
}

TEST_F(PackageGameTest, APackageThatCannotBePlayedIsOneErrorNamingThePlace) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"name": "x"})", "there is no firstScene"},
        {R"({"renderLayers": "UI", "firstScene": {"bundle": "s", "asset": "A"}})", "project.json: /renderLayers"},
        {R"({"sortingLayers": ["A", "A"], "firstScene": {"bundle": "s", "asset": "A"}})", "named twice"},
        {R"({"layers": [], "firstScene": {"bundle": "s", "asset": "A"}})",
         "project.json: /layers: this setting is unknown"},
        {R"({"firstScene": "Launch"})", "project.json: /firstScene"},
        {R"({"updateKey": "c2hvcnQ=", "firstScene": {"bundle": "s", "asset": "A"}})", "project.json: /updateKey"},
        {R"({"firstScene": {"bundle": "scenes/launch", "asset": "Other"}})", "there is no scene \"Other\""},
        {R"({"firstScene": {"bundle": "scenes/none", "asset": "Launch"}})", "scenes/none"},
    };
    maker.Add("bundles/scenes/launch/Launch.scene.json", R"({"nodes": []})");
    for (const auto& [project, error] : cases) {
        PackageMaker one;
        one.Add("project.json", project).Add("bundles/scenes/launch/Launch.scene.json", R"({"nodes": []})");
        PackageGame game(one.Pack());
        EXPECT_THAT([&] { game.Begin(); }, ThrowsMessage<AssetError>(HasSubstr(error))) << project;
    }
    PackageGame missing(maker.dataFolder() / "missing.pkg");
    EXPECT_THROW(missing.Begin(), AssetError);
}

}  // namespace
}  // namespace stage
