#include "ui/widgets/ui_selectables.h"

#include "ui/window/ui_behaviour.h"

namespace stage {

STAGE_COMPONENT(UISlider);
STAGE_COMPONENT(UIDropdown);
STAGE_COMPONENT(UIInputField);
STAGE_COMPONENT(UIScrollbar);

namespace {

// The control's listener that calls the widget's Lua function with the window's table first.
template <class Widget, class Value>
void ListenForLua(Widget* widget, ControlEvent<Value>& event) {
    const Ref<Widget> self(widget);
    event.AddListener([self](Value value) {
        Widget* live = self.Get();
        if (!live || !live->luaCallback()) return;
        const LuaFunction callback = live->luaCallback();
        UIBase::CallLuaFunc(live->luaWindow(), callback, value);
    });
}

}  // namespace

void UISlider::Awake() {
    Slider::Awake();
    ListenForLua(this, onValueChanged);
}

void UIDropdown::Awake() {
    Dropdown::Awake();
    ListenForLua(this, onValueChanged);
}

}  // namespace stage
