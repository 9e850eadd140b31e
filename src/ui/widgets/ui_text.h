#pragma once

#include <string>

#include "base/tween/tween_targets.h"
#include "platform/text/text.h"

namespace stage {

/// The client's text: optionally from a text id, it can size its rectangle to its text and remembers its colour
/// before the first change.
class UIText : public Text, public ITweenText {
public:
    static constexpr int FLAG_TEXT_ID_APPLIED = 1, FLAG_SET_BY_CODE = 2, FLAG_COLOR_SAVED = 5;
    static constexpr int SFLAG_AUTO_WIDTH = 2, SFLAG_AUTO_HEIGHT = 3, SFLAG_RAYCAST = 5;

    const std::string& text() const { return Text::text(); }
    /// Marks the text as set by code, then sizes the rectangle.
    void text(const std::string& value);
    void SetText(const std::string& value) { text(value); }
    /// Shows the text without sizing and without the mark.
    void SetBaseText(const std::string& value);
    void SetColor(const std::string& hex);
    using Graphic::SetColor;
    void ResetColor();
    void UpdateSize();
    /// Switches to the packaged default font, "Font/SigmarOne-Regular", when the package has it and the text uses
    /// another one.
    void AssignDefaultFont();
    const std::string& txtId() const { return _txtId; }
    bool isSetRaycast() const { return IsSerializeFlag(SFLAG_RAYCAST); }
    Color tweenColor() const override { return color(); }
    void SetTweenColor(const Color& color) override { Graphic::SetColor(color); }

    void OnEnable() override;
    void Start() override;

private:
    void _SaveColor();

    std::string _txtId;
    Color _origColor{1, 1, 1, 1};

public:
    static constexpr auto FIELDS = std::tuple_cat(Text::FIELDS, std::tuple{Field("txtId", &UIText::_txtId)});
};

}  // namespace stage
