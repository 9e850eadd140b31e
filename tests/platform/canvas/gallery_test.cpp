#include "canvas_test.h"
#include "platform/canvas/mask.h"
#include "platform/engine/device.h"

namespace stage {
namespace {

constexpr Vec2i GALLERY{128, 128};

/// Every kind of graphic on one canvas of 128 by 128 pixels, four to a row, each in a cell of 32.
class GalleryTest : public CanvasTest {
protected:
    GalleryTest() {
        Graphics::Stop();
        Graphics::Start(GraphicsMode::Offscreen, GALLERY);
        Device::SetScreen(GALLERY, 160);
    }

    /// The cell's centre, counting from the upper left, in canvas units from the centre.
    static Vec2 Cell(int column, int row) { return {-48.f + 32.f * column, 48.f - 32.f * row}; }
    Image* At(int column, int row, Vec2 size = {28, 28}) { return Add(root(), Cell(column, row), size); }

    /// 8 by 8: a blue border of 2 pixels about yellow, with a red centre.
    static std::shared_ptr<Sprite> Frame() {
        Pixels pixels({8, 8}, {40, 60, 220, 255});
        for (int y = 2; y < 6; ++y) {
            for (int x = 2; x < 6; ++x) pixels.Set(x, y, {240, 220, 40, 255});
        }
        pixels.Set(3, 3, {220, 30, 30, 255});
        pixels.Set(4, 4, {220, 30, 30, 255});
        auto texture = std::make_shared<Texture>(std::move(pixels), TextureFilter::Point);
        return std::make_shared<Sprite>(texture, Rect{0, 0, 8, 8}, Vec2(0.5f), 100.f, Vec4(2));
    }
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture) { return Sprite::Whole(texture); }
};

TEST_F(GalleryTest, EveryGraphicDrawsAsItsReferencePicture) {
    auto quadrants = Quadrants();
    Image* simple = At(0, 0);
    simple->SetSprite(Whole(quadrants));
    Image* sliced = At(1, 0);
    sliced->SetSprite(Frame());
    sliced->SetType(ImageType::Sliced);
    sliced->SetPixelsPerUnitMultiplier(0.5f);  // borders of 4 units
    Image* tiled = At(2, 0);
    tiled->SetSprite(Frame());
    tiled->SetType(ImageType::Tiled);
    auto repeating = std::make_shared<Texture>(quadrants->pixels(), TextureFilter::Point, TextureWrap::Repeat);
    auto* raw = Add<RawImage>(root(), Cell(3, 0), {28, 28});
    raw->SetTexture(repeating);
    raw->SetUVRect({0, 0, 2, 2});

    const FillMethod fills[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                                FillMethod::Radial180, FillMethod::Radial360};
    for (int index = 0; index < 5; ++index) {
        Image* filled = At(index % 4, 1 + index / 4);
        filled->SetSprite(Whole(quadrants));
        filled->SetType(ImageType::Filled);
        filled->SetFillMethod(fills[index]);
        filled->SetFillAmount(0.6f);
    }

    Image* outlined = At(1, 2, {16, 16});
    outlined->SetColor({1, 0.8f, 0.2f, 1});
    outlined->node()->AddComponent<Outline>()->SetEffectColor({0.2f, 0.2f, 1, 1});
    outlined->node()->AddComponent<Shadow>()->SetEffectDistance({4, -4});

    Image* mask = At(2, 2, {20, 20});
    mask->SetColor({0.3f, 0.3f, 0.3f, 1});
    mask->node()->AddComponent<Mask>();
    Image* masked = Add(mask->node(), {6, 6}, {20, 20});
    masked->SetSprite(Whole(quadrants));

    Node* clip = Box(root(), Cell(3, 2), {20, 12});
    clip->AddComponent<RectMask2D>();
    Add(clip, {0, 0}, {28, 28}, {0.2f, 0.9f, 0.4f, 1});

    // An atlas whose alpha is a texture of its own: the left half shows.
    Pixels alpha({2, 1}, {0, 0, 0, 255});
    alpha.Set(0, 0, {255, 255, 255, 255});
    Image* split = At(0, 3);
    split->SetSprite(Whole(quadrants));
    split->SetMaterial(std::make_shared<Material>("Game/UI/UIGrayColorEtc1"));
    split->SetAlphaTexture(std::make_shared<Texture>(std::move(alpha), TextureFilter::Point));

    Node* faded = Box(root(), Cell(1, 3), {28, 28});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Stretch(Add(faded, {}, {})->node());
    Image* fitted = At(2, 3, {28, 14});
    fitted->SetSprite(Whole(quadrants));
    fitted->SetType(ImageType::Sliced);  // a sprite without borders slices as a simple one
    Image* aspect = At(3, 3, {28, 12});
    aspect->SetSprite(Frame());
    aspect->SetPreserveAspect(true);

    Advance(1);
    ExpectPicture(ReferenceFolderOf(__FILE__), "gallery", 10);
}

TEST_F(CanvasTest, NestedCanvasesMasksClipsAndGroupsDrawAsTheirReferencePicture) {
    Stretch(Add(root(), {}, {}, {0.1f, 0.1f, 0.3f, 1})->node());
    // A mask within a mask, with a rectangle clip inside, all faded by a group.
    Image* outer = Add(root(), {-8, 8}, {40, 40}, {0.4f, 0.4f, 0.4f, 1});
    outer->node()->AddComponent<Mask>();
    outer->node()->AddComponent<CanvasGroup>()->alpha = 0.8f;
    Image* inner = Add(outer->node(), {10, -10}, {36, 36}, {0.9f, 0.6f, 0.1f, 1});
    inner->node()->AddComponent<Mask>();
    Node* clip = Box(inner->node(), {-4, 4}, {20, 40});
    clip->AddComponent<RectMask2D>();
    Add(clip, {0, 0}, {60, 12}, {0.2f, 0.8f, 0.9f, 1});
    // A canvas that sorts above its parent although it comes first, with a shadowed square.
    Canvas* above = MakeCanvas("Above", outer->node());
    above->overrideSorting = true;
    above->sortingOrder = 5;
    Image* square = Add(above->node(), {16, 16}, {12, 12}, {1, 1, 1, 1});
    square->node()->AddComponent<Shadow>()->SetEffectDistance({3, -3});
    outer->node()->GetChild(0)->SetAsLastSibling();
    Advance(1);
    ExpectPicture(ReferenceFolderOf(__FILE__), "nesting", 10);
}

}  // namespace
}  // namespace stage
