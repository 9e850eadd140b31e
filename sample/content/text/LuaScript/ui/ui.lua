-- The window side of the scripts. The host calls the functions starting with "_" and UI.CloseUIAni and UI.DestroyUI
-- by name; the game opens windows with UI.Open and gives each template its logic with UI.Register.
local UI = { windows = {}, classes = {} }

-- A window's logic: a table of optional OnLoad(isMain), OnOpen(), OnEvent(record), OnDestroy() methods; each window
-- gets a table of its own that reads the class's methods, with `window` (the host's window) and `name`.
function UI.Register(resName, class)
    UI.classes[resName] = class
end

local function make(window, parent)
    local class = UI.classes[window.uiResName] or {}
    local t = setmetatable({ window = window, name = window.uiName, parent = parent }, { __index = class })
    if not parent then UI.windows[window.uiName] = t end
    return t
end

function UI._CreateLuaUI(window) return make(window, nil) end
function UI._CreateChildLuaUI(window, parentTable) return make(window, parentTable) end

function UI._OnUILoadEnd(t, isMain)
    if t.OnLoad then t:OnLoad(isMain) end
end

function UI._UIOpenComplete(t)
    if t.OnOpen then t:OnOpen() end
end

function UI._OnUIEvent(t, record)
    if t.OnEvent then t:OnEvent(record) end
end

-- The host asks to close a shown window; without an animation of its own it is hidden at once.
function UI.CloseUIAni(name, isSilent)
    UIMgr.HideUI(name, isSilent)
end

-- The host hands over a window that it no longer keeps.
function UI.DestroyUI(name)
    local t = UI.windows[name]
    UI.windows[name] = nil
    if t and t.OnDestroy then t:OnDestroy() end
    UIMgr.DestroyUI(name)
end

-- Loads the window when needed and shows it.
function UI.Open(resName)
    if not UI.windows[resName] then UIMgr.CreateUI(resName, "", true) end
    UIMgr.ShowUI(resName, false, -1, -1)
end

return UI
