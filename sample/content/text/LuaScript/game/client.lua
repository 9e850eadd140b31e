-- What the host calls in the sample game: the start of the game's logic and the quit.
local Client = {}

local EventGameInitSucc = 5151
local EventSceneLoadingShow = 5056
local EventLoadingShowComplete = 5057
local EventSceneReady = 5058

local HALL, BATTLEFIELD = 1, 2
local units = {}

-- On the battlefield: two small armies, soldiers in front and archers behind, that march on each other and fight
-- to the end on their own.
local EventEntityDead = 5212
local alive = {}

local function ShowUnits()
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
    EventMgr.Register(EventEntityDead, OnEntityDead)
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
