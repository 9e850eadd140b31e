-- The hall: coins, paged news, the hero list, the line-up filled by drag and drop, a free chest on a countdown, a
-- rewarded ad whose coins fly into the purse, the settings and the way into battle.
local Toast = require("ui.toast")
local Heroes = require("game.hall.heroes")

UI.Register("Gallery", require("game.hall.gallery"))

local Hall = {}

local SOUND_CLICK, SOUND_CONFIRM, SOUND_MUSIC = 1, 2, 5
local FX_COIN = 1

local AD_ID, AD_COINS = 1, 50
local CHEST_MS, CHEST_COINS = 20000, 20
local SLOTS = 3

-- Set by the game: called with the line-up (hero keys by slot) when the battle button is pressed.
Hall.onBattle = nil
-- The profile of the login: { name, greeting, online }.
Hall.profile = { name = "Ash", online = false }

local music = nil

local function CardPath(hero) return "heroesPanel/heroList/" .. hero.key end

function Hall:OnLoad()
    local w = self.window
    local profile = Hall.profile
    self.lineup = {}
    self.coins = SaveHelper.GetLocalInt(profile.name, "coins", 100)
    w:Text_SetText("topBar/playerName", profile.name)
    w:Text_SetText("topBar/coins", self.coins)
    if profile.greeting then
        w:Text_SetText("greeting", profile.greeting)
    else
        w:Text_SetTextId("greeting", "hall_greeting_offline")
    end
    self:ShowNews(require("game.news"))
    w:Text_SetTextId("heroesPanel/heroesTitle", "hall_heroes")
    for _, hero in ipairs(Heroes) do
        w:Text_SetTextId(CardPath(hero) .. "/name", hero.name)
        w:Text_SetTextId(CardPath(hero) .. "/role", hero.role)
        w:RegisterEvent(UIEventType.BeginDragDrop, CardPath(hero))
        w:RegisterEvent(UIEventType.EndDragDrop, CardPath(hero))
    end
    w:Text_SetTextId("lineupPanel/lineupTitle", "hall_lineup")
    w:Text_SetTextId("chestPanel/chestLabel", "hall_chest")
    w:Text_SetTextId("adBtn/adLabel", "hall_ad", AD_COINS)
    w:Text_SetTextId("battleBtn/label", "hall_battle")
    w:Text_SetTextId("version", "hall_version", LuaHelper.GetVersionDesc(), LuaHelper.GetResCodeDesc())
    for _, name in ipairs({ "topBar/settingsBtn", "topBar/galleryBtn", "adBtn", "chestPanel", "battleBtn" }) do
        w:RegisterEvent(UIEventType.Click, name)
    end
    -- The countdown calls its completion function with nothing.
    w:TextCD_OnComplete("chestPanel/chestCD", function() self:OnChestReady() end)
    self:StartChest()
    EventMgr.Register(EventId.EventAdOpening, self, function(_, _, id)
        LuaLog.Info("Sample: ad " .. id .. " opened")
    end)
    EventMgr.Register(EventId.EventAdReward, self, function(t, _, id) t:OnAdRewarded(id) end)
    EventMgr.Register(EventId.EventAdClosed, self, function(t, _, id)
        LuaLog.Info("Sample: ad " .. id .. " closed")
        t.window:Button_SetInteractbale("adBtn", true)
    end)
end

function Hall:OnOpen()
    LuaLog.Info("Sample: the hall is open")
    if not music then music = SoundMgr.PlaySound(SOUND_MUSIC) end
end

-- The news banner pages through the news line and two lines of the game's own, one a page, with a dot for each;
-- a swipe turns it. Fresh news (from a resource update) stands out in gold with its own colour; the packaged line
-- is quiet.
local NEWS_PAGES = { "news_chest", "news_ad" }

function Hall:ShowNews(news)
    local lines = { MultiLangMgr.GetCurrentLang() == LangType.Chinese and news.cn or news.en }
    for _, id in ipairs(NEWS_PAGES) do lines[#lines + 1] = id end
    self.window:UIPageView_SetUpdateRectHandler("newsBanner", function(_, page, pages)
        LuaLog.Info("Sample: news page " .. page .. " of " .. pages)
    end)
    self.window:UIPageView_Update("newsBanner", #lines, 1, "NewsPage", "news", function(t, item, index)
        local w = t.window
        local fresh = index == 0 and news.fresh
        if index == 0 then
            w:Text_SetText(item .. "/text", lines[1])
        else
            w:Text_SetTextId(item .. "/text", lines[index + 1])
        end
        w:Image_SetImage(item, fresh and "btn_gold" or "panel_dark")
        w:Text_SetColor(item .. "/text", fresh and "#5A3208" or "#A8C0D8")
    end)
end

function Hall:SetCoins(coins)
    self.coins = coins
    SaveHelper.SaveLocal(Hall.profile.name, "coins", coins)
    self.window:Text_SetText("topBar/coins", coins)
end

-- Coins fly from a widget into the purse; the count goes up when the last one lands.
function Hall:FlyCoins(from, amount, textId)
    RewardFlyMgr.BeginFlyFromUI(FX_COIN, self.window, from, self.window, "topBar/coinIcon", 0.7, 8, function()
        self:SetCoins(self.coins + amount)
        Toast.Show(textId, amount)
    end)
end

function Hall:StartChest()
    self.chestReady = false
    self.window:Text_SetColor("chestPanel/chestCD", "#B23A32")
    self.window:TextCD_BeginSomeTime("chestPanel/chestCD", CDType.Min2Sec, CHEST_MS, "")
end

function Hall:OnChestReady()
    self.chestReady = true
    self.window:Text_SetTextIdAndColor("chestPanel/chestCD", "hall_chest_ready", "#2F8A4C")
    LuaLog.Info("Sample: the chest is ready")
end

function Hall:OnAdRewarded(id)
    if id ~= AD_ID then return end
    LuaLog.Info("Sample: ad " .. id .. " rewarded")
    self:FlyCoins("adBtn", AD_COINS, "toast_reward")
end

function Hall:OnClick(name)
    SoundMgr.PlaySound(SOUND_CLICK)
    if name == "topBar/settingsBtn" then
        UI.Open("Settings")
    elseif name == "topBar/galleryBtn" then
        UI.Open("Gallery")
    elseif name == "adBtn" then
        if AdsMgr.ShowRewardedAds(AD_ID) then
            self.window:Button_SetInteractbale("adBtn", false)
        else
            Toast.Show("toast_ad_failed")
        end
    elseif name == "chestPanel" and self.chestReady then
        SoundMgr.PlaySound(SOUND_CONFIRM)
        self:FlyCoins("chestPanel/chest", CHEST_COINS, "toast_chest")
        self:StartChest()
    elseif name == "battleBtn" then
        local lineup = {}
        for slot = 1, SLOTS do
            if self.lineup[slot] then lineup[#lineup + 1] = self.lineup[slot].key end
        end
        if #lineup == 0 then
            Toast.Show("toast_lineup_empty")
            return
        end
        LuaLog.Info("Sample: battle clicked with " .. table.concat(lineup, ", "))
        Hall.onBattle(lineup)
    end
end

-- A hero card dropped on a slot (or on the hero already in it) takes that slot.
function Hall:OnDrop(record)
    local hero
    for _, h in ipairs(Heroes) do
        if CardPath(h) == record.fromName then hero = h end
    end
    local slot = tonumber((record.toName or ""):match("slot(%d+)"))
    if not hero or not slot or record.uiName ~= self.window.uiName then return end
    for other = 1, SLOTS do
        if self.lineup[other] == hero then
            self.lineup[other] = nil
            self.window:SetActive("lineupPanel/slot" .. other .. "/icon", false)
        end
    end
    self.lineup[slot] = hero
    local icon = "lineupPanel/slot" .. slot .. "/icon"
    self.window:Image_SetImageAndActive(icon, hero.sprite)
    SoundMgr.PlaySound(SOUND_CONFIRM)
    LuaLog.Info("Sample: " .. hero.key .. " in slot " .. slot)
    Toast.Show(hero.name .. "_joins")
end

function Hall:OnEvent(record)
    if record.eventType == UIEventType.Click then
        self:OnClick(record.fromName)
    elseif record.eventType == UIEventType.BeginDragDrop then
        LuaLog.Info("Sample: dragging " .. record.fromName)
    elseif record.eventType == UIEventType.EndDragDrop then
        self:OnDrop(record)
    end
end

return Hall
