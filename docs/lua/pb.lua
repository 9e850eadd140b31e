---@meta pb
-- Written by `stage-pack docs` from the bindings; do not edit.

-- Protocol buffers: `local pb = require("pb")`, messages as tables by field name.

---@class pb
local pb = {}

---@param descriptorSet string a serialised FileDescriptorSet
---@return boolean
function pb.load(descriptorSet) end

---@param typeName string
---@param t table
---@return string bytes
function pb.encode(typeName, t) end

---@param typeName string
---@param bytes string
---@return table
function pb.decode(typeName, bytes) end

return pb
