/*
 * Checks the path of a picture from PNG bytes to a drawn frame and back, including pixel changes
 * after the first draw, a picture too wide for the device, and the null device. The tests that
 * draw add a camera, put up a sprite where one is needed, run a frame through Advance or
 * Graphics::Render, and then read pixels from Graphics::Screenshot. Row 0 is the top row in
 * textures and in frames.
 */
#include "platform/render/texture.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/file.h"
#include "render_test.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

class TextureTest : public RenderTest {};

TEST_F(TextureTest, PicturesLoadAsAssetsAndScreenshotsWriteThemBack) {
    AddCamera()->backgroundColor = {0, 0.5f, 0, 1};
    TempFolder folder;
    Pixels picture({3, 2}, {10, 20, 30, 255});
    picture.Set(2, 0, {200, 100, 50, 128});
    SavePng(picture, folder / "small.png");
    const AssetSource source{"small", "png", "bundles/ui/small.png", ReadFile(folder / "small.png"), nullptr};
    const auto texture = AssetCast<Texture>(AssetKinds::Load(source));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "small");
    EXPECT_EQ(texture->size(), Vec2i(3, 2));
    EXPECT_EQ(texture->pixels().At(2, 0), (Rgba8{200, 100, 50, 128}));
    // A whole-picture sprite knows its size in units, with no device needed.
    EXPECT_EQ(Sprite::Whole(texture)->size(), Vec2(0.03f, 0.02f));
    EXPECT_EQ(Sprite::Whole(texture), Sprite::Whole(texture));

    // The engine draws at its Drawing stage, unless told to skip frames.
    Graphics::SkipFrames(1);
    // The skipped frame leaves an empty screenshot. The second Advance draws, and only then is
    // there a frame to save.
    Advance();
    EXPECT_TRUE(Graphics::Screenshot().rgba.empty());
    Advance();
    Graphics::SaveScreenshot(folder / "shot.png");
    const Pixels shot = DecodePicture(ReadFile(folder / "shot.png"), "shot.png");
    EXPECT_EQ(shot.size, SIZE);
    // The camera's green of 0.5 comes back as 128, because 0.5 * 255 = 127.5 is rounded up.
    EXPECT_EQ(shot.At(5, 5), (Rgba8{0, 128, 0, 255}));

    // The loader puts the source's place in front of its message, so the error names the file at
    // fault.
    const AssetSource broken{"broken", "png", "bundles/ui/broken.png", "not a picture", nullptr};
    EXPECT_THAT(
        [&] { AssetKinds::Load(broken); },
        testing::ThrowsMessage<AssetError>(testing::HasSubstr("bundles/ui/broken.png: expected a PNG picture")));
    EXPECT_THAT([&] { Graphics::SaveScreenshot(folder / "no-such-folder" / "shot.png"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("cannot be written")));
}

TEST_F(TextureTest, ChangedPixelsReachTheDevice) {
    AddCamera();
    auto texture = Solid({255, 0, 0, 255}, {4, 4});
    auto* renderer = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    // At 2 pixels per unit, the 4 pixels make a sprite 2 units wide.
    renderer->sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 4, 4}, Vec2(0.5f), 2);
    Graphics::Render();
    // The top right quarter turns green, after the texture was first drawn.
    texture->SetPixels({2, 0}, Pixels({8, 2}, {0, 255, 0, 255}));
    // The patch is 8 wide but starts at column 2 of 4, so it changes columns 2 and 3 and the
    // overhang is dropped.
    EXPECT_EQ(texture->pixels().At(3, 0), (Rgba8{0, 255, 0, 255}));
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(40, 24), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(24, 24), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(40, 40), (Rgba8{255, 0, 0, 255}));
}

TEST_F(TextureTest, APictureTooLargeForTheDeviceIsThePlaceholder) {
    AddCamera();
    auto huge = Solid({0, 255, 0, 255}, {1 << 16, 1});
    huge->SetName("huge");
    auto* renderer = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    // The sprite is 65536 / 32768 = 2 units wide but 1 / 32768 high; the scale set next makes it 1
    // unit high, enough to sample.
    renderer->sprite = std::make_shared<Sprite>(huge, Rect{0, 0, 65536, 1}, Vec2(0.5f), 32768);
    renderer->transform()->SetLocalScale({1, 32768, 1});
    Graphics::Render();
    Graphics::Render();
    // Two frames were drawn, yet one message is expected: the picture is not reported again for
    // each frame.
    ExpectErrors({"the picture \"huge\" is drawn as the placeholder"});
    const Rgba8 centre = Graphics::Screenshot().At(30, 30);
    // The placeholder has two colours, and the sampled point may fall on either.
    EXPECT_THAT(centre, testing::AnyOf(Rgba8{255, 0, 255, 255}, Rgba8{0, 0, 0, 255}));
}

class HeadlessTest : public RenderTest {
protected:
    HeadlessTest() : RenderTest(GraphicsMode::Null) {}
};

TEST_F(HeadlessTest, TheNullTwinRunsEverythingButKeepsNoPicture) {
    AddCamera();
    auto* renderer = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Whole(Solid({255, 0, 0, 255}));
    Advance(2);
    EXPECT_EQ(Graphics::device().name(), "null");
    // Two frames with one sprite still give 1, so the count does not add up over frames.
    EXPECT_EQ(Graphics::drawCalls(), 1);
    EXPECT_TRUE(Graphics::Screenshot().rgba.empty());
    EXPECT_THAT([] { Graphics::SaveScreenshot("x.png"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("no frame has been drawn that could be read back")));
}

}  // namespace
}  // namespace stage
