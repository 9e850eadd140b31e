#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/text_anchor.h"
#include "platform/math/color.h"
#include "platform/text/font.h"
#include "platform/util/enum_names.h"

namespace stage {

/// Across: Wrap breaks lines at the rectangle's width; Overflow breaks only at new lines.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
STAGE_ENUM_NAMES(HorizontalWrapMode, Wrap, Overflow);
/// Down: Truncate leaves out the lines that do not fit whole in the rectangle's height; Overflow keeps them.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
STAGE_ENUM_NAMES(VerticalWrapMode, Truncate, Overflow);

/// UTF-8 to code points; every byte that does not start a well-formed sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// A part of the shown text, from code point `start` up to `end`, coloured by a tag.
struct ColorSpan {
    int start = 0;
    int end = 0;
    Color color;
};

/// The text as shown, without its tags, and the spans that the tags colour, innermost last.
struct RichText {
    std::u32string text;
    std::vector<ColorSpan> spans;
};

/// With `rich`, takes out `<color=VALUE>` ... `</color>` pairs, which nest; VALUE is #RGB, #RRGGBB, #RRGGBBAA or a
/// colour's name, quoted or not. A tag without its partner, or with a value that is no colour, stays as plain text.
RichText ParseRichText(std::string_view utf8, bool rich);

/// The largest size that glyphs are drawn at, in pixels; larger sizes are drawn at it.
inline constexpr int MAX_FONT_SIZE = 500;

struct TextSettings {
    /// Null draws every character as a box.
    std::shared_ptr<Font> font;
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// The rectangle: lines wrap at its width and truncate at its height.
    float width = 0;
    float height = 0;
};

/// A glyph in place: `pen` is its origin on the baseline, from the rectangle's upper left corner, y down. A null
/// font marks a box drawn for a text without a font.
struct PlacedGlyph {
    const Font* font = nullptr;
    uint32_t glyph = 0;
    Vec2 pen{0};
    /// How far it moves the pen, in pixels.
    float advance = 0;
    /// Code point of the shown text that it comes from.
    int index = 0;
    /// Whether a colour tag colours it, and with what.
    bool tinted = false;
    Color color;
};

/// A line: the code points from `start` up to `end` (its break and the spaces before it included), its width without
/// the trailing spaces, and where its glyphs start across.
struct TextLine {
    int start = 0;
    int end = 0;
    float width = 0;
    float left = 0;
    float baseline = 0;
};

struct TextLayout {
    RichText rich;
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// The glyphs laid out, in visual order within each line; lines left out by truncation have none.
    int shownLines = 0;
    /// What the lines take: the widest line, and from the first line's top to the last one's bottom.
    float contentWidth = 0;
    float contentHeight = 0;
    /// The box's size for texts without a font, and the line measures of the font at the size.
    FontMetrics metrics;
};

/// Breaks, shapes and places `text`: paragraphs at '\n', each ordered by the bidirectional algorithm, in runs of one
/// direction and one font (the text's own, or the first fallback that has the glyph), lines broken where the line
/// breaking rules allow (between any two Chinese characters, at spaces in English) or, in a word longer than the
/// line, between characters. A size of 0 or less lays out nothing.
TextLayout LayOutText(std::string_view text, const TextSettings& settings);

/// Where a caret before code point `index` of the shown text stands, as glyphs are placed: `x` across and `y` the top
/// of its line, from the rectangle's upper left corner, y down; `height` the line's. An index past the end stands after
/// the last character, and an empty text puts it where the alignment puts the first character.
struct CaretPlace {
    float x = 0;
    float y = 0;
    float height = 0;
};
CaretPlace PlaceCaret(std::string_view text, const TextSettings& settings, int index);

/// The width that the text takes without wrapping, and the height that it takes wrapped at `settings.width` (when it
/// wraps), truncating nothing.
Vec2 PreferredSize(std::string_view text, const TextSettings& settings);

}  // namespace stage
