/*
 * Draws UI images off screen and checks the colours of single pixels. The fixture packs one red
 * sprite, shows a window with three widgets and finds a widget's pixel from its anchor. The tests
 * change the widgets through Lua calls or directly, then take a new screenshot to see the result.
 */
#include <gmock/gmock.h>

#include "pack/atlas_packer.h"
#include "platform/canvas/image.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/tp_frame_anim.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

// Three squares of 100 on a dark screen, across its middle line: a red sprite of the atlas, a sprite the atlas lacks,
// and a raw image for a texture; over no scene camera, only the UI's.
constexpr const char* PICTURES = R"({"nodes": [
  {"name": "Pictures", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "ruby", "parent": 0, "rect": {"anchorMin": [0.2, 0.5], "anchorMax": [0.2, 0.5], "sizeDelta": [100, 100]},
   "components": {"UIImage": {"atlasName": "Pics", "spriteName": "ruby", "raycastTarget": false}}},
  {"name": "lost", "parent": 0, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 100]},
   "components": {"UIImage": {"atlasName": "Pics", "spriteName": "nothing", "raycastTarget": false}}},
  {"name": "strip", "parent": 0, "rect": {"anchorMin": [0.8, 0.5], "anchorMax": [0.8, 0.5], "sizeDelta": [96, 16]},
   "components": {"RawImage": {"raycastTarget": false}}}
]})";

class UIImagePictureTest : public UIFixture {
protected:
    // The size given to Graphics fixes the pixel coordinates used below: the ruby, anchored at 0.2
    // and 0.5, has its centre at 150, 667. The sprite and the window are registered before Start,
    // and the window is created after it.
    UIImagePictureTest() {
        Graphics::Start(GraphicsMode::Offscreen, Vec2i(750, 1334));
        maker.Add("bundles/UI/UIAtlas/Pics.atlas/ruby.png", pack::EncodePng(Pixels({8, 8}, {255, 0, 0, 255})));
        maker.AllowBrokenNames();  // the lost sprite, which the packer would refuse
        Window("Pictures", PICTURES);
        Start();
        window = Create("Pictures");
        Run("UIMgr.ShowUI('Pictures', true, -1, -1)");
        // Drops what was logged while the window came up, so that a later ExpectErrors compares
        // only what its own test caused.
        TakeErrors();
    }
    /// The pixel at the centre of a widget, moved by `offset` pixels, in a frame drawn now.
    Rgba8 CentreOf(const std::string& name, Vec2 offset = Vec2(0)) { return At(Picture(), name, offset); }
    // Two frames pass before the screenshot, so a change made just before the call is in the
    // picture.
    Pixels Picture() {
        Advance(2);
        Pixels picture = Graphics::Screenshot();
        EXPECT_FALSE(picture.rgba.empty());
        return picture;
    }
    // Takes only x from the widget's anchor and fixes y at one half, so it works just for widgets
    // centred on the middle line.
    Rgba8 At(const Pixels& picture, const std::string& name, Vec2 offset) {
        const Vec2 anchor(window->FindChildUI(name)->rectTransform()->anchorMin().x, 0.5f);
        const Vec2 at = Vec2(picture.size) * anchor + offset;
        return picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // A corner pixel, far from the widgets on the middle line, stands for the empty screen.
    Rgba8 Background() { return Picture().At(10, 10); }

    UIBehaviour* window = nullptr;
};

TEST_F(UIImagePictureTest, GrayImagesAreDrawnGrayBySharedMaterialAndBySaturation) {
    EXPECT_EQ(CentreOf("ruby"), (Rgba8{255, 0, 0, 255}));
    for (const char* gray :
         {"Image_SetGray('ruby', true)", "Image_SetGray('ruby', 0)", "Image_SetImageAndGray('ruby', 'ruby', true)"}) {
        // Gray is switched off first, so that each form has to turn a red image gray by itself.
        Run(std::string("win('Pictures'):Image_SetGray('ruby', false) win('Pictures'):") + gray);
        const Rgba8 drawn = CentreOf("ruby");
        // Pure red has a luminance of 0.299 × 255, about 76, and the three channels must agree.
        EXPECT_NEAR(drawn.r, 76, 2) << gray;
        EXPECT_EQ(drawn.r, drawn.g) << gray;
        EXPECT_EQ(drawn.g, drawn.b) << gray;
    }
    Run("win('Pictures'):Image_SetGray('ruby', false) win('Pictures'):Image_SetGray('ruby', 0.5)");
    const Rgba8 half = CentreOf("ruby");
    // Half saturation averages the two: (255 + 76) / 2 is about 166 for red and (0 + 76) / 2 is 38
    // for green.
    EXPECT_NEAR(half.r, 166, 2) << "half way between the gray and the red";
    EXPECT_NEAR(half.g, 38, 2);
    Run("win('Pictures'):Image_SetGray('ruby', false)");
    EXPECT_EQ(CentreOf("ruby"), (Rgba8{255, 0, 0, 255}));
}

TEST_F(UIImagePictureTest, AnImageWhoseSpriteIsMissingDrawsNothing) {
    EXPECT_EQ(CentreOf("lost"), Background());
    Run("win('Pictures'):Image_SetImage('ruby', 'gone')");
    ExpectErrors({"sprite[Pics.gone] is not exist or null"});
    EXPECT_EQ(CentreOf("ruby"), Background()) << "the sprite it had goes too";
    Run("win('Pictures'):Image_SetImage('ruby', 'ruby')");
    EXPECT_EQ(CentreOf("ruby"), (Rgba8{255, 0, 0, 255}));
}

TEST_F(UIImagePictureTest, AScrollingRawImageRepeatsItsTextureRatherThanSmearingItsEdge) {
    // Four red texels, then four blue: 96 units across show the stripe twelve times.
    Pixels stripe({8, 1}, {0, 0, 255, 255});
    for (int x = 0; x < 4; ++x) stripe.Set(x, 0, {255, 0, 0, 255});
    Node* strip = window->FindChildUI("strip");
    strip->GetComponent<RawImage>()->SetTexture(std::make_shared<Texture>(stripe));
    strip->AddComponent<MoveUVRect>();
    // One picture serves all the samples: a new one for each x would let the texture scroll on
    // between them.
    const Pixels picture = Picture();
    int reds = 0;
    // The 26 samples start 68 from the strip's left edge, well past the 8 texels of the stripe.
    // About half should be red; a smeared edge would repeat the last texel, which is blue, and
    // give none.
    for (float x = 20; x < 46; x += 1) reds += At(picture, "strip", Vec2(x, 0)).r > 200 ? 1 : 0;
    EXPECT_GT(reds, 8) << "the red texels come again far past the texture's width";
}

}  // namespace
}  // namespace stage
