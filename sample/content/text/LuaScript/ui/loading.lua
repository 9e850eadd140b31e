-- The loading screen of a scene switch: shown on 5056, it fills its bar and then lets the switch go on (5057); the
-- new scene's readiness (5058) takes it away. The first switch after start-up shows none.
local Loading = {}

local TIPS = { "loading_tip_1", "loading_tip_2" }
local FILL_SECONDS = 0.6

local LoadingWindow = {}
local shown = 0
local showing = false

function LoadingWindow:OnOpen()
    shown = shown + 1
    local w = self.window
    w:Text_SetTextId("title", "loading_title")
    w:Text_SetTextId("tip", TIPS[(shown - 1) % #TIPS + 1])
    w:Image_SetFillAmount("bar/fill", 0)
    w:Image_AutoFillAmount("bar/fill", 0, 1, FILL_SECONDS, function()
        EventMgr.Notify(EventId.EventLoadingShowComplete)
    end)
end

UI.Register("Loading", LoadingWindow)

function Loading.Init(onSceneReady)
    EventMgr.Register(EventId.EventSceneLoadingShow, function()
        showing = true
        UI.Open("Loading")
    end)
    EventMgr.Register(EventId.EventSceneReady, function(_, sceneId)
        if showing then UIMgr.HideUI("Loading", true) end
        showing = false
        onSceneReady(sceneId)
    end)
end

return Loading
