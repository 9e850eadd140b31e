/*
 * Turns a string and its settings into coloured quads for the canvas. Layout runs in screen
 * pixels: `_PixelSettings` multiplies the font size and the rectangle by the canvas scale, and
 * results are divided by the same scale on their way back to canvas units. `OnPopulateMesh` lays
 * the text out, places its glyphs on an atlas page and keeps that page in `_page`, so
 * `mainTexture` follows the last mesh built.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"

#include "platform/render/missing.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/format.h"

namespace stage {

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == _font) return;
    _font = std::move(font);
    SetAllDirty();
    SetLayoutDirty();
}

void Text::SetFontSize(int size) {
    _SetVertexField(_fontSize, size);
    SetLayoutDirty();
}

// Alignment moves lines within the rectangle but changes no preferred size, so the layout is not
// marked dirty.
void Text::SetAlignment(TextAnchor alignment) {
    _SetVertexField(_alignment, alignment);
}

void Text::SetLineSpacing(float spacing) {
    _SetVertexField(_lineSpacing, std::isfinite(spacing) ? spacing : 1.f);
    SetLayoutDirty();
}

void Text::SetSupportRichText(bool rich) {
    _SetVertexField(_supportRichText, rich);
    SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    _SetVertexField(_horizontalOverflow, mode);
    SetLayoutDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    _SetVertexField(_verticalOverflow, mode);
    SetLayoutDirty();
}

TextSettings Text::settings() const {
    TextSettings result;
    result.font = _font;
    result.fontSize = _fontSize;
    result.lineSpacing = _lineSpacing;
    result.richText = _supportRichText;
    result.alignment = _alignment;
    result.horizontalOverflow = _horizontalOverflow;
    result.verticalOverflow = _verticalOverflow;
    const Rect area = GetPixelAdjustedRect();
    result.width = area.width;
    result.height = area.height;
    return result;
}

float Text::pixelScale() const {
    const Canvas* found = canvas();
    const float scale = found ? found->effectiveScaleFactor() : 1.f;
    // A scale that is not finite or not above 0.01 counts as 1, since callers divide by it; the
    // cap of 16 bounds the glyph size.
    return std::isfinite(scale) && scale > 0.01f ? std::min(scale, 16.f) : 1.f;
}

TextSettings Text::_PixelSettings(float scale) const {
    TextSettings result = settings();
    // Size 14 at scale 1.25 is 17.5 and rounds to 18. `lineSpacing` is a factor of the line
    // height, so it is not scaled.
    result.fontSize = static_cast<int>(
        std::lround(std::min(static_cast<float>(_fontSize) * scale, static_cast<float>(MAX_FONT_SIZE))));
    result.width *= scale;
    result.height *= scale;
    return result;
}

Vec2 Text::_PreferredSize() const {
    const float scale = pixelScale();
    return PreferredSize(_text, _PixelSettings(scale)) / scale;
}

float Text::preferredWidth() const {
    return _PreferredSize().x;
}

float Text::preferredHeight() const {
    return _PreferredSize().y;
}

Texture* Text::mainTexture() const {
    return _page && _font ? _page->texture().get() : Texture::White().get();
}

void Text::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(_PreferredSize());
}

Rect Text::CaretRect(int index, float width) const {
    const float scale = pixelScale();
    const CaretPlace place = PlaceCaret(_text, _PixelSettings(scale), index);
    const Rect area = GetPixelAdjustedRect();
    const float height = place.height / scale;
    // The layout counts down from the top and the rectangle up from the bottom, hence the height
    // is taken off as well: with the top at 50, scale 2, y 20 and height 40, the caret's lower
    // edge is 50 - 10 - 20 = 20.
    return {area.x + place.x / scale, area.max().y - place.y / scale - height, width, height};
}

void Text::OnPopulateMesh(VertexHelper& mesh) {
    // Glyphs are drawn at the size that they take on the screen, and placed in canvas units.
    const float scale = pixelScale();
    const TextSettings laid = _PixelSettings(scale);
    const TextLayout layout = LayOutText(_text, laid);
    if (layout.glyphs.empty()) {
        _page.reset();  // an emptied text holds no page
        return;
    }
    const Rect area = GetPixelAdjustedRect();
    const Vec2 topLeft{area.x, area.max().y};
    const auto vertexColor = [&](const PlacedGlyph& glyph) {
        // A tag's colour replaces the text's own, but its alpha is multiplied by the text's, so
        // that fading the text fades tagged parts too.
        return glyph.tinted ? Rgba8::From(glyph.color.WithAlpha(glyph.color.a * color().a)) : _vertexColor();
    };
    if (!_font) {
        LogMissingOnce(Format("Text {0} has no font: its characters are drawn as boxes", node()->name()));
        const float size = static_cast<float>(laid.fontSize);
        for (const PlacedGlyph& glyph : layout.glyphs) {
            const Vec2 pen = topLeft + Vec2(glyph.pen.x, -glyph.pen.y) / scale;
            // At size 20 a box spans 1 to 10 pixels from the pen and rises 14 above the baseline;
            // the layout advances 12, which leaves a gap between boxes.
            mesh.AddRect(pen + Vec2(0.05f * size, 0) / scale, pen + Vec2(0.5f * size, 0.7f * size) / scale, Vec2(0),
                         Vec2(1), vertexColor(glyph));
        }
        return;
    }
    const int size = laid.fontSize;
    _keys.clear();
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // `glyph.font` is not null here: with a primary font, the layout gives each glyph that
        // font or a fallback.
        _keys.push_back({glyph.font, {glyph.font->id(), glyph.glyph, size}});
    }
    _page = GlyphAtlas::Place(_keys, _slots);
    for (size_t index = 0; index < layout.glyphs.size(); ++index) {
        const GlyphSlot& slot = _slots[index];
        if (slot.quad.width <= 0 || slot.quad.height <= 0) continue;
        const PlacedGlyph& glyph = layout.glyphs[index];
        // Whole pixels from the rectangle's corner keep glyphs sharp.
        const Vec2 from =
            Vec2(std::round(glyph.pen.x) + slot.quad.x, -std::round(glyph.pen.y) + slot.quad.y - slot.quad.height);
        // `from` is the quad's lower left corner: a pen at (10.4, 20.6) and a quad of (1, 12, 8,
        // 15) give (11, -24), three pixels below the baseline.
        mesh.AddRect(topLeft + from / scale, topLeft + (from + slot.quad.size()) / scale, slot.uv.min(), slot.uv.max(),
                     vertexColor(glyph));
    }
}

STAGE_COMPONENT(Text);

}  // namespace stage
