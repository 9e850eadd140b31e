#pragma once

#include <utility>

#include "platform/lua/lua.h"
#include "platform/scene/object.h"

namespace stage {

class UIBehaviour;

/// The Lua function of a value widget and the window whose Lua table it is called with; the widget owns it until
/// it is replaced.
class UILuaCallback {
public:
    void SetLuaCallback(UIBehaviour* ui, LuaFunction callback) {
        _ui = Ref<UIBehaviour>(ui);
        _callback = std::move(callback);
    }
    bool IsRegisteredEvent() const { return static_cast<bool>(_callback); }
    const Ref<UIBehaviour>& luaWindow() const { return _ui; }
    const LuaFunction& luaCallback() const { return _callback; }

private:
    Ref<UIBehaviour> _ui;
    LuaFunction _callback;
};

}  // namespace stage
