#include "ui/widgets/ui_text.h"

#include "base/util/game_util.h"
#include "platform/assets/package.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/font.h"
#include "services/multi_lang_mgr.h"

namespace stage {

STAGE_COMPONENT(UIText);

void UIText::text(const std::string& value) {
    SetFlag(FLAG_SET_BY_CODE);
    Text::SetText(value);
    UpdateSize();
}

void UIText::SetBaseText(const std::string& value) {
    if (value == Text::text()) return;
    Text::SetText(value);
}

void UIText::_SaveColor() {
    if (IsFlag(FLAG_COLOR_SAVED)) return;
    _origColor = color();
    SetFlag(FLAG_COLOR_SAVED);
}

void UIText::SetColor(const std::string& hex) {
    _SaveColor();
    Graphic::SetColor(GameUtil::HexToColor(hex));
}

void UIText::ResetColor() {
    if (IsFlag(FLAG_COLOR_SAVED)) Graphic::SetColor(_origColor);
}

void UIText::UpdateSize() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    if (IsSerializeFlag(SFLAG_AUTO_HEIGHT) && verticalOverflow() == VerticalWrapMode::Overflow) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
    } else if (IsSerializeFlag(SFLAG_AUTO_WIDTH) && horizontalOverflow() == HorizontalWrapMode::Overflow) {
        const float width = Text::text().empty() ? static_cast<float>(fontSize()) : preferredWidth();
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    }
}

void UIText::AssignDefaultFont() {
    const auto packaged = Resources::Load<Font>("Font/SigmarOne-Regular");
    if (packaged && packaged != font()) SetFont(packaged);  // the text is laid out and drawn again
}

void UIText::OnEnable() {
    // A window's text without a font of its own draws with the default one rather than as boxes.
    if (!font()) SetFont(Font::Default());
    Text::OnEnable();
    if (IsFlag(FLAG_TEXT_ID_APPLIED)) return;
    SetFlag(FLAG_TEXT_ID_APPLIED);
    if (!IsFlag(FLAG_SET_BY_CODE) && !_txtId.empty()) {
        if (auto localised = MultiLangMgr::GetTextId(_txtId)) Text::SetText(*localised);
    }
}

void UIText::Start() {
    if (isSetRaycast()) raycastTarget = true;
}

}  // namespace stage
