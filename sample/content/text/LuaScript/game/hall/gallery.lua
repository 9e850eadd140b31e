-- The widget gallery: one cell for each kind of widget, each working. Opened from the hall's gallery button.
local Timer = require("game.timer")

local Gallery = {}

local SOUND_CLICK = 1
local FX_SPARKLE = 2
local EASE_CUSTOM = -1
local HEROES = { "hero_knight", "hero_archer", "hero_priest", "hero_mage" }
local CAPTIONS = { "buttons", "scale", "toggles", "slider", "dropdown", "input", "scrollbar", "fill", "numbers",
                   "countdown", "scrollview", "paging", "layout", "particles", "frames", "gradient", "curve", "tips",
                   "gametips", "anim", "effect" }

local BUTTONS = { tapBtn = "buttons", scaleBtn = "scale", addBtn = "layout", tipBtn = "tips", aniBtn = "anim",
                  fxBtn = "effect" }

local function Cell(name) return "panel/grid/" .. name end
-- The few lines that are not texts of the table: options, a placeholder and a toast.
local function Say(en, cn) return MultiLangMgr.GetCurrentLang() == 1 and cn or en end

function Gallery:OnLoad()
    local w = self.window
    self.taps, self.shown = 0, 3
    w:Text_SetTextId("panel/title", "gallery_title")
    w:Text_SetTextId("panel/closeBtn/label", "settings_close")
    for _, key in ipairs(CAPTIONS) do w:Text_SetTextId(Cell(key) .. "/caption", "gallery_" .. key) end
    for button, cell in pairs(BUTTONS) do w:RegisterEvent(UIEventType.Click, Cell(cell) .. "/" .. button) end
    w:RegisterEvent(UIEventType.Click, "panel/closeBtn")
    w:Text_SetTextId(Cell("buttons") .. "/tapBtn/label", "gallery_tap")
    w:Text_SetTextId(Cell("scale") .. "/scaleBtn/label", "gallery_press")
    w:Text_SetText(Cell("buttons") .. "/count", 0)
    w:Text_SetText(Cell("layout") .. "/addBtn/label", "+")
    w:Text_SetTextId(Cell("tips") .. "/tipBtn/label", "gallery_tip")
    w:Text_SetTextId(Cell("anim") .. "/aniBtn/label", "gallery_play")
    w:Text_SetTextId(Cell("effect") .. "/fxBtn/label", "gallery_burst")
    w:UIToggleGroup_SetCallback(Cell("toggles") .. "/group", function(_, name, isOn)
        if isOn then LuaLog.Info("Sample: gallery toggle " .. name) end
    end)
    w:UISlider_OnValChange(Cell("slider") .. "/bar", function(t, v)
        t.window:Text_SetText(Cell("slider") .. "/value", math.floor(v))
    end)
    w:UISlider_SetVal(Cell("slider") .. "/bar", 40)
    local dropdown = Cell("dropdown") .. "/box"
    w:DropDown_Clear(dropdown)
    for _, option in ipairs({ Say("Knight", "骑士"), Say("Archer", "弓手"), Say("Priest", "牧师") }) do
        w:DropDown_AddOption(dropdown, option)
    end
    w:DropDown_OnValueChange(dropdown, function(_, v) LuaLog.Info("Sample: gallery option " .. v) end)
    w:DropDown_SetValue(dropdown, 0, false)
    w:DropDown_RefreshShownValue(dropdown)
    w:Input_SetPlaceholderText(Cell("input") .. "/field", Say("Your name", "你的名字"))
    w:Image_AutoFillAmountLoop(Cell("fill") .. "/coin", 0, 1, 1.5)
    w:TextCD_BeginSomeTime(Cell("countdown") .. "/cd", CDType.Min2Sec, 90000, "")
    w:UIScrollView_Update(Cell("scrollview") .. "/list/content", 20, "GalleryRow", "row", -1, function(t, item, index)
        t.window:Text_SetTextId(item .. "/text", "gallery_row", index + 1)
    end)
    w:UIPageView_Update(Cell("paging") .. "/pages", #HEROES, 1, "GalleryCard", "card", function(t, item, index)
        t.window:Image_SetImage(item .. "/icon", HEROES[index + 1])
    end)
    w:Text_SetTextId(Cell("gradient") .. "/word", "gallery_word")
    w:Text_SetTextId(Cell("gametips") .. "/band/text", "gallery_running")
    self:Hop()
    self:RunTip()
end

-- The running tip crosses its band from right to left, again and again: the line's box (400 wide, centred on its
-- position) enters at the band's right edge (196) and leaves past its left one.
function Gallery:RunTip()
    local line = Cell("gametips") .. "/band/text"
    self.window:SetAnchoredPosition(line, 196 + 200, 0)
    self.window:Kinetra_Move(line, 6, -200, 0, 0, function(t) t:RunTip() end)
end

-- The sprite numbers count on while the gallery is open.
function Gallery:Count()
    self.number = self.number or 0
    self.window:UISpriteNums_SetNum(Cell("numbers") .. "/num", self.number)
    self.number = (self.number + 7) % 1000
    Timer.After(500, function() if self.open then self:Count() end end)
end

-- The coin hops on the curve of its own component, up and back down.
function Gallery:Hop()
    local ball = Cell("curve") .. "/ball"
    self.window:Kinetra_MoveY(ball, -10, 0.7, EASE_CUSTOM, function(t)
        t.window:Kinetra_MoveY(ball, -40, 0.5, 0, function(t2) t2:Hop() end)
    end)
end

function Gallery:OnOpen()
    self.open = true
    self:Count()
    LuaLog.Info("Sample: the gallery is open")
end

function Gallery:OnClick(name)
    local w = self.window
    SoundMgr.PlaySound(SOUND_CLICK)
    if name == "tapBtn" then
        self.taps = self.taps + 1
        w:Text_SetText(Cell("buttons") .. "/count", self.taps)
    elseif name == "addBtn" then
        self.shown = self.shown % 3 + 1
        for i = 0, 2 do w:SetActive(Cell("layout") .. "/row/i" .. i, i < self.shown) end
        w:UIHoriLayourGroup_Sort(Cell("layout") .. "/row")
    elseif name == "tipBtn" then
        self.tips = (self.tips or 0) + 1
        w:Toast_ShowErrorTips(Cell("tips") .. "/toasts", self.tips, Say("Tip ", "提示 ") .. self.tips, 0, 0)
    elseif name == "aniBtn" then
        w:PlayAni("Bounce")
    elseif name == "fxBtn" then
        w:PlayEffect(Cell("effect") .. "/fxBtn", FX_SPARKLE)
    elseif name == "closeBtn" then
        self.open = false
        UIMgr.HideUI(w.uiName, false)
    end
    LuaLog.Info("Sample: gallery " .. name)
end

function Gallery:OnEvent(record)
    if record.eventType == UIEventType.Click then self:OnClick(record.fromName:match("[^/]+$")) end
end

return Gallery
