#pragma once

// The Lua layer: the VM (lua_state.h), references into it (lua_ref.h), conversions (lua_value.h), calls into Lua
// (lua_call.h) and the binding templates (lua_class.h).
#include "platform/lua/lua_call.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_ref.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/lua_value.h"
