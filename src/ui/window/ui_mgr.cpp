/*
 * Builds the UI canvas and carries windows through creation, show, hide and destruction by name.
 * CreateUI loads a template and _OnLoadUIFinish registers the copy as hidden; ShowUI opens it at
 * once or through a coroutine and an animation, both ending in _OpenUIFinish; HideUI does the
 * reverse and later files the window in a short list whose overflow goes to Lua. Window methods,
 * events and Lua can call back into this code or destroy the window, so a Ref is held and tested
 * again afterwards.
 */
#include "ui/window/ui_mgr.h"

#include <algorithm>

#include "base/event/event_mgr.h"
#include "base/time/timer_heap.h"
#include "base/util/layer_mgr.h"
#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "core/util/routine_utility.h"
#include "platform/canvas/canvas.h"
#include "platform/engine/device.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/template_asset.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "services/camera_mgr.h"
#include "services/lua_mgr.h"
#include "services/sound_mgr.h"
#include "ui/animation/ui_ani_mgr.h"
#include "ui/atlas/ui_atlas_mgr.h"
#include "ui/effects/reward_fly_mgr.h"
#include "ui/effects/ui_effect_mgr.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_black_mask.h"
#include "ui/window/ui_depth.h"
#include "ui/window/ui_layer_mgr.h"

namespace stage {

namespace {

bool Alive(const UIBehaviour* ui) {
    return ui && !ui->isDestroyed();
}

}  // namespace

// ---- The root ----

void UIMgr::InitRoot() {
    const uint32_t uiMask = UIDef::UILayerMask();

    Node* root = Node::CreateRect("UICanvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    _uiRoot = root;
    _uiRootRt = root->rectTransform();
    root->SurviveSceneLoads();

    Node* cameraNode = Node::Create("UICamera", root);
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Depth;
    camera->cullingMask = uiMask;
    camera->orthographic = true;
    camera->orthographicSize = 1;
    // The canvas lies at plane distance 0, level with the camera itself, so the near plane must be
    // behind it: the range -10 to 10 takes in 0, while a positive near plane would clip the
    // canvas.
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    camera->depth = 2;
    CameraMgr::uiCam(camera);

    Node* eventSystem = Node::Create("EventSystem");
    eventSystem->SetParent(root, false);

    canvas->additionalShaderChannels = CHANNEL_TEXCOORD1;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 0;
    _uiCanvas = canvas;
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    scaler->referenceResolution = UIDef::UIResolution;
    root->transform()->SetPosition({0, 0, 0});

    Node* view = Node::CreateRect("UIMainView", root);
    RectTransform* viewRect = view->rectTransform();
    viewRect->SetPivot({0.5f, 0.5f});
    viewRect->SetAnchorMin({0, 0});
    viewRect->SetAnchorMax({1, 1});
    viewRect->SetOffsetMin({0, 0});
    viewRect->SetOffsetMax({0, 0});
    _uiView = view;

    UILayerMgr::Init(view);
    const int uiLayer = UIDef::ActiveUILayer();
    if (uiLayer >= 0) LayerMgr::SetLayer(root, uiLayer, true);

    // Made after the root's SetLayer call, so that the call cannot put the pool on the active UI
    // layer; the pool gets the inactive one.
    Node* pool = Node::CreateRect("UI_Pool");
    pool->SetParent(root, false);
    const int inactive = UIDef::InactiveUILayer();
    if (inactive >= 0) pool->SetLayer(inactive);
    pool->rectTransform()->SetAnchoredPosition3D(Vec3(UIDef::InActivePos, 0));
    _uiPool = pool->rectTransform();
    // Placed now, so that the root's size is the screen's before the first frame lays it out.
    Canvas::ForceUpdateCanvases();
}

Node* UIMgr::uiRoot() {
    return _uiRoot.Get();
}
RectTransform* UIMgr::uiRootRect() {
    return _uiRootRt.Get();
}
Canvas* UIMgr::uiCanvas() {
    return _uiCanvas.Get();
}
RectTransform* UIMgr::uiPool() {
    return _uiPool.Get();
}
Node* UIMgr::uiView() {
    return _uiView.Get();
}

float UIMgr::GetRootWidth() {
    RectTransform* rect = _uiRootRt.Get();
    return rect ? rect->rect().width : 0;
}

float UIMgr::GetRootHeight() {
    RectTransform* rect = _uiRootRt.Get();
    return rect ? rect->rect().height : 0;
}

Vec2 UIMgr::GetUIRootSize() {
    return {GetRootWidth(), GetRootHeight()};
}

// ---- The manager ----

void UIMgr::Init() {
    // The flag is set before anything is built, so that a second call returns at once, even one
    // made by a handler of the event sent last, when the managers are in place.
    if (IsFlag(1)) return;
    SetFlag(1);
    // The animation, effect and atlas managers live as long as the process.
    _uiAniMgr = &Immortal<UIAniMgr>();
    _uiAniMgr->Init();
    _uiEffectMgr = &Immortal<UIEffectMgr>();
    _uiEffectMgr->Init();
    _uiAtlasMgr = &Immortal<UIAtlasMgr>();
    _maxStackCount = 3;
    RewardFlyMgr::Init();
    EventMgr::Notify(EventUIMgrInited);
}

void UIMgr::Update() {
    if (!isInit()) return;
    _uiAniMgr->Update();
    _uiEffectMgr->Update();
}

UIBehaviour* UIMgr::GetUI(std::string_view uiName) {
    if (uiName.empty()) return nullptr;
    const Ref<UIBehaviour>* found = FindValue(_uis, uiName);
    return found ? found->Get() : nullptr;
}

bool UIMgr::_IsHidden(const std::string& uiName) {
    return _hideUIList.contains(uiName);
}

void UIMgr::CreateUI(const std::string& resName, const std::string& uiNameIn, bool isSync) {
    const std::string uiName = uiNameIn.empty() ? resName : uiNameIn;
    // A name that is already registered or still loading is ignored without an error, so two quick
    // requests give one window.
    if (GetUI(uiName) || _waitingForCreate[uiName]) return;
    const UICfg* row = UICfgMgr::GetByAssetName(resName);
    if (!row) {
        Log::Err<UIMgr>("failed to create ui[{0}], not found ui res[{1}] config", uiName, resName);
        return;
    }
    // Set before the load starts: a callback that runs inside the load call erases the mark, and
    // setting it afterwards would leave the name blocked.
    _waitingForCreate[uiName] = true;
    auto done = [](const AssetPtr& asset, std::string& name, std::string& res) {
        const auto found = AssetCast<TemplateAsset>(asset);
        _OnLoadUIFinish(found ? found->root() : nullptr, name, res);
    };
    if (isSync) {
        ResMgr::LoadAsset(row->assetPath, row->assetName, done, uiName, resName);
    } else {
        ResMgr::LoadAssetAsync(row->assetPath, row->assetName, done, uiName, resName);
    }
}

Node* UIMgr::_InstantiateWindow(Node* uiTemplate, const UICfg& row, std::string_view name) {
    uiTemplate->SetActive(false);
    Node* copy = Instantiate(uiTemplate);
    if (!copy->GetComponent<UIBehaviour>()) {
        Log::Err<UIMgr>("Invalidate ui template, <UIBehaviour> component not found, name: {0}, path: {1}",
                        row.assetName, row.assetPath);
        ResMgr::ReleaseBundleRef(row.assetPath, row.assetName);
        DestroyImmediate(copy);
        return nullptr;
    }
    copy->SetName(std::string(name));
    if (Node* root = _uiRoot.Get()) LayerMgr::SetLayer(copy, root->layer(), true);
    return copy;
}

void UIMgr::_OnLoadUIFinish(Node* uiTemplate, const std::string& uiName, const std::string& resName) {
    // Erased before the checks, so that after a failure below the name can be asked for again.
    _waitingForCreate.erase(uiName);
    const UICfg* row = UICfgMgr::TryGetByAssetName(resName);
    if (!uiTemplate || !row) {
        Log::Err<UIMgr>("load ui[{0}] template [{1}] fail", uiName, row ? std::string(row->assetName) : resName);
        return;
    }
    // A layer that no panel has fails the creation, as the layers themselves do; said here, the message names the
    // table row at fault instead of only the script line that asked for the window.
    try {
        UILayerMgr::GetLayer(std::string(row->layer));
    } catch (const Error& failure) {
        ResMgr::ReleaseBundleRef(row->assetPath, row->assetName);
        throw Error(Format("the window {0} cannot be placed: the layer \"{1}\" of its row {2} in the UI table: {3}",
                           uiName, row->layer, row->assetName, failure.what()));
    }
    Node* copy = _InstantiateWindow(uiTemplate, *row, uiName);
    if (!copy) return;
    auto* ui = copy->GetComponent<UIBehaviour>();
    ui->OnMainUILoaded(row);
    // Registered and marked hidden before Init, so that code run from there can already find and
    // show the window by name. The hidden mark also lets a new window be destroyed without first
    // asking Lua to close it.
    _uis[uiName] = ui;
    _hideUIList.insert(uiName);
    UILayerMgr::AddUI(ui);
    ui->Init(uiName);
}

void UIMgr::_StopOpeningRoutines(const std::string& uiName) {
    const auto found = _openingUIs.find(uiName);
    if (found == _openingUIs.end()) return;
    RoutineUtility::KillRoutine(found->second);
    _openingUIs.erase(found);
}

void UIMgr::ShowUI(const std::string& uiName, bool isSilent, int posX, int posY) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui)) {
        Log::Err<UIMgr>("Failed to show ui: {0}!", uiName);
        return;
    }
    const Ref<UIBehaviour> keep(ui);
    // A close animation still running is finished silently first, so that the show starts from a
    // hidden window. With destroy type AfterClose that step hands the window to Lua, and it may be
    // gone afterwards.
    if (ui->dbase()->uiState == UIState::Hiding) {
        HideUI(uiName, true);
        if (!Alive(keep.Get())) return;
    }
    // Taken off the list of hidden windows, or a later overflow could destroy a window that is in
    // use.
    _uiStacks.remove(uiName);
    if (ui->ShowUIAtPosWhenActive(static_cast<float>(posX), static_cast<float>(posY))) return;
    _hideUIList.erase(uiName);
    const UICfg* row = ui->dbase()->cfg;
    if (!isSilent && row && !row->openAni.empty()) {
        UIAniGroup* group = _uiAniMgr->ReadyPlayUIAni(ui, std::string(row->openAni), _OnOpenAnimPlayDone);
        if (!Alive(keep.Get())) return;
        if (group) {
            // The map holds one routine per name; overwriting a live entry would leave a routine
            // that can no longer be stopped.
            _StopOpeningRoutines(uiName);
            // _OnOpenAnimPlayDone acts only in this state, so after a hide a late callback has no
            // effect.
            ui->dbase()->uiState = UIState::Showing;
            _openingUIs[uiName] = RoutineUtility::RunRoutine(_OpenUIByAnim(keep, group, posX, posY));
            return;
        }
    }
    _OpenUIImmediate(ui, posX, posY);
    if (!Alive(keep.Get())) return;
    _OpenUIFinish(ui);
}

void UIMgr::_OpenUIImmediate(UIBehaviour* ui, int posX, int posY) {
    const Ref<UIBehaviour> keep(ui);
    ui->ShowUI(static_cast<float>(posX), static_cast<float>(posY));
    if (!Alive(keep.Get())) return;
    const UICfg* row = ui->dbase()->cfg;
    // A silent show skips only the open animation: the open sound plays.
    if (row && row->openAudio > 0) {
        const SoundMgr::Caller caller("the openAudio of the UI row {0}", row->assetName);
        SoundMgr::PlaySound(row->openAudio, true);
    }
}

// The references come by value, so the coroutine keeps its own across the wait and can tell
// afterwards whether window and group still exist. _OpenUIFinish is called by the animation's
// callback or, when nothing can be played, by this routine.
Routine UIMgr::_OpenUIByAnim(Ref<UIBehaviour> ui, PooledRef<UIAniGroup> group, int posX, int posY) {
    if (UIBehaviour* window = ui.Get()) {
        const std::string name = window->uiName();
        _OpenUIImmediate(window, posX, posY);
        if (UIAniGroup* readied = group.Get(); readied && ui) readied->Ready2Play();
        Canvas::ForceUpdateCanvases();
        co_await EndOfFrame{};
        const auto opening = _openingUIs.find(name);
        if (opening == _openingUIs.end()) co_return;
        // Erased before playing, because open handlers can run from inside this routine: one that
        // hides the window would otherwise make _StopOpeningRoutines kill the routine that is
        // running.
        _openingUIs.erase(opening);
        UIAniGroup* readied = group.Get();
        if (!readied || !ui || ui->isDestroyed()) co_return;
        // Played through the manager, so that a group stopped meanwhile is loaded again.
        if (!_uiAniMgr->PlayUIAni(ui.Get(), readied->aniName(), _OnOpenAnimPlayDone)) _OpenUIFinish(ui.Get());
    }
}

void UIMgr::_OnOpenAnimPlayDone(UIBehaviour* ui, const std::string&) {
    if (Alive(ui) && ui->dbase()->uiState == UIState::Showing) _OpenUIFinish(ui);
}

// Finishes an animated close. HideUI(name, false) sets Hiding, starts the animation and returns;
// this callback calls HideUI(name, true), which passes the Hiding test, skips sound and animation
// and does the actual hiding.
void UIMgr::_OnHideAniPlayDone(UIBehaviour* ui, const std::string&) {
    if (Alive(ui) && ui->dbase()->uiState == UIState::Hiding) HideUI(ui->uiName(), true);
}

void UIMgr::_OpenUIFinish(UIBehaviour* ui) {
    const Ref<UIBehaviour> keep(ui);
    // Set before the handlers run, so that they see an open window and may change the state again;
    // the last test below relies on that.
    ui->dbase()->uiState = UIState::Show;
    const std::string name = ui->uiName();
    ui->OnShowComplete();
    if (!Alive(keep.Get())) return;
    EventMgr::Notify(EventUIOpened, name);
    // The open handlers may have hidden or destroyed the window: only a window still shown covers the scene.
    if (Alive(keep.Get()) && keep->IsActive() && keep->dbase()->uiState == UIState::Show) _SetMainCameraInactive(ui);
}

void UIMgr::HideUI(const std::string& uiName, bool isSilent) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui)) {
        Log::Err<UIMgr>("Failed to hide ui: {0}!", uiName);
        return;
    }
    // A second animated close during the first is ignored, while a silent one goes through and
    // cuts the animation short. A hidden window is skipped in both cases.
    if (_IsHidden(uiName) || (ui->dbase()->uiState == UIState::Hiding && !isSilent)) return;
    const Ref<UIBehaviour> keep(ui);
    _StopOpeningRoutines(uiName);
    ui->StopAllAnis();
    const UICfg* row = ui->dbase()->cfg;
    if (!isSilent && row && row->closeAudio > 0) {
        const SoundMgr::Caller caller("the closeAudio of the UI row {0}", row->assetName);
        SoundMgr::PlaySound(row->closeAudio, true);
    }
    if (!isSilent && row && !row->closeAni.empty()) {
        ui->BeginPlayHideAnim();
        // Set before the animation starts, since _OnHideAniPlayDone ignores a window in another
        // state. When nothing can be played, the code below overwrites it with Hide.
        ui->dbase()->uiState = UIState::Hiding;
        if (ui->PlayAniNative(std::string(row->closeAni), _OnHideAniPlayDone)) {
            // The main camera may come back as the closing starts, so that the scene is there
            // behind the animation; the later silent pass finds the window off the list and leaves
            // the camera alone.
            _SetMainCameraActive(ui);
            return;
        }
    }
    _SetMainCameraActive(ui);
    ui->dbase()->uiState = UIState::Hide;
    ui->HideUI();
    if (!Alive(keep.Get())) return;
    _hideUIList.insert(uiName);
    if (ui->dbase()->destroyType == UIDestroyType::AfterClose) {
        if (!ui->dbase()->isDestroying) DestroyUIByLua(uiName);
        return;
    }
    // The window joins the list after 2000 ms, and _PushStack tests it again then, so one that is
    // shown or destroyed by that time is left out. Hidden at 0 s, shown at 1 s and hidden at 1.5
    // s, it is added at 2 s and moved to the end at 3.5 s.
    StaticTimerHeap::AddMillisecondTimer(2000, 0, [keep] { _PushStack(keep); });
}

void UIMgr::_PushStack(Ref<UIBehaviour> ref) {
    UIBehaviour* ui = ref.Get();
    if (!Alive(ui) || ui->IsActive() || ui->dbase()->isDestroying ||
        ui->dbase()->destroyType != UIDestroyType::Normal) {
        return;
    }
    const std::string name = ui->uiName();
    if (std::find(_uiStacks.begin(), _uiStacks.end(), name) != _uiStacks.end()) {
        _uiStacks.remove(name);
        _uiStacks.push_back(name);
        return;
    }
    if (static_cast<int>(_uiStacks.size()) >= _maxStackCount) {
        // With a limit of 3 and A, B, C in the list, adding D gives B, C, D and hands A to Lua.
        // The list is updated first, because Lua may call back into DestroyUI, which edits it as
        // well.
        const std::string oldest = _uiStacks.front();
        _uiStacks.pop_front();
        _uiStacks.push_back(name);
        DestroyUIByLua(oldest);
        return;
    }
    _uiStacks.push_back(name);
}

void UIMgr::HideUIByLua(const std::string& uiName, bool isSilent) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui) || !ui->IsActive()) return;
    if (LuaMgr* lua = LuaMgr::Existing()) lua->Call("UI.CloseUIAni", uiName, isSilent);
}

void UIMgr::DestroyUIByLua(const std::string& uiName) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui)) return;
    if (LuaMgr* lua = LuaMgr::Existing()) lua->Call("UI.DestroyUI", uiName);
}

void UIMgr::DestroyUI(const std::string& uiName) {
    UIBehaviour* ui = GetUI(uiName);
    if (!ui) {
        Log::Err<UIMgr>("Failed to destroy ui: {0}!", uiName);
        return;
    }
    const Ref<UIBehaviour> keep(ui);
    if (!_IsHidden(uiName)) {
        // A window still shown is closed through Lua first. With destroy type AfterClose that can
        // lead straight back into DestroyUI, and a new window may have taken the name since, hence
        // the comparison with the registered one below.
        HideUIByLua(uiName, true);
        // Lua's close may itself have destroyed the window.
        if (keep.Get() != ui || ui->isDestroyed() || GetUI(uiName) != ui) return;
    }
    // The records kept under the name go before OnWillDestroy, so code run from there finds no
    // window by it.
    _StopOpeningRoutines(uiName);
    _hideUIList.erase(uiName);
    _uiStacks.remove(uiName);
    UILayerMgr::RemoveUI(ui);
    _uis.erase(uiName);
    std::erase(_closeCameraUIs, keep);
    ui->OnWillDestroy();
    Destroy(ui->node());
}

void UIMgr::CreateChildUI(UIBehaviour* parent, const std::string& uiName) {
    if (!parent) {
        Log::Err<UIMgr>("Failed to create child ui[{0}], parent ui is null", uiName);
        return;
    }
    // The parent's data store marks the child under the child's own name, so a parent takes one
    // child of that name. The mark is set before the load, so that a failure reported inside the
    // load call clears it last.
    if (parent->dbase()->Get<bool>(uiName, false)) {
        Log::Err<UIMgr>("UI {0}: repeat create child ui {1}", parent->uiName(), uiName);
        return;
    }
    const UICfg* row = UICfgMgr::GetByAssetName(uiName);
    if (!row) {
        Log::Err<UIMgr>("Failed to create child ui[{0}], not found ui config", uiName);
        return;
    }
    parent->dbase()->Set<bool>(uiName, true);
    const Ref<UIBehaviour> keep(parent);
    ResMgr::LoadAsset(
        row->assetPath, row->assetName,
        [](const AssetPtr& asset, Ref<UIBehaviour>& owner, std::string& name) {
            const auto found = AssetCast<TemplateAsset>(asset);
            _OnLoadChilUIFinish(found ? found->root() : nullptr, owner, name);
        },
        keep, uiName);
}

void UIMgr::_OnLoadChilUIFinish(Node* uiTemplate, Ref<UIBehaviour> parentRef, const std::string& uiName) {
    UIBehaviour* parent = parentRef.Get();
    const UICfg* row = UICfgMgr::TryGetByAssetName(uiName);
    if (!Alive(parent) || !row) return;
    if (!uiTemplate) {
        Log::Err<UIMgr>("Main UI[{0}]: load child ui[{1}] template fail", parent->node()->name(), uiName);
        // A failed creation forgets its mark, so that it can be asked for again.
        parent->dbase()->Set<bool>(uiName, false);
        return;
    }
    Node* copy = _InstantiateWindow(uiTemplate, *row, uiName);
    if (!copy) {
        parent->dbase()->Set<bool>(uiName, false);
        return;
    }
    // The child goes to its parent and not into `_uis`, so GetUI and the show and hide calls by
    // name do not find it.
    copy->GetComponent<UIBehaviour>()->OnChildUILoaded(parent, row);
}

void UIMgr::_SetMainCameraInactive(UIBehaviour* ui) {
    if (!ui->dbase()->isCloseCamera) return;
    const Ref<UIBehaviour> ref(ui);
    // A window is listed once, because _SetMainCameraActive removes a single entry. One that is
    // temporarily hidden is listed as well but does not switch the camera off until MoveToScreen.
    if (std::find(_closeCameraUIs.begin(), _closeCameraUIs.end(), ref) != _closeCameraUIs.end()) return;
    _closeCameraUIs.push_back(ref);
    if (!ui->IsTemporaryHide()) CameraMgr::SetMainCamEnable(false);
}

bool UIMgr::_AnyCloseCameraUIShown() {
    return std::any_of(_closeCameraUIs.begin(), _closeCameraUIs.end(), [](const Ref<UIBehaviour>& member) {
        const UIBehaviour* ui = member.Get();
        return Alive(ui) && ui->IsActive() && !ui->IsTemporaryHide();
    });
}

void UIMgr::_SetMainCameraActive(UIBehaviour* ui) {
    const Ref<UIBehaviour> ref(ui);
    const auto found = std::find(_closeCameraUIs.begin(), _closeCameraUIs.end(), ref);
    if (found == _closeCameraUIs.end()) return;
    // Removed before the question, or the closing window, which may still be active, would count
    // itself and keep the camera off. With A and B both shown, closing A leaves it off for B and
    // closing B turns it on.
    _closeCameraUIs.erase(found);
    if (_AnyCloseCameraUIShown()) return;
    CameraMgr::SetMainCamEnable(true);
}

void UIMgr::RemoveFromScreen(const std::string& uiName) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui) || ui->IsTemporaryHide()) return;
    // Hidden before the test below, so the window does not count itself. It keeps its entry in
    // `_closeCameraUIs`, by which MoveToScreen knows to switch the camera off again.
    ui->BeginTemporaryHide();
    const bool isMember =
        std::find(_closeCameraUIs.begin(), _closeCameraUIs.end(), Ref<UIBehaviour>(ui)) != _closeCameraUIs.end();
    if (isMember && !_AnyCloseCameraUIShown()) CameraMgr::SetMainCamEnable(true);
}

void UIMgr::MoveToScreen(const std::string& uiName) {
    UIBehaviour* ui = GetUI(uiName);
    if (!Alive(ui) || !ui->IsTemporaryHide()) return;
    ui->EndTemporaryHide();
    const bool isMember =
        std::find(_closeCameraUIs.begin(), _closeCameraUIs.end(), Ref<UIBehaviour>(ui)) != _closeCameraUIs.end();
    if (isMember) CameraMgr::SetMainCamEnable(false);
}

bool UIMgr::IsUILastClickScreenLeft() {
    return _lastClickPos.x < static_cast<float>(Device::screenSize().x) / 2;
}

}  // namespace stage
