/*
 * Checks sprite drawing in two ways. The first tests draw off screen and look at reference
 * pictures and single pixels; the batching tests run with the null graphics and look at draw call
 * counts, bounds and the sorted draw list. Both fixtures share the helpers that build a sprite and
 * put it on a node of its own.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/engine/device.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "render_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

// Inheriting the constructors lets a derived fixture choose another graphics mode.
class SpriteRendererTest : public RenderTest {
protected:
    using RenderTest::RenderTest;

    SpriteRenderer* AddSprite(std::shared_ptr<Sprite> sprite, Vec3 position, int order = 0) {
        Node* node = Node::Create("Sprite");
        node->transform()->SetPosition(position);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite = std::move(sprite);
        renderer->sortingOrder = order;
        return renderer;
    }
    // Pixels per unit follow from the texture's width, so the sprite is sizeInUnits wide whatever
    // its resolution: 4 pixels at 0.5 units give 8 pixels a unit, and 16 pixels of the frame.
    static std::shared_ptr<Sprite> Square(std::shared_ptr<Texture> texture, float sizeInUnits = 0.5f) {
        return std::make_shared<Sprite>(texture, Rect{0, 0, float(texture->width()), float(texture->height())},
                                        Vec2(0.5f), float(texture->width()) / sizeInUnits);
    }
};

TEST_F(SpriteRendererTest, DrawsSpritesTintedFlippedAndInOrder) {
    AddCamera();
    AddSprite(Square(Quadrants()), {-0.5f, 0.5f, 0});
    // The pivot is in the middle, so flipping swaps the columns without moving the square.
    AddSprite(Square(Quadrants()), {0.5f, 0.5f, 0})->flipX = true;
    AddSprite(Square(Solid({255, 255, 255, 255})), {-0.5f, -0.5f, 0})->color = {1, 1, 0, 1};
    // Later orders draw on top: the green square covers half of the red one.
    AddSprite(Square(Solid({255, 0, 0, 255})), {0.4f, -0.5f, 0}, 1);
    AddSprite(Square(Solid({0, 255, 0, 255})), {0.6f, -0.5f, 0}, 2);
    ExpectPicture("sprites");
    EXPECT_EQ(PixelAt(12, 52), (Rgba8{0, 0, 255, 255}));  // upper left of the first: blue
    EXPECT_EQ(PixelAt(44, 44), (Rgba8{0, 255, 0, 255}));  // flipped: green is now lower left
    EXPECT_EQ(PixelAt(16, 16), (Rgba8{255, 255, 0, 255}));
    // Red spans about 37 to 53 and green 43 to 59, so both cover x = 48 and the sorting order
    // decides.
    EXPECT_EQ(PixelAt(48, 16), (Rgba8{0, 255, 0, 255}));
}

TEST_F(SpriteRendererTest, SlicedSpritesKeepTheirBorders) {
    AddCamera();
    Pixels pixels({8, 8}, {255, 255, 255, 255});
    // Leaves a white frame 2 pixels wide round a blue middle, so a pixel's colour tells border
    // from centre.
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) pixels.Set(x, y, {0, 0, 255, 255});
    }
    auto texture = std::make_shared<Texture>(std::move(pixels), TextureFilter::Point);
    // 16 pixels a unit, borders of 2 pixels: an eighth of a unit wide, however far it stretches.
    auto sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 8, 8}, Vec2(0.5f), 16, Vec4(2));
    auto* renderer = AddSprite(sprite, {0, 0, 0});
    renderer->drawMode = SpriteDrawMode::Sliced;
    // 1.5 units are 48 pixels, from x = 8 to 56, and the left border takes 4 of them, up to 12.
    // Plain stretching would widen the border to 12 pixels, up to 20, and the check at x = 14
    // would find white.
    renderer->size = {1.5f, 1};
    ExpectPicture("sliced");
    EXPECT_EQ(PixelAt(32, 32), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(9, 32), (Rgba8{255, 255, 255, 255}));  // within the left border
    EXPECT_EQ(PixelAt(14, 32), (Rgba8{0, 0, 255, 255}));     // past it
}

TEST_F(SpriteRendererTest, AMissingTextureIsAPlaceholderAndZeroSizesDrawNothing) {
    AddCamera()->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    auto lost = std::make_shared<Sprite>(nullptr, Rect{0, 0, 8, 8}, Vec2(0.5f), 8);
    lost->SetName("lost");
    AddSprite(lost, {0, 0, 0});
    auto* flat = AddSprite(Square(Solid({0, 255, 0, 255})), {0.5f, 0.5f, 0}, 1);
    flat->transform()->SetLocalScale({0, 0, 0});
    // Both the source rectangle and the sliced size are zero, so slicing has no width to divide
    // up.
    auto* none = AddSprite(std::make_shared<Sprite>(Solid({0, 255, 0, 255}), Rect{0, 0, 0, 0}), {0, 0, 0}, 2);
    none->drawMode = SpriteDrawMode::Sliced;
    none->size = {0, 0};
    ExpectPicture("placeholder");
    EXPECT_EQ(PixelAt(20, 44), (Rgba8{255, 0, 255, 255}));
    // At normal scale the flat sprite would cover 40 to 56 in green, above the placeholder. Black
    // is a part of the placeholder's own pattern, as the background is grey.
    EXPECT_EQ(PixelAt(44, 44), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(2, 2), (Rgba8{128, 128, 128, 255}));
    // A second frame is drawn before the errors are read, so one message is expected for two
    // drawings of the lost sprite.
    Graphics::Render();
    ExpectErrors({"the sprite \"lost\" has no picture"});
}

TEST_F(SpriteRendererTest, CamerasDrawByDepthAndOnlyTheirLayers) {
    Camera* back = AddCamera(true, 0);
    Camera* front = AddCamera(true, 1);
    // Clearing only depth keeps the back camera's red; a colour clear would wipe it out before the
    // green is drawn.
    front->clearFlags = CameraClearFlags::Depth;
    // Bit 5 matches the layer given to the green square's node below.
    front->cullingMask = 1u << 5;
    back->cullingMask = 1u;
    front->transform()->SetPosition({0.5f, 0, -10});
    AddSprite(Square(Solid({255, 0, 0, 255}), 2), {0, 0, 0});
    AddSprite(Square(Solid({0, 255, 0, 255})), {0, 0, 0})->node()->SetLayer(5);
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    // The green square is seen by the front camera only, half a unit to the left.
    EXPECT_EQ(frame.At(16, 32), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(40, 32), (Rgba8{255, 0, 0, 255}));
}

class SpriteBatchingTest : public SpriteRendererTest {
protected:
    // Draw calls are counted in null mode too, so no picture is needed.
    SpriteBatchingTest() : SpriteRendererTest(GraphicsMode::Null) {}
};

TEST_F(SpriteBatchingTest, OneTextureAndMaterialIsOneDrawCallUntilAnotherComesBetween) {
    AddCamera();
    auto atlas = Solid({255, 255, 255, 255}, {64, 64});
    auto left = std::make_shared<Sprite>(atlas, Rect{0, 0, 32, 64});
    auto right = std::make_shared<Sprite>(atlas, Rect{32, 0, 32, 64});
    // The halves alternate, but they share the atlas texture and the default material, so changing
    // the source rectangle does not break the batch.
    for (int index = 0; index < 100; ++index) AddSprite(index % 2 ? left : right, {index * 0.01f, 0, 0});
    Graphics::Render();
    EXPECT_EQ(Graphics::drawCalls(), 1);

    // Another texture at order 1 separates the hundred sprites at order 0 from the one at order 2,
    // which therefore cannot join their call.
    AddSprite(Square(Solid({0, 0, 0, 255})), {0, 0, 0}, 1);
    AddSprite(left, {0, 0, 0}, 2);
    Graphics::Render();
    EXPECT_EQ(Graphics::drawCalls(), 3);
}

TEST_F(SpriteBatchingTest, ACanvasInterleavesWithSpritesByLayerAndOrder) {
    AddCamera();
    struct Canvas : DrawSource {
        int order = 1;
        void Collect(const Camera&, DrawList& list) override {
            const Vertex corners[4];
            list.AddQuad({.material = DefaultMaterial("Stage/UI").get(), .sortingOrder = order}, corners);
        }
    } canvas;
    // The source is registered by address and lives on this stack, so it must be removed before
    // the test ends. EXPECT checks do not return early, so the removal below is reached even when
    // one fails.
    Graphics::AddSource(&canvas);
    auto atlas = Square(Solid({255, 255, 255, 255}));
    AddSprite(atlas, {0, 0, 0}, 0);
    AddSprite(atlas, {0, 0, 0}, 2);
    Graphics::Render();
    EXPECT_EQ(Graphics::drawCalls(), 3);  // sprite, canvas, sprite
    canvas.order = 3;
    Graphics::Render();
    EXPECT_EQ(Graphics::drawCalls(), 2);  // both sprites, then the canvas
    Graphics::RemoveSource(&canvas);
    Graphics::Render();
    EXPECT_EQ(Graphics::drawCalls(), 1);
}

TEST_F(SpriteBatchingTest, BoundsCoverWhatIsDrawn) {
    auto* renderer = AddSprite(Square(Solid({}), 2), {1, 2, 3});
    // The 2 unit square becomes 4 by 2 round (1, 2), which puts its lowest corner at (1 - 2, 2 -
    // 1) = (-1, 1).
    renderer->transform()->SetLocalScale({2, 1, 1});
    EXPECT_THAT(renderer->bounds().min, IsNear(Vec3(-1, 1, 3)));
    EXPECT_THAT(renderer->bounds().size(), IsNear(Vec3(4, 2, 0)));
    renderer->sprite = nullptr;
    // Without a sprite the bounds are still centred on the node's position.
    EXPECT_THAT(renderer->bounds().center(), IsNear(Vec3(1, 2, 3)));
}

TEST_F(SpriteBatchingTest, SortingLayersGroupsAndDistanceDecideTheOrder) {
    // Default is listed here, so it keeps its middle place and Back sorts below it.
    SortingLayers::Configure({"Back", "Default", "Front"});
    Camera* camera = AddCamera();
    DrawList list;
    const auto collect = [&](std::vector<SpriteRenderer*> renderers) {
        // The list is reused between calls; without this, items of the previous collection would
        // be sorted in again.
        list.Clear();
        for (auto* renderer : renderers) renderer->Collect(*camera, list);
        list.Sort();
        std::vector<std::string> names;
        for (const auto& item : list.items()) {
            for (auto* renderer : renderers) {
                if (renderer->sharedMaterial.get() == item.submission.material)
                    names.push_back(renderer->node()->name());
            }
        }
        return names;
    };
    const auto named = [&](const char* name, const char* layer, int order, float z) {
        auto* renderer = AddSprite(Square(Solid({})), {0, 0, z}, order);
        renderer->node()->SetName(name);
        renderer->sortingLayerName = layer;
        // A material of its own identifies each renderer: collect matches draw items to names by
        // material pointer, and a shared one would match several renderers.
        renderer->sharedMaterial = std::make_shared<Material>("Stage/Sprite");
        return renderer;
    };
    auto* front = named("front", "Front", -5, 0);
    auto* far = named("far", "Default", 0, 5);
    auto* near = named("near", "Default", 0, 1);
    auto* back = named("back", "Back", 100, 0);
    auto* unknown = named("unknown", "NoSuchLayer", 1, 0);
    // The layer outweighs the order: back comes first despite its 100 and front last despite its
    // -5. Far and near tie on both, so the one farther from the camera at z = -10 goes first, 15
    // units against 11. The unknown layer counts as Default, where order 1 puts it after those
    // two.
    EXPECT_THAT(collect({front, far, near, back, unknown}),
                testing::ElementsAre("back", "far", "near", "unknown", "front"));

    // A group sorts as one: its members stay together at the group's place, ordered among themselves.
    Node* group = Node::Create("Group");
    auto* sorting = group->AddComponent<SortingGroup>();
    sorting->sortingLayerName = "Back";
    front->node()->SetParent(group);
    far->node()->SetParent(group);
    far->sortingOrder = -10;
    // The group's layer replaces that of its members, so front moves from last place to the Back
    // layer. The group's order, left as it was created, sorts below back's 100, which puts both
    // members ahead of back; between them, far's -10 precedes front's -5.
    EXPECT_THAT(collect({front, far, near, back, unknown}),
                testing::ElementsAre("far", "front", "back", "near", "unknown"));
}

}  // namespace
}  // namespace stage
