#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_selectables.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/ui_toggle.h"
#include "ui/window/ui_behaviour.h"

// Buttons, toggles, sliders, input fields and dropdowns.

namespace stage {

void UIBehaviour::Button_SetInteractbale(std::string_view uiName, bool val) {
    UIButton* button;
    if (_CheckComponent(uiName, "Button_SetInteractbale", &button)) button->SetInteractable(val);
}

void UIBehaviour::UIToggle_SetOn(std::string_view uiName, bool isOn, bool sendCallback) {
    UIToggle* toggle;
    if (!_CheckComponent(uiName, "UIToggle_SetOn", &toggle)) return;
    sendCallback ? toggle->SetIsOn(isOn) : toggle->SetIsOnWithoutNotify(isOn);
}

bool UIBehaviour::UIToggle_IsOn(std::string_view uiName) {
    UIToggle* toggle;
    return _CheckComponent(uiName, "UIToggle_IsOn", &toggle) && toggle->isOn();
}

void UIBehaviour::UIToggle_SetCallback(std::string_view uiName, LuaFunction callback) {
    UIToggle* toggle;
    if (_CheckComponent(uiName, "UIToggle_SetCallback", &toggle)) toggle->SetLuaCallback(this, std::move(callback));
}

void UIBehaviour::UIToggle_SetGroup(std::string_view toggleName, std::string_view groupName) {
    UIToggleGroup* group;
    if (!_CheckComponent(groupName, "UIToggleGroup_SetToggle", &group)) return;
    UIToggle* toggle;
    if (_CheckComponent(toggleName, "UIToggleGroup_SetToggle", &toggle)) toggle->SetGroup(group);
}

void UIBehaviour::UIToggle_SetInteractbale(std::string_view uiName, bool val) {
    UIToggle* toggle;
    if (_CheckComponent(uiName, "UIToggle_SetInteractbale", &toggle)) toggle->SetInteractable(val);
}

void UIBehaviour::UIToggleGroup_SetCallback(std::string_view uiName, LuaFunction callback, bool isOrgName) {
    UIToggleGroup* group;
    if (_CheckComponent(uiName, "UIToggleGroup_SetCallback", &group)) {
        group->SetLuaCallback(this, std::move(callback), isOrgName);
    }
}

void UIBehaviour::UISlider_SetVal(std::string_view uiName, float val) {
    UISlider* slider;
    if (_CheckComponent(uiName, "UISlider_SetVal", &slider)) slider->SetValue(val);
}

float UIBehaviour::UISlider_GetVal(std::string_view uiName) {
    UISlider* slider;
    return _CheckComponent(uiName, "UISlider_GetVal", &slider) ? slider->value() : -1;
}

void UIBehaviour::UISlider_OnValChange(std::string_view uiName, LuaFunction func) {
    UISlider* slider;
    if (_CheckComponent(uiName, "UISlider_OnChange", &slider)) slider->SetLuaCallback(this, std::move(func));
}

void UIBehaviour::Input_SetText(std::string_view uiName, const std::string& text) {
    UIInputField* input;
    if (_CheckComponent(uiName, "Input_SetText", &input)) input->SetText(text);
}

std::string UIBehaviour::Input_GetText(std::string_view uiName) {
    UIInputField* input;
    return _CheckComponent(uiName, "Input_GetText", &input) ? input->text() : std::string();
}

void UIBehaviour::Input_SetPlaceholderText(std::string_view uiName, const std::string& text) {
    UIInputField* input;
    if (!_CheckComponent(uiName, "Input_SetPlaceholderText", &input)) return;
    if (auto* placeholder = dynamic_cast<UIText*>(input->placeholder.Get())) {
        placeholder->SetText(text);
        return;
    }
    Log::Err<UIBehaviour>("{0} error, ui[{1}:{2}] missing component <{3}>! ", "Input_SetPlaceholderText",
                          this->uiName(), uiName, TypeName<UIText>());
}

void UIBehaviour::Input_SetLimit(std::string_view uiName, int val) {
    UIInputField* input;
    if (_CheckComponent(uiName, "Input_SetLimit", &input)) input->characterLimit = val;
}

int UIBehaviour::Input_GetLimit(std::string_view uiName) {
    UIInputField* input;
    return _CheckComponent(uiName, "Input_GetLimit", &input) ? input->characterLimit : 0;
}

void UIBehaviour::DropDown_AddOption(std::string_view uiName, const std::string& option) {
    UIDropdown* dropdown;
    if (_CheckComponent(uiName, "DropDown_AddOption", &dropdown)) dropdown->AddOption(option);
}

void UIBehaviour::DropDown_Clear(std::string_view uiName) {
    UIDropdown* dropdown;
    if (_CheckComponent(uiName, "DropDown_Clear", &dropdown)) dropdown->ClearOptions();
}

void UIBehaviour::DropDown_SetValue(std::string_view uiName, int value, bool sendCallback) {
    UIDropdown* dropdown;
    if (!_CheckComponent(uiName, "DropDown_SetValue", &dropdown)) return;
    sendCallback ? dropdown->SetValue(value) : dropdown->SetValueWithoutNotify(value);
}

void UIBehaviour::DropDown_RefreshShownValue(std::string_view uiName) {
    UIDropdown* dropdown;
    if (_CheckComponent(uiName, "DropDown_RefreshShownValue", &dropdown)) dropdown->RefreshShownValue();
}

void UIBehaviour::DropDown_OnValueChange(std::string_view uiName, LuaFunction cb) {
    UIDropdown* dropdown;
    if (_CheckComponent(uiName, "DropDown_OnValueChange", &dropdown)) dropdown->SetLuaCallback(this, std::move(cb));
}

}  // namespace stage
