-- The battlefield's bars: the foes left and the pause button that stops the battle's clock and opens the pause menu
-- along the top; along the bottom, a card for each hero of the line-up, which says when the hero has fallen.
local Heroes = require("game.hall.heroes")

local FieldMenu = {}

local SOUND_CLICK = 1
local CARDS = 3

-- Set by the game before the window opens: the line-up's hero keys in slot order.
FieldMenu.lineup = {}

local function HeroByKey(key)
    for _, hero in ipairs(Heroes) do
        if hero.key == key then return hero end
    end
end

function FieldMenu:OnLoad()
    self.window:Text_SetText("pauseBtn/label", "II")
    self.window:RegisterEvent(UIEventType.Click, "pauseBtn")
end

function FieldMenu:OnOpen()
    local w = self.window
    for slot = 1, CARDS do
        local card = "heroBar/hero" .. slot
        local hero = HeroByKey(FieldMenu.lineup[slot])
        w:SetActive(card, hero ~= nil)
        if hero then
            w:Image_SetImage(card .. "/portrait", hero.sprite)
            w:Image_SetGray(card .. "/portrait", false)
            w:Text_SetTextId(card .. "/name", hero.name)
            w:Text_SetTextIdAndColor(card .. "/state", "battle_fighting", "#8FD46A")
        end
    end
end

-- The hero of the line-up's slot has fallen.
function FieldMenu:ShowFallen(slot)
    local card = "heroBar/hero" .. slot
    self.window:Image_SetGray(card .. "/portrait", true)
    self.window:Text_SetTextIdAndColor(card .. "/state", "battle_fallen", "#E06050")
end

function FieldMenu:ShowFoes(count)
    self.window:Text_SetTextId("foes/label", "battle_foes", count)
end

function FieldMenu:OnEvent(record)
    if record.eventType == UIEventType.Click and record.fromName == "pauseBtn" then
        SoundMgr.PlaySound(SOUND_CLICK)
        LuaLog.Info("Sample: battle paused")
        EventMgr.Notify(EventId.EventPauseGame)
        UI.Open("Pause")
    end
end

return FieldMenu
