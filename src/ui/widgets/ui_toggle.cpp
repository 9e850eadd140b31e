/*
 * Passes toggle changes on to Lua, first to the toggle's own function and then to its group's, and
 * plays a sound for a click when either of them has a function.
 */
#include "ui/widgets/ui_toggle.h"

#include "platform/scene/node.h"
#include "services/sound_mgr.h"
#include "ui/window/ui_behaviour.h"

namespace stage {

STAGE_COMPONENT(UIToggle);
STAGE_COMPONENT(UIToggleGroup);

void UIToggle::Awake() {
    Toggle::Awake();
    const Ref<UIToggle> self(this);
    onValueChanged.AddListener([self](bool isOn) {
        if (UIToggle* toggle = self.Get()) toggle->_OnValueChanged(isOn);
    });
}

void UIToggle::_OnValueChanged(bool isOn) {
    const Ref<UIToggle> self(this);
    // Both Lua functions are copied first: either may replace itself, or destroy the window.
    const LuaFunction callback = luaCallback();
    if (callback) UIBase::CallLuaFunc(luaWindow(), callback, isOn);
    // The function may have destroyed the toggle, and group() must not be called on it then.
    if (!self.Get()) return;
    if (auto* uiGroup = dynamic_cast<UIToggleGroup*>(group())) uiGroup->_OnToggleChanged(this, isOn);
}

void UIToggle::OnPointerClick(PointerEventData& data) {
    if (data.pointerId > 0) return;  // fingers beyond the first and other mouse buttons do not count
    const Ref<UIToggle> self(this);
    Toggle::OnPointerClick(data);
    // The click can change the value and so run the Lua functions, which may destroy the toggle
    // before the sound is chosen.
    if (!self.Get()) return;
    const auto* uiGroup = dynamic_cast<UIToggleGroup*>(group());
    if (!IsRegisteredEvent() && !(uiGroup && uiGroup->IsRegisteredEvent())) return;
    const int sound = UIDefaultSound::GetSound(UISoundEventType::SoundOnToggeClick);
    if (sound > 0) SoundMgr::PlaySound(sound, true);
}

void UIToggleGroup::_OnToggleChanged(UIToggle* toggle, bool isOn) {
    UIBehaviour* ui = luaWindow().Get();
    if (!luaCallback() || !ui) return;
    // Kept as a copy, so the name passed to Lua does not depend on the node outliving the call.
    const std::string name = _isOrgName ? toggle->node()->name() : ui->GetChildUIName(toggle->node());
    const LuaFunction callback = luaCallback();
    UIBase::CallLuaFunc(luaWindow(), callback, name, isOn);
}

}  // namespace stage
