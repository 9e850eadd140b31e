-- The battlefield's way back: a button that returns to the hall through the loading screen.
local FieldMenu = {}

local UIEventType_Click = 1
local SOUND_CLICK = 1

-- Set by the game: called when the button is pressed.
FieldMenu.onLeave = nil

function FieldMenu:OnLoad()
    self.window:Text_SetTextId("hallBtn/label", "field_hall")
    self.window:RegisterEvent(UIEventType_Click, "hallBtn")
end

function FieldMenu:OnEvent(record)
    if record.eventType == UIEventType_Click and record.fromName == "hallBtn" then
        SoundMgr.PlaySound(SOUND_CLICK)
        LuaLog.Info("Sample: back to the hall")
        UIMgr.HideUI(self.window.uiName, true)
        FieldMenu.onLeave()
    end
end

return FieldMenu
