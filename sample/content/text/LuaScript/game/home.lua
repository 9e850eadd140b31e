-- The sample's first window: a title, the news of the downloaded resources and a button that counts its clicks.
local Home = {}

local UIEventType_Click = 1

function Home:OnLoad()
    self.clicks = 0
    self.window:Text_SetText("title", "Welcome")
    self.window:Text_SetText("playBtn/label", "Play")
    self.window:Text_SetText("news", require("game.news"))
    self.window:Text_SetText("countText", "")
    self.window:RegisterEvent(UIEventType_Click, "playBtn")
end

function Home:OnOpen()
    LuaLog.Info("Sample: the home window is open")
end

function Home:OnEvent(record)
    if record.eventType == UIEventType_Click and record.fromName == "playBtn" then
        self.clicks = self.clicks + 1
        self.window:Text_SetText("countText", "Clicks: " .. self.clicks)
        LuaLog.Info("Sample: play clicked " .. self.clicks .. " times")
    end
end

return Home
