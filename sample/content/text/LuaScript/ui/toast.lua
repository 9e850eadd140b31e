-- Short messages over everything, one at a time: Toast.Show(textId, arg) queues a line of the Text table.
local Timer = require("game.timer")

local Toast = { queue = {}, showing = false }

-- A line stays this long, shorter while others wait.
local SHOW_MS, SHOW_QUEUED_MS, FADE_S = 1500, 800, 0.2

local ToastWindow = {}

function ToastWindow:OnLoad()
    self.window:SetActive("pill", false)
end

local function ShowNext()
    local entry = table.remove(Toast.queue, 1)
    local t = UI.windows.Toast
    if not entry or not t then
        Toast.showing = false
        return
    end
    Toast.showing = true
    local w = t.window
    w:SetActive("pill", true)
    w:Text_SetTextId("pill/text", entry.id, entry.arg or "")
    w:SetAnchoredPositionY("pill", -100)
    w:Kinetra_MoveY("pill", -60, FADE_S, 0)
    for _, part in ipairs({ "pill", "pill/text" }) do w:Kinetra_Alpha(part, FADE_S, 0, 1, 0) end
    Timer.After(#Toast.queue > 0 and SHOW_QUEUED_MS or SHOW_MS, function()
        for _, part in ipairs({ "pill", "pill/text" }) do w:Kinetra_Alpha(part, FADE_S, 1, 0, 0) end
        Timer.After(FADE_S * 1000, function()
            w:SetActive("pill", false)
            ShowNext()
        end)
    end)
end

function Toast.Show(textId, arg)
    LuaLog.Info("Sample: toast " .. textId .. (arg and (" " .. tostring(arg)) or ""))
    Toast.queue[#Toast.queue + 1] = { id = textId, arg = arg }
    UI.Open("Toast")
    if not Toast.showing then ShowNext() end
end

UI.Register("Toast", ToastWindow)

return Toast
