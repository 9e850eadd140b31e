-- The pause menu: the battle's clock stands still behind it; resume goes on, leave goes back to the hall.
local Pause = {}

local SOUND_CLICK = 1

-- Set by the game: called when the player leaves the battle.
Pause.onLeave = nil

function Pause:OnLoad()
    local w = self.window
    w:Text_SetTextId("panel/title", "battle_pause")
    w:Text_SetTextId("panel/hint", "battle_pause_hint")
    w:Text_SetTextId("panel/resumeBtn/label", "battle_resume")
    w:Text_SetTextId("panel/leaveBtn/label", "battle_leave")
    w:RegisterEvent(UIEventType.Click, "panel/resumeBtn")
    w:RegisterEvent(UIEventType.Click, "panel/leaveBtn")
end

function Pause:OnEvent(record)
    if record.eventType ~= UIEventType.Click then return end
    SoundMgr.PlaySound(SOUND_CLICK)
    UIMgr.HideUI(self.window.uiName, true)
    EventMgr.Notify(EventId.EventResumeGame)
    if record.fromName == "panel/resumeBtn" then
        LuaLog.Info("Sample: battle resumed")
    elseif record.fromName == "panel/leaveBtn" then
        LuaLog.Info("Sample: battle left")
        Pause.onLeave()
    end
end

return Pause
