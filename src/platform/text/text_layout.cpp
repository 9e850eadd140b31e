/*
 * Lays out UTF-8 text as positioned glyphs and answers questions about the result. `LayOutText`
 * strips colour tags, splits the text at newlines into paragraphs, and for each one finds bidi
 * levels and fonts, shapes the runs, breaks lines and puts each line's glyphs in visual order. It
 * then aligns the lines that fit and gives each glyph a pen. Indexes count code points of the
 * shown text, after tags are removed, and y grows downwards. `PlaceCaret` and `PreferredSize` run
 * the same layout, so they agree with what is drawn.
 */
#include "platform/text/text_layout.h"

#include <fribidi.h>
#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/text/font_face.h"

namespace stage {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
/// The longest tag, "<color=" to ">".
constexpr size_t MAX_TAG = 32;

/// The length of the well-formed sequence at `at`, and its code point; 0 when there is none.
int DecodeOne(std::string_view text, size_t at, char32_t& codepoint) {
    // Plain `char` may be signed; without the cast, bytes from 0x80 up could turn negative and
    // fail the mask tests.
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        codepoint = lead;
        return 1;
    }
    int length = 0;
    // `minimum` is the least code point that needs this length; it refuses overlong forms such as
    // C0 80, which would decode to 0.
    char32_t value = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to `length` bytes: a sequence cut off by the end
    // of the text is malformed.
    if (at + length > text.size()) return 0;
    for (int index = 1; index < length; ++index) {
        const unsigned char next = byte(at + index);
        if ((next & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        value = value << 6 | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codepoint = value;
    return length;
}

std::optional<Color> NamedColor(std::u32string_view name) {
    static constexpr std::pair<std::u32string_view, Color> NAMES[] = {
        {U"black", {0, 0, 0, 1}},         {U"white", {1, 1, 1, 1}},
        {U"red", {1, 0, 0, 1}},           {U"green", {0, 0.5f, 0, 1}},
        {U"lime", {0, 1, 0, 1}},          {U"blue", {0, 0, 1, 1}},
        {U"yellow", {1, 1, 0, 1}},        {U"cyan", {0, 1, 1, 1}},
        {U"magenta", {1, 0, 1, 1}},       {U"grey", {0.5f, 0.5f, 0.5f, 1}},
        {U"gray", {0.5f, 0.5f, 0.5f, 1}}, {U"orange", {1, 0.65f, 0, 1}},
        {U"purple", {0.5f, 0, 0.5f, 1}},  {U"brown", {0.65f, 0.16f, 0.16f, 1}},
        {U"navy", {0, 0, 0.5f, 1}}};
    for (const auto& [known, color] : NAMES) {
        if (known == name) return color;
    }
    return std::nullopt;
}

std::optional<Color> TagColor(std::u32string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // Nine characters hold '#' and eight hex digits, the quotes being gone by now; the longest
    // name has seven.
    if (value.empty() || value.size() > 9) return std::nullopt;
    if (value.front() != '#') return NamedColor(value);
    std::string ascii;
    for (char32_t c : value) {
        // Checked before the narrowing cast, which could otherwise turn a wide character into a
        // valid hex digit.
        if (c >= 0x80) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    return Color::FromHex(ascii);
}

// Spaces that may hang past a line's end and are trimmed there. The '\r' is among them so that a
// "\r\n" ending adds no width; '\n' is not needed, since paragraphs are split at it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || c == '\r';
}

// One glyph as shaped, in pixels with y up. `cluster` is the index, within the paragraph, of the
// code point that it stands for.
struct Shaped {
    const Font* font;
    uint32_t glyph;
    float advance;
    Vec2 offset;
    int cluster;
    int run;
};

// A stretch of code points with one bidi level and one font, the unit that is shaped at once. An
// odd level reads right to left.
struct Run {
    int start, end;
    FriBidiLevel level;
    const Font* font;
    /// Its glyphs in the paragraph's list: their clusters rise, or fall in a right-to-left run.
    size_t firstGlyph = 0, endGlyph = 0;
};

/// A paragraph: its code points from `start` in the whole text, and the shaped glyphs of its runs in logical run
/// order (each run's glyphs in visual order).
struct Paragraph {
    int start = 0;
    std::u32string_view text;
    std::vector<Run> runs;
    std::vector<Shaped> glyphs;
    // The width each code point adds to its line, summed over the glyphs of its cluster. A
    // ligature puts its whole advance on the cluster's code point and leaves 0 on the others.
    std::vector<float> advances;
};

const Font* FontFor(char32_t c, const Font* primary, const Font* previous) {
    if (!primary) return nullptr;
    // A combining mark stays in the font of the character before it, since marks are placed on
    // their base only within one run.
    if (previous && hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
                        HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK) {
        return previous;
    }
    // Spaces and control characters keep the primary font even when it lacks them, so that they do
    // not pull in a fallback.
    if (c < 0x20 || IsSpace(c) || primary->HasGlyph(c)) return primary;
    for (const auto& fallback : Font::Fallbacks()) {
        if (fallback && fallback->HasGlyph(c)) return fallback.get();
    }
    // No font has the character: the primary one shows its own missing glyph.
    return primary;
}

// Fills the paragraph's runs, glyphs and advances, which `BreakLines` and `VisualOrder` then read.
// It appends to the runs and glyphs, so it must be called once for each paragraph.
void Shape(Paragraph& paragraph, const Font* primary, int size, float boxAdvance) {
    const auto length = static_cast<int>(paragraph.text.size());
    paragraph.advances.assign(length, 0.f);
    if (length == 0) return;
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.text.data());
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // With this neutral start, FriBidi takes the paragraph's direction from its first strong
    // character.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // A result of 0 means failure; the paragraph is then laid out left to right throughout.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
    }
    const Font* previous = nullptr;
    for (int at = 0; at < length; ++at) {
        const Font* font = FontFor(paragraph.text[at], primary, previous);
        previous = font;
        if (paragraph.runs.empty() || paragraph.runs.back().level != levels[at] || paragraph.runs.back().font != font) {
            paragraph.runs.push_back({at, at + 1, levels[at], font});
        } else {
            paragraph.runs.back().end = at + 1;
        }
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (int index = 0; index < static_cast<int>(paragraph.runs.size()); ++index) {
        Run& run = paragraph.runs[index];
        run.firstGlyph = paragraph.glyphs.size();
        if (!run.font) {
            for (int at = run.start; at < run.end; ++at) {
                paragraph.glyphs.push_back({nullptr, 0, boxAdvance, Vec2(0), at, index});
                paragraph.advances[at] = boxAdvance;
            }
            run.endGlyph = paragraph.glyphs.size();
            continue;
        }
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is passed with the run as a part of it, so that letters at a run's
        // edge join by their real neighbours, and clusters come back as paragraph indexes rather
        // than run indexes.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(paragraph.text.data()), length,
                            static_cast<unsigned>(run.start), run.end - run.start);
        // Set before the guess, which fills in only what is still unset; the direction has to be
        // the bidi level's and not one guessed from the script.
        hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        // The HarfBuzz font is shared by all sizes, so its scale is set right before each use.
        // Positions are in 1/64 pixel: an advance of 640 is 10 pixels.
        hb_shape(run.font->face().ShaperAt(size), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned at = 0; at < count; ++at) {
            // Keeps the index within the run, as it is used on `advances` below and to cut glyphs
            // to lines later.
            const int cluster = std::clamp(static_cast<int>(infos[at].cluster), run.start, run.end - 1);
            const float advance = static_cast<float>(positions[at].x_advance) / 64.f;
            const Vec2 offset{positions[at].x_offset / 64.f, positions[at].y_offset / 64.f};
            paragraph.glyphs.push_back({run.font, infos[at].codepoint, advance, offset, cluster, index});
            paragraph.advances[cluster] += advance;
        }
        run.endGlyph = paragraph.glyphs.size();
    }
    hb_buffer_destroy(buffer);
}

/// Line ends within a paragraph, by code point: greedy, at the last allowed break that fits, or between characters
/// when a word alone is wider than the line.
std::vector<int> BreakLines(const Paragraph& paragraph, float maxWidth, bool wrap) {
    const auto length = static_cast<int>(paragraph.text.size());
    std::vector<int> ends;
    // An empty paragraph still gives one line, ending at 0, so that blank lines take up height.
    if (!wrap || length == 0) {
        ends.push_back(length);
        return ends;
    }
    static const bool initialised = (init_linebreak(), true);
    (void)initialised;
    std::vector<char> breaks(length);
    // `breaks[at]` tells whether a line may end after code point `at`, hence the `lastBreak + 1`
    // below.
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(paragraph.text.data()), length, nullptr, breaks.data());
    int lineStart = 0, lastBreak = -1;
    float width = 0;
    for (int at = 0; at < length; ++at) {
        const float advance = paragraph.advances[at];
        // A line takes at least one code point however narrow the width, which keeps the loop
        // finite, and spaces never start a new line. The 0.01 absorbs rounding of summed advances.
        // With advances of 10 and a width of 50, "abc defg" overflows at 'e', breaks after the
        // space, and carries the 10 of 'd' over: the ends are 4 and 8.
        while (at > lineStart && width + advance > maxWidth + 0.01f && !IsSpace(paragraph.text[at])) {
            const int end = lastBreak >= lineStart ? lastBreak + 1 : at;
            ends.push_back(end);
            lineStart = end;
            lastBreak = -1;
            width = 0;
            for (int carried = lineStart; carried < at; ++carried) width += paragraph.advances[carried];
        }
        width += advance;
        if (breaks[at] == LINEBREAK_ALLOWBREAK) lastBreak = at;
    }
    ends.push_back(length);
    return ends;
}

// One run's glyphs cut to one line, already in visual order. The pointers lead into the
// paragraph's glyph list, which must not change while they are in use.
struct Segment {
    FriBidiLevel level;
    std::vector<const Shaped*> glyphs;
};

/// The glyphs of [start, end) of the paragraph in visual order: runs cut to the line, reordered by their levels.
std::vector<const Shaped*> VisualOrder(const Paragraph& paragraph, int start, int end) {
    std::vector<Segment> segments;
    // Only the runs that reach into the line, and within each only its glyphs of the line: a long paragraph costs
    // each line its own length.
    const auto first = std::partition_point(paragraph.runs.begin(), paragraph.runs.end(),
                                            [&](const Run& run) { return run.end <= start; });
    for (auto run = first; run != paragraph.runs.end() && run->start < end; ++run) {
        const auto from = paragraph.glyphs.begin() + static_cast<ptrdiff_t>(run->firstGlyph);
        const auto to = paragraph.glyphs.begin() + static_cast<ptrdiff_t>(run->endGlyph);
        const bool rightToLeft = run->level % 2 != 0;
        // The binary search relies on clusters being sorted within a run. In a right-to-left run
        // they fall, so the glyphs to skip are those past the line's end; otherwise those before
        // its start.
        auto at = std::partition_point(
            from, to, [&](const Shaped& glyph) { return rightToLeft ? glyph.cluster >= end : glyph.cluster < start; });
        Segment segment{run->level, {}};
        for (; at != to && at->cluster >= start && at->cluster < end; ++at) segment.glyphs.push_back(&*at);
        if (!segment.glyphs.empty()) segments.push_back(std::move(segment));
    }
    // Without an odd level `lowestOdd` keeps the type's largest value, and the reversing loop
    // below does not run.
    FriBidiLevel highest = 0, lowestOdd = std::numeric_limits<FriBidiLevel>::max();
    for (const Segment& segment : segments) {
        highest = std::max(highest, segment.level);
        if (segment.level % 2) lowestOdd = std::min(lowestOdd, segment.level);
    }
    // From the highest level down to the lowest odd one, each stretch at that level or above is
    // reversed. Segments A to E with levels 0 1 2 1 0 stay put at level 2, where C stands alone,
    // and become A D C B E at level 1. Only whole segments move, as HarfBuzz gave their glyphs in
    // visual order.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t at = 0; at < segments.size();) {
            if (segments[at].level < level) {
                ++at;
                continue;
            }
            size_t last = at;
            while (last < segments.size() && segments[last].level >= level) ++last;
            std::reverse(segments.begin() + static_cast<ptrdiff_t>(at),
                         segments.begin() + static_cast<ptrdiff_t>(last));
            at = last;
        }
    }
    std::vector<const Shaped*> ordered;
    for (const Segment& segment : segments) ordered.insert(ordered.end(), segment.glyphs.begin(), segment.glyphs.end());
    return ordered;
}

// The share of the free space that goes before the text: 0, 0.5 or 1. It needs the anchors
// numbered row by row, three to a row: number 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so
// 0.5 down.
float Share(TextAnchor anchor, bool across) {
    const int index = static_cast<int>(anchor);
    const int place = across ? index % 3 : index / 3;
    return place * 0.5f;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t codepoint = 0;
        const int length = DecodeOne(text, at, codepoint);
        result += length ? codepoint : REPLACEMENT;
        // A malformed byte gives one replacement and a step of one byte, so decoding picks up
        // again at the next valid lead byte.
        at += length ? static_cast<size_t>(length) : 1;
    }
    return result;
}

RichText ParseRichText(std::string_view utf8, bool rich) {
    RichText result;
    std::u32string source = DecodeUtf8(utf8);
    if (!rich || source.find(U'<') == std::u32string::npos) {
        result.text = std::move(source);
        return result;
    }
    struct Tag {
        size_t from, to;
        bool open;
        Color color;
        bool matched = false;
        int partner = -1;
    };
    std::vector<Tag> tags;
    std::vector<int> open;
    const std::u32string_view view = source;
    // The search resumes just after the '<' and not after the tag's end, so that in "<<color=red>"
    // the second '<' still opens a tag.
    for (size_t at = view.find(U'<'); at != std::u32string_view::npos; at = view.find(U'<', at + 1)) {
        // Tags are short: looking no further keeps a text full of '<' linear.
        const size_t close = view.substr(0, std::min(view.size(), at + MAX_TAG)).find(U'>', at);
        if (close == std::u32string_view::npos) continue;
        const std::u32string_view inside = view.substr(at + 1, close - at - 1);
        if (inside == U"/color") {
            tags.push_back({at, close + 1, false, {}});
            // A closing tag pairs with the latest opener still waiting. A tag left without a
            // partner is not matched and stays visible as text.
            if (!open.empty()) {
                Tag& opener = tags[open.back()];
                opener.matched = tags.back().matched = true;
                opener.partner = static_cast<int>(tags.size()) - 1;
                open.pop_back();
            }
        } else if (inside.starts_with(U"color=")) {
            // A colour that cannot be read records no tag, which leaves its characters in the
            // shown text.
            if (auto color = TagColor(inside.substr(6))) {
                tags.push_back({at, close + 1, true, *color});
                open.push_back(static_cast<int>(tags.size()) - 1);
            }
        }
    }
    // Each matched tag leaves the text; a span runs between the places of its two tags in what is shown.
    std::vector<int> shownAt(tags.size(), 0);
    size_t from = 0;
    for (size_t index = 0; index < tags.size(); ++index) {
        if (!tags[index].matched) continue;
        // For "a<color=red>b</color>c" this appends "a", notes 1, appends "b" and notes 2; with
        // the rest the shown text is "abc" and the span is 1 to 2.
        result.text.append(view.substr(from, tags[index].from - from));
        shownAt[index] = static_cast<int>(result.text.size());
        from = tags[index].to;
    }
    result.text.append(view.substr(from));
    for (size_t index = 0; index < tags.size(); ++index) {
        const Tag& tag = tags[index];
        // Spans go out in the order of their opening tags, so an outer one precedes those inside
        // it; the colouring in `LayOutText` depends on that.
        if (tag.open && tag.matched) result.spans.push_back({shownAt[index], shownAt[tag.partner], tag.color});
    }
    return result;
}

TextLayout LayOutText(std::string_view text, const TextSettings& settings) {
    TextLayout layout;
    layout.rich = ParseRichText(text, settings.richText);
    const int size = std::min(settings.fontSize, MAX_FONT_SIZE);
    if (size <= 0 || layout.rich.text.empty()) return layout;
    const Font* primary = settings.font.get();
    layout.metrics = primary ? primary->Metrics(size)
                             : FontMetrics{0.8f * static_cast<float>(size), -0.2f * static_cast<float>(size),
                                           static_cast<float>(size)};
    const float boxAdvance = 0.6f * static_cast<float>(size);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.f;
    const float lineAdvance = layout.metrics.lineHeight * spacing;
    const float lineBox = layout.metrics.ascender - layout.metrics.descender;

    struct Laid {
        std::vector<const Shaped*> glyphs;
        int paragraph;
    };
    std::vector<Paragraph> paragraphs;
    const std::u32string_view all = layout.rich.text;
    for (size_t start = 0;;) {
        // `find` gives the largest value when no newline is left, which `min` turns into the
        // text's end. A text that ends in a newline gets an empty last paragraph, and so a blank
        // last line.
        const size_t end = std::min(all.find(U'\n', start), all.size());
        Paragraph& paragraph = paragraphs.emplace_back();
        paragraph.start = static_cast<int>(start);
        paragraph.text = all.substr(start, end - start);
        if (end == all.size()) break;
        start = end + 1;
    }
    std::vector<Laid> laid;
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        Paragraph& paragraph = paragraphs[index];
        Shape(paragraph, primary, size, boxAdvance);
        int lineStart = 0;
        for (int end : BreakLines(paragraph, settings.width, wrap)) {
            // Trailing spaces count neither for the line's width nor for its glyphs, so centred
            // and right-aligned lines sit by their visible part. `line.end` still covers them.
            int trimmed = end;
            while (trimmed > lineStart && IsSpace(paragraph.text[trimmed - 1])) --trimmed;
            TextLine line;
            line.start = paragraph.start + lineStart;
            // The last line of a paragraph also owns the newline, so that the lines cover all
            // indexes without a gap: "ab\ncd" gives 0 to 3 and 3 to 5.
            line.end = paragraph.start + end + (index + 1 < paragraphs.size() && end == int(paragraph.text.size()));
            for (int at = lineStart; at < trimmed; ++at) line.width += paragraph.advances[at];
            layout.lines.push_back(line);
            laid.push_back({VisualOrder(paragraph, lineStart, trimmed), static_cast<int>(index)});
            layout.contentWidth = std::max(layout.contentWidth, line.width);
            lineStart = end;
        }
    }
    const auto lineCount = static_cast<int>(layout.lines.size());
    layout.contentHeight = static_cast<float>(lineCount - 1) * lineAdvance + lineBox;
    layout.shownLines = lineCount;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        layout.shownLines = 0;
        // A line is shown only when its whole box fits, with half a pixel of grace. With box and
        // advance 20 and a height of 50, the ends 20 and 40 pass and 60 does not: two lines.
        // `contentHeight` keeps counting all lines.
        while (layout.shownLines < lineCount &&
               static_cast<float>(layout.shownLines) * lineAdvance + lineBox <= settings.height + 0.5f) {
            ++layout.shownLines;
        }
    }
    const float shownHeight =
        layout.shownLines ? static_cast<float>(layout.shownLines - 1) * lineAdvance + lineBox : 0.f;
    // Negative when the text is taller than the rectangle and not aligned to the top: it then
    // spills over the upper edge too, by half when in the middle.
    const float top = (settings.height - shownHeight) * Share(settings.alignment, false);
    // The innermost span of each code point: spans come outer first, so later ones overwrite.
    std::vector<int> spanOf;
    if (!layout.rich.spans.empty()) {
        spanOf.assign(all.size(), -1);
        for (size_t span = 0; span < layout.rich.spans.size(); ++span) {
            const ColorSpan& colored = layout.rich.spans[span];
            std::fill(spanOf.begin() + colored.start, spanOf.begin() + colored.end, static_cast<int>(span));
        }
    }
    for (int index = 0; index < layout.shownLines; ++index) {
        TextLine& line = layout.lines[index];
        line.left = (settings.width - line.width) * Share(settings.alignment, true);
        line.baseline = top + layout.metrics.ascender + static_cast<float>(index) * lineAdvance;
        float pen = line.left;
        const int paragraphStart = paragraphs[laid[index].paragraph].start;
        for (const Shaped* shaped : laid[index].glyphs) {
            PlacedGlyph glyph;
            glyph.font = shaped->font;
            glyph.glyph = shaped->glyph;
            // HarfBuzz offsets count upwards and the layout downwards, so the vertical one is
            // subtracted.
            glyph.pen = {pen + shaped->offset.x, line.baseline - shaped->offset.y};
            glyph.advance = shaped->advance;
            glyph.index = paragraphStart + shaped->cluster;
            if (!spanOf.empty() && spanOf[glyph.index] >= 0) {
                glyph.tinted = true;
                glyph.color = layout.rich.spans[spanOf[glyph.index]].color;
            }
            const char32_t c = all[glyph.index];
            // Without a font, spaces and control characters get no box, yet the pen still moves
            // past them. With a font their glyphs stay in the list, where `PlaceCaret` can find
            // them.
            if (!(glyph.font == nullptr && (IsSpace(c) || c < 0x20))) layout.glyphs.push_back(glyph);
            pen += shaped->advance;
        }
    }
    return layout;
}

CaretPlace PlaceCaret(std::string_view text, const TextSettings& settings, int index) {
    // An empty line lays out as a lone space, which its line trims to no width.
    const TextLayout layout = LayOutText(text.empty() ? std::string_view(" ") : text, settings);
    CaretPlace place;
    // No line is shown, so there is nothing to place the caret against.
    if (layout.shownLines == 0) return place;
    const float lineBox = layout.metrics.ascender - layout.metrics.descender;
    const int shown = layout.shownLines;
    int line = 0;
    while (line + 1 < shown && index >= layout.lines[line].end) ++line;
    const TextLine& at = layout.lines[line];
    place.y = at.baseline - layout.metrics.ascender;
    place.height = lineBox;
    place.x = at.left;
    // The caret keeps the line's left edge, which follows the alignment though nothing is drawn.
    if (text.empty()) return place;
    bool found = false;
    float end = at.left;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.index < at.start || glyph.index >= at.end) continue;
        // A code point may have several glyphs; the caret goes before the leftmost.
        if (glyph.index == index && (!found || glyph.pen.x < place.x)) {
            place.x = glyph.pen.x;
            found = true;
        }
        // A glyph of a later code point on the line, before the caret, moves the end to its right.
        if (glyph.index < index) end = std::max(end, glyph.pen.x + glyph.advance);
    }
    // The index has no glyph of its own: it is past the text, on a trimmed space or inside a
    // ligature. With "ab" from 0, advances of 10 and index 2, the caret lands at 20.
    if (!found) place.x = end;
    return place;
}

// Takes two layouts, since the width is wanted unwrapped and the height as wrapped at
// `settings.width`. Neither drops lines to truncation.
Vec2 PreferredSize(std::string_view text, const TextSettings& settings) {
    TextSettings across = settings;
    across.horizontalOverflow = HorizontalWrapMode::Overflow;
    across.verticalOverflow = VerticalWrapMode::Overflow;
    const float width = LayOutText(text, across).contentWidth;
    TextSettings down = settings;
    down.verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayout wrapped = LayOutText(text, down);
    return {width, wrapped.lines.empty() ? 0.f : wrapped.contentHeight};
}

}  // namespace stage
