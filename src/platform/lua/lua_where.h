#pragma once

#include <string>

struct lua_State;

namespace stage {

/// "game/hall.lua:42": the file and line of the innermost Lua function that is running on `L`, for error lines that
/// name their caller; empty when no Lua function runs (a call from the host's own code) or `L` is null.
std::string LuaCallerPlace(lua_State* L);

}  // namespace stage
