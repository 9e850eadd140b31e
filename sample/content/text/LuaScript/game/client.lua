-- What the host calls in the sample game: the start of the game's logic and the quit.
local Client = {}

local EventGameInitSucc = 5151
local EventCloseGameInitPanel = 5153

UI.Register("Home", require("game.home"))

local ticks = 0

function Client.BeginInitGame(saveKey)
    LuaLog.Info("Sample: begin the game, " .. (saveKey ~= "" and "with" or "without") .. " a save key")
    LuaOptimizeTimer.Init(function() ticks = ticks + 1 end)
    EventMgr.Register(EventGameInitSucc, function()
        LuaLog.Info("Sample: start-up done (event 5151), language " .. MultiLangMgr.GetCurrentLang())
        UI.Open("Home")
        EventMgr.Notify(EventCloseGameInitPanel)
    end)
end

function Client.Quit()
    LuaLog.Info("Sample: quit after " .. ticks .. " Lua ticks")
end

return Client
