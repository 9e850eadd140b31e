-- Keeps an online game connected: when the connection closes in play, the game says so, tries again every few
-- seconds of play, and logs in again under the same name once the server answers.
local Net = require("game.net")
local Timer = require("game.timer")
local Toast = require("ui.toast")

local Reconnect = {}

local RETRY_MS = 3000

local name
local trying = false

local function Try()
    local started = Net.Connect(function()
        Net.Request("login", { name = name }, function(response)
            trying = false
            LuaLog.Info("Sample: reconnected: " .. response.greeting)
            Toast.Show("toast_net_back")
        end)
    end, function(code)
        -- A connection that opened and closed again is heard of through its close event.
        if code == EventId.EventNetConnectError then Timer.After(RETRY_MS, Try) end
    end)
    if not started then Timer.After(RETRY_MS, Try) end
end

local function OnClosed()
    if trying then
        Timer.After(RETRY_MS, Try)
        return
    end
    trying = true
    LuaLog.Info("Sample: connection lost, reconnecting")
    Toast.Show("toast_net_lost")
    Timer.After(RETRY_MS, Try)
end

-- Called once, after the first login succeeded.
function Reconnect.Keep(playerName)
    name = playerName
    EventMgr.Register(EventId.EventNetClosed, OnClosed)
end

return Reconnect
