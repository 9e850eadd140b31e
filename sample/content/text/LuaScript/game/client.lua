-- What the host calls in the sample game: the start of the game's logic and the quit. The game goes from the login
-- window to the hall, and from the hall's battle button to the battlefield, through the loading screen.
local Timer = require("game.timer")
local Loading = require("ui.loading")
local Login = require("game.login")
local Hall = require("game.hall.hall")
local FieldMenu = require("game.field_menu")
local Reconnect = require("game.reconnect")
local Battle = require("game.battle.battle")
local Pause = require("game.battle.pause")
local Result = require("game.battle.result")
local Toast = require("ui.toast")

local Client = {}

local HALL, BATTLEFIELD = 1, 2

UI.Register("Login", Login)
UI.Register("Hall", Hall)
UI.Register("Settings", require("game.hall.settings"))
UI.Register("FieldMenu", FieldMenu)
UI.Register("Pause", Pause)
UI.Register("Result", Result)

local function OnSceneReady(sceneId)
    if sceneId == HALL then
        LuaLog.Info("Sample: in the hall after " .. math.floor(LuaOptimizeTimer.nowTime / 1000) .. " s of play")
        UI.Open("Hall")
    elseif sceneId == BATTLEFIELD then
        FieldMenu.lineup = Client.lineup
        UI.Open("FieldMenu")
        Battle.Start(Client.lineup)
    end
end

Login.onDone = function(profile)
    Hall.profile = profile
    if profile.online then Reconnect.Keep(profile.name) end
    SceneMgr.SwitchScene(HALL)
end

-- The battle's way back to the hall: left from the pause menu, or ended with its result and spoils.
local function BackToHall()
    UIMgr.HideUI("FieldMenu", true)
    SceneMgr.SwitchScene(HALL)
end

Battle.onFoesChanged = function(count)
    local menu = UI.windows.FieldMenu
    if menu then menu:ShowFoes(count) end
end

Battle.onHeroFallen = function(slot)
    local menu = UI.windows.FieldMenu
    if menu then menu:ShowFallen(slot) end
end

Battle.onEnd = function(outcome)
    Result.outcome = outcome
    UIMgr.HideUI("FieldMenu", true)
    UI.Open("Result")
end

Pause.onLeave = function()
    Battle.Stop()
    BackToHall()
end

-- The coins won go into the purse that the hall keeps for the player.
Result.onHall = function(outcome)
    local hall = UI.windows.Hall
    if hall then
        hall:SetCoins(hall.coins + outcome.coins)
    else
        local name = Hall.profile.name
        SaveHelper.SaveLocal(name, "coins", SaveHelper.GetLocalInt(name, "coins", 100) + outcome.coins)
    end
    Toast.Show("toast_battle_coins", outcome.coins)
    BackToHall()
end

Hall.onBattle = function(lineup)
    Client.lineup = lineup
    UIMgr.HideUI("Hall", true)
    SceneMgr.SwitchScene(BATTLEFIELD)
end

function Client.BeginInitGame(saveKey)
    LuaLog.Info("Sample: begin the game, " .. (saveKey ~= "" and "with" or "without") .. " a save key")
    LuaOptimizeTimer.Init(Timer.Tick)
    Loading.Init(OnSceneReady)
    EventMgr.Register(EventId.EventGameInitSucc, function()
        LuaLog.Info("Sample: start-up done (event 5151), language " .. MultiLangMgr.GetCurrentLang())
        EventMgr.Notify(EventId.EventCloseGameInitPanel)
    end)
    Battle.Init()
    -- The launch screen goes once its last line has been read; the login comes up behind it.
    EventMgr.Register(EventId.EventLaunchPanelClosed, function()
        UI.Open("Login")
    end)
end

function Client.Quit()
    LuaLog.Info("Sample: quit after " .. Timer.ticks .. " Lua ticks")
end

return Client
