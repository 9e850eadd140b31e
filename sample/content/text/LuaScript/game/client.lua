-- What the host calls in the sample game: the start of the game's logic and the quit. The game goes from the login
-- window to the hall, and from the hall's battle button to the battlefield, through the loading screen.
local Timer = require("game.timer")
local Loading = require("ui.loading")
local Login = require("game.login")
local Hall = require("game.hall.hall")
local FieldMenu = require("game.field_menu")
require("ui.toast")

local Client = {}

local EventGameInitSucc = 5151
local EventCloseGameInitPanel = 5153
local EventLaunchPanelClosed = 5308

local HALL, BATTLEFIELD = 1, 2
local units = {}

UI.Register("Login", Login)
UI.Register("Hall", Hall)
UI.Register("Settings", require("game.hall.settings"))
UI.Register("FieldMenu", FieldMenu)

-- On the battlefield: three soldiers of two camps, facing each other.
local function ShowUnits()
    units = {}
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

local function OnSceneReady(sceneId)
    if sceneId == HALL then
        LuaLog.Info("Sample: in the hall")
        UI.Open("Hall")
    elseif sceneId == BATTLEFIELD then
        ShowUnits()
        UI.Open("FieldMenu")
    end
end

Login.onDone = function(profile)
    Hall.profile = profile
    SceneMgr.SwitchScene(HALL)
end

FieldMenu.onLeave = function() SceneMgr.SwitchScene(HALL) end

Hall.onBattle = function(lineup)
    Client.lineup = lineup
    UIMgr.HideUI("Hall", true)
    SceneMgr.SwitchScene(BATTLEFIELD)
end

function Client.BeginInitGame(saveKey)
    LuaLog.Info("Sample: begin the game, " .. (saveKey ~= "" and "with" or "without") .. " a save key")
    LuaOptimizeTimer.Init(Timer.Tick)
    Loading.Init(OnSceneReady)
    EventMgr.Register(EventGameInitSucc, function()
        LuaLog.Info("Sample: start-up done (event 5151), language " .. MultiLangMgr.GetCurrentLang())
        EventMgr.Notify(EventCloseGameInitPanel)
    end)
    -- The launch screen goes once its last line has been read; the login comes up behind it.
    EventMgr.Register(EventLaunchPanelClosed, function()
        UI.Open("Login")
    end)
end

function Client.Quit()
    LuaLog.Info("Sample: quit after " .. Timer.ticks .. " Lua ticks")
end

return Client
