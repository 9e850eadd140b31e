#pragma once

#include <string>

#include "platform/controls/dropdown.h"
#include "platform/controls/input_field.h"
#include "platform/controls/scroll_rect.h"
#include "platform/controls/slider.h"
#include "ui/widgets/ui_lua_callback.h"

namespace stage {

/// The client's slider: after the engine's own handling of a change it calls its Lua function with the window's Lua
/// table and the new value.
class UISlider : public Slider, public UILuaCallback {
public:
    void Awake() override;
};

/// The client's dropdown: after the engine's own handling of a change it calls its Lua function with the window's
/// Lua table and the index of the chosen option.
class UIDropdown : public Dropdown, public UILuaCallback {
public:
    /// Appends an option with that caption; the shown caption stays as it is.
    void AddOption(const std::string& text) { options.push_back({text, nullptr}); }
    void Awake() override;
};

/// The client's input field: the engine's, under the client's name.
class UIInputField : public InputField {};

/// The client's scroll bar: the engine's, under the client's name.
class UIScrollbar : public Scrollbar {};

}  // namespace stage
