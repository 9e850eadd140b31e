---@meta sproto.core
-- Written by `stage-pack docs` from the bindings; do not edit.

-- The sproto runtime: `local core = require("sproto.core")`. Integers travel as numbers, or as int64 beyond
-- 2^53; a map (`*Item(id)`) is a table keyed by that field.

---@class sproto.core
local sproto_core = {}

---@param schema string the schema's text; an invalid one is a Lua error
---@return userdata proto
function sproto_core.newproto(schema) end

---@param schema string the same as newproto
---@return userdata proto
function sproto_core.parse(schema) end

---@param proto userdata
---@param typeName string
---@return userdata type
function sproto_core.querytype(proto, typeName) end

---@param type userdata
---@param t table
---@return string bytes
function sproto_core.encode(type, t) end

---@param type userdata
---@param bytes string
---@param offset? integer the byte to start at, 0 first
---@return table t
---@return integer used
function sproto_core.decode(type, bytes, offset) end

---@param bytes string
---@return string frame
function sproto_core.pack(bytes) end

---@param frame string
---@return string bytes
function sproto_core.unpack(frame) end

---@param proto userdata
---@param nameOrTag string|integer
---@return integer tag
---@return string name
---@return userdata|nil request
---@return userdata|nil response
function sproto_core.protocol(proto, nameOrTag) end

return sproto_core
