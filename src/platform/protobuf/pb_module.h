#pragma once

struct lua_State;

extern "C" {
/// Opens the `pb` module: pb.load(descriptorSetBytes), pb.encode(typeName, table), pb.decode(typeName, bytes).
int luaopen_pb(lua_State* L);
}
