/*
 * Packs small content folders and opens the result again to check what becomes of an `.atlas`
 * folder: one texture, and a JSON file that says where each sprite lies in it. The pictures have a
 * single colour, so a sprite is recognised in the packed texture by its colour. Open unwraps the
 * package for the first two tests, while the last one gives the packer faulty folders and compares
 * the reported errors.
 */
#include "pack/atlas_packer.h"

#include <gmock/gmock.h>

#include "platform/archive/zip_archive.h"
#include "platform/render/texture.h"
#include "platform/util/json.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

Bytes Square(Vec2i size, Rgba8 color) {
    return pack::EncodePng(Pixels(size, color));
}

constexpr std::string_view SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8"><rect width="12" height="8" fill="#0000ff"/></svg>)";

struct Packed {
    Json atlas;
    Pixels texture;
    std::vector<std::string> names;
};

Packed Open(const std::filesystem::path& package, std::string_view bundle, std::string_view name) {
    // The package is a ZIP archive whose entry for a bundle is a ZIP archive itself, so two are
    // opened in turn. `names` lists each file of the bundle, which lets a test prove that nothing
    // else was packed along.
    const auto archive = ZipArchive::OpenFile(package);
    const auto files = ZipArchive::OpenBytes(archive.Read("assets/" + std::string(bundle)), "bundle");
    Packed packed;
    for (const auto& entry : files.entries()) packed.names.push_back(entry.name);
    packed.atlas = Json::Parse(files.Read(std::string(name) + ".atlas.json"));
    packed.texture = DecodePicture(files.Read(std::string(name) + "_tex.png"), "atlas");
    return packed;
}

TEST(AtlasPackerTest, AFolderOfPicturesBecomesOneTextureWithEverySpriteWhereItsRectangleSays) {
    PackageMaker maker;
    maker.Add("bundles/UI/UIAtlas/Common.atlas/red.png", Square({20, 10}, {255, 0, 0, 255}))
        .Add("bundles/UI/UIAtlas/Common.atlas/icons/green.png", Square({6, 30}, {0, 255, 0, 255}))
        .Add("bundles/UI/UIAtlas/Common.atlas/blue.svg", SVG)
        .Add("bundles/UI/UIAtlas/Common.atlas/atlas.json", R"({"sprites": {"red": {"border": [2, 2, 3, 3]}}})")
        .Add("bundles/UI/UIAtlas/Loose.svg", SVG);
    const Packed packed = Open(maker.Pack(), "UI/UIAtlas", "Common");
    // The source pictures and atlas.json stay out of the bundle, and an SVG beside the atlas
    // folder becomes a PNG of its own.
    EXPECT_THAT(packed.names, testing::UnorderedElementsAre("Common.atlas.json", "Common_tex.png", "Loose.png"));
    EXPECT_EQ(packed.atlas.At("atlasName").AsString(), "Common");
    EXPECT_EQ(packed.atlas.At("orgAtlasName").AsString(), "Common");
    EXPECT_EQ(packed.atlas.At("atlasPath").AsString(), "UI/UIAtlas");
    const std::map<std::string, Rgba8> colors = {
        {"red", {255, 0, 0, 255}}, {"green", {0, 255, 0, 255}}, {"blue", {0, 0, 255, 255}}};
    const auto& sprites = packed.atlas.At("sprites").AsArray();
    ASSERT_EQ(sprites.size(), 3u);
    for (const Json& sprite : sprites) {
        const std::string name = sprite.At("name").AsString();
        const auto& rect = sprite.At("rect").AsArray();
        const int x = rect[0].AsInt(), y = rect[1].AsInt(), w = rect[2].AsInt(), h = rect[3].AsInt();
        EXPECT_EQ(sprite.At("sourceSize"), Json(Json::Array{Json(w), Json(h)})) << name;
        // Rectangles count from the bottom; pixel rows from the top. The padding repeats the edge.
        const int top = packed.texture.size.y - y - h;
        // In a texture 64 high, a sprite with y = 2 and h = 10 has top = 64 - 2 - 10 = 52 and
        // fills rows 52 to 61. The four probes are its first and last pixel and the pixels
        // diagonally outside them, which must show the sprite's colour too.
        for (const auto& [px, py] : {std::pair{x, top}, {x + w - 1, top + h - 1}, {x - 1, top - 1}, {x + w, top + h}}) {
            EXPECT_EQ(packed.texture.At(px, py).r, colors.at(name).r) << name << " at " << px << "," << py;
            EXPECT_EQ(packed.texture.At(px, py).b, colors.at(name).b) << name << " at " << px << "," << py;
        }
    }
    // The files sort as blue.svg, icons/green.png, red.png, and a sprite is named by its file
    // without folder or extension. So index 0 is the SVG and index 2 the sprite with the border.
    EXPECT_EQ(sprites[1].At("name").AsString(), "green") << "in the order of the files";
    EXPECT_EQ(sprites[2].At("border"), Json::Parse("[2, 2, 3, 3]"));
    EXPECT_EQ(sprites[0].At("rect").AsArray()[2].AsInt(), 12) << "an SVG takes the size it declares";
}

TEST(AtlasPackerTest, AVariantKeepsItsBaseNameAndFolder) {
    PackageMaker maker;
    maker.Add("bundles/UI/UIAtlasEn/CommonEn.atlas/a.png", Square({4, 4}, {}))
        .Add("bundles/UI/UIAtlasEn/CommonEn.atlas/atlas.json",
             R"({"orgAtlasName": "Common", "atlasPath": "UI/UIAtlas", "padding": 0})");
    const Packed packed = Open(maker.Pack(), "UI/UIAtlasEn", "CommonEn");
    // atlasName comes from the folder, while the other two are taken from atlas.json. The first
    // test sets neither there and gets the folder's own name and bundle.
    EXPECT_EQ(packed.atlas.At("atlasName").AsString(), "CommonEn");
    EXPECT_EQ(packed.atlas.At("orgAtlasName").AsString(), "Common");
    EXPECT_EQ(packed.atlas.At("atlasPath").AsString(), "UI/UIAtlas");
    EXPECT_EQ(packed.texture.size, Vec2i(16, 16)) << "the smallest power of two that holds it";
}

TEST(AtlasPackerTest, BadAtlasFoldersAreContentErrors) {
    PackageMaker maker;
    maker.Add("bundles/ui/A.atlas/x.png", Square({4, 4}, {}))
        .Add("bundles/ui/A.atlas/sub/x.png", Square({4, 4}, {}))
        .Add("bundles/ui/A.atlas/notes.txt", "hi")
        .Add("bundles/ui/A.atlas/atlas.json", R"({"sprites": {"y": {}}, "colour": 1})")
        .Add("bundles/ui/B.atlas/big.png", Square({64, 64}, {}))
        .Add("bundles/ui/B.atlas/atlas.json", R"({"maxSize": 32})")
        .Add("bundles/ui/C.atlas/broken.svg", "<svg")
        .Add("bundles/ui/A.png", Square({4, 4}, {}));
    // Compared as a superset, so further errors are allowed. B holds a 64-pixel picture under a
    // limit of 32. C gives two errors, as its one broken picture leaves the folder without any.
    EXPECT_THAT(maker.Errors(), IsSupersetOf({HasSubstr("bundles/ui/A.atlas/atlas.json: /colour: unknown member"),
                                              HasSubstr("bundles/ui/B.atlas: the sprites do not fit into 32×32 pixels"),
                                              HasSubstr("bundles/ui/C.atlas/broken.svg: expected an SVG picture"),
                                              HasSubstr("bundles/ui/C.atlas: an atlas folder holds no pictures")}));
    // With the unknown member gone, the other faults of A are expected. sub/x.png sorts before
    // x.png, so the latter is the second "x", and A.png clashes with the asset "A" that the folder
    // A.atlas produces.
    maker.Add("bundles/ui/A.atlas/atlas.json", R"({"sprites": {"y": {}}})");
    std::filesystem::remove_all(maker.contentFolder() / "bundles/ui/B.atlas");
    std::filesystem::remove_all(maker.contentFolder() / "bundles/ui/C.atlas");
    EXPECT_THAT(maker.Errors(),
                IsSupersetOf({HasSubstr("bundles/ui/A.atlas/notes.txt: an atlas folder holds PNG and SVG pictures"),
                              HasSubstr("bundles/ui/A.atlas/x.png: a second sprite named \"x\""),
                              HasSubstr("/sprites/y: the atlas has no such sprite"),
                              HasSubstr("bundles/ui/A.png: a second asset named \"A\" in bundle \"ui\"")}));
}

}  // namespace
}  // namespace stage
