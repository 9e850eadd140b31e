-- The result window: victory or defeat, the foes beaten and the coins won; its button goes back to the hall.
local Result = {}

local SOUND_CLICK = 1

-- Set by the game: called when the player goes back to the hall.
Result.onHall = nil
-- What the battle ended with: { victory, beaten, total, coins }; set before the window opens.
Result.outcome = nil

function Result:OnLoad()
    self.window:Text_SetTextId("panel/rewardTitle", "battle_reward")
    self.window:Text_SetTextId("panel/hallBtn/label", "battle_hall")
    self.window:RegisterEvent(UIEventType.Click, "panel/hallBtn")
end

function Result:OnOpen()
    local w, outcome = self.window, Result.outcome
    w:Text_SetTextId("panel/ribbon/title", outcome.victory and "battle_victory" or "battle_defeat")
    w:Image_SetImage("panel/ribbon", outcome.victory and "btn_gold" or "btn_red")
    w:Text_SetTextId("panel/foes", "battle_beaten", outcome.beaten, outcome.total)
    w:Text_SetText("panel/coins", "+" .. outcome.coins)
    LuaLog.Info("Sample: the result window is open")
end

function Result:OnEvent(record)
    if record.eventType == UIEventType.Click and record.fromName == "panel/hallBtn" then
        SoundMgr.PlaySound(SOUND_CLICK)
        UIMgr.HideUI(self.window.uiName, true)
        Result.onHall(Result.outcome)
    end
end

return Result
