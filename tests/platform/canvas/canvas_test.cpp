/*
 * Draws canvases to a screen of 64 by 64 pixels and checks the colours, meshes, layout and
 * raycasts that come out. Positions given to Add and Box are canvas units from the parent's
 * centre; with the scale left at 1, the canvas centre is pixel (32, 32) and y runs upward. Changes
 * to nodes take effect at the next Draw, which lays out, rebuilds what needs it and renders.
 * Several tests compare Graphic::rebuildCount across draws to make sure that unchanged meshes are
 * kept. The last tests draw cameras into textures and count the draw calls of the null graphics
 * mode.
 */
#include "canvas_test.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/canvas/grid_layout_group.h"
#include "platform/canvas/mask.h"
#include "platform/render/layers.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/template_asset.h"
#include "support/template_source.h"

namespace stage {
namespace {

using ::testing::ElementsAre;

// Needs no scene: ComputeScaleFactor works from the scaler's fields and the size passed in.
TEST(CanvasScalerTest, MeetsTheScreenByItsMatchMode) {
    struct Case {
        ScaleMode mode;
        ScreenMatchMode match;
        float blend;
        Vec2 reference;
        Vec2 screen;
        float factor;
    };
    // The factor comes from two ratios, screen over reference. For 1500 by 1334 against 750 by
    // 1334 they are 2 and 1: Expand takes the smaller, Shrink the larger. A match of 0 takes the
    // width's ratio and 1 the height's; halfway between 2 and 1 gives their geometric mean, the
    // root of 2, not 1.5.
    const Case cases[] = {
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {750, 1334}, {750, 1334}, 1},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {750, 1334}, {1500, 1334}, 1},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {750, 1334}, {375, 1334}, 0.5f},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {750, 1334}, {1500, 1334}, 2},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {100, 100}, {200, 100}, 2},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, {100, 100}, {200, 100}, 1},
        {ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {100, 100},
         {200, 100},
         std::sqrt(2.f)},
        // Zero sizes count as a pixel.
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {0, 0}, {10, 10}, 10},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {10, 10}, {0, 0}, 0.1f},
    };
    for (const Case& test : cases) {
        CanvasScaler scaler;
        scaler.uiScaleMode = test.mode;
        scaler.screenMatchMode = test.match;
        scaler.matchWidthOrHeight = test.blend;
        scaler.referenceResolution = test.reference;
        EXPECT_NEAR(scaler.ComputeScaleFactor(test.screen), test.factor, 1e-4f)
            << test.screen.x << "x" << test.screen.y << " against " << test.reference.x << "x" << test.reference.y;
    }
    // A scaler left in its default mode uses scaleFactor as it is, apart from 0, which counts as 1
    // so that nothing is divided by it or vanishes.
    CanvasScaler constant;
    constant.scaleFactor = 2;
    EXPECT_EQ(constant.ComputeScaleFactor({10, 10}), 2);
    constant.scaleFactor = 0;
    EXPECT_EQ(constant.ComputeScaleFactor({10, 10}), 1);
}

TEST_F(CanvasTest, TheScalerSizesTheRootAndItFillsTheCamerasView) {
    auto* scaler = root()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    // 64 by 64 against 32 by 16 gives ratios of 2 and 4. Expand takes 2, which leaves the root 64
    // / 2 = 32 units on either side.
    scaler->referenceResolution = {32, 16};
    auto* back = Add(root(), {0, 0}, {0, 0}, {1, 0, 0, 1});
    Stretch(back->node());
    Add(root(), {8, 0}, {16, 32}, {0, 1, 0, 1});  // the right half, in canvas units of 2 pixels
    Draw();
    EXPECT_EQ(root()->rectTransform()->rect().size(), Vec2(32, 32));
    EXPECT_EQ(canvas->effectiveScaleFactor(), 2);
    EXPECT_THAT(At(0, 0), IsColor(RED));
    EXPECT_THAT(At(63, 63), IsColor(GREEN));
    EXPECT_THAT(At(31, 40), IsColor(RED));
    EXPECT_THAT(At(33, 40), IsColor(GREEN));
}

TEST_F(CanvasTest, GraphicsDrawInHierarchyOrderAndNestedCanvasesByTheirSorting) {
    // The place in this list is the layer's value: "Back" is 0 and "Default", where a canvas
    // starts, is 1.
    SortingLayers::Configure({"Back", "Default", "Front"});
    Stretch(Add(root(), {}, {}, {1, 0, 0, 1})->node());
    Canvas* nested = MakeCanvas("Nested", root());
    Stretch(nested->node());
    // The green covers pixels 24 to 40 and the blue added next 32 to 48, so x = 28 shows green
    // alone and x = 36 shows which of the two is on top.
    Add(nested->node(), {0, 0}, {16, 16}, {0, 1, 0, 1});
    Add(root(), {8, 0}, {16, 16}, {0, 0, 1, 1});  // a later sibling covers the right half of the green
    Draw();
    EXPECT_THAT(At(28, 32), IsColor(GREEN));
    EXPECT_THAT(At(36, 32), IsColor(BLUE));

    // Without the override, the nested canvas draws at its place in the hierarchy. With it, the
    // sorting order decides against the parent's order of 0.
    nested->overrideSorting = true;
    nested->sortingOrder = -1;
    Draw();
    EXPECT_THAT(At(28, 32), IsColor(RED));  // under its parent's pieces
    nested->sortingOrder = 1;
    Draw();
    EXPECT_THAT(At(36, 32), IsColor(GREEN));  // over them
    // The layer is compared before the order, so even an order of 100 in "Back" stays under the
    // parent in "Default".
    nested->sortingLayerName = "Back";
    nested->sortingOrder = 100;
    Draw();
    EXPECT_THAT(At(28, 32), IsColor(RED));
    EXPECT_EQ(nested->sortingLayerValue(), 0);
    EXPECT_EQ(canvas->sortingLayerValue(), 1);
}

TEST_F(CanvasTest, CanvasGroupsFadeWhatIsBelowThemWithoutRebuildingMeshes) {
    Node* outer = Box(root(), {}, {64, 64});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    Node* inner = Box(outer, {}, {64, 64});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Add(inner, {}, {64, 64}, {1, 0, 0, 1});
    Draw();
    // Taken after the first draw, so the equal count at the end proves that fading works without
    // touching the vertices.
    const uint64_t built = Graphic::rebuildCount();
    outerGroup->alpha = 0.5f;
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(Rgba8{128, 0, 0, 255}));
    // Nested alphas multiply: 0.5 times 0.5 is 0.25, and 255 times that is shown as 64.
    innerGroup->alpha = 0.5f;
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(Rgba8{64, 0, 0, 255}));
    // The inner group now counts alone, which brings the red back to 128.
    innerGroup->ignoreParentGroups = true;
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(Rgba8{128, 0, 0, 255}));
    innerGroup->alpha = 0;
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(BLACK));
    EXPECT_EQ(Graphic::rebuildCount(), built);

    // The inner alpha is still 0 here: invisible graphics go on taking raycasts.
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(inner));
    outerGroup->blocksRaycasts = false;
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(inner));  // the inner group ignores its parents
    innerGroup->ignoreParentGroups = false;
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(inner));
    // Blocking raycasts and allowing interaction are separate settings, so turning off the first
    // leaves the second as it was.
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner));
}

TEST_F(CanvasTest, OnlyWhatChangedRebuildsItsMesh) {
    std::vector<Image*> images;
    for (int index = 0; index < 3; ++index) images.push_back(Add(root(), {index * 10.f, 0}, {8, 8}));
    Draw();
    // The baseline comes after the first draw, which has to build all three meshes.
    const uint64_t built = Graphic::rebuildCount();
    Draw();
    // Position and rotation belong to the transform and not to the mesh, whose vertices are
    // relative to the node.
    images[0]->rectTransform()->SetAnchoredPosition({-20, 5});
    images[0]->transform()->SetLocalEulerAngles({0, 0, 30});
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built) << "moving and turning rebuild nothing";
    images[1]->SetColor({0, 0, 1, 1});
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built + 1);
    images[2]->rectTransform()->SetSizeDelta({4, 4});
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built + 2);
    // Two changes before one draw cost a single rebuild.
    images[2]->SetType(ImageType::Filled);
    images[2]->SetFillAmount(0.5f);
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built + 3);
    images[0]->node()->AddComponent<Outline>();
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built + 4);
    // The outline puts four copies under the quad: 5 times 4 vertices.
    EXPECT_EQ(images[0]->mesh().vertices().size(), 20u);
}

TEST_F(CanvasTest, WhatADrawnGraphicKeepsFollowsEveryChange) {
    // Each case starts from a white square at (16, 32) in a holder, a green one half over its top edge, and a blue
    // one elsewhere that draws alike and so in the same piece of the list; frames in between keep what they can.
    struct Case {
        // Names the change in failure messages; `make` applies it, and `expected` lists pixels
        // with the colours they must then have.
        const char* change;
        std::function<void(Image& image, Node& holder)> make;
        std::vector<std::pair<Vec2i, Rgba8>> expected;
    };
    // White at half alpha over the black background.
    const Rgba8 gray{128, 128, 128, 255};
    auto greenSprite = std::make_shared<Sprite>(Solid(GREEN), Rect{0, 0, 4, 4});
    auto redMaterial = std::make_shared<Material>("Stage/UI");
    redMaterial->SetColor({1, 0, 0, 1});
    // The holder is centred on pixel (16, 32), the white square covers x 12 to 20 and y 28 to 36,
    // and the green one y 35 to 41. Each case picks pixels that tell the old picture from the new.
    // A quarter turn, for example, takes the green from 6 above the centre to 6 left of it, so
    // (10, 32) turns green and (16, 35) is white again.
    const Case cases[] = {
        {"nothing", [](Image&, Node&) {}, {{{16, 32}, WHITE}, {{16, 35}, GREEN}}},
        {"the holder moved",
         [](Image&, Node& holder) {
             // Moves the parent and not the image itself, so the kept data has to notice changes
             // further up the tree.
             holder.rectTransform()->SetAnchoredPosition({16, -16});
         },
         {{{48, 16}, WHITE}, {{16, 32}, BLACK}}},
        {"the holder scaled",
         [](Image&, Node& holder) { holder.transform()->SetLocalScale(Vec3(2)); },
         {{{16 + 7, 32}, WHITE}}},
        {"the holder turned",
         [](Image&, Node& holder) {
             holder.transform()->SetLocalEulerAngles({0, 0, 90});
         },
         {{{16, 35}, WHITE}, {{10, 32}, GREEN}}},
        {"moved to another parent",
         [this](Image& image, Node&) {
             image.node()->SetParent(Box(root(), {16, -16}, {16, 16}), false);
         },
         {{{48, 16}, WHITE}, {{16, 32}, BLACK}}},
        {"its size",
         [](Image& image, Node&) {
             image.rectTransform()->SetSizeDelta({20, 4});
         },
         {{{16 + 9, 32}, WHITE}, {{16, 36}, GREEN}}},
        {"its anchors",
         [](Image& image, Node&) {
             // Both anchors go to the holder's lower left corner, which is 8 down and left of its
             // centre: pixel (8, 24).
             image.rectTransform()->SetAnchorMin({0, 0});
             image.rectTransform()->SetAnchorMax({0, 0});
         },
         {{{8, 24}, WHITE}, {{16, 32}, BLACK}}},
        {"its pivot",
         [](Image& image, Node&) {
             // With the pivot at its upper right corner, the square lies wholly below and left of
             // (16, 32).
             image.rectTransform()->SetPivot({1, 1});
         },
         {{{16 - 6, 32 - 6}, WHITE}, {{16 + 2, 32 - 2}, BLACK}}},
        {"the holder's size, which a stretched square follows",
         [](Image& image, Node& holder) {
             image.rectTransform()->SetAnchorMin({0, 0});
             image.rectTransform()->SetAnchorMax({1, 1});
             // A stretched square is its parent's size plus this delta: 28 - 8 = 20, so it reaches
             // 10 pixels from the centre, and (25, 23) lies inside.
             image.rectTransform()->SetSizeDelta({-8, -8});
             holder.rectTransform()->SetSizeDelta({28, 28});
         },
         {{{16 + 9, 32 - 9}, WHITE}}},
        {"hidden", [](Image& image, Node&) { image.node()->SetActive(false); }, {{{16, 32}, BLACK}}},
        {"hidden and shown",
         [this](Image& image, Node&) {
             // The draw in between makes the canvas drop the square, so showing it again has to
             // bring it back.
             image.node()->SetActive(false);
             Draw();
             image.node()->SetActive(true);
         },
         {{{16, 32}, WHITE}}},
        {"turned off", [](Image& image, Node&) { image.SetEnabled(false); }, {{{16, 32}, BLACK}}},
        {"drawn last among its siblings",
         [](Image& image, Node&) { image.node()->SetAsLastSibling(); },
         {{{16, 35}, WHITE}}},
        {"its colour",
         [](Image& image, Node&) {
             image.SetColor({0, 0, 1, 1});
         },
         {{{16, 32}, BLUE}}},
        {"its sprite", [&](Image& image, Node&) { image.SetSprite(greenSprite); }, {{{16, 32}, GREEN}}},
        {"its material", [&](Image& image, Node&) { image.SetMaterial(redMaterial); }, {{{16, 32}, RED}}},
        {"a group above it",
         [](Image&, Node& holder) { holder.AddComponent<CanvasGroup>()->alpha = 0.5f; },
         {{{16, 32}, gray}}},
        {"destroyed", [](Image& image, Node&) { Destroy(image.node()); }, {{{16, 32}, BLACK}, {{16, 35}, GREEN}}},
        {"its holder destroyed", [](Image&, Node& holder) { Destroy(&holder); }, {{{16, 32}, BLACK}}},
    };
    for (const Case& test : cases) {
        Node* holder = Box(root(), {-16, 0}, {16, 16}, "Holder");
        Image* image = Add(holder, {}, {8, 8});
        Add(holder, {0, 6}, {8, 6}, {0, 1, 0, 1});
        Add(root(), {16, 16}, {8, 8}, {0, 0, 1, 1});
        Draw();
        // The second draw runs with nothing changed, so the change that follows meets data already
        // kept from an earlier frame.
        Draw();
        test.make(*image, *holder);
        Draw();
        for (const auto& [point, color] : test.expected) {
            EXPECT_THAT(At(point.x, point.y), IsColor(color)) << test.change << " at " << point.x << ", " << point.y;
        }
        // The blue square shares a piece of the draw list with the others and must come through
        // each change unharmed.
        EXPECT_THAT(At(48, 48), IsColor(BLUE)) << test.change;
        // Loops over a copy, because destroying a child takes it out of the list being walked.
        // Clearing the root lets the next case start afresh.
        for (Node* child : std::vector(root()->children())) DestroyImmediate(child);
    }
}

TEST_F(CanvasTest, MeshModifiersAddCopiesUnderTheMesh) {
    Image* image = Add(root(), {}, {10, 10}, {1, 1, 1, 0.5f});
    auto* shadow = image->node()->AddComponent<Shadow>();
    shadow->SetEffectDistance({2, -3});
    Draw();
    const auto& vertices = image->mesh().vertices();
    const auto& indices = image->mesh().indices();
    // Four vertices for the shadow and four for the graphic. The shadow comes first, so that the
    // graphic is drawn over it.
    ASSERT_EQ(vertices.size(), 8u);
    // The quad's lower left corner, (-5, -5), moved by the effect distance (2, -3).
    EXPECT_EQ(vertices[0].position, Vec3(-5 + 2, -5 - 3, 0));
    EXPECT_EQ(vertices[0].color, (Rgba8{0, 0, 0, 64})) << "the effect's alpha times the graphic's";
    EXPECT_EQ(vertices[4].position, Vec3(-5, -5, 0));
    // The shadow's two triangles use vertices 0 to 3, and the graphic's repeat the pattern 4
    // higher.
    EXPECT_THAT(indices, ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4));
    EXPECT_EQ(vertices[6].uv1, Vec2(5, 5)) << "the second coordinate: from the rectangle's centre";

    // A disabled modifier must add nothing: 20 vertices are the outline's 16 and the quad's 4,
    // with none for the shadow.
    shadow->SetEnabled(false);
    image->node()->AddComponent<Outline>()->SetEffectDistance({1, 1});
    Draw();
    ASSERT_EQ(image->mesh().vertices().size(), 20u);
    for (uint32_t index : image->mesh().indices()) EXPECT_LT(index, 20u);
    EXPECT_EQ(image->mesh().vertices()[16].position, Vec3(-5, -5, 0)) << "the graphic itself last";

    VertexHelper mesh;
    mesh.AddVert({1, 2, 3}, RED, {0, 0});
    // With a single vertex, 5 and -1 are both out of range and must not reach the index buffer.
    mesh.AddTriangle(0, 5, -1);
    EXPECT_THAT(mesh.indices(), ElementsAre(0, 0, 0)) << "out of range falls back to the first";
}

TEST_F(CanvasTest, MaskableGraphicsKeepTwoFlagWords) {
    Image* image = Add(root(), {}, {4, 4});
    image->SetFlag(1);
    image->SetFlag(6);
    image->UpdateFlag(4, true);
    image->RemoveFlag(6);
    EXPECT_TRUE(image->IsFlag(1));
    EXPECT_TRUE(image->IsFlag(4));
    EXPECT_FALSE(image->IsFlag(6));
    // Bits 1 and 4 are left: 2 + 16 = 18. Bit 6 was set and removed.
    EXPECT_EQ(image->flag(), 0b10010u);
    // 33 modulo 32 is 1, and bit 1 is set.
    EXPECT_TRUE(image->IsFlag(33)) << "flag numbers count modulo 32";
    EXPECT_EQ(image->serializeFlag(), 0u) << "the words are apart";
    image->SetSerializeFlag(31);
    image->UpdateSerializeFlag(5, true);
    image->RemoveSerializeFlag(5);
    EXPECT_TRUE(image->IsSerializeFlag(31));
    // Bit 31 is the highest of the word, so this also checks that the word is unsigned; bit 5 was
    // set and removed again.
    EXPECT_EQ(image->serializeFlag(), 0x80000000u);
    const ComponentClass* images = ComponentClass::Find("Image");
    ASSERT_NE(images, nullptr);
    // Templates refer to fields and components by these names, so renaming one would break them.
    for (const char* field :
         {"serializeFlag", "color", "sprite", "type", "fillAmount", "fillMethod", "raycastTarget"}) {
        EXPECT_NE(images->FindField(field), nullptr) << field;
    }
    for (const char* name : {"Canvas", "CanvasScaler", "CanvasGroup", "RawImage", "Mask", "RectMask2D", "Shadow",
                             "Outline", "GridLayoutGroup"}) {
        EXPECT_NE(ComponentClass::Find(name), nullptr) << name;
    }
}

TEST_F(CanvasTest, MasksShowWhatIsBelowThemOnlyWhereTheirGraphicDraws) {
    // The mask covers pixels 16 to 48 both ways. The blue bar below it is as wide as the screen at
    // y 40 to 48, so (20, 44) lies inside the mask and (2, 44) outside.
    Image* maskImage = Add(root(), {}, {32, 32});
    auto* mask = maskImage->node()->AddComponent<Mask>();
    Add(maskImage->node(), {}, {16, 16}, {1, 0, 0, 1});
    Image* wide = Add(maskImage->node(), {0, 12}, {64, 8}, {0, 0, 1, 1});
    Add(root(), {-28, 28}, {8, 8}, {0, 1, 0, 1});  // after the mask: drawn everywhere again
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(RED));
    EXPECT_THAT(At(20, 20), IsColor(WHITE));
    EXPECT_THAT(At(20, 44), IsColor(BLUE));
    EXPECT_THAT(At(2, 44), IsColor(BLACK)) << "outside the mask";
    EXPECT_THAT(At(2, 62), IsColor(GREEN));

    // Hides the mask's own white but keeps its effect: the red child is still shown where the
    // mask's graphic would be.
    mask->showMaskGraphic = false;
    wide->maskable = false;
    Draw();
    EXPECT_THAT(At(20, 20), IsColor(BLACK));
    EXPECT_THAT(At(32, 32), IsColor(RED));
    EXPECT_THAT(At(2, 44), IsColor(BLUE)) << "not maskable";
    wide->maskable = true;
    Draw();
    EXPECT_THAT(At(2, 44), IsColor(BLACK)) << "maskable again";

    // A mask within a mask shows only where both draw.
    Image* inner = Add(maskImage->node(), {16, 16}, {32, 32}, {1, 1, 1, 1});
    // This inner mask covers 32 to 64 and the outer one 16 to 48, so both draw at (40, 40). At
    // (52, 52) the outer one is missing.
    inner->node()->AddComponent<Mask>()->showMaskGraphic = false;
    // Stretched over the inner mask, so any pixel the masks let through would turn green.
    Stretch(Add(inner->node(), {}, {}, {0, 1, 0, 1})->node());
    Draw();
    EXPECT_THAT(At(40, 40), IsColor(GREEN));
    EXPECT_THAT(At(52, 52), IsColor(BLACK));
    EXPECT_THAT(At(24, 24), IsColor(RED));
}

// A mask takes its graphic out of the stencil again where it put it in, whatever clip its last child has: what
// follows it within the same outer mask draws over it.
TEST_F(CanvasTest, AMaskWhoseLastChildIsClippedLeavesTheStencilAsItFoundIt) {
    // The outer mask fills the screen, the inner one covers x 8 to 40, and the clip inside it just
    // 28 to 36. If the inner mask were taken out under that clip, the stencil would keep its mark
    // at (12, 32) and the blue that follows would be missing there.
    Image* outer = Add(root(), {}, {64, 64});
    outer->node()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* inner = Add(outer->node(), {-8, 0}, {32, 32}, {1, 0, 0, 1});
    inner->node()->AddComponent<Mask>();
    Node* clip = Box(inner->node(), {8, 8}, {8, 8});
    clip->AddComponent<RectMask2D>();
    Add(clip, {}, {8, 8}, {0, 1, 0, 1});
    Add(outer->node(), {}, {64, 64}, {0, 0, 1, 1});
    Draw();
    EXPECT_THAT(At(12, 32), IsColor(BLUE)) << "within the inner mask, outside its child's clip";
    EXPECT_THAT(At(60, 32), IsColor(BLUE));
}

TEST_F(CanvasTest, RectMasksClipToTheirRectangleWithoutExtraDrawCalls) {
    // The outer clip covers x 8 to 40 and y 16 to 48, the tighter one x 24 to 56 and y 32 to 64.
    // Green may show in their overlap, x 24 to 40 and y 32 to 48, though its own square is larger
    // than both.
    Node* clip = Box(root(), {-8, 0}, {32, 32});
    clip->AddComponent<RectMask2D>();
    Stretch(Add(clip, {}, {}, {1, 0, 0, 1})->node());
    Node* tighter = Box(clip, {16, 16}, {32, 32});
    tighter->AddComponent<RectMask2D>();
    Add(tighter, {}, {64, 64}, {0, 1, 0, 1});
    Draw();
    EXPECT_THAT(At(10, 20), IsColor(RED));
    EXPECT_THAT(At(30, 40), IsColor(GREEN));
    EXPECT_THAT(At(42, 40), IsColor(BLACK)) << "outside the outer clip";
    EXPECT_THAT(At(30, 60), IsColor(BLACK));
    EXPECT_THAT(At(4, 4), IsColor(BLACK));
}

TEST_F(CanvasTest, FilledImagesCutTheirShape) {
    Image* image = Add(root(), {}, {40, 40});
    image->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // One pixel that must be drawn and one that must stay black.
        Vec2i filled, empty;
    };
    // The image covers pixels 12 to 52.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::LEFT, true, 0.5f, {20, 32}, {44, 32}},
        {FillMethod::Horizontal, FillOrigin::RIGHT, true, 0.5f, {44, 32}, {20, 32}},
        {FillMethod::Vertical, FillOrigin::BOTTOM, true, 0.5f, {32, 20}, {32, 44}},
        {FillMethod::Vertical, FillOrigin::TOP, true, 0.25f, {32, 48}, {32, 36}},
        {FillMethod::Radial360, 0, true, 0.25f, {20, 20}, {44, 20}},  // from the bottom towards the left
        {FillMethod::Radial360, 0, false, 0.25f, {44, 20}, {20, 20}},
        {FillMethod::Radial360, 2, true, 0.75f, {20, 20}, {20, 44}},  // from the top: right, bottom, left
        {FillMethod::Radial90, 0, true, 0.5f, {16, 40}, {40, 16}},    // about the lower left corner, from above
        {FillMethod::Radial90, 0, false, 0.5f, {40, 16}, {16, 40}},
        {FillMethod::Radial180, 0, true, 0.5f, {20, 30}, {44, 30}},  // about the bottom edge, from the left
        {FillMethod::Radial360, 0, true, 1, {44, 20}, {4, 4}},
        {FillMethod::Radial360, 0, true, 0, {4, 4}, {32, 32}},
    };
    // The amount is a share of the width, the height or the angle. Half from the left fills x 12
    // to 32, so 20 is white and 44 black; a quarter from the top fills y 42 to 52, so 48 is white
    // and 36 black.
    for (const Case& test : cases) {
        image->SetFillMethod(test.method);
        image->SetFillOrigin(test.origin);
        image->SetFillClockwise(test.clockwise);
        image->SetFillAmount(test.amount);
        Draw();
        const std::string name = std::string(NamesOf(test.method).NameOf(static_cast<int>(test.method))) + " from " +
                                 std::to_string(test.origin) + (test.clockwise ? " clockwise" : "");
        // With an amount of 0, no pixel is filled and just the empty one is checked.
        if (test.amount > 0) {
            EXPECT_THAT(At(test.filled.x, test.filled.y), IsColor(WHITE)) << name;
        }
        EXPECT_THAT(At(test.empty.x, test.empty.y), IsColor(BLACK)) << name;
    }
    // The last case had an amount of 0, which must leave no vertices rather than triangles of no
    // area.
    EXPECT_TRUE(image->mesh().vertices().empty());
}

// A white sprite at 100 pixels per unit. Borders are in pixels, and Vec4(2) puts 2 on all four
// sides.
std::shared_ptr<Sprite> BorderedSprite(Vec2 size, Vec4 border) {
    auto texture = std::make_shared<Texture>(Pixels(Vec2i(size), {255, 255, 255, 255}), TextureFilter::Point);
    return std::make_shared<Sprite>(texture, Rect{0, 0, size.x, size.y}, Vec2(0.5f), 100.f, border);
}

// The distinct x positions of a mesh in rising order. Only exactly equal values merge, so
// neighbouring quads have to compute their shared edge alike.
std::vector<float> Columns(const Graphic& graphic) {
    std::vector<float> xs;
    for (const Vertex& vertex : graphic.mesh().vertices()) xs.push_back(vertex.position.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

TEST_F(CanvasTest, SlicedAndTiledImagesKeepTheirBorders) {
    Image* image = Add(root(), {}, {40, 20});
    image->SetSprite(BorderedSprite({8, 8}, Vec4(2)));
    image->SetType(ImageType::Sliced);
    Draw();
    // The 2 unit borders keep their size and the middle takes up the rest of the 40 units.
    EXPECT_THAT(Columns(*image), ElementsAre(-20, -18, 18, 20));
    // Nine separate quads of 4 vertices; leaving out the centre below makes it 32.
    EXPECT_EQ(image->mesh().vertices().size(), 36u);
    EXPECT_EQ(image->mesh().vertices()[0].uv0, Vec2(0, 0));
    // The inner corner of the lower left quad: a border of 2 over a texture of 8 is 0.25.
    EXPECT_EQ(image->mesh().vertices()[2].uv0, Vec2(0.25f, 0.25f));
    image->SetFillCenter(false);
    Draw();
    EXPECT_EQ(image->mesh().vertices().size(), 32u);
    // Borders of 2 and 2 do not fit into a width of 2, so they are halved and meet at 0.
    image->rectTransform()->SetSizeDelta({2, 2});  // smaller than the borders: they shrink in proportion
    Draw();
    EXPECT_THAT(Columns(*image), ElementsAre(-1, 0, 1));

    image->SetFillCenter(true);
    image->SetType(ImageType::Tiled);
    image->rectTransform()->SetSizeDelta({40, 20});
    Draw();
    // The middle tile is 4 by 4: 9 by 4 in the centre, 9 along the bottom and top, 4 up each side, 4 corners.
    EXPECT_EQ(image->mesh().vertices().size(), 4u * (36 + 18 + 8 + 4));
    // Without borders, tiles 4 wide fill 10 units as 4, 4 and 2. The last one shows half of its
    // texture, hence 0.5.
    image->SetSprite(BorderedSprite({4, 2}, Vec4(0)));
    image->rectTransform()->SetSizeDelta({10, 2});
    Draw();
    EXPECT_THAT(Columns(*image), ElementsAre(-5, -1, 3, 5));
    EXPECT_EQ(image->mesh().vertices().back().uv0, Vec2(0.5f, 0)) << "the last tile is cut, with its texture";

    image->SetType(ImageType::Simple);
    image->SetPreserveAspect(true);
    // The 4 by 2 sprite grows to the full 40 wide and 20 high, so its top edge lies at 10 and not
    // at 20.
    image->rectTransform()->SetSizeDelta({40, 40});
    Draw();
    EXPECT_THAT(Columns(*image), ElementsAre(-20, 20));
    EXPECT_EQ(image->mesh().vertices()[1].position.y, 10) << "a 2 to 1 sprite fitted about the pivot";
}

TEST_F(CanvasTest, NativeSizesFollowTheContent) {
    Image* image = Add(root(), {}, {40, 20});
    // Starts with anchors apart, where the size delta would be added to the parent's size.
    // SetNativeSize has to bring them together for the sprite's size to hold.
    image->rectTransform()->SetAnchorMax({1, 1});
    image->SetSprite(BorderedSprite({8, 4}, Vec4(0)));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vec2(8, 4));
    EXPECT_EQ(image->rectTransform()->anchorMax(), image->rectTransform()->anchorMin());
    // A higher multiplier makes the image smaller: 8 by 4 over 2 is 4 by 2.
    image->SetPixelsPerUnitMultiplier(2);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vec2(4, 2));

    auto* raw = Add<RawImage>(root(), {}, {1, 1});
    raw->SetTexture(Solid({255, 255, 255, 255}, {16, 9}));
    // Half of 16 by 9 is 8 by 4.5, and the height is rounded to 5.
    raw->SetUVRect({0, 0, 0.5f, 0.5f});
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->rect().size(), Vec2(8, 5));
}

TEST_F(CanvasTest, AMissingTextureIsToldOnceAndDrawnAsThePlaceholder) {
    // A sprite with a rectangle but no texture, as against an image without a sprite, which is
    // simply white.
    auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 4, 4});
    sprite->SetName("hero");
    Image* image = Add(root(), {}, {64, 64});
    image->SetSprite(sprite);
    // Two frames with the same missing texture, but a single error is expected.
    Draw();
    Draw();
    ExpectErrors({"hero has no texture"});
    int magenta = 0;
    for (int x = 0; x < 64; ++x) magenta += At(x, 32) == Rgba8{255, 0, 255, 255};
    // Asks for more than a few magenta pixels across the middle row, without fixing the
    // placeholder's pattern.
    EXPECT_GT(magenta, 8);
}

TEST_F(CanvasTest, ZeroSizesAndScalesAreHarmless) {
    // Brings the degenerate inputs together in one scene: a reference size of 0, an empty tiled
    // sprite, a scale of 0, a fill amount that is not a number and a tile far too small for its
    // image. None may put a non-finite position into a mesh.
    auto* scaler = root()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {0, 0};
    Image* flat = Add(root(), {}, {0, 0});
    flat->SetType(ImageType::Tiled);
    flat->SetSprite(BorderedSprite({0, 0}, Vec4(0)));
    Image* squashed = Add(root(), {}, {10, 10});
    squashed->transform()->SetLocalScale(Vec3(0));
    Image* filled = Add(root(), {}, {10, 0});
    filled->SetType(ImageType::Filled);
    filled->SetFillAmount(std::nanf(""));
    Image* tiny = Add(root(), {}, {1000, 1000});
    tiny->SetType(ImageType::Tiled);
    // Tiles of 1 unit over 1000 by 1000 would be a million quads; the limit checked below is 128
    // by 128.
    tiny->SetSprite(BorderedSprite({1, 1}, Vec4(0)));
    Draw();
    // A view of no height makes the camera's own mapping degenerate as well.
    camera->orthographicSize = 0;
    Draw();
    for (Image* image : {flat, squashed, filled, tiny}) {
        for (const Vertex& vertex : image->mesh().vertices()) {
            EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
        }
    }
    EXPECT_LE(tiny->mesh().vertices().size(), 4u * 128 * 128) << "tiles grow rather than flood the mesh";
    // The root takes its scale from the camera's view, which is now 0 high, and from a reference
    // size of 0.
    EXPECT_TRUE(std::isfinite(root()->transform()->localScale().x));
}

// Writes down each layout call with its node's name. The list is static, so calls from different
// nodes fall into one common order; it has to be cleared by hand between checks.
struct Recorder : Component, LayoutController {
    static inline std::vector<std::string> calls;
    void SetLayoutHorizontal() override { calls.push_back(node()->name() + " horizontal"); }
    void SetLayoutVertical() override { calls.push_back(node()->name() + " vertical"); }
};

TEST_F(CanvasTest, LayoutControllersRunOnceAParentFirstAtTheLayoutStage) {
    Node* parent = Box(root(), {}, {10, 10}, "Parent");
    Node* child = Box(parent, {}, {10, 10}, "Child");
    child->AddComponent<Recorder>();
    parent->AddComponent<Recorder>();
    // The child is marked first and twice, and its component was added first, so the expected
    // order and the single calls cannot come from the order of marking.
    LayoutRebuilder::MarkLayoutForRebuild(child->rectTransform());
    LayoutRebuilder::MarkLayoutForRebuild(parent->rectTransform());
    LayoutRebuilder::MarkLayoutForRebuild(child->rectTransform());
    EXPECT_TRUE(Recorder::calls.empty());
    Draw();
    // The horizontal pass goes through the whole tree before the vertical one starts, so heights
    // may depend on finished widths.
    EXPECT_THAT(Recorder::calls,
                ElementsAre("Parent horizontal", "Child horizontal", "Parent vertical", "Child vertical"));
    // Nothing was marked since the last draw, so no controller runs again.
    Draw();
    EXPECT_EQ(Recorder::calls.size(), 4u);
    Recorder::calls.clear();
    // Works at once, without waiting for a frame, and from the given node down: the parent is not
    // called.
    LayoutRebuilder::ForceRebuildLayoutImmediate(child->rectTransform());
    EXPECT_THAT(Recorder::calls, ElementsAre("Child horizontal", "Child vertical"));
}

TEST_F(CanvasTest, GridLayoutsPlaceTheActiveChildrenCellByCell) {
    Node* gridNode = Box(root(), {}, {100, 100});
    auto* grid = gridNode->AddComponent<GridLayoutGroup>();
    grid->cellSize = {20, 10};
    grid->spacing = {5, 5};
    // Left, right, top and bottom. The width left is 98, and (98 + 5) / (20 + 5) rounds down to 4
    // columns.
    grid->padding = {1, 1, 2, 2};
    std::vector<RectTransform*> cells;
    for (int index = 0; index < 5; ++index) cells.push_back(Box(gridNode, {}, {1, 1})->rectTransform());
    struct Case {
        GridConstraint constraint;
        GridCorner corner;
        GridAxis axis;
        TextAnchor alignment;
        Vec2 second, fifth;
    };
    // Anchored positions from the upper left corner; 4 cells fit across.
    const Case cases[] = {
        {GridConstraint::Flexible,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {36, -7},
         {11, -22}},
        {GridConstraint::FixedColumnCount,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {36, -7},
         {11, -37}},
        {GridConstraint::Flexible,
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         TextAnchor::UpperLeft,
         {11, -22},
         {11, -67}},
        {GridConstraint::Flexible,
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {61, -7},
         {86, -22}},
        {GridConstraint::FixedColumnCount,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::MiddleCenter,
         {62.5f, -35},
         {37.5f, -65}},
    };
    // The first cell's centre is at 1 + 10 = 11 across and 2 + 5 = 7 down; each step adds 25
    // across or 15 down. With two fixed columns the fifth cell is in the third row, at -7 - 30 =
    // -37. Centred, that block is 45 wide in 98, so it shifts by 26.5, and the second cell lands
    // at 11 + 25 + 26.5 = 62.5.
    for (const Case& test : cases) {
        grid->constraint = test.constraint;
        grid->constraintCount = 2;
        grid->startCorner = test.corner;
        grid->startAxis = test.axis;
        grid->childAlignment = test.alignment;
        Draw();
        EXPECT_EQ(cells[1]->anchoredPosition(), test.second) << int(test.constraint) << int(test.axis);
        EXPECT_EQ(cells[4]->anchoredPosition(), test.fifth) << int(test.constraint) << int(test.axis);
        EXPECT_EQ(cells[4]->rect().size(), Vec2(20, 10));
        // The grid overrides the anchors with the upper left corner, which the expected positions
        // are measured from.
        EXPECT_EQ(cells[4]->anchorMin(), Vec2(0, 1));
    }
    // Four cells in two rows are 25 high in the 96 left by the padding, so the block starts 35.5
    // lower: 7 + 35.5 = 42.5.
    cells[0]->node()->SetActive(false);  // the others move up at the next layout
    Draw();
    EXPECT_EQ(cells[2]->anchoredPosition(), Vec2(62.5f, -42.5f)) << "second of four, in two rows";
}

TEST_F(CanvasTest, RaycastsFindRectanglesDepthsAndTheCanvasSorting) {
    Image* back = Add(root(), {}, {40, 40});
    Image* front = Add(root(), {10, 10}, {10, 10});
    Image* hidden = Add(root(), {-10, -10}, {10, 10});
    hidden->node()->SetActive(false);
    Draw();
    // In drawing order, without the inactive one. A graphic's depth is its place in this list, and
    // -1 when it is not drawn.
    EXPECT_THAT(canvas->graphics(), ElementsAre(back, front));
    EXPECT_EQ(front->depth(), 1);
    EXPECT_EQ(hidden->depth(), -1);
    EXPECT_EQ(front->canvas(), canvas);
    EXPECT_EQ(front->rootRectTransform(), root()->rectTransform());
    EXPECT_TRUE(front->raycastTarget);
    // Raycasts take screen pixels: `front` covers 37 to 47 both ways, so (42, 42) hits it and (30,
    // 30) hits just `back`.
    EXPECT_TRUE(front->Raycast({42, 42}, canvas->drawCamera()));
    EXPECT_FALSE(front->Raycast({30, 30}, canvas->drawCamera()));
    EXPECT_TRUE(back->Raycast({30, 30}, canvas->drawCamera()));
    EXPECT_EQ(canvas->drawCamera(), camera);
    // Destroys a graphic and renders without a layout stage in between, when the canvas's gathered
    // list would still point at it.
    DestroyImmediate(front->node());
    Graphics::Render();  // between the layout stage and drawing: nothing gone is drawn
    EXPECT_THAT(canvas->graphics(), ElementsAre(back)) << "gathered again once something went away";
    DestroyImmediate(back->node());
    Graphics::Render();
    EXPECT_TRUE(canvas->graphics().empty());
}

TEST_F(CanvasTest, GraphicsDrawOnlyOnLayersTheCameraDraws) {
    Image* image = Add(root(), {}, {64, 64}, {1, 0, 0, 1});
    image->node()->SetLayer(5);
    // Clears bit 5 of the mask, the layer the image was put on.
    camera->cullingMask = ~(1u << 5);
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(BLACK));
    camera->cullingMask = ~0u;
    Draw();
    EXPECT_THAT(At(32, 32), IsColor(RED));
}

TEST_F(CanvasTest, TemplatesHoldCanvasesAndImages) {
    constexpr std::string_view WINDOW = R"({
  "nodes": [
    {"name": "Window", "rect": {"sizeDelta": [64, 64]},
     "components": {"Canvas": {"renderMode": "WorldSpace", "sortingOrder": 3},
                    "CanvasGroup": {"alpha": 0.5}}},
    {"name": "Bar", "parent": 0, "rect": {"sizeDelta": [40, 40]},
     "components": {"Image": {"sprite": "bar", "color": "#FF0000FF", "type": "Filled", "fillMethod": "Horizontal",
                              "fillAmount": 0.5, "serializeFlag": 24, "raycastTarget": false}}}
  ]
})";
    // Resolves any asset the template names, here "bar", to the same white texture, so the colour
    // on screen comes from the template.
    const auto window = LoadUiTemplate("Window", WINDOW, [](std::string_view, std::string_view) -> AssetPtr {
        return Solid({255, 255, 255, 255});
    });
    ASSERT_NE(window, nullptr);
    // Leaves the template's own canvas as the one that draws.
    canvas->SetEnabled(false);
    Node* node = Instantiate(*window);
    node->transform()->SetPosition({0, 0, 0});
    // Brings the window's 64 units down to 2 world units. The bar covers pixels 12 to 52 and is
    // filled up to 32, so (20, 32) is drawn and (40, 32) is not.
    node->transform()->SetLocalScale(Vec3(2.f / 64));
    Draw();
    auto* bar = node->Find("Bar")->GetComponent<Image>();
    EXPECT_EQ(bar->fillMethod(), FillMethod::Horizontal);
    // 24 is 8 + 16, which are bits 3 and 4.
    EXPECT_TRUE(bar->IsSerializeFlag(3) && bar->IsSerializeFlag(4));
    EXPECT_FALSE(bar->raycastTarget);
    EXPECT_EQ(node->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_THAT(At(20, 32), IsColor(Rgba8{128, 0, 0, 255}));
    EXPECT_THAT(At(40, 32), IsColor(BLACK));
}

/// A camera far to the right that draws into a texture of 16 by 16 pixels: its view is 2 units square, dark blue,
/// with a red square of 1 unit in its upper right quarter.
Camera* AddPreview(const std::shared_ptr<RenderTexture>& target) {
    Pixels red({4, 4}, RED);
    Node* eye = Node::Create("Preview");
    eye->transform()->SetPosition({100, 0, -10});
    auto* preview = eye->AddComponent<Camera>();
    preview->orthographic = true;
    // Half the height of the view, so 1 gives 2 units.
    preview->orthographicSize = 1;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = {0, 0, 0.5f, 1};
    preview->depth = 5;  // after the screen's camera, and drawn before it all the same
    preview->targetTexture = target;
    auto* square = Node::Create("Square")->AddComponent<SpriteRenderer>();
    // 4 pixels at 4 pixels per unit make a square of 1 unit.
    square->sprite =
        std::make_shared<Sprite>(std::make_shared<Texture>(std::move(red)), Rect{0, 0, 4, 4}, Vec2(0.5f), 4.f);
    // Centred half a unit right of and above the camera's axis, so it fills exactly the upper
    // right quarter of the view.
    square->transform()->SetPosition({100.5f, 0.5f, 0});
    return preview;
}

TEST_F(CanvasTest, ACameraDrawsIntoATextureThatARawImageShows) {
    auto target = std::make_shared<RenderTexture>(Vec2i{16, 16});
    Camera* preview = AddPreview(target);
    EXPECT_EQ(preview->pixelRect(), (PixelRect{0, 0, 16, 16})) << "the texture's size, not the screen's";
    auto* shown = Add<RawImage>(root(), {-16, 0}, {32, 32});  // screen pixels 0 to 32 across, 16 to 48 up
    shown->SetTexture(target);
    Draw();
    // Each of the 16 by 16 texture pixels covers 2 by 2 on the screen, so (24, 40) shows texture
    // pixel (12, 12), in the red quarter, and (8, 24) shows (4, 4), in the background.
    EXPECT_THAT(At(24, 40), IsColor(RED));
    EXPECT_THAT(At(8, 24), IsColor((Rgba8{0, 0, 128, 255})));
    EXPECT_THAT(At(48, 32), IsColor(BLACK)) << "the screen's camera does not see the square";

    // A camera that would read the texture it draws into sees white there instead.
    Canvas* inside = MakeCanvas("Inside");
    // Drawn by the preview camera, this canvas puts the camera's own target into the picture it is
    // drawing.
    inside->worldCamera = preview;
    Stretch(Add<RawImage>(inside->node(), {}, {})->node());
    inside->node()->GetComponentInChildren<RawImage>()->SetTexture(target);
    Draw();
    EXPECT_THAT(At(8, 24), IsColor(WHITE));
    // A texture of no size is one pixel.
    EXPECT_EQ(RenderTexture({0, -3}).size(), (Vec2i{1, 1}));
}

// Runs the same fixture in the null graphics mode, where draw calls are still counted.
class HeadlessCanvasTest : public CanvasTest {
protected:
    HeadlessCanvasTest() : CanvasTest(GraphicsMode::Null) {}
};

TEST_F(HeadlessCanvasTest, TextureTargetsDrawWithTheNullTwin) {
    auto target = std::make_shared<RenderTexture>(Vec2i{16, 16});
    AddPreview(target);
    Add<RawImage>(root(), {0, 0}, {32, 32})->SetTexture(target);
    // Two frames are stepped and the count is still that of one, so it starts anew with each
    // frame.
    Advance(2);
    EXPECT_EQ(Graphics::drawCalls(), 3) << "the square into the texture and on the screen, and the raw image";
}

}  // namespace
}  // namespace stage
