-- The settings window: music and sound volumes, applied at once and kept between runs.
local Settings = {}

local SOUND_CLICK = 1

-- The keys of the game-settings table's rows, which the sound manager reads at start-up.
local VOLUMES = {
    { key = "music", field = "musicVolume", apply = function(v) SoundMgr.SetMusicVolume(v) end },
    { key = "sound", field = "soundVolume", apply = function(v) SoundMgr.SetSoundVolume(v) end },
}

local function Percent(v) return tostring(math.floor(v * 100 + 0.5)) .. "%" end

function Settings:OnLoad()
    local w = self.window
    w:Text_SetTextId("panel/title", "settings_title")
    w:Text_SetTextId("panel/closeBtn/label", "settings_close")
    w:Text_SetTextId("panel/quitBtn/label", "settings_quit")
    for _, volume in ipairs(VOLUMES) do
        local slider = "panel/" .. volume.key .. "Slider"
        w:Text_SetTextId("panel/" .. volume.key .. "Label", "settings_" .. volume.key)
        local value = SaveHelper.GetFloat(volume.field, 1)
        w:UISlider_SetVal(slider, value)
        w:Text_SetText("panel/" .. volume.key .. "Value", Percent(value))
        w:UISlider_OnValChange(slider, function(t, v)
            volume.apply(v)
            SaveHelper.Save(volume.field, v)
            t.window:Text_SetText("panel/" .. volume.key .. "Value", Percent(v))
        end)
    end
    w:RegisterEvent(UIEventType.Click, "panel/closeBtn")
    w:RegisterEvent(UIEventType.Click, "panel/quitBtn")
end

function Settings:OnOpen()
    LuaLog.Info("Sample: settings open")
end

function Settings:OnEvent(record)
    if record.eventType ~= UIEventType.Click then return end
    SoundMgr.PlaySound(SOUND_CLICK)
    if record.fromName == "panel/quitBtn" then
        LuaLog.Info("Sample: quit clicked")
        EventMgr.Notify(EventId.EventQuitGame)
    elseif record.fromName == "panel/closeBtn" then
        LuaLog.Info(string.format("Sample: volumes music %s, sound %s", Percent(SaveHelper.GetFloat("musicVolume", 1)),
                                  Percent(SaveHelper.GetFloat("soundVolume", 1))))
        UIMgr.HideUI(self.window.uiName, false)
    end
end

return Settings
