-- The battlefield: the hall's line-up against a band of goblins and their tower, whose archers shoot from its top.
-- The heroes march to the right, the camera follows the hindmost, and the battle ends when one side is gone.
local Timer = require("game.timer")

local Battle = {}

local PLAYER, ENEMY = 1, 2
local RESULT_DELAY_MS = 1500
local SOUND_VICTORY, SOUND_DEFEAT = 9, 10

-- The line-up's heroes by the hall's key: their table id and how far behind the front they stand.
local HEROES = {
    knight = { cfgId = 2001, rank = 0 },
    archer = { cfgId = 2002, rank = 1.5 },
    mage = { cfgId = 2004, rank = 3.5 },
    priest = { cfgId = 2003, rank = 2.5 },
}
local FRONT_X, LANES = -13, { -0.6, 0.6, 0 }
-- The goblins in the field (table id, x, z), and the tower (its scene-building row), which hangs two archers.
local GRUNTS = { { 3001, -1, -0.5 }, { 3001, 0.5, 0.5 }, { 3001, 2, 0 } }
local TOWER = { sceneBuildingId = 1, x = 13 }
local COINS_PER_FOE, COINS_FOR_VICTORY = 10, 50

-- Set by the game: called with the change of the foes' count, with the line-up's slot of a hero who falls, and with
-- the result at the end.
Battle.onFoesChanged = nil
Battle.onHeroFallen = nil
Battle.onEnd = nil

local units, slots, alive, total, over = {}, {}, {}, 0, true

local function Count(rid, camp)
    units[rid] = camp
    alive[camp] = alive[camp] + 1
    if camp == ENEMY then total = total + 1 end
end

local function Load(eType, cfgId, camp, x, z, bindCam)
    local side = camp == PLAYER and 1 or -1
    return SceneMgr.BeginLoadEntity():SetBaseAttrs(eType, cfgId, 1, camp)
        :SetPosAndRotation(x, 0, z, 0, camp == PLAYER and 0 or 180, 0):SetAIMoveForward(side, 0, 0)
        :SetBindCam(bindCam or false):Load()
end

-- Starts a battle of the line-up (hero keys in slot order).
function Battle.Start(lineup)
    units, slots, alive, total, over = {}, {}, { [PLAYER] = 0, [ENEMY] = 0 }, 0, false
    local hindmost, hindmostRank = nil, -1
    for slot, key in ipairs(lineup) do
        local hero = HEROES[key]
        if hero and hero.rank > hindmostRank then hindmost, hindmostRank = slot, hero.rank end
    end
    for slot, key in ipairs(lineup) do
        local hero = HEROES[key]
        if hero then
            local x, z = FRONT_X - hero.rank, LANES[slot] or 0
            local rid = Load(EntityType.Hero, hero.cfgId, PLAYER, x, z, slot == hindmost)
            Count(rid, PLAYER)
            slots[rid] = slot
            SceneMgr.ActiveEntityAI(rid)
        end
    end
    for _, grunt in ipairs(GRUNTS) do
        local rid = Load(EntityType.Monster, grunt[1], ENEMY, grunt[2], grunt[3])
        Count(rid, ENEMY)
        SceneMgr.ActiveEntityAI(rid)
    end
    local tower = Load(EntityType.Building, TOWER.sceneBuildingId, ENEMY, TOWER.x, 0.3)
    Count(tower, ENEMY)
    SceneMgr.ActiveBuilding(tower)
    LuaLog.Info("Sample: " .. alive[PLAYER] .. " heroes against " .. #GRUNTS .. " goblins and their tower")
    if Battle.onFoesChanged then Battle.onFoesChanged(alive[ENEMY]) end
end

-- Stops the battle without a result (the player left it).
function Battle.Stop()
    over = true
    units, slots = {}, {}
end

local function Finish(victory)
    over = true
    SceneMgr.StopAllEntityBehaviours()
    if victory then SceneMgr.PlayWin4AllHeros() else SceneMgr.PlayWin4AllMonsters() end
    local beaten = total - alive[ENEMY]
    local coins = beaten * COINS_PER_FOE + (victory and COINS_FOR_VICTORY or 0)
    LuaLog.Info("Sample: " .. (victory and "victory" or "defeat") .. ", " .. beaten .. " of " .. total
        .. " foes beaten, " .. alive[PLAYER] .. " heroes standing, " .. coins .. " coins")
    Timer.After(RESULT_DELAY_MS, function()
        SoundMgr.PlaySound(victory and SOUND_VICTORY or SOUND_DEFEAT)
        Battle.onEnd({ victory = victory, beaten = beaten, total = total, coins = coins })
    end)
end

local function OnEntityDead(_, rid, _, eType)
    -- The client tells of a trap only at its end: the archer's caltrops, thrown every 8 s, last 6 s or 3 bites.
    if eType == EntityType.Trap and not over then
        LuaLog.Info("Sample: caltrops spent")
        return
    end
    local camp = units[rid]
    if not camp or over then return end
    units[rid] = nil
    alive[camp] = alive[camp] - 1
    if camp == ENEMY and Battle.onFoesChanged then Battle.onFoesChanged(alive[ENEMY]) end
    if slots[rid] and Battle.onHeroFallen then Battle.onHeroFallen(slots[rid]) end
    if alive[ENEMY] == 0 then
        Finish(true)
    elseif alive[PLAYER] == 0 then
        Finish(false)
    end
end

-- The tower's archers count as foes from when they are hung on it.
local function OnChildBuildingAdded(_, parentRid, childRid)
    if units[parentRid] and not over then
        Count(childRid, units[parentRid])
        if Battle.onFoesChanged then Battle.onFoesChanged(alive[ENEMY]) end
    end
end

function Battle.Init()
    EventMgr.Register(EventId.EventEntityDead, OnEntityDead)
    EventMgr.Register(EventId.EventChildBuildingAdded, OnChildBuildingAdded)
end

return Battle
