-- What the host calls in the sample game: the start of the game's logic and the quit. The game goes from the login
-- window to the hall, and from the hall's battle button to the battlefield, through the loading screen.
local Timer = require("game.timer")
local Loading = require("ui.loading")
local Login = require("game.login")
local Hall = require("game.hall.hall")
local FieldMenu = require("game.field_menu")
local Reconnect = require("game.reconnect")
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

-- On the battlefield: two small armies, soldiers in front and archers behind, that march on each other and fight
-- to the end on their own.
local EventEntityDead = 5212
local alive = {}

local function ShowUnits()
    units = {}
    for camp, side in ipairs({-1, 1}) do
        alive[camp] = 0
        for index, z in ipairs({-1, 0, 1, -0.5, 0.5}) do
            local cfgId = index <= 3 and 1001 or 1002
            local x = side * (index <= 3 and 4 or 6)
            local rid = SceneMgr.BeginLoadEntity():SetBaseAttrs(2, cfgId, 1, camp)
                :SetPosAndRotation(x, 0, z, 0, camp == 1 and 0 or 180, 0):SetAIMoveForward(-side, 0, 0):Load()
            units[rid] = camp
            alive[camp] = alive[camp] + 1
            SceneMgr.ActiveEntityAI(rid)
        end
    end
    LuaLog.Info("Sample: two armies of " .. alive[1] .. " on the battlefield")
end

local function OnEntityDead(ev, rid)
    local camp = units[rid]
    if not camp then return end
    units[rid] = nil
    alive[camp] = alive[camp] - 1
    if alive[camp] == 0 then
        LuaLog.Info("Sample: camp " .. (3 - camp) .. " wins with " .. alive[3 - camp] .. " standing")
        SceneMgr.StopAllEntityBehaviours()
        SceneMgr.PlayWin4AllHeros()
    end
end

local function OnSceneReady(sceneId)
    if sceneId == HALL then
        LuaLog.Info("Sample: in the hall after " .. math.floor(LuaOptimizeTimer.nowTime / 1000) .. " s of play")
        UI.Open("Hall")
    elseif sceneId == BATTLEFIELD then
        ShowUnits()
        UI.Open("FieldMenu")
    end
end

Login.onDone = function(profile)
    Hall.profile = profile
    if profile.online then Reconnect.Keep(profile.name) end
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
    EventMgr.Register(EventEntityDead, OnEntityDead)
    -- The launch screen goes once its last line has been read; the login comes up behind it.
    EventMgr.Register(EventLaunchPanelClosed, function()
        UI.Open("Login")
    end)
end

function Client.Quit()
    LuaLog.Info("Sample: quit after " .. Timer.ticks .. " Lua ticks")
end

return Client
