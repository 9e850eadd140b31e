-- The sample's server protocols over the connection: requests with a session, and their responses by session.
local core = require("sproto.core")

local Net = {}

Net.HOST, Net.PORT = "127.0.0.1", 7350


-- Sessions above 1000000000 are the scripts' own.
local FIRST_SESSION = 1000000001

local proto = core.newproto(require("game.schema"))
local nextSession = FIRST_SESSION
local waiting = {}

-- A frame from the server: a response goes to the callback waiting for its session; anything else is dropped.
local function OnMessage(_, _, bytes)
    local unpacked = core.unpack(bytes)
    local header, used = proto:decode("package", unpacked)
    local request = header.session and waiting[header.session]
    if not request then return end
    waiting[header.session] = nil
    request.callback(proto:decode(request.name .. ".response", unpacked, used))
end

-- Connects once; onConnected() or onFailed(code) follows.
function Net.Connect(onConnected, onFailed)
    EventMgr.UnRegisterId(EventId.EventNetLuaMsg)
    EventMgr.Register(EventId.EventNetLuaMsg, OnMessage)
    return NetMgr.Start(Net.HOST, Net.PORT, onConnected, onFailed)
end

-- Sends the request of a protocol by name; callback(response) comes with its answer.
function Net.Request(name, request, callback)
    local session = nextSession
    nextSession = nextSession + 1
    waiting[session] = { name = name, callback = callback }
    local tag = core.protocol(proto, name)
    NetMgr.Send(core.pack(proto:encode("package", { type = tag, session = session }) ..
                          proto:encode(name .. ".request", request)))
end

return Net
