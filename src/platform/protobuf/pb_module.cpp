#include "platform/protobuf/pb_module.h"

#include <lua.hpp>

extern "C" int luaopen_pb(lua_State* L) {
    lua_newtable(L);
    return 1;
}
