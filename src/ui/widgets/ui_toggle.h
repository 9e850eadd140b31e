#pragma once

#include "platform/controls/toggle.h"
#include "ui/widgets/ui_lua_callback.h"

namespace stage {

/// The client's toggle: after the engine's own handling of a change it calls its Lua function with the window's Lua
/// table and the new state, and tells its group when that is the client's group. A click plays the toggle sound when
/// the toggle or its group has a Lua function.
class UIToggle : public Toggle, public UILuaCallback {
public:
    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;

private:
    void _OnValueChanged(bool isOn);
};

/// The client's toggle group: a change of any of its toggles calls its Lua function with the window's Lua table,
/// the toggle's name (its node's own, or with `isOrgName` false the window's name for it) and its state.
class UIToggleGroup : public ToggleGroup, public UILuaCallback {
public:
    void SetLuaCallback(UIBehaviour* ui, LuaFunction callback, bool isOrgName) {
        UILuaCallback::SetLuaCallback(ui, std::move(callback));
        _isOrgName = isOrgName;
    }

private:
    friend class UIToggle;
    void _OnToggleChanged(UIToggle* toggle, bool isOn);

    bool _isOrgName = true;
};

}  // namespace stage
