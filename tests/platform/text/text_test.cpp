/*
 * Tests the Text component on a real canvas, from its setters to the pixels, together with the
 * glyph atlas, font assets and templates behind it. Write adds a Text in the Latin font, Draw or
 * Advance renders it, and a test then counts lit pixels, compares a reference picture or inspects
 * the mesh. Graphic::rebuildCount shows whether a change caused new geometry, so tests read it
 * before and after a Draw. Chinese characters depend on the fallback font that the fixture sets
 * first.
 */
#include "platform/text/text.h"

#include "platform/canvas/canvas_test.h"
#include "platform/engine/device.h"
#include "platform/scene/template_asset.h"
#include "platform/util/file.h"
#include "support/template_source.h"

namespace stage {
namespace {

constexpr const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* CHINESE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr Vec2i GALLERY{128, 128};

class TextTest : public CanvasTest {
protected:
    std::shared_ptr<Font> latin = Font::FromFile(LATIN);

    TextTest() { Font::SetFallbacks({Font::FromFile(CHINESE)}); }

    // Sets only the font, size, text and colour. Alignment, spacing and overflow keep the
    // component's defaults unless the caller changes them through the returned pointer.
    Text* Write(Vec2 centre, Vec2 size, std::string text, int fontSize = 12, const Color& color = COLOR_WHITE) {
        auto* written = Add<Text>(root(), centre, size, color);
        written->SetFont(latin);
        written->SetFontSize(fontSize);
        written->SetText(std::move(text));
        return written;
    }
    /// Pixels of the last picture within [from, to) that are brighter than `threshold` on `channel`.
    int Lit(Vec2i from, Vec2i to, int channel = 0, int threshold = 128) const {
        int count = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const Rgba8 pixel = At(x, y);
                // Channel 0 is red, 1 green and 2 blue. Alpha has no entry, so a channel of 3
                // would read past the array.
                const uint8_t value[] = {pixel.r, pixel.g, pixel.b};
                count += value[channel] > threshold;
            }
        }
        return count;
    }
};

/// Text of every kind on one canvas of 128 by 128 pixels.
class TextGalleryTest : public TextTest {
protected:
    TextGalleryTest() {
        // Graphics is stopped before it starts again at the gallery's size, and Device gets the
        // same size, so the canvas is laid out for the picture that is drawn.
        Graphics::Stop();
        Graphics::Start(GraphicsMode::Offscreen, GALLERY);
        Device::SetScreen(GALLERY, 160);
    }
};

TEST_F(TextGalleryTest, EveryKindOfTextDrawsAsItsReferencePicture) {
    Stretch(Add(root(), {}, {}, {0.12f, 0.14f, 0.2f, 1})->node());
    Write({0, 54}, {124, 18}, "Stage text", 14);
    Write({0, 34}, {124, 18}, "<color=#ff5050>red</color> and <color=#50ff50>green</color>", 12)
        ->SetAlignment(TextAnchor::MiddleCenter);
    Text* chinese = Write({-32, 2}, {60, 40}, "你好世界，我们今天去公园。", 13, {1, 0.9f, 0.4f, 1});
    chinese->SetLineSpacing(1.1f);
    Text* rtl = Write({32, 8}, {60, 28}, "abc \u05D0\u05D1\u05D2", 12, {0.6f, 0.8f, 1, 1});
    rtl->SetAlignment(TextAnchor::UpperRight);
    Text* outlined = Write({32, -16}, {60, 20}, "Outline", 13, {1, 0.85f, 0.2f, 1});
    outlined->node()->AddComponent<Outline>()->SetEffectColor({0.6f, 0.1f, 0.1f, 1});
    // Two lines of size 11 do not fit into a height of 16, so the second one is dropped.
    Text* cut = Write({-32, -40}, {60, 16}, "first line\nsecond line", 11);
    cut->SetAlignment(TextAnchor::LowerLeft);
    Text* boxes = Write({32, -44}, {60, 20}, "no font", 12, {0.5f, 1, 0.5f, 1});
    // Write has given this text the Latin font, and null takes it away again. It then draws boxes
    // and causes the one error expected at the end.
    boxes->SetFont(nullptr);
    Advance(1);
    ExpectPicture(ReferenceFolderOf(__FILE__), "text", 12);
    ExpectErrors({"Text Graphic has no font"});
}

TEST_F(TextTest, DrawsInItsColourAndTagsColourTheirPart) {
    // A rectangle 60 wide in the middle of 64 starts at 32 - 30 = 2, which is where the counted
    // area begins.
    Write({0, 0}, {60, 30}, "<color=#00ff00>III</color>III", 20, {1, 0, 0, 1})->SetAlignment(TextAnchor::MiddleLeft);
    Draw();
    // Left half green letters, right half red ones: the canvas spans x 0 to 64 across the picture.
    EXPECT_GT(Lit({2, 16}, {18, 48}, 1), 10);
    // No red at all on the left shows that the tag's colour replaces the text's own red and does
    // not mix with it.
    EXPECT_EQ(Lit({2, 16}, {18, 48}, 0), 0);
    EXPECT_GT(Lit({18, 16}, {40, 48}, 0), 10);
}

TEST_F(TextTest, ChangingTheTextRebuildsAndPreferredSizesFollowIt) {
    Text* text = Write({0, 0}, {40, 40}, "Hi", 16);
    Draw();
    // The count is taken after the first Draw, so that building the text initially is not counted
    // as a change.
    const uint64_t built = Graphic::rebuildCount();
    const float narrow = text->preferredWidth();
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built);
    text->SetText("Hi there, wide");
    // The preferred width is measured without wrapping, so it grows with the text although the
    // rectangle stays 40 wide. The preferred height does follow the wrapping.
    EXPECT_GT(text->preferredWidth(), narrow);
    EXPECT_GT(text->preferredHeight(), latin->Metrics(16).lineHeight);  // wrapped at 40
    Draw();
    // One change of text costs exactly one rebuild; asking for the preferred sizes in between adds
    // none.
    EXPECT_EQ(Graphic::rebuildCount(), built + 1);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Without wrapping the text is a single line again, so its height is below one and a half
    // lines.
    EXPECT_LT(text->preferredHeight(), 1.5f * latin->Metrics(16).lineHeight);
    text->SetNativeSize();
    EXPECT_NEAR(text->rectTransform()->sizeDelta().x, text->preferredWidth(), 0.01);
    // Huge sizes, zero sizes and zero scales are harmless.
    text->SetFontSize(1 << 30);
    // Without this, a line of such a size would not fit the rectangle's height and would be
    // dropped, leaving the mesh empty for another reason.
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    Draw();
    EXPECT_GT(text->mesh().currentVertCount(), 0);
    text->SetFontSize(0);
    text->node()->transform()->SetLocalScale(Vec3(0));
    Draw();
    EXPECT_EQ(text->mesh().currentVertCount(), 0);
    EXPECT_EQ(text->preferredWidth(), 0);
}

TEST_F(TextTest, GlyphsAreDrawnAtTheSizeThatTheCanvasShowsThem) {
    Text* text = Write({0, 0}, {60, 30}, "Wide", 12);
    Draw();
    const float width = text->preferredWidth();
    // The first vertex belongs to the first glyph and the last vertex to the last one, so together
    // they give the extent of the drawn text.
    const Rect drawn =
        Rect::FromCorners(text->mesh().vertices().front().position, text->mesh().vertices().back().position);
    const uint64_t built = Graphic::rebuildCount();
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built) << "nothing changed";
    // This is a plain field with no setter to announce the change, so the text has to notice the
    // new scale by itself during Draw.
    canvas->scaleFactor = 3;
    Draw();
    EXPECT_EQ(Graphic::rebuildCount(), built + 1) << "the scale alone rebuilds the text";
    EXPECT_FLOAT_EQ(text->pixelScale(), 3);
    // The same place in canvas units, give or take a pixel's rounding, from glyphs three times the size.
    EXPECT_NEAR(text->preferredWidth(), width, 1);
    const Rect sharper =
        Rect::FromCorners(text->mesh().vertices().front().position, text->mesh().vertices().back().position);
    EXPECT_NEAR(sharper.x, drawn.x, 1);
    EXPECT_NEAR(sharper.max().y, drawn.max().y, 1);
    // A scale of 0 gives no usable glyph size, so pixelScale falls back to 1. No Draw comes
    // between, so the value is worked out when asked for.
    canvas->scaleFactor = 0;
    EXPECT_FLOAT_EQ(text->pixelScale(), 1);
}

TEST_F(TextTest, GlyphPagesGrowWithoutMovingWhatIsDrawn) {
    std::vector<std::pair<const Font*, GlyphKey>> few, many;
    // These are glyphs 36 to 38, and the larger set runs from 36 to 75, so it contains all of
    // them.
    for (uint32_t glyph = 36; glyph < 39; ++glyph) few.push_back({latin.get(), {latin->id(), glyph, 60}});
    for (uint32_t glyph = 36; glyph < 76; ++glyph) many.push_back({latin.get(), {latin->id(), glyph, 60}});
    std::vector<GlyphSlot> slots;
    const auto first = GlyphAtlas::Place(few, slots);
    EXPECT_EQ(first->side(), 256);
    // Copied because the next Place fills the same vector again.
    const GlyphSlot kept = slots[0];
    EXPECT_GT(kept.quad.width, 0);
    const auto larger = GlyphAtlas::Place(many, slots);
    EXPECT_NE(larger, first);
    EXPECT_GT(larger->side(), 256);
    for (const GlyphSlot& slot : slots) EXPECT_GT(slot.uv.width, 0);
    // The old page is as it was, for the texts that still draw from it; new texts use the larger one.
    EXPECT_EQ(first->Find(few[0].second)->uv, kept.uv);
    // The larger page already holds these three, so placing them again returns it and not the
    // first page.
    EXPECT_EQ(GlyphAtlas::Place(few, slots), larger);
    // Placing glyphs that are all present must not make another page.
    const int pages = GlyphAtlas::pageCount();
    GlyphAtlas::Place(many, slots);
    EXPECT_EQ(GlyphAtlas::pageCount(), pages);
}

TEST_F(TextTest, FontsLoadAsAssetsAndServeByName) {
    AssetSource source;
    source.name = "Body";
    // The kind and the path say otf while the bytes come from a .ttf file, and the font loads all
    // the same.
    source.kind = "otf";
    source.place = "bundles/font/Body.otf";
    source.bytes = ReadFile(LATIN);
    const auto body = AssetCast<Font>(AssetKinds::Load(source));
    ASSERT_NE(body, nullptr);
    // Comparing pointers shows that the lookup returns the font just loaded and not a second copy.
    EXPECT_EQ(Font::Named("Font/Body"), body);
    // Any open font serves for a packaged font that nothing loaded.
    EXPECT_NE(Font::Named("Font/SigmarOne-Regular"), nullptr);
    EXPECT_TRUE(AssetKinds::IsKnown("ttf"));

    source.kind = "ttf";
    source.bytes = "not a font at all";
    // A try block lets both parts of the message be checked: the asset's place and what was
    // expected. If Load does not throw, ADD_FAILURE reports it.
    try {
        AssetKinds::Load(source);
        ADD_FAILURE() << "no error";
    } catch (const AssetError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("bundles/font/Body.otf"));
        EXPECT_THAT(error.what(), testing::HasSubstr("expected a TrueType or OpenType font"));
    }
}

TEST_F(TextTest, TemplatesHoldTexts) {
    constexpr std::string_view WINDOW = R"({
  "nodes": [
    {"name": "Title", "rect": {"sizeDelta": [64, 20]},
     "components": {"Text": {"text": "Hello", "font": "Body", "fontSize": 18, "alignment": "MiddleCenter",
                             "lineSpacing": 1.5, "supportRichText": false, "horizontalOverflow": "Overflow",
                             "verticalOverflow": "Overflow", "color": "#FF0000FF"}}}
  ]
})";
    // The callback returns the Latin font for whatever is asked, so the name "Body" in the
    // template needs no loaded asset.
    const auto window =
        LoadUiTemplate("Window", WINDOW, [&](std::string_view, std::string_view) -> AssetPtr { return latin; });
    ASSERT_NE(window, nullptr);
    Node* node = Instantiate(*window, root());
    auto* title = node->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->font(), latin);
    EXPECT_EQ(title->fontSize(), 18);
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->lineSpacing(), 1.5f);
    EXPECT_FALSE(title->supportRichText());
    EXPECT_EQ(title->horizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_EQ(title->verticalOverflow(), VerticalWrapMode::Overflow);
    Draw();
    // The title is centred in a picture 64 pixels across, so its red letters fall into this middle
    // part.
    EXPECT_GT(Lit({16, 24}, {48, 40}, 0), 10);
}

}  // namespace
}  // namespace stage
