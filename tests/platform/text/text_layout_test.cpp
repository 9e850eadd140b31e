/*
 * Checks text layout from raw bytes to placed glyphs: UTF-8 decoding, colour tags, line breaking,
 * fallback fonts, right-to-left order, measuring, truncation and alignment. Most tests build a
 * TextSettings with the fixture's Settings, pass it to LayOutText or PreferredSize and compare
 * line contents, glyph indices or sizes. Wrapping widths are mostly measured with PreferredSize on
 * the same font instead of being written as numbers, so the expected breaks follow the font. The
 * fallback list is set before each test body runs, and the mixed Latin and Chinese test depends on
 * it.
 */
#include "platform/text/text_layout.h"

#include <gmock/gmock.h>

#include <cmath>

#include "platform/math/random.h"
#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Both fonts are opened by absolute path, so they have to be installed where the tests run. The
// fallback test also needs this font to lack 你 and 好, which must come from the other one.
constexpr const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* CHINESE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextLayoutTest : public ConsoleTest {
protected:
    std::shared_ptr<Font> latin = Font::FromFile(LATIN);
    std::shared_ptr<Font> chinese = Font::FromFile(CHINESE);

    // Members are initialised before the constructor body runs, so chinese already holds its font
    // when it becomes the fallback.
    TextLayoutTest() { Font::SetFallbacks({chinese}); }

    // The default rectangle of 1000 by 1000 is far larger than the short texts at size 20, so
    // nothing wraps or is cut unless a test narrows it. The font may be null, which asks for boxes
    // in place of glyphs.
    TextSettings Settings(std::shared_ptr<Font> font, float width = 1000, float height = 1000) const {
        TextSettings settings;
        settings.font = std::move(font);
        settings.fontSize = 20;
        settings.width = width;
        settings.height = height;
        return settings;
    }
    /// Each line's code points, as UTF-8 without the break.
    static std::vector<std::u32string> Lines(const TextLayout& layout) {
        std::vector<std::u32string> lines;
        for (const TextLine& line : layout.lines) {
            // Start and end index the parsed text, from which the tags are gone, and end is
            // exclusive. Trimming below makes the result the same whether or not a line counts the
            // space or newline it broke at.
            std::u32string text = layout.rich.text.substr(line.start, line.end - line.start);
            while (!text.empty() && (text.back() == U' ' || text.back() == U'\n')) text.pop_back();
            lines.push_back(text);
        }
        return lines;
    }
    // Each index is a character's position in the parsed text, while the glyphs come in drawing
    // order from left to right. The list therefore shows how the text was reordered: 2, 1, 0 is a
    // run drawn right to left.
    static std::vector<int> Order(const TextLayout& layout) {
        std::vector<int> order;
        for (const PlacedGlyph& glyph : layout.glyphs) order.push_back(glyph.index);
        return order;
    }
};

TEST_F(TextLayoutTest, InvalidUtf8BecomesOneReplacementAByte) {
    // Each byte of a bad sequence gives its own U+FFFD, so a broken text keeps a predictable
    // length. The cut sequence is 你, E4 BD A0, without its last byte, and gives two marks. The
    // last row shows that valid sequences of three and four bytes still become one character each.
    const struct {
        std::string_view bytes;
        std::u32string expected;
    } cases[] = {
        {"a\xffz", U"a\uFFFDz"},                            // no lead byte
        {"\xe4\xbd", U"\uFFFD\uFFFD"},                      // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xe4\xbd\xa0\xf0\x9f\x98\x80", U"你\U0001F600"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(DecodeUtf8(bytes), expected) << bytes;
    // Laid out, they are glyphs like any other.
    EXPECT_EQ(LayOutText("a\xff", Settings(latin)).glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, ColorTagsColourTheirSpansAndUnbalancedTagsStayAsText) {
    // Span positions count characters after the tags are removed, and end is exclusive. In "rb-y"
    // the outer span is 0 to 2 and covers the inner one at 1 to 2; the quoted yellow starts at 3,
    // after the dash. Spans are listed in the order in which their tags open.
    const RichText nested =
        ParseRichText("<color=#ff0000>r<color=blue>b</color></color>-<color='yellow'>y</color>", true);
    EXPECT_EQ(nested.text, U"rb-y");
    ASSERT_EQ(nested.spans.size(), 3u);
    EXPECT_EQ(nested.spans[0].start, 0);
    EXPECT_EQ(nested.spans[0].end, 2);
    EXPECT_EQ(nested.spans[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(nested.spans[1].start, 1);
    EXPECT_EQ(nested.spans[1].end, 2);
    EXPECT_EQ(nested.spans[2].start, 3);

    // A tag is removed only as part of a pair with a colour that can be read. In the third text
    // "nothing" is no colour, so its opening tag stays, and the closing tag stays with it.
    const std::string_view plain[] = {"a</color>b", "<color=red>open", "<color=nothing>x</color>",
                                      "<color=red", "<b>bold</b>",     "1 < 2 > 0"};
    for (std::string_view text : plain) {
        const RichText parsed = ParseRichText(text, true);
        EXPECT_EQ(parsed.text, DecodeUtf8(text)) << text;
        EXPECT_TRUE(parsed.spans.empty()) << text;
    }
    // A closing tag without its opening one stays, while a later pair still works.
    const RichText mixed = ParseRichText("</color><color=red>x</color>", true);
    EXPECT_EQ(mixed.text, U"</color>x");
    ASSERT_EQ(mixed.spans.size(), 1u);
    // The stray closing tag is kept as 8 characters, so the coloured x stands at index 8.
    EXPECT_EQ(mixed.spans[0].start, 8);
    EXPECT_EQ(ParseRichText("<color=red>x</color>", false).text, U"<color=red>x</color>");

    // Eight hex digits include the alpha: 80 in hex is 128. The c after the closing tag is not
    // tinted, which keeps a tag's colour apart from the text's own.
    const TextLayout layout = LayOutText("<color=#00ff0080>ab</color>c", Settings(latin));
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_TRUE(layout.glyphs[0].tinted);
    EXPECT_EQ(Rgba8::From(layout.glyphs[1].color), (Rgba8{0, 255, 0, 128}));
    EXPECT_FALSE(layout.glyphs[2].tinted);
}

TEST_F(TextLayoutTest, ShapesOneGlyphACharacterFromTheFontThatHasIt) {
    const TextLayout layout = LayOutText("Hi 你好", Settings(latin));
    ASSERT_EQ(layout.glyphs.size(), 5u);
    std::vector<const Font*> fonts;
    for (const PlacedGlyph& glyph : layout.glyphs) fonts.push_back(glyph.font);
    // The space counts as a glyph here and comes from the main font. Only the two characters that
    // this font lacks go to the fallback.
    EXPECT_THAT(fonts, ElementsAre(latin.get(), latin.get(), latin.get(), chinese.get(), chinese.get()));
    // The pen has to keep advancing where the font changes, or the Chinese run would be drawn over
    // the Latin one.
    for (size_t at = 1; at < layout.glyphs.size(); ++at)
        EXPECT_GT(layout.glyphs[at].pen.x, layout.glyphs[at - 1].pen.x);
    // Kerning: "AV" is narrower than its letters apart.
    const float pair = PreferredSize("AV", Settings(latin)).x;
    EXPECT_LT(pair, PreferredSize("A", Settings(latin)).x + PreferredSize("V", Settings(latin)).x);
}

TEST_F(TextLayoutTest, EnglishBreaksAtSpacesAndALongWordBetweenLetters) {
    // The extra 2 lets the first three words fit despite rounding but leaves no room for "fox".
    const float width = PreferredSize("The quick brown", Settings(latin)).x + 2;
    const TextLayout layout = LayOutText("The quick brown fox jumps over", Settings(latin, width));
    EXPECT_THAT(Lines(layout), ElementsAre(U"The quick brown", U"fox jumps over"));
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width);

    // Four letters fit, so the ten-letter word is cut into 4, 4 and 2. The rest, "ab", cannot take
    // " cd" within that width, so "cd" gets its own line.
    const float narrow = PreferredSize("abcd", Settings(latin)).x + 1;
    EXPECT_THAT(Lines(LayOutText("abcdabcdab cd", Settings(latin, narrow))),
                ElementsAre(U"abcd", U"abcd", U"ab", U"cd"));
    // Explicit breaks always hold; Overflow breaks nowhere else.
    TextSettings overflow = Settings(latin, narrow);
    // The width is still too narrow for "one two", so its staying on one line shows that Overflow
    // ignores the width.
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_THAT(Lines(LayOutText("one two\nthree", overflow)), ElementsAre(U"one two", U"three"));
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButNeverBeforeAFullStop) {
    // These characters share one width, so a multiple of it sets how many fit, and the half
    // character on top absorbs rounding. At 4.5, nine characters break as 4, 4 and 1. At 7.5,
    // seven of the eight would fit, but the full stop may not start a line, so 园 moves down with
    // it and leaves 6 and 2.
    const float character = PreferredSize("我", Settings(chinese)).x;
    EXPECT_THAT(Lines(LayOutText("我们今天去公园散步", Settings(chinese, character * 4.5f))),
                ElementsAre(U"我们今天", U"去公园散", U"步"));
    EXPECT_THAT(Lines(LayOutText("我们今天去公园。", Settings(chinese, character * 7.5f))),
                ElementsAre(U"我们今天去公", U"园。"));
    // Mixed: the English word stays whole.
    const float mixed = PreferredSize("我们hello", Settings(chinese)).x - 1;
    EXPECT_THAT(Lines(LayOutText("我们hello", Settings(chinese, mixed))), ElementsAre(U"我们", U"hello"));
}

// In the first text the Hebrew letters have indices 4 to 6 and come out as 6, 5, 4, with
// everything around them in place. In the second the whole paragraph runs right to left, so the
// number, 3 and 4, stands at the far left but still reads 3 before 4.
TEST_F(TextLayoutTest, RightToLeftRunsAreDrawnInTheirOwnOrder) {
    // Hebrew in an English paragraph: its letters run right to left, the paragraph left to right.
    EXPECT_THAT(Order(LayOutText("abc \u05D0\u05D1\u05D2 def", Settings(latin))),
                ElementsAre(0, 1, 2, 3, 6, 5, 4, 7, 8, 9, 10));
    // A Hebrew paragraph with a number in it: the number keeps its order within.
    EXPECT_THAT(Order(LayOutText("\u05D0\u05D1 12", Settings(latin))), ElementsAre(3, 4, 2, 1, 0));
    // Arabic is shaped: four letters join into contextual forms, still one glyph each.
    const TextLayout arabic = LayOutText("\u0633\u0644\u0627\u0645", Settings(latin));
    EXPECT_FALSE(arabic.glyphs.empty());
    // The word has four letters, so index 3 in front means that its last letter is drawn leftmost.
    EXPECT_EQ(arabic.glyphs.front().index, 3);
}

TEST_F(TextLayoutTest, PreferredSizeAndOverflowPerAxis) {
    TextSettings settings = Settings(latin, 1000, 1000);
    const FontMetrics metrics = latin->Metrics(20);
    // The descender is negative, so subtracting it adds the part below the baseline. This is the
    // height of a single line.
    const float box = metrics.ascender - metrics.descender;
    EXPECT_GT(metrics.ascender, 0);
    EXPECT_LT(metrics.descender, 0);

    const Vec2 one = PreferredSize("Hello", settings);
    EXPECT_NEAR(one.y, box, 0.01);
    EXPECT_GT(one.x, 40);
    // Spacing stretches the distance between baselines, not the box of a line. Two lines have one
    // such distance, so a spacing of 2 adds 2 line heights to one box.
    settings.lineSpacing = 2;
    EXPECT_NEAR(PreferredSize("Hello\nworld", settings).y, box + 2 * metrics.lineHeight, 0.01);
    settings.lineSpacing = 1;
    // Wrapped at the rectangle's width: as wide as the text unwrapped, as tall as it is wrapped.
    settings.width = one.x + 1;
    const Vec2 wrapped = PreferredSize("Hello Hello", settings);
    EXPECT_GT(wrapped.x, 2 * one.x);
    EXPECT_NEAR(wrapped.y, box + metrics.lineHeight, 0.01);

    // Truncate drops the lines that do not fit whole; Overflow keeps them.
    settings.height = box + metrics.lineHeight / 2;
    EXPECT_EQ(LayOutText("a\nb\nc", settings).shownLines, 1);
    settings.height = 0;
    EXPECT_EQ(LayOutText("a\nb\nc", settings).shownLines, 0);
    EXPECT_TRUE(LayOutText("a\nb\nc", settings).glyphs.empty());
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayOutText("a\nb\nc", settings).shownLines, 3);

    // Nothing to lay out: empty text, a size of 0, a width of 0.
    EXPECT_EQ(PreferredSize("", settings), Vec2(0));
    settings.fontSize = 0;
    EXPECT_EQ(PreferredSize("Hello", settings), Vec2(0));
    EXPECT_TRUE(LayOutText("Hello", settings).glyphs.empty());
    settings.fontSize = -5;
    EXPECT_TRUE(LayOutText("Hello", settings).glyphs.empty());
    settings.fontSize = 20;
    // A line takes at least one character even when none fits, so breaking always moves on and
    // "Hello" becomes five lines of one letter.
    settings.width = 0;
    EXPECT_EQ(LayOutText("Hello", settings).lines.size(), 5u);
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineInTheRectangle) {
    TextSettings settings = Settings(latin, 200, 100);
    const FontMetrics metrics = latin->Metrics(20);
    const struct {
        TextAnchor anchor;
        float across, down;  // shares of the room left
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                 {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
                 {TextAnchor::LowerLeft, 0, 1},  {TextAnchor::MiddleLeft, 0, 0.5f}};
    for (const auto& [anchor, across, down] : cases) {
        settings.alignment = anchor;
        const TextLayout layout = LayOutText("Hi\nthere", settings);
        ASSERT_EQ(layout.shownLines, 2);
        for (int index = 0; index < 2; ++index) {
            const TextLine& line = layout.lines[index];
            EXPECT_NEAR(line.left, (200 - line.width) * across, 0.01) << static_cast<int>(anchor);
        }
        // Baseline minus ascender is the top of the first line. It grows with the share, so
        // positions in a layout are measured downwards from the top.
        EXPECT_NEAR(layout.lines[0].baseline - metrics.ascender, (100 - layout.contentHeight) * down, 0.01)
            << static_cast<int>(anchor);
    }
}

TEST_F(TextLayoutTest, ATextWithoutAFontLaysOutBoxes) {
    const TextLayout layout = LayOutText("ab c", Settings(nullptr));
    ASSERT_EQ(layout.glyphs.size(), 3u);  // the space draws no box
    EXPECT_EQ(layout.glyphs[0].font, nullptr);
    // Without a font each character advances 0.6 of the font size, and the space counts although
    // it has no box: 4 * 0.6 * 20 = 48.
    EXPECT_NEAR(layout.contentWidth, 4 * 0.6f * 20, 0.01);
}

TEST_F(TextLayoutTest, ArbitraryBytesAndSettingsAreHarmless) {
    // Pieces that meet the parser, the bidirectional order, the shaper and the breaker where they are weakest.
    const std::string_view pieces[] = {"<color=red>",
                                       "</color>",
                                       "<color=#12>",
                                       "<",
                                       ">",
                                       "\n",
                                       " ",
                                       "abc",
                                       "\xd7\x90\xd7\x91",
                                       "\xd8\xb3\xd9\x84",
                                       "\xe4\xbd\xa0\xe5\xa5\xbd",
                                       "\xe3\x80\x82",
                                       "\xcc\x81",
                                       "\xe2\x80\xae",
                                       "\xff",
                                       "\xf0\x9f",
                                       "12",
                                       "\t"};
    const float widths[] = {0, -5, 1, 37, 1000, NAN, INFINITY};
    // The fixed start value repeats the same texts and settings on each run, so a failing round
    // can be reproduced.
    Random random(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int piece = random.Range(0, 40); piece > 0; --piece) {
            // Range leaves out its upper end for whole numbers, as this index needs, so a text has
            // 0 to 39 pieces.
            text += pieces[random.Range(0, static_cast<int>(std::size(pieces)))];
        }
        // Every fifth round has no font. The width changes each round and the height every seven,
        // so 49 rounds in a row go through all pairs of the seven values.
        TextSettings settings = Settings(round % 5 ? latin : nullptr, widths[round % std::size(widths)],
                                         widths[(round / 7) % std::size(widths)]);
        settings.fontSize = random.Range(-2, 40);
        settings.lineSpacing = round % 11 ? random.Range(-1.f, 3.f) : NAN;
        settings.alignment = static_cast<TextAnchor>(random.Range(0, 9));
        // The two lowest bits of the round pick the modes, so four rounds in a row cover each
        // combination.
        settings.horizontalOverflow = static_cast<HorizontalWrapMode>(round % 2);
        settings.verticalOverflow = static_cast<VerticalWrapMode>(round / 2 % 2);
        const TextLayout layout = LayOutText(text, settings);
        // An index has to point into the parsed text, since that is how a glyph is traced back to
        // its character. It must hold for glyphs from broken bytes and unpaired tags too.
        for (const PlacedGlyph& glyph : layout.glyphs) {
            ASSERT_GE(glyph.index, 0);
            ASSERT_LT(glyph.index, static_cast<int>(layout.rich.text.size()));
        }
        const Vec2 preferred = PreferredSize(text, settings);
        // This also fails on NaN, because a comparison with NaN is false, so it catches a NaN
        // width or spacing that leaks into the measured size.
        EXPECT_GE(preferred.x, 0) << text;
    }
}

}  // namespace
}  // namespace stage
