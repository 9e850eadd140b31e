#pragma once

#include <string>
#include <string_view>

#include "platform/lua/lua.h"
#include "ui/window/ui_behaviour.h"

// UIBehaviour's Lua face is bound in families, one file each (window operations, effects, widgets); each file adds its
// methods to the one class this opens, with these short names for the parameter types of its lambdas.

namespace stage::ui_behaviour_binding {

using S = std::string_view;
using U = UIBehaviour;
using F = LuaFunction;
using Str = const std::string&;

inline LuaClass<UIBehaviour, UIBase> UIBehaviourClass(LuaState& lua) {
    return lua.Class<UIBehaviour, UIBase>("UIBehaviour");
}

}  // namespace stage::ui_behaviour_binding
