/*
 * Checks the tables that project JSON fills for render layers and sorting layers: names to numbers
 * and back, masks, and the faults that must throw. The sorting table is replaced part way through,
 * so the lookups before that point belong to the first configuration.
 */
#include "platform/render/layers.h"

#include "support/console_test.h"

namespace stage {
namespace {

class LayersTest : public ConsoleTest {};

TEST_F(LayersTest, ProjectFilesNameRenderAndSortingLayers) {
    ConfigureLayers(Json::Parse(R"({"renderLayers": ["Default", "", "Avatar", "UI"],
                                    "sortingLayers": ["Billboard", "Inter", "Default"]})"));
    EXPECT_EQ(RenderLayers::NameToLayer("UI"), 3);
    EXPECT_EQ(RenderLayers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(RenderLayers::NameToLayer(""), -1);
    EXPECT_EQ(RenderLayers::LayerToName(2), "Avatar");
    EXPECT_EQ(RenderLayers::LayerToName(40), "");
    // Default is layer 0 and UI layer 3, which sets bits 0 and 3; the unknown name adds no bit.
    EXPECT_EQ(RenderLayers::MaskOf({"Default", "UI", "Nothing"}), 0b1001u);
    EXPECT_EQ(SortingLayers::ValueOf("Billboard"), 0);
    EXPECT_EQ(SortingLayers::ValueOf("Inter"), 1);
    // An unknown layer sorts as Default, here 2 because Default is listed third.
    EXPECT_EQ(SortingLayers::ValueOf("Unknown"), SortingLayers::ValueOf("Default"));
    const uint32_t generation = SortingLayers::generation();
    // Without Default, it is put first.
    SortingLayers::Configure({"Back", "Front"});
    EXPECT_THAT(SortingLayers::names(), testing::ElementsAre("Default", "Back", "Front"));
    EXPECT_NE(SortingLayers::generation(), generation);

    const char* faults[] = {R"({"sortingLayers": ["A", "A"]})", R"({"renderLayers": "UI"})",
                            R"({"renderLayers": ["UI", "UI"]})"};
    for (const char* fault : faults) EXPECT_THROW(ConfigureLayers(Json::Parse(fault)), Error) << fault;
    // One name more than a 32-bit mask has bits.
    std::vector<std::string> tooMany(33, "");
    EXPECT_THROW(RenderLayers::Configure(tooMany), Error);
}

}  // namespace
}  // namespace stage
