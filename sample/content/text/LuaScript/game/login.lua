-- The login window: logs in over the connection, or, with no server, says so and plays offline.
local Net = require("game.net")
local Timer = require("game.timer")

local Login = {}

local SOUND_CLICK = 1
local OFFLINE_PAUSE_MS = 900

-- Called once with the profile: { name, greeting, online }.
Login.onDone = nil

function Login:OnLoad()
    local w = self.window
    self.name = SaveHelper.GetString("playerName", "Ash")
    w:Text_SetTextId("title", "game_title")
    w:Text_SetTextId("subtitle", "login_subtitle")
    w:Text_SetTextId("card/nameLabel", "login_name")
    w:Text_SetText("card/playerName", self.name)
    w:Text_SetText("card/status", "")
    w:Text_SetTextId("card/loginBtn/label", "login_button")
    w:Text_SetTextId("footer", "login_footer")
    w:RegisterEvent(UIEventType.Click, "card/loginBtn")
end

function Login:Finish(greeting, online)
    if self.done then return end
    self.done = true
    UIMgr.HideUI(self.window.uiName, false)
    Login.onDone({ name = self.name, greeting = greeting, online = online })
end

function Login:OnEvent(record)
    if record.eventType ~= UIEventType.Click or record.fromName ~= "card/loginBtn" or self.busy then return end
    SoundMgr.PlaySound(SOUND_CLICK)
    self.busy = true
    self.window:Button_SetInteractbale("card/loginBtn", false)
    self.window:Text_SetTextId("card/status", "login_connecting")
    LuaLog.Info("Sample: logging in as " .. self.name)
    SaveHelper.Save("playerName", self.name)
    local started = Net.Connect(function()
        Net.Request("login", { name = self.name }, function(response)
            LuaLog.Info("Sample: logged in: " .. response.greeting)
            self:Finish(response.greeting, true)
        end)
    end, function()
        if self.done then return end
        LuaLog.Info("Sample: no server, playing offline")
        self.window:Text_SetTextId("card/status", "login_offline")
        Timer.After(OFFLINE_PAUSE_MS, function() self:Finish(nil, false) end)
    end)
    if not started then self:Finish(nil, false) end
end

return Login
