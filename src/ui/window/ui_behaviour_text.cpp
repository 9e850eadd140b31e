#include "base/util/game_util.h"
#include "platform/canvas/graphic.h"
#include "services/multi_lang_mgr.h"
#include "ui/widgets/ui_text.h"
#include "ui/window/ui_behaviour.h"

// The text operations of a window.

namespace stage {

namespace {

std::string Localised(const std::string& textId) {
    return MultiLangMgr::GetTextId(textId).value_or(textId);
}

}  // namespace

void UIBehaviour::Text_SetBaseText(std::string_view uiName, const std::string& text) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetBaseText", &widget)) widget->SetBaseText(text);
}

void UIBehaviour::Text_SetText(std::string_view uiName, const std::string& text) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetText", &widget)) widget->text(text);
}

void UIBehaviour::Text_SetTextId(std::string_view uiName, const std::string& textId) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetTextId", &widget)) widget->text(Localised(textId));
}

void UIBehaviour::Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetTextId", &widget)) widget->text(Format(Localised(textId), a0.ToString()));
}

void UIBehaviour::Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0,
                                 const LuaRef& a1) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetTextId", &widget)) {
        widget->text(Format(Localised(textId), a0.ToString(), a1.ToString()));
    }
}

void UIBehaviour::Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0, const LuaRef& a1,
                                 const LuaRef& a2) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetTextId", &widget)) {
        widget->text(Format(Localised(textId), a0.ToString(), a1.ToString(), a2.ToString()));
    }
}

void UIBehaviour::Text_SetTextIdAndColor(std::string_view uiName, const std::string& textId, const std::string& color) {
    UIText* widget;
    if (!_CheckComponent(uiName, "Text_SetTextIdAndColor", &widget)) return;
    widget->text(Localised(textId));
    widget->SetColor(color);
}

void UIBehaviour::Text_SetTextIdAndResetColor(std::string_view uiName, const std::string& textId) {
    UIText* widget;
    if (!_CheckComponent(uiName, "Text_SetTextIdAndResetColor", &widget)) return;
    widget->text(Localised(textId));
    widget->ResetColor();
}

void UIBehaviour::Text_SetTextAndColor(std::string_view uiName, const std::string& text, const std::string& color) {
    UIText* widget;
    if (!_CheckComponent(uiName, "Text_SetTextAndColor", &widget)) return;
    widget->text(text);
    widget->SetColor(color);
}

void UIBehaviour::Text_SetTextAndResetColor(std::string_view uiName, const std::string& text) {
    UIText* widget;
    if (!_CheckComponent(uiName, "Text_SetTextAndResetColor", &widget)) return;
    widget->text(text);
    widget->ResetColor();
}

void UIBehaviour::Text_SetColor(std::string_view uiName, const std::string& hex) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetColor", &widget)) widget->SetColor(hex);
}

void UIBehaviour::Text_ResetColor(std::string_view uiName) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_ResetColor", &widget)) widget->ResetColor();
}

void UIBehaviour::Text_SetTextAndOutlineColor(std::string_view uiName, const std::string& textColor,
                                              const std::string& outlineColor) {
    UIText* widget;
    if (_CheckComponent(uiName, "Text_SetTextAndOutlineColor", &widget)) widget->SetColor(textColor);
    Outline* outline;
    if (_CheckComponent(uiName, "Text_SetTextAndOutlineColor", &outline)) {
        outline->SetEffectColor(GameUtil::HexToColor(outlineColor));
    }
}

void UIBehaviour::Text_SetOutlineColor(std::string_view uiName, const std::string& color) {
    Outline* outline;
    if (_CheckComponent(uiName, "Text_SetOutlineColor", &outline)) outline->SetEffectColor(GameUtil::HexToColor(color));
}

void UIBehaviour::Text_SetOutlineEnabled(std::string_view uiName, bool enabled) {
    Outline* outline;
    if (_CheckComponent(uiName, "Text_SetOutlineEnabled", &outline)) outline->SetEnabled(enabled);
}

}  // namespace stage
