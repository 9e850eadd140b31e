#include "canvas_test.h"
#include "platform/canvas/mask.h"
#include "platform/controls/dropdown.h"
#include "platform/controls/input_field.h"
#include "platform/controls/scroll_rect.h"
#include "platform/controls/slider.h"
#include "platform/engine/device.h"
#include "platform/text/text.h"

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

/// Every control, with its parts as a template would give them, on a canvas of 160 by 160 pixels.
class ControlGalleryTest : public CanvasTest {
protected:
    static constexpr Vec2i PICTURE{160, 160};
    static constexpr Color TRACK{0.25f, 0.27f, 0.32f, 1}, FILL{0.3f, 0.75f, 0.4f, 1}, KNOB{0.95f, 0.95f, 0.9f, 1},
        FIELD{0.92f, 0.92f, 0.95f, 1};

    ControlGalleryTest() {
        Graphics::Stop();
        Graphics::Start(GraphicsMode::Offscreen, PICTURE);
        Device::SetScreen(PICTURE, 160);
        Stretch(Add(root(), {}, {}, {0.1f, 0.11f, 0.15f, 1})->node());
    }

    Text* Label(Node* parent, std::string text, const Color& color = {0.1f, 0.1f, 0.12f, 1}) {
        auto* label = Box(parent, {}, {}, "Label")->AddComponent<Text>();
        Stretch(label->node());
        label->SetFont(font);
        label->SetFontSize(9);
        label->SetColor(color);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetText(std::move(text));
        label->raycastTarget = false;
        return label;
    }
    /// A control on a background image that it tints; a track's control tints its handle instead.
    template <class T>
    T* Control(Node* parent, Vec2 centre, Vec2 size, const Color& color = COLOR_WHITE) {
        Image* background = Add(parent, centre, size, color);
        auto* control = background->node()->AddComponent<T>();
        if constexpr (std::is_base_of_v<Selectable, T>) control->targetGraphic = background;
        return control;
    }
    /// The control tints its handle, and its track keeps `color`.
    static void TintHandle(Selectable* control, RectTransform* handle, const Color& color) {
        control->targetGraphic = handle->node()->GetComponent<Image>();
        control->node()->GetComponent<Image>()->SetColor(color);
    }
    /// A track with a fill or a handle stretched along it.
    static RectTransform* Part(Node* track, const Color& color, Vec2 inset = {0, 0}) {
        Image* part = Add(track, {}, {}, color);
        Stretch(part->node());
        part->rectTransform()->SetSizeDelta(-inset * 2.f);
        return part->rectTransform();
    }
    /// A tick box of 12 units with a check mark, and a label to its right.
    Toggle* Tick(Node* parent, Vec2 centre, bool on, std::string text) {
        auto* toggle = Control<Toggle>(parent, centre, {12, 12}, FIELD);
        toggle->graphic = Add(toggle->node(), {}, {6, 6}, FILL);
        toggle->SetIsOnWithoutNotify(on);
        Label(Box(toggle->node(), {30, 0}, {40, 12}), std::move(text), KNOB);
        return toggle;
    }
    InputField* Field(Vec2 centre, std::string hint) {
        auto* field = Control<InputField>(root(), centre, {72, 16}, FIELD);
        Node* area = Box(field->node(), {}, {}, "Text Area");
        Stretch(area);
        area->rectTransform()->SetSizeDelta({-8, 0});
        field->textComponent = Label(area, "");
        field->placeholder = Label(area, std::move(hint), {0.5f, 0.5f, 0.55f, 1});
        return field;
    }

    std::shared_ptr<Font> font = Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
};

TEST_F(ControlGalleryTest, EveryControlDrawsAsItsReferencePicture) {
    // The five states, left to right: normal, highlighted, pressed, selected, disabled.
    ColorBlock tints;
    tints.normalColor = {0.55f, 0.6f, 0.7f, 1};
    tints.highlightedColor = {0.7f, 0.85f, 1, 1};
    tints.pressedColor = {0.3f, 0.35f, 0.5f, 1};
    tints.selectedColor = {1, 0.85f, 0.3f, 1};
    tints.disabledColor = {0.55f, 0.6f, 0.7f, 0.35f};
    Button* states[5];
    for (int index = 0; index < 5; ++index) {
        states[index] = Control<Button>(root(), {-64.f + 32.f * index, 68}, {26, 16});
        states[index]->SetColors(tints);
    }
    Label(states[0]->node(), "OK")->SetAlignment(TextAnchor::MiddleCenter);
    PointerEventData pointer;
    states[1]->OnPointerEnter(pointer);
    states[2]->OnPointerEnter(pointer);
    states[2]->OnPointerDown(pointer);
    states[3]->OnSelect();  // as the event system tells it, which selects the input field below
    states[4]->SetInteractable(false);

    Tick(root(), {-72, 46}, false, "Off");
    Tick(root(), {-22, 46}, true, "On");
    auto* slider = Control<Slider>(root(), {44, 46}, {64, 6}, TRACK);
    slider->fillRect = Part(slider->node(), FILL);
    Node* knobArea = Box(slider->node(), {}, {});
    Stretch(knobArea);
    slider->handleRect = Add(knobArea, {}, {6, 14}, KNOB)->rectTransform();
    TintHandle(slider, slider->handleRect.Get(), TRACK);
    slider->SetValue(0.6f);

    auto* bar = Control<Scrollbar>(root(), {-38, 26}, {72, 8}, TRACK);
    bar->handleRect = Part(bar->node(), KNOB, {1, 1});
    TintHandle(bar, bar->handleRect.Get(), TRACK);
    bar->SetSize(0.3f);
    bar->SetValue(0.7f);

    InputField* typing = Field({-38, 6}, "Name");
    typing->SetText("Hi there");
    Field({40, 6}, "Name");

    // A closed dropdown, and an open one with its list of three below it.
    const auto dropdown = [&](Vec2 centre, int value) {
        auto* made = Control<Dropdown>(root(), centre, {72, 16}, FIELD);
        Node* caption = Box(made->node(), {}, {});
        Stretch(caption);
        caption->rectTransform()->SetSizeDelta({-8, 0});
        made->captionText = Label(caption, "");
        Image* list = Add(made->node(), {0, -31}, {72, 46}, TRACK);
        auto* item = Control<Toggle>(list->node(), {0, 15}, {70, 14}, KNOB);
        item->graphic = Add(item->node(), {-29, 0}, {6, 6}, FILL);
        Node* text = Box(item->node(), {}, {});
        Stretch(text);
        text->rectTransform()->SetSizeDelta({-28, 0});
        text->rectTransform()->SetAnchoredPosition({8, 0});
        made->itemText = Label(text, "");
        made->listTemplate = list->node();
        list->node()->SetActive(false);
        made->AddOptions({"One", "Two", "Three"});
        made->SetValueWithoutNotify(value);
        return made;
    };
    dropdown({-38, -16}, 0);
    Advance(1);
    dropdown({40, -16}, 1)->Show();

    // A view of four coloured rows, scrolled to show the middle two, with its scroll bar.
    auto* scroll = Control<ScrollRect>(root(), {-44, -56}, {60, 36}, TRACK);
    Node* view = Box(scroll->node(), {}, {});
    Stretch(view);
    view->AddComponent<RectMask2D>();
    Node* content = Box(view, {}, {60, 72});
    content->rectTransform()->SetAnchorMin({0, 1});
    content->rectTransform()->SetAnchorMax({1, 1});
    content->rectTransform()->SetPivot({0.5f, 1});
    content->rectTransform()->SetSizeDelta({-4, 72});
    const Color rows[] = {{0.9f, 0.3f, 0.3f, 1}, {0.9f, 0.75f, 0.3f, 1}, {0.3f, 0.8f, 0.5f, 1}, {0.3f, 0.5f, 0.9f, 1}};
    for (int row = 0; row < 4; ++row) Add(content, {0, 27.f - 18.f * row}, {52, 16}, rows[row]);
    scroll->content = content->rectTransform();
    scroll->viewport = view->rectTransform();
    scroll->horizontal = false;
    auto* side = Control<Scrollbar>(root(), {-8, -56}, {6, 36}, TRACK);
    side->direction = ScrollbarDirection::BottomToTop;
    side->handleRect = Part(side->node(), KNOB, {1, 1});
    TintHandle(side, side->handleRect.Get(), TRACK);
    scroll->SetVerticalScrollbar(side);
    Advance(1);
    scroll->SetVerticalNormalizedPosition(0.5f);

    typing->Select();
    Advance(1);
    ASSERT_NE(typing->caret(), nullptr);
    ExpectPicture(ReferenceFolderOf(__FILE__), "controls", 10);
}

}  // namespace
}  // namespace stage
