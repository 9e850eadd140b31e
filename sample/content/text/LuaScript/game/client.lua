-- What the host calls in the sample game: the start of the game's logic and the quit.
local Client = {}

local EventGameInitSucc = 5151
local EventSceneLoadingShow = 5056
local EventLoadingShowComplete = 5057
local EventSceneReady = 5058

local HALL, BATTLEFIELD = 1, 2
local units = {}

-- On the battlefield: three soldiers of two camps, facing each other.
local function ShowUnits()
    for index, x in ipairs({-3, 0, 3}) do
        local camp = x < 0 and 1 or 2
        local rid = SceneMgr.BeginLoadEntity():SetBaseAttrs(2, 1001, 1, camp)
            :SetPosAndRotation(x, 0, 0, 0, camp == 1 and 0 or 180, 0):Load()
        units[#units + 1] = rid
    end
    LuaLog.Info("Sample: " .. #units .. " units on the battlefield")
    -- Every soldier strikes once: the action set "Win" of text/ActionSets/Soldier.xml.
    SceneMgr.PlayWin4AllHeros()
end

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
        SceneMgr.SwitchScene(HALL)
    end)
    -- The sample has no loading screen: it is "shown" at once.
    EventMgr.Register(EventSceneLoadingShow, function() EventMgr.Notify(EventLoadingShowComplete) end)
    EventMgr.Register(EventSceneReady, function(ev, sceneId)
        if sceneId == HALL then
            LuaLog.Info("Sample: in the hall")
            SceneMgr.SwitchScene(BATTLEFIELD)
        elseif sceneId == BATTLEFIELD then
            ShowUnits()
        end
    end)
end

function Client.Quit()
    LuaLog.Info("Sample: quit after " .. ticks .. " Lua ticks")
end

return Client
