/*
 * Walks the Lua call stack outwards until a level has a source line.
 */
#include "platform/lua/lua_where.h"

#include <lua.hpp>

namespace stage {

std::string LuaCallerPlace(lua_State* L) {
    if (!L) return {};
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        // C functions report line -1, so they are passed over.
        if (!lua_getinfo(L, "Sl", &frame) || frame.currentline <= 0) continue;
        return std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
    }
    return {};
}

}  // namespace stage
