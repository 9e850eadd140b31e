#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace stage {

/// Draws text in its rectangle: shaped, with glyphs from fallback fonts where its font lacks them, right-to-left runs
/// in their order, lines broken at `horizontalOverflow` Wrap to the rectangle's width, lines that do not fit dropped
/// at `verticalOverflow` Truncate, placed by `alignment`, `lineSpacing` times the font's line height apart. With
/// `supportRichText`, `<color=...>` tags colour their part. Glyphs are drawn at `fontSize` pixels onto a page of the
/// glyph atlas, and tinted by the graphic's colour. The mesh is one quad a drawn glyph (spaces draw none), four
/// vertices each as VertexHelper::AddRect adds them, in visual order line by line, for mesh effects that colour
/// characters one by one.
///
/// A text without a font draws a box for each character, and is told once. A size of 0 or less draws nothing.
class Text : public MaskableGraphic {
public:
    Text() { _rebuildOnScale = true; }

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return _supportRichText; }
    void SetSupportRichText(bool rich);
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    /// The width of the text on one line a paragraph, without wrapping.
    float preferredWidth() const;
    /// The height of the text wrapped at the rectangle's width (when it wraps), none truncated.
    float preferredHeight() const;
    /// The settings that the layout takes, for the rectangle as it is, in canvas units.
    TextSettings settings() const;
    /// Screen pixels a canvas unit, by the canvas's scale: glyphs are drawn at the size that they show.
    float pixelScale() const;
    /// The glyph page that the mesh draws from; white for a text without a font.
    Texture* mainTexture() const override;
    /// The preferred size: anchors collapse to the lower left one.
    void SetNativeSize() override;
    /// The rectangle of a caret `width` canvas units wide before code point `index` of the shown text, in the
    /// rectangle's own units; see PlaceCaret.
    Rect CaretRect(int index, float width) const;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    TextSettings _PixelSettings(float scale) const;
    Vec2 _PreferredSize() const;

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    bool _supportRichText = true;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    std::shared_ptr<GlyphPage> _page;
    std::vector<std::pair<const Font*, GlyphKey>> _keys;
    std::vector<GlyphSlot> _slots;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        MaskableGraphic::FIELDS,
        std::tuple{Field("text", &Text::_text), Field("font", &Text::_font), Field("fontSize", &Text::_fontSize),
                   Field("alignment", &Text::_alignment), Field("lineSpacing", &Text::_lineSpacing),
                   Field("supportRichText", &Text::_supportRichText),
                   Field("horizontalOverflow", &Text::_horizontalOverflow),
                   Field("verticalOverflow", &Text::_verticalOverflow)});
};

}  // namespace stage
