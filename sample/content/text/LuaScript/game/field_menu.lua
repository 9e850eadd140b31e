-- The battlefield's bar: the foes left, and the pause button that stops the battle's clock and opens the pause menu.
local FieldMenu = {}

local UIEventType_Click = 1
local SOUND_CLICK = 1
local EventPauseGame = 5301

function FieldMenu:OnLoad()
    self.window:Text_SetText("pauseBtn/label", "II")
    self.window:RegisterEvent(UIEventType_Click, "pauseBtn")
end

function FieldMenu:ShowFoes(count)
    self.window:Text_SetTextId("foes/label", "battle_foes", count)
end

function FieldMenu:OnEvent(record)
    if record.eventType == UIEventType_Click and record.fromName == "pauseBtn" then
        SoundMgr.PlaySound(SOUND_CLICK)
        LuaLog.Info("Sample: battle paused")
        EventMgr.Notify(EventPauseGame)
        UI.Open("Pause")
    end
end

return FieldMenu
