#pragma once

struct lua_State;

extern "C" {
/// Opens the `sproto.core` module, with which scripts build and read whole frames:
///
///     local core = require "sproto.core"
///     local proto = core.newproto(schemaText)          -- or core.parse; an invalid schema is a Lua error
///     local header = core.querytype(proto, "package")  -- or proto:querytype("package")
///     local bytes = core.encode(header, {type = 5001, session = 7})
///     local frame = core.pack(bytes .. body)           -- and core.unpack(frame)
///     local t, used = core.decode(header, core.unpack(frame))   -- an optional byte offset to start at, 0 first
///     local tag, name, request, response = core.protocol(proto, "bag")  -- or by tag; type names or nil
///
/// proto:encode(typeName, t) and proto:decode(typeName, bytes[, offset]) name the type directly. Integers travel as
/// numbers, or as int64_t cdata beyond 2^53; a map (`*Item(id)`) is a table keyed by that field.
int luaopen_sproto_core(lua_State* L);
}
