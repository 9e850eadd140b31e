---@meta
-- Written by `stage-pack docs` from the bindings; do not edit.

--- A 64-bit signed integer: LuaJIT's int64_t cdata (`1LL`), for values beyond 2^53. Arithmetic and comparisons
--- work.
---@class int64

--- A 64-bit unsigned integer: LuaJIT's uint64_t cdata (`1ULL`).
---@class uint64

---@alias HostCallback userdata A callback that the client handed to Lua: it can only be handed back.

---@class Vector2
---@field x number
---@field y number
Vector2 = {}
---@return Vector2
function Vector2.New(x, y) end
---@return number
function Vector2.Dot(a, b) end
---@return number
function Vector2.Magnitude(a) end
---@return number
function Vector2.Distance(a, b) end
---@return Vector2
function Vector2.Normalize(a) end

---@class Vector3
---@field x number
---@field y number
---@field z number
Vector3 = {}
---@return Vector3
function Vector3.New(x, y, z) end
---@return number
function Vector3.Dot(a, b) end
---@return number
function Vector3.Magnitude(a) end
---@return number
function Vector3.Distance(a, b) end
---@return Vector3
function Vector3.Normalize(a) end

---@class AdsMgr
AdsMgr = {}

---@param id integer
---@return boolean
function AdsMgr.ShowRewardedAds(id) end

---@class BillboardMgr
BillboardMgr = {}

---@param id integer
---@param uiName string
---@param active boolean
function BillboardMgr.SetElementActive(id, uiName, active) end

---@param id integer
---@param uiName string
---@param text string
function BillboardMgr.SetElementText(id, uiName, text) end

---@param id integer
---@param uiName string
---@param startTime integer
---@param endTime integer
---@param isReverse boolean
---@param onComplete? fun()
function BillboardMgr.BeginAutoFillMount(id, uiName, startTime, endTime, isReverse, onComplete) end

---@param id integer
---@param uiName string
function BillboardMgr.StopAutoFillMount(id, uiName) end

---@param id integer
---@param uiName string
---@param endTime integer
---@param format string
function BillboardMgr.BeginAutoCoundown(id, uiName, endTime, format) end

---@param id integer
---@param fxId integer
function BillboardMgr.PlayEffect(id, fxId) end

---@param id integer
---@param fxId integer
function BillboardMgr.StopEffect(id, fxId) end

---@enum EventId
EventId = {
    EventInitStateChange = 1,
    EventGameInitSucc = 5151,
    EventCloseGameInitPanel = 5153,
    EventLaunchPanelClosed = 5308,
    EventPauseGame = 5301,
    EventResumeGame = 5302,
    EventPauseChanged = 5303,
    EventQuitGame = 5307,
    EventLogoutGame = 5152,
    EventNetLuaMsg = 5001,
    EventNetConnected = 5002,
    EventNetClosed = 5003,
    EventNetConnectError = 5004,
    EventServerHeartBeat = 5309,
    EventSwitchScene = 5051,
    EventSceneSwitchBegin = 5055,
    EventSceneLoadingShow = 5056,
    EventLoadingShowComplete = 5057,
    EventSceneUnloadBegin = 5052,
    EventSceneLoaded = 5054,
    EventSceneReady = 5058,
    EventSceneSwitched = 5053,
    EventCullingMaskChanged = 3,
    EventJoystickStart = 5201,
    EventJoystickMove = 5202,
    EventJoystickEnd = 5203,
    EventTwoFingerMove = 5204,
    EventUIOpened = 5101,
    EventUIMgrInited = 5108,
    EventAdOpening = 5305,
    EventAdReward = 5304,
    EventAdClosed = 5306,
    EventAvatarCreateBegin = 5210,
    EventAvatarCreating = 61,
    EventAvatarCreated = 5209,
    EventEntityDead = 5212,
    EventAvatarDead = 5205,
    EventBeginEntityAI = 5213,
    EventDeactiveEntityAI = 5214,
    EventEntityDodged = 104,
    EventEntityCured = 105,
    EventChildBuildingAdded = 5215,
    EventActorUnloaded = 53,
}

---@enum UIEventType
UIEventType = {
    Click = 1,
    Hover = 2,
    Press = 3,
    LongPress = 4,
    BeginDrag = 5,
    Drag = 6,
    EndDrag = 7,
    BeginDragDrop = 8,
    EndDragDrop = 9,
    Url = 10,
    DoubleClick = 11,
}

---@enum UISoundEventType
UISoundEventType = {
    None = 0,
    SoundOnClick = 1,
    SoundOnSubmit = 2,
    SoundOnHover = 3,
    SoundOnPress = 4,
    SoundOnLongPress = 5,
    SoundOnSelect = 6,
    SoundOnScroll = 7,
    SoundOnBeginDrag = 8,
    SoundOnDrag = 9,
    SoundOnEndDrag = 10,
    SoundOnDrop = 11,
    SoundOnBeginDragDrop = 12,
    SoundOnEndDragDrop = 13,
    SoundOnInputChanged = 14,
    SoundOnDropDownChanged = 15,
    SoundOnUrl = 16,
    SoundOnDoubleClick = 17,
    SoundOnToggeClick = 18,
}

---@enum UILayerType
UILayerType = {
    Billboard = 1,
    Inter = 2,
    Home = 3,
    Normal = 4,
    Info = 5,
    Popup = 6,
    Tips = 7,
    Loading = 8,
    Drag = 9,
    Debug = 10,
}

---@enum UIDestroyType
UIDestroyType = {
    Normal = 0,
    Never = 1,
    AfterClose = 2,
}

---@enum UIState
UIState = {
    None = 0,
    Show = 1,
    Showing = 2,
    Hide = 3,
    Hiding = 4,
}

---@enum UIRaycastEventType
UIRaycastEventType = {
    All = 0,
    NotAnswer = 1,
    NotDragging = 2,
}

---@enum CDType
CDType = {
    None = 0,
    SecEx = 1,
    Min2Sec = 2,
    Hour2Min2Sec = 3,
    Sec2Millisecond = 4,
    Sec = 5,
}

---@enum UIAniType
UIAniType = {
    Dummy = 0,
    Move = 1,
    Scale = 2,
    Rotate = 3,
    Alpha = 4,
    Color = 5,
    Active = 6,
    InActive = 7,
    Fill = 8,
    Sound = 9,
    Effect = 10,
    SetMask = 11,
}

---@enum UIAniMethod
UIAniMethod = {
    Linear = 0,
    OutQuad = 1,
    InQuad = 2,
    InBounce = 3,
    OutBounce = 4,
    AnimationCurve = 5,
    InBack = 6,
    OutBack = 7,
    InOutQuart = 8,
    InOutBounce = 9,
    InOutElastic = 10,
    InOutExpo = 11,
    InOutSine = 12,
    InOutQuint = 13,
    Spring = 14,
    Shake = 15,
}

---@enum UIAniLoopType
UIAniLoopType = {
    Once = 0,
    PingPong = 1,
    Loop = 2,
}

---@enum UIAnimLangType
UIAnimLangType = {
    Common = 0,
    Arabic = 1,
    NotArabic = 2,
}

---@enum KinetraType
KinetraType = {
    notUsed = 0,
    linear = 1,
    easeOutQuad = 2,
    easeInQuad = 3,
    easeInOutQuad = 4,
    easeInCubic = 5,
    easeOutCubic = 6,
    easeInOutCubic = 7,
    easeInQuart = 8,
    easeOutQuart = 9,
    easeInOutQuart = 10,
    easeInQuint = 11,
    easeOutQuint = 12,
    easeInOutQuint = 13,
    easeInSine = 14,
    easeOutSine = 15,
    easeInOutSine = 16,
    easeInExpo = 17,
    easeOutExpo = 18,
    easeInOutExpo = 19,
    easeInCirc = 20,
    easeOutCirc = 21,
    easeInOutCirc = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
    easeSpring = 32,
    easeShake = 33,
    punch = 34,
    once = 35,
    clamp = 36,
    pingPong = 37,
    animationCurve = 38,
}

---@enum LangType
LangType = {
    Default = 0,
    Chinese = 1,
    English = 2,
    Arabic = 3,
}

---@enum GameInitState
GameInitState = {
    NotInit = 0,
    InitFailed = 1,
    InitBase = 2,
    InitLaunchUI = 3,
    InitRes = 4,
    InitLua = 5,
    InitNet = 6,
    InitLang = 7,
    InitUI = 8,
    InitLogic = 9,
    Init3rd = 10,
    InitSucc = 11,
}

---@enum EntityType
EntityType = {
    None = 0,
    Avatar = 1,
    Hero = 2,
    Monster = 3,
    SceneObj = 4,
    Preview = 5,
    Building = 6,
    Trap = 7,
    Count = 8,
}

---@class EntityLoader
EntityLoader = {}

---@return EntityLoader
function EntityLoader.New() end

---@return EntityLoader
function EntityLoader.BeginLoad() end

---@return EntityLoader
function EntityLoader:Begin() end

---@param eType integer
---@param cfgId integer
---@param level integer
---@param campType integer
---@return EntityLoader
function EntityLoader:SetBaseAttrs(eType, cfgId, level, campType) end

---@param x number
---@param y number
---@param z number
---@return EntityLoader
function EntityLoader:SetPos(x, y, z) end

---@param x number
---@param y number
---@param z number
---@return EntityLoader
function EntityLoader:SetRotation(x, y, z) end

---@param x number
---@param y number
---@param z number
---@return EntityLoader
function EntityLoader:SetAIMoveForward(x, y, z) end

---@param x1 number
---@param y1 number
---@param z1 number
---@param x2 number
---@param y2 number
---@param z2 number
---@return EntityLoader
function EntityLoader:SetPosAndRotation(x1, y1, z1, x2, y2, z2) end

---@return EntityLoader
---@overload fun(self: EntityLoader, sortingLayer: string, soringOrder: integer): EntityLoader
function EntityLoader:SetAsSpriteAsset() end

---@param val boolean
---@return EntityLoader
function EntityLoader:SetBindCam(val) end

---@return integer
function EntityLoader:Load() end

---@class EventMgr
EventMgr = {}

---@param evId integer
function EventMgr.Notify(evId) end

---@param evId integer
---@overload fun(evId: integer, value: integer)
---@overload fun(evId: integer, value: boolean)
---@overload fun(evId: integer, value: int64)
---@overload fun(evId: integer, value: uint64)
---@overload fun(evId: integer, value: string)
---@overload fun(evId: integer, value: any)
---@overload fun(evId: integer, first: number, second: number)
function EventMgr.NotifyFromLua(evId) end

---@param evId integer
---@param handler HostCallback
---@overload fun(evId: integer, handler: fun(evId: integer, ...: any))
---@overload fun(evId: integer, self: table, handler: fun(self: table, evId: integer, ...: any))
function EventMgr.Register(evId, handler) end

---@param evId integer
---@param handler HostCallback
---@overload fun(evId: integer, handler: fun(evId: integer, ...: any))
function EventMgr.UnRegister(evId, handler) end

---@param evId integer
function EventMgr.UnRegisterId(evId) end

function EventMgr.UnRegisterAll() end

---@class LuaFuncInject
LuaFuncInject = {}

---@param name string
---@param func fun(...: any): any
---@overload fun(name: string)
function LuaFuncInject.RegisterFunc(name, func) end

---@class LuaOptimizeTimer
---@field nowTime number
LuaOptimizeTimer = {}

---@param func fun(time: integer)
function LuaOptimizeTimer.Init(func) end

---@class LuaLog
LuaLog = {}

---@param varLog string
function LuaLog.Dbg(varLog) end

---@param varLog string
function LuaLog.Info(varLog) end

---@param varLog string
function LuaLog.Warn(varLog) end

---@param varLog string
function LuaLog.Err(varLog) end

---@class LuaHelper
---@field isDebug boolean
---@field isEditor boolean
---@field platform integer
---@field platformName string
LuaHelper = {}

---@return string
function LuaHelper.GetVersionDesc() end

---@return string
function LuaHelper.GetResCodeDesc() end

---@return string
function LuaHelper.GetUniqueRid() end

---@class Rid
Rid = {}

---@return string
function Rid.NewRid() end

---@class MiniMapMgr
MiniMapMgr = {}

---@param ui UIBehaviour
---@param containerName string
function MiniMapMgr.InitMimiMapUI(ui, containerName) end

function MiniMapMgr.CloseMiniMapUI() end

---@class MultiLangMgr
---@field DevicesLanguage integer
MultiLangMgr = {}

---@return integer
function MultiLangMgr.GetCurLangType() end

---@return string
function MultiLangMgr.GetCurrentLangSuffix() end

---@return integer
function MultiLangMgr.GetCurrentLang() end

---@class NetMgr
NetMgr = {}

---@param host string
---@param port integer
---@param onConnected fun()
---@param onDisconnected fun(code: integer)
---@return boolean
function NetMgr.Start(host, port, onConnected, onDisconnected) end

---@param errorCode? integer
function NetMgr.Disconnect(errorCode) end

---@param buff string
function NetMgr.Send(buff) end

---@param onConnected fun()
---@param onDisconnected fun(code: integer)
function NetMgr.SetConnectHandlers(onConnected, onDisconnected) end

function NetMgr.Quit() end

---@return boolean
function NetMgr.IsConnected() end

---@return integer
function NetMgr.GetLatency() end

---@class RewardFlyMgr
RewardFlyMgr = {}

---@param fxId integer
---@param entityRid integer
---@param xOffset number
---@param yOffset number
---@param dstUI UIBehaviour
---@param dstUIName string
---@param flyTime number
---@param num integer
---@param onComplete? fun(id: integer)
---@return integer
function RewardFlyMgr.BeginFlyFromEntity(fxId, entityRid, xOffset, yOffset, dstUI, dstUIName, flyTime, num, onComplete) end

---@param fxId integer
---@param srcUI UIBehaviour
---@param srcUIName string
---@param dstUI UIBehaviour
---@param dstUIName string
---@param flyTime number
---@param num integer
---@param onComplete? fun(id: integer)
---@return integer
function RewardFlyMgr.BeginFlyFromUI(fxId, srcUI, srcUIName, dstUI, dstUIName, flyTime, num, onComplete) end

---@param fxId integer
---@param x number
---@param y number
---@param dstUI UIBehaviour
---@param dstUIName string
---@param flyTime number
---@param num integer
---@param onComplete? fun(id: integer)
---@param onOneComplete? fun(id: integer, landed: integer, isLast: boolean)
---@return integer
function RewardFlyMgr.BeginFlyFromPos(fxId, x, y, dstUI, dstUIName, flyTime, num, onComplete, onOneComplete) end

---@param fxId integer
---@param id integer
function RewardFlyMgr.StopFlyEffect(fxId, id) end

---@class SaveHelper
SaveHelper = {}

---@param field string
---@param value number
---@overload fun(field: string, value: string)
function SaveHelper.Save(field, value) end

---@param field string
---@return integer
---@overload fun(field: string, defVal: integer): integer
function SaveHelper.GetInt(field) end

---@param field string
---@return number
---@overload fun(field: string, defVal: number): number
function SaveHelper.GetFloat(field) end

---@param field string
---@return string
---@overload fun(field: string, defVal: string): string
function SaveHelper.GetString(field) end

---@param userId string
---@param field string
---@param value number
---@overload fun(userId: string, field: string, value: string)
function SaveHelper.SaveLocal(userId, field, value) end

---@param userId string
---@param field string
---@return integer
---@overload fun(userId: string, field: string, defVal: integer): integer
function SaveHelper.GetLocalInt(userId, field) end

---@param userId string
---@param field string
---@return number
---@overload fun(userId: string, field: string, defVal: number): number
function SaveHelper.GetLocalFloat(userId, field) end

---@param userId string
---@param field string
---@return string
---@overload fun(userId: string, field: string, defVal: string): string
function SaveHelper.GetLocalString(userId, field) end

---@class SceneMgr
SceneMgr = {}

---@param speed number
function SceneMgr.BeginCamHorizontalSlider(speed) end

function SceneMgr.StopCamHorizontalSlider() end

---@return EntityLoader
function SceneMgr.BeginLoadEntity() end

---@param rid integer
function SceneMgr.ActiveEntityAI(rid) end

---@param rid integer
function SceneMgr.DeactiveEntityAI(rid) end

---@param rid integer
function SceneMgr.ActiveBuilding(rid) end

---@param rid integer
function SceneMgr.DeactiveBuilding(rid) end

function SceneMgr.StopAllEntityBehaviours() end

function SceneMgr.PlayWin4AllHeros() end

function SceneMgr.PlayWin4AllMonsters() end

---@param entityType integer
---@param onClick fun(...: any)
function SceneMgr.RegisterClicked(entityType, onClick) end

---@param rid integer
---@param aniName string
---@return boolean
function SceneMgr.PlayAnim(rid, aniName) end

---@param sceneId integer
function SceneMgr.SwitchScene(sceneId) end

---@return boolean
function SceneMgr.IsSwitchingScene() end

---@class SoundMgr
SoundMgr = {}

---@param soundId integer
---@param isAsync? boolean
---@return integer
function SoundMgr.PlaySound(soundId, isAsync) end

---@param uniqueId integer
function SoundMgr.StopSound(uniqueId) end

---@param val number
function SoundMgr.SetSoundVolume(val) end

---@param val number
function SoundMgr.SetMusicVolume(val) end

---@class TimeMgr
---@field clientStartup number
---@field realClientStartup number
---@field serverTimeZone integer
---@field serverMillisecond number
---@field serverSecond integer
---@field clientUnixUtcDateTime number
TimeMgr = {}

---@param type integer
function TimeMgr.OnLogoutGame(type) end

function TimeMgr.Update() end

---@class UIBase
---@field uiName string
---@field uiResName string
---@field uiClass string
---@field rootPath string
---@field onOrderUpdated fun(t: table)
UIBase = {}

---@param visible boolean
function UIBase:SetActive(visible) end

---@return boolean
function UIBase:IsActive() end

---@return boolean
function UIBase:IsActiveSelf() end

---@return boolean
function UIBase:IsActiveInHierarchy() end

---@return boolean
function UIBase:IsTemporaryHide() end

---@param x number
---@param y number
---@return boolean
function UIBase:ShowUIAtPosWhenActive(x, y) end

function UIBase:BeginDestroy() end

---@return string
function UIBase:GetSortingLayer() end

---@return integer
function UIBase:GetSortingOrder() end

---@param name string
---@return boolean
function UIBase:HasChildUI(name) end

---@param name string
function UIBase:HideChilds(name) end

---@param name string
function UIBase:ShowChilds(name) end

---@param name string
function UIBase:DestroyUIElement(name) end

---@param name string
function UIBase:DestroyChildUI(name) end

---@param parentName string
---@param cfgName string
---@param name string
function UIBase:AddNewChildNow(parentName, cfgName, name) end

---@param uiName string
---@param index integer
---@return string
function UIBase:GetSibingIndexName(uiName, index) end

---@param uiName string
function UIBase:SetAsLastSibling(uiName) end

---@param uiName string
function UIBase:SetAsFirstSibling(uiName) end

---@param uiName string
---@param index integer
function UIBase:SetSiblingIndex(uiName, index) end

---@return number
---@overload fun(self: UIBase, uiName: string): number
function UIBase:GetRectWidth() end

---@return number
---@overload fun(self: UIBase, uiName: string): number
function UIBase:GetRectHeight() end

---@param uiName string
---@return Vector2
function UIBase:GetRectSize(uiName) end

---@param uiName string
---@return Vector2
function UIBase:GetSizeDelta(uiName) end

---@param uiName string
---@return number
function UIBase:GetSizeDeltaX(uiName) end

---@param uiName string
---@return number
function UIBase:GetSizeDeltaY(uiName) end

---@param uiName string
---@param x number
---@param y number
---@overload fun(self: UIBase, uiName: string, size: Vector2)
function UIBase:SetSizeDelta(uiName, x, y) end

---@param uiName string
---@param x number
function UIBase:SetSizeDeltaX(uiName, x) end

---@param uiName string
---@param y number
function UIBase:SetSizeDeltaY(uiName, y) end

---@param uiName string
---@param scaleX number
---@param scaleY number
function UIBase:ScaleSizeDelta(uiName, scaleX, scaleY) end

---@param uiName string
---@param x number
---@param y number
function UIBase:AddSizeDelta(uiName, x, y) end

---@param uiName string
---@param top number
function UIBase:SetSizeDeltaTop(uiName, top) end

---@param uiName string
---@param y number
function UIBase:SetOffsetTop(uiName, y) end

---@param uiName string
---@param y number
function UIBase:SetOffsetBottom(uiName, y) end

---@param uiName string
---@param width number
function UIBase:SetWidthWithCurrentAnchors(uiName, width) end

---@param uiName string
---@param height number
function UIBase:SetHeightWithCurrentAnchors(uiName, height) end

---@param uiName string
---@return Vector2
function UIBase:GetAnchoredPosition(uiName) end

---@param uiName string
---@param x number
---@param y number
---@overload fun(self: UIBase, uiName: string, pos: Vector2)
function UIBase:SetAnchoredPosition(uiName, x, y) end

---@param uiName string
---@param x number
function UIBase:SetAnchoredPositionX(uiName, x) end

---@param uiName string
---@param y number
function UIBase:SetAnchoredPositionY(uiName, y) end

---@param uiName string
---@return Vector3
function UIBase:GetAnchoredPosition3D(uiName) end

---@param uiName string
---@param pos Vector3
function UIBase:SetAnchoredPosition3D(uiName, pos) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetUIPosByWorld(uiName, x, y, z) end

---@param x number
---@param y number
---@param z number
---@return Vector3
function UIBase:GetUIPosByWorld(x, y, z) end

---@param uiName string
---@return Vector3
function UIBase:GetPosition(uiName) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetPosition(uiName, x, y, z) end

---@param uiName string
---@param targetName string
function UIBase:SetPositionForTarget(uiName, targetName) end

---@param uiName string
---@return Vector3
function UIBase:GetLocalPosition(uiName) end

---@param uiName string
---@param x number
---@param y number
---@param z number
---@overload fun(self: UIBase, uiName: string, pos: Vector3)
function UIBase:SetLocalPosition(uiName, x, y, z) end

---@param uiName string
---@param x number
function UIBase:SetLocalPositionX(uiName, x) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:AddLocalPosition(uiName, x, y, z) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetRotation(uiName, x, y, z) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetLocalRotation(uiName, x, y, z) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetScale(uiName, x, y, z) end

---@param uiName string
---@param x number
---@param y number
---@param z number
function UIBase:SetLocalScale(uiName, x, y, z) end

---@param childUiName string
---@param parentUiName string
function UIBase:SetParent(childUiName, parentUiName) end

---@param uiName string
---@param x number
---@param y number
---@param z number
---@return Vector3
function UIBase:TransformPoint(uiName, x, y, z) end

---@param uiName string
---@param x number
---@param y number
---@param z number
---@param xOffset number
---@param yOffset number
---@return Vector3
function UIBase:InverseTransformPoint(uiName, x, y, z, xOffset, yOffset) end

---@param targetUiName string
---@param transUiName string
---@param x number
---@param y number
---@param z number
---@return Vector3
function UIBase:GetInverseTransformPointAssignTier(targetUiName, transUiName, x, y, z) end

---@param uiName string
---@return Vector3
function UIBase:InverseTransformPoint2UIRoot(uiName) end

---@param uiName string
---@return Vector3
function UIBase:InverseTransformCenterPoint2UIRoot(uiName) end

---@param srcUIName string
---@param dstUIName string
---@return Vector3
function UIBase:InverseTransformPoint2AnotherUI(srcUIName, dstUIName) end

---@class UIBehaviour : UIBase
UIBehaviour = {}

---@overload fun(self: UIBehaviour, alpha: number, isThrough: boolean, isClose: boolean)
function UIBehaviour:SetMask() end

function UIBehaviour:RemoveMask() end

---@param func fun(t?: table)
function UIBehaviour:SetMaskCloseFunc(func) end

---@param type integer
---@param name string
function UIBehaviour:RegisterEvent(type, name) end

---@param type integer
---@param name string
function UIBehaviour:RemoveEvent(type, name) end

---@param name string
function UIBehaviour:CancelDragDrop(name) end

---@return boolean
function UIBehaviour:IsRespondClickEvents() end

---@param uiName string
---@param text string
function UIBehaviour:Text_SetBaseText(uiName, text) end

---@param uiName string
---@param text string
---@overload fun(self: UIBehaviour, uiName: string, number: number)
function UIBehaviour:Text_SetText(uiName, text) end

---@param uiName string
---@param textId string
---@overload fun(self: UIBehaviour, uiName: string, textId: string, a0: any)
---@overload fun(self: UIBehaviour, uiName: string, textId: string, a0: any, a1: any)
---@overload fun(self: UIBehaviour, uiName: string, textId: string, a0: any, a1: any, a2: any)
function UIBehaviour:Text_SetTextId(uiName, textId) end

---@param uiName string
---@param textId string
---@param color string
function UIBehaviour:Text_SetTextIdAndColor(uiName, textId, color) end

---@param uiName string
---@param textId string
function UIBehaviour:Text_SetTextIdAndResetColor(uiName, textId) end

---@param uiName string
---@param text string
---@param color string
---@overload fun(self: UIBehaviour, uiName: string, number: number, color: string)
function UIBehaviour:Text_SetTextAndColor(uiName, text, color) end

---@param uiName string
---@param text string
---@overload fun(self: UIBehaviour, uiName: string, number: number)
function UIBehaviour:Text_SetTextAndResetColor(uiName, text) end

---@param uiName string
---@param hex string
function UIBehaviour:Text_SetColor(uiName, hex) end

---@param uiName string
function UIBehaviour:Text_ResetColor(uiName) end

---@param uiName string
---@param textColor string
---@param outlineColor string
function UIBehaviour:Text_SetTextAndOutlineColor(uiName, textColor, outlineColor) end

---@param uiName string
---@param color string
function UIBehaviour:Text_SetOutlineColor(uiName, color) end

---@param uiName string
---@param enabled boolean
function UIBehaviour:Text_SetOutlineEnabled(uiName, enabled) end

---@param uiName string
---@param resId integer
---@overload fun(self: UIBehaviour, uiName: string, sprite: string)
function UIBehaviour:Image_SetImage(uiName, resId) end

---@param uiName string
---@param resId integer
---@overload fun(self: UIBehaviour, uiName: string, sprite: string)
function UIBehaviour:Image_SetImageAndActive(uiName, resId) end

---@param uiName string
---@param resId integer
---@param isGray boolean
---@param saturation? number
---@overload fun(self: UIBehaviour, uiName: string, sprite: string, isGray: boolean, saturation?: number)
function UIBehaviour:Image_SetImageAndGray(uiName, resId, isGray, saturation) end

---@param uiName string
---@param isGray boolean
---@overload fun(self: UIBehaviour, uiName: string, saturation: number)
function UIBehaviour:Image_SetGray(uiName, isGray) end

---@param uiName string
---@param hex string
function UIBehaviour:Image_SetColor(uiName, hex) end

---@param uiName string
function UIBehaviour:Image_ResetColor(uiName) end

---@param uiName string
---@param alpha number
function UIBehaviour:Image_SetAlpha(uiName, alpha) end

---@param uiName string
---@param fillAmount number
function UIBehaviour:Image_SetFillAmount(uiName, fillAmount) end

---@param uiName string
---@param from number
---@param to number
---@param time number
---@param func? fun(t: table)
---@return integer
function UIBehaviour:Image_AutoFillAmount(uiName, from, to, time, func) end

---@param uiName string
---@param from number
---@param to number
---@param time number
---@return integer
function UIBehaviour:Image_AutoFillAmountLoop(uiName, from, to, time) end

---@param uiName string
---@param resId integer
function UIBehaviour:RawImage_SetImage(uiName, resId) end

---@param uiName string
---@param resId integer
function UIBehaviour:RawImage_SetImageAndActive(uiName, resId) end

---@param uiName string
---@param isGray boolean
---@overload fun(self: UIBehaviour, uiName: string, hex: string)
---@overload fun(self: UIBehaviour, uiName: string, saturation: number)
function UIBehaviour:RawImage_SetGray(uiName, isGray) end

---@param uiName string
function UIBehaviour:RawImage_MakeFullScreen(uiName) end

---@param uiName string
---@param val boolean
function UIBehaviour:Button_SetInteractbale(uiName, val) end

---@param uiName string
---@param isOn boolean
---@param sendCallback boolean
function UIBehaviour:UIToggle_SetOn(uiName, isOn, sendCallback) end

---@param uiName string
---@return boolean
function UIBehaviour:UIToggle_IsOn(uiName) end

---@param uiName string
---@param callback fun(t: table, isOn: boolean)
function UIBehaviour:UIToggle_SetCallback(uiName, callback) end

---@param toggleName string
---@param groupName string
function UIBehaviour:UIToggle_SetGroup(toggleName, groupName) end

---@param uiName string
---@param val boolean
function UIBehaviour:UIToggle_SetInteractbale(uiName, val) end

---@param uiName string
---@param callback fun(t: table, name: string, isOn: boolean)
---@param isOrgName? boolean
function UIBehaviour:UIToggleGroup_SetCallback(uiName, callback, isOrgName) end

---@param uiName string
---@param val number
function UIBehaviour:UISlider_SetVal(uiName, val) end

---@param uiName string
---@return number
function UIBehaviour:UISlider_GetVal(uiName) end

---@param uiName string
---@param func fun(t: table, value: number)
function UIBehaviour:UISlider_OnValChange(uiName, func) end

---@param uiName string
---@param text string
function UIBehaviour:Input_SetText(uiName, text) end

---@param uiName string
---@return string
function UIBehaviour:Input_GetText(uiName) end

---@param uiName string
---@param text string
function UIBehaviour:Input_SetPlaceholderText(uiName, text) end

---@param uiName string
---@param val integer
function UIBehaviour:Input_SetLimit(uiName, val) end

---@param uiName string
---@return integer
function UIBehaviour:Input_GetLimit(uiName) end

---@param uiName string
---@param option string
function UIBehaviour:DropDown_AddOption(uiName, option) end

---@param uiName string
function UIBehaviour:DropDown_Clear(uiName) end

---@param uiName string
---@param value integer
---@param sendCallback boolean
function UIBehaviour:DropDown_SetValue(uiName, value, sendCallback) end

---@param uiName string
function UIBehaviour:DropDown_RefreshShownValue(uiName) end

---@param uiName string
---@param cb fun(t: table, value: integer)
function UIBehaviour:DropDown_OnValueChange(uiName, cb) end

---@param uiName string
---@param addOrder integer
---@param heroCfgId integer
function UIBehaviour:ShowHero(uiName, addOrder, heroCfgId) end

---@param uiName string
function UIBehaviour:RemoveHero(uiName) end

---@param uiName string
---@param fxId integer
function UIBehaviour:UIPreview_PlayFx(uiName, fxId) end

---@param uiName string
---@param fxId integer
function UIBehaviour:UIPreview_StopFx(uiName, fxId) end

---@param uiName string
---@param func fun(t: table, eventType: UIEventType)
function UIBehaviour:SetEventTransferFunc(uiName, func) end

---@param uiName string
---@param type integer
---@param penetrate boolean
function UIBehaviour:SetEventTransferType(uiName, type, penetrate) end

---@param uiName string
---@param imgId integer
function UIBehaviour:SetDragDropImgId(uiName, imgId) end

---@param uiName string
---@param rawImgId integer
function UIBehaviour:SetDragDropRawImgId(uiName, rawImgId) end

---@param uiName string
---@param xScale number
---@param yScale number
function UIBehaviour:SetDragDropScale(uiName, xScale, yScale) end

---@param uiName string
---@param enable boolean
function UIBehaviour:Graph_SetEnable(uiName, enable) end

---@param uiName string
---@param enable boolean
function UIBehaviour:Graph_SetRayCastTarget(uiName, enable) end

---@param uiName string
---@param enable boolean
function UIBehaviour:MeshEffect_SetEnable(uiName, enable) end

---@param uiName string
---@param time number
---@param x number
---@param y number
---@param loopType integer
---@param onComplete? fun(t: table)
---@return integer
function UIBehaviour:Kinetra_Move(uiName, time, x, y, loopType, onComplete) end

---@param uiName string
---@param to number
---@param moveTime number
---@param easyType integer
---@param onComplete? fun(t: table)
---@return integer
function UIBehaviour:Kinetra_MoveY(uiName, to, moveTime, easyType, onComplete) end

---@param uiName string
---@param time number
---@param to number
---@param delayTime number
---@param loopType integer
---@return integer
function UIBehaviour:Kinetra_AlphaDelay(uiName, time, to, delayTime, loopType) end

---@param uiName string
---@param time number
---@param to number
---@param loopType integer
---@return integer
---@overload fun(self: UIBehaviour, uiName: string, time: number, from: number, to: number, loopType: integer): integer
function UIBehaviour:Kinetra_Alpha(uiName, time, to, loopType) end

---@param id integer
---@overload fun(self: UIBehaviour, uiName: string)
function UIBehaviour:Kinetra_Cancel(id) end

---@param uiName string
function UIBehaviour:MakeStandardWidth(uiName) end

---@param uiName string
function UIBehaviour:MakeFullScreen(uiName) end

---@param visible boolean
---@overload fun(self: UIBehaviour, uiName: string, visible: boolean)
function UIBehaviour:SetActive(visible) end

---@return boolean
---@overload fun(self: UIBehaviour, uiName: string): boolean
function UIBehaviour:IsActiveSelf() end

---@return boolean
---@overload fun(self: UIBehaviour, uiName: string): boolean
function UIBehaviour:IsActive() end

---@return boolean
---@overload fun(self: UIBehaviour, uiName: string): boolean
function UIBehaviour:IsActiveInHierarchy() end

---@param uiName string
---@return boolean
function UIBehaviour:SetActiveSelfInverse(uiName) end

---@param aniName string
---@overload fun(self: UIBehaviour, aniName: string, onFinish: fun(t: table))
function UIBehaviour:PlayAni(aniName) end

---@param aniName string
---@return boolean
function UIBehaviour:IsAniPlaying(aniName) end

---@param aniName string
function UIBehaviour:StopAni(aniName) end

function UIBehaviour:StopAllAnis() end

---@param uiName string
---@param effectId integer
---@overload fun(self: UIBehaviour, uiName: string, effectId: integer, stopFunc: fun(t: table))
---@overload fun(self: UIBehaviour, uiName: string, effectId: integer, stopFunc: fun(t: table), x: number, y: number)
---@overload fun(self: UIBehaviour, uiName: string, effectId: integer, startFunc: fun(t: table), stopFunc: fun(t: table), x: number, y: number)
---@overload fun(self: UIBehaviour, uiName: string, effectId: integer, startFunc: fun(t: table), stopFunc: fun(t: table), x: number, y: number, isBySys: boolean)
function UIBehaviour:PlayEffect(uiName, effectId) end

---@param uiName string
---@param effectId integer
---@param aniName string
function UIBehaviour:SetEffectAnim(uiName, effectId, aniName) end

---@param uiName string
---@param effectId integer
---@param x number
---@param y number
function UIBehaviour:SetEffectScale(uiName, effectId, x, y) end

---@param uiName string
---@param effectId integer
---@param x number
---@param y number
---@param z number
function UIBehaviour:SetEffectRotation(uiName, effectId, x, y, z) end

---@param uiName string
---@param effectId integer
---@param refWidth number
---@param refHeight number
function UIBehaviour:MakeEffectFullScreen(uiName, effectId, refWidth, refHeight) end

---@param uiName string
---@overload fun(self: UIBehaviour, uiName: string, effectId: integer)
function UIBehaviour:StopEffect(uiName) end

---@param uiName string
---@param effectId integer
---@return boolean
function UIBehaviour:IsPlayingEffect(uiName, effectId) end

---@overload fun(self: UIBehaviour, isClearSys: boolean)
function UIBehaviour:StopAllEffects() end

---@param uiName string
---@param onComplete fun()
function UIBehaviour:TextCD_OnComplete(uiName, onComplete) end

---@param uiName string
---@param moment int64
---@param onComplete fun()
function UIBehaviour:TextCD_OnMoment(uiName, moment, onComplete) end

---@param uiName string
---@param type integer
---@param endTime int64
---@param str? string
function UIBehaviour:TextCD_Begin(uiName, type, endTime, str) end

---@param uiName string
---@param type integer
---@param lastTime int64
---@param format? string
function UIBehaviour:TextCD_BeginSomeTime(uiName, type, lastTime, format) end

---@param uiName string
function UIBehaviour:TextCD_Stop(uiName) end

---@param uiName string
function UIBehaviour:TextCD_Pause(uiName) end

---@param uiName string
function UIBehaviour:TextCD_Resume(uiName) end

---@param uiName string
function UIBehaviour:UIVertLayourGroup_Sort(uiName) end

---@param uiName string
function UIBehaviour:UIHoriLayourGroup_Sort(uiName) end

---@param uiName string
---@param count integer
---@param itemCfgName string
---@param lineIndex integer
---@param callback fun(t: table, name: string, index: integer)
---@overload fun(self: UIBehaviour, uiName: string, count: integer, itemCfgName: string, namePrefix: string?, lineIndex: integer, callback: fun(t: table, name: string, index: integer))
function UIBehaviour:UIScrollView_Update(uiName, count, itemCfgName, lineIndex, callback) end

---@param uiName string
---@param lineIndex integer
function UIBehaviour:UIScrollView_SetLineIndex(uiName, lineIndex) end

---@param uiName string
---@param callback fun(t: table, name: string, index: integer)
function UIBehaviour:UIScrollView_SetCallback(uiName, callback) end

---@param uiName string
---@param delayTime integer
---@param checkComplete fun(t: table): boolean
---@param onComplete? fun(t: table)
function UIBehaviour:UIScrollView_BeginMove(uiName, delayTime, checkComplete, onComplete) end

---@param uiName string
---@param value number
function UIBehaviour:SetScrollRectBarValue(uiName, value) end

---@param uiName string
---@param enabled boolean
function UIBehaviour:SetScrollRectEnabled(uiName, enabled) end

---@param uiName string
---@param count integer
---@param page integer
---@param templateName string
---@param callback fun(t: table, name: string, index: integer, page: integer, maxPage: integer)
---@overload fun(self: UIBehaviour, uiName: string, count: integer, page: integer, templateName: string, namePrefix: string?, callback: fun(t: table, name: string, index: integer, page: integer, maxPage: integer))
function UIBehaviour:UIPageView_Update(uiName, count, page, templateName, callback) end

---@param uiName string
---@param handler fun(t: table, page: integer, maxPage: integer)
function UIBehaviour:UIPageView_SetUpdateRectHandler(uiName, handler) end

---@param uiName string
---@param templateName string
---@param namePrefix string
function UIBehaviour:UIPageView_Preload(uiName, templateName, namePrefix) end

---@param uiName string
function UIBehaviour:UIPView_StopMove(uiName) end

---@param uiName string
---@param isRight boolean
---@return boolean
function UIBehaviour:UIPView_Move2NextPage(uiName, isRight) end

---@param uiName string
---@param num integer
function UIBehaviour:UISpriteNums_SetNum(uiName, num) end

---@param uiName string
---@param startTime int64
---@param endTime int64
---@param isReverse boolean
---@param func? fun()
function UIBehaviour:Image_AutoFill4TimeStamp(uiName, startTime, endTime, isReverse, func) end

---@param uiName string
---@param tipId integer
---@param content string
---@param priority integer
---@param weight integer
function UIBehaviour:Toast_ShowErrorTips(uiName, tipId, content, priority, weight) end

---@param uiName string
---@param type integer
---@param width number
---@param height number
---@param fade number
function UIBehaviour:SetGuideMask(uiName, type, width, height, fade) end

---@class UIEventHandler
---@field eventType integer
---@field fromName string
---@field isPress boolean
---@field uiName string
---@field toName string
---@field url string
UIEventHandler = {}

---@class UIMgr
UIMgr = {}

---@param resName string
---@param uiName string
---@param isSync? boolean
function UIMgr.CreateUI(resName, uiName, isSync) end

---@param uiName string
---@param isSilent boolean
---@param posX integer
---@param posY integer
function UIMgr.ShowUI(uiName, isSilent, posX, posY) end

---@param uiName string
---@param isSilent? boolean
function UIMgr.HideUI(uiName, isSilent) end

---@param uiName string
function UIMgr.DestroyUI(uiName) end

---@param parent UIBehaviour
---@param uiName string
function UIMgr.CreateChildUI(parent, uiName) end

---@param uiName string
function UIMgr.RemoveFromScreen(uiName) end

---@param uiName string
function UIMgr.MoveToScreen(uiName) end

---@return boolean
function UIMgr.IsUILastClickScreenLeft() end

---@return number
function UIMgr.GetRootWidth() end

---@return number
function UIMgr.GetRootHeight() end

---@return number, number
function UIMgr.GetUIRootSize() end

---@class UIHelper
UIHelper = {}

---@param id integer
function UIHelper.StopKinetra(id) end

---@param format string
---@param a0 any
---@param a1? any
---@param a2? any
---@param a3? any
---@return string
function UIHelper.FormatStr(format, a0, a1, a2, a3) end

---@param url string
function UIHelper.OpenUrl(url) end

---@class UserMgr
---@field user integer
UserMgr = {}

---@return boolean
function UserMgr.IsAvatarDead() end

-- The functions that the client calls by name. The game's scripts define them; a missing one is logged and
-- skipped. `LuaFuncInject.RegisterFunc(name, func)` redirects any of them.

---@class Client
Client = {}

-- Called once, when start-up has loaded the scripts, the windows' managers and the SDKs: the game begins here.
---@param saveKey string the save key of the built-in settings ("Internal/g", section Game, key usd)
function Client.BeginInitGame(saveKey) end

-- Called when the application quits, before the Lua VM closes.
function Client.Quit() end

---@class UI
UI = {}

-- Asked for the logic table of a window that has just been loaded; anything but a table leaves the window without
-- logic ("Failed to create lua UI").
---@param window UIBehaviour
---@return table
function UI._CreateLuaUI(window) end

-- As _CreateLuaUI, for a child window: one nested in another's template, or made with `UIMgr.CreateChildUI`.
---@param window UIBehaviour
---@param parentTable table the parent window's logic table
---@return table
function UI._CreateChildLuaUI(window, parentTable) end

-- The window's table and its nested windows are made.
---@param t table
---@param isMainUI boolean
function UI._OnUILoadEnd(t, isMainUI) end

-- The window has finished opening: after its open animation, before event 5101.
---@param t table
function UI._UIOpenComplete(t) end

-- An input event that the window's script registered with `RegisterEvent`. The record is reused for the next event
-- of its type: read it during the call.
---@param t table
---@param record UIEventHandler
function UI._OnUIEvent(t, record) end

-- The client asks the script to close a shown window (before destroying it, or on a tap of its closing mask); the
-- script ends in `UIMgr.HideUI(name, isSilent)`.
---@param name string
---@param isSilent boolean
function UI.CloseUIAni(name, isSilent) end

-- The client hands over a window that it no longer keeps; the script ends in `UIMgr.DestroyUI(name)`.
---@param name string
function UI.DestroyUI(name) end

