/*
 * Takes a window from load to destruction: set-up, visibility, sorting order, asset references and
 * the passing of UI events to Lua. A dynamic window is loaded first, as a main or a child window,
 * and then initialised, because Init writes into the record that loading creates; a static one
 * gets its record in Init. A main window passes changes of order, opening and closing on to its
 * children. Lua functions and hook subscribers may destroy the window in the middle of a method,
 * so methods that call them hold a Ref to the window and test it before going on.
 */
#include "ui/window/ui_base.h"

#include <algorithm>

#include "base/util/stage_ext.h"
#include "config/shell_cfgs.h"
#include "core/pool/obj_pool.h"
#include "core/res/res_mgr.h"
#include "core/util/routine_utility.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/template_asset.h"
#include "services/lua_mgr.h"
#include "services/multi_lang_mgr.h"
#include "ui/animation/ui_fx_data.h"
#include "ui/widgets/ui_graphic_raycaster.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_depth.h"
#include "ui/window/ui_event_listeners.h"
#include "ui/window/ui_layer_mgr.h"
#include "ui/window/ui_mgr.h"

namespace stage {

void LogUICallbackError(const std::exception& error) {
    Log::Err<UIBase>("{0}", error.what());
}

int UIHook::Add(std::function<void()> subscriber) {
    // Ids count up within a hook, so removing an entry does not free its id for a later
    // subscriber.
    _subscribers.emplace_back(++_lastId, std::move(subscriber));
    return _lastId;
}

void UIHook::Remove(int id) {
    std::erase_if(_subscribers, [id](const auto& entry) { return entry.first == id; });
}

void UIHook::Invoke() const {
    // Subscribers may add or remove entries, or destroy the hook's owner, while this runs. The
    // copy keeps the loop valid; one removed during the round is still called in it.
    const auto snapshot = _subscribers;
    for (const auto& [id, subscriber] : snapshot) subscriber();
}

UIBase::~UIBase() = default;

// The name given to Init wins, then the node's name. The static empty string lets the method
// return a reference when there is neither.
const std::string& UIBase::uiName() const {
    static const std::string none;
    if (_dbase && !_dbase->uiName.empty()) return _dbase->uiName;
    return node() ? node()->name() : none;
}

void UIBase::uiName(std::string name) {
    if (_dbase) _dbase->uiName = std::move(name);
}

std::string UIBase::uiResName() const {
    return _dbase && _dbase->cfg ? std::string(_dbase->cfg->assetName) : std::string();
}

const std::string& UIBase::mainUIName() const {
    // A child whose main window is gone answers with its own name.
    if (_isMainUI || !_mainUI) return uiName();
    return _mainUI->uiName();
}

UIDepth* UIBase::uiDepth() const {
    return _uiDepth.Get();
}

bool UIBase::isOpenComplete() const {
    return _dbase && _dbase->isOpenComplete;
}

void UIBase::isOpenComplete(bool value) {
    if (_dbase) _dbase->isOpenComplete = value;
}

int UIBase::cfgSortingOrder() const {
    return _dbase ? _dbase->sortingOrder : 0;
}

void UIBase::cfgSortingOrder(int order) {
    if (_dbase) _dbase->sortingOrder = order;
}

RectTransform* UIBase::rectTransform() const {
    return node()->rectTransform();
}

// ---- Load hooks ----

void UIBase::OnMainUILoaded(const UICfg* row) {
    // A repeated load must not reset the record or take the position again.
    if (_isLoaded) return;
    _isMainUI = true;
    if (RectTransform* rect = rectTransform()) _orgPos = rect->anchoredPosition();
    if (!_dbase) _dbase = ObjPool::Get<UIDbase>();
    // Has to run before the event type is read from the record below.
    _dbase->InitUI(row);
    auto* depth = node()->GetOrAddComponent<UIDepth>();
    _uiDepth = depth;
    depth->SetSortingLayer(std::string(row->layer));
    depth->SetEventType(_dbase->eventType);
    AddUsedAsset(std::string(row->assetPath), std::string(row->assetName));
    node()->SurviveSceneLoads();
    _isLoaded = true;
}

void UIBase::OnChildUILoaded(UIBehaviour* mainUI, const UICfg* row) {
    if (_isLoaded) return;
    if (!_dbase) _dbase = ObjPool::Get<UIDbase>();
    // Tells Init that the record is already filled; a static window would have its event type set
    // to NotDragging there.
    _isStaticUI = false;
    _isMainUI = false;
    _dbase->cfg = row;
    _dbase->eventType = static_cast<UIGraphicRaycaster::EventType>(row->eventType);
    AddUsedAsset(std::string(row->assetPath), std::string(row->assetName));
    _isLoaded = true;
    // Comes last, so the main window receives a child that is already marked as loaded and has its
    // record.
    mainUI->AddDynamicUI(this);
}

void UIBase::Init(const std::string& name) {
    if (_isStaticUI) {
        if (!_dbase) _dbase = ObjPool::Get<UIDbase>();
        _dbase->eventType = UIGraphicRaycaster::EventType::NotDragging;
    }
    _dbase->uiName = name;
    _luaMgr = LuaMgr::Existing();
    _Record(node()->name(), node());
    if (_isMainUI) {
        UpdateRaycaster();
        _LoadUIFxData();
        return;
    }
    // A child that joins an open window counts as open from the start, since the main window's
    // OnShowComplete has already gone through its children.
    if (UIBehaviour* main = _mainUI.Get()) _dbase->isOpenComplete = main->isOpenComplete();
    RectTransform* rect = node()->AddRectTransform();
    _orgPos = rect->anchoredPosition();
    auto* depth = node()->GetOrAddComponent<UIDepth>();
    _uiDepth = depth;
    depth->SetOverrideSorting(false);
    depth->SetEventType(_dbase->eventType);
    _isActiveSelf = node()->activeSelf();
    // Takes over the main window's layer and order; it returns early without `_uiDepth`, so the
    // depth is set above first.
    OnMainUIOrderUpdated();
    _LoadUIFxData();
}

void UIBase::_LoadUIFxData() {
    // A window without an animation asset has no animations and plays the default sounds.
    const std::string path = UIFxData::AssetPath(_rootPath);
    if (!MultiLangMgr::IsAssetExist(path, _uiClass)) return;
    std::shared_ptr<UIFxData> data;
    if (LoadOperationPtr loading = ResMgr::LoadAsset(path, _uiClass)) loading->GetAsset(data);
    if (!data) return;
    // Recorded only once the data has arrived, so a failed load leaves no entry to release on
    // destruction.
    AddUsedAsset(path, _uiClass);
    data->Init();
    // The shared pointer keeps the data alive for the raw pointer set next.
    _uiFxAsset = data;
    _uiFxData = data.get();
}

void UIBase::AddUsedAsset(const std::string& path, const std::string& name) {
    // Keyed by asset name: the first path recorded for a name stays, and the name is released once
    // however often it is added.
    _uiAssets.try_emplace(name, path);
}

// ---- Visibility ----

bool UIBase::IsActive() const {
    // A child is active when its own flag and those of the parents above it are set; a main window
    // looks at its own flag alone. A child switched on under a hidden parent therefore reports
    // false.
    const UIBehaviour* parent = _parentUI.Get();
    if (_isMainUI || !parent || parent->IsActive()) return _isActiveSelf;
    return false;
}

bool UIBase::IsActiveInHierarchy() const {
    return node()->activeInHierarchy();
}

void UIBase::UpdateRaycaster() {
    UIDepth* depth = _uiDepth.Get();
    if (!depth) return;
    const UIBehaviour* main = _mainUI.Get();
    // A child also stops taking input while its main window is temporarily hidden, though its own
    // flag is not set.
    if (!IsActive() || _isTemporaryHide || (main && main->IsTemporaryHide())) {
        depth->StopRayCaster();
    } else {
        depth->RestartRayCaster();
    }
}

void UIBase::_SetActiveInternal() {
    if (_isActiveSelf) return;
    // Set before UpdateRaycaster, which decides by this flag through IsActive.
    _isActiveSelf = true;
    node()->SetActive(true);
    UpdateRaycaster();
}

void UIBase::_SetDeactiveInternal() {
    if (!_isActiveSelf) return;
    _isActiveSelf = false;
    node()->SetActive(false);
    UpdateRaycaster();
}

void UIBase::SetActive(bool visible) {
    visible ? _SetActiveInternal() : _SetDeactiveInternal();
}

void UIBase::BeginTemporaryHide() {
    if (!IsActive()) return;
    // Hides by scale and leaves the node active, so IsActive stays true and the flag below is what
    // stops input.
    node()->transform()->SetLocalScale({0, 0, 0});
    _isTemporaryHide = true;
    UpdateRaycaster();
    // The children's raycasters depend on this window's flag and do not notice the change by
    // themselves.
    for (const auto& child : _childUIs) {
        if (UIBase* window = child.Get()) window->UpdateRaycaster();
    }
}

void UIBase::EndTemporaryHide() {
    if (!IsActive()) return;
    node()->transform()->SetLocalScale({1, 1, 1});
    _isTemporaryHide = false;
    UpdateRaycaster();
    for (const auto& child : _childUIs) {
        if (UIBase* window = child.Get()) window->UpdateRaycaster();
    }
}

void UIBase::SetUIPos(float x, float y) {
    // Only the pair (-1, -1) means keep the position; (-1, 5) is applied as it stands.
    if (x == -1 && y == -1) return;
    if (RectTransform* rect = rectTransform()) rect->SetAnchoredPosition({x, y});
    _orgPos = {x, y};
}

void UIBase::ShowUI(float x, float y) {
    if (!_isMainUI) return;
    const Ref<UIBase> self(this);
    // Position and order are settled before the node is switched on, so the window does not appear
    // at its old place or depth.
    SetUIPos(x, y);
    UILayerMgr::UpdateUIOrder(this);
    // The order's subscribers may have destroyed the window.
    if (!self || _isDestroyed) return;
    _SetActiveInternal();
    if (self && !_isDestroyed) SetMask();
}

bool UIBase::ShowUIAtPosWhenActive(float x, float y) {
    if (!_isMainUI || !IsActive()) return false;
    const Ref<UIBase> self(this);
    SetUIPos(x, y);
    UILayerMgr::UpdateUIOrder(this);
    if (self && !_isDestroyed) SetMask();
    // Tells that the window was active when called; it is returned even if an order subscriber
    // destroyed the window since.
    return true;
}

void UIBase::OnShowComplete() {
    if (_dbase->isOpenComplete) {
        Log::Err<UIBase>("UI is opened already, name = {0}", uiName());
        return;
    }
    _dbase->isOpenComplete = true;
    const Ref<UIBase> self(this);
    if (_isMainUI) {
        // Iterates over a copy because a child's opening may change the list. The children finish
        // first, then Lua hears of it, then the subscribers of `onOpened`.
        const auto children = _childUIs;
        for (const auto& child : children) {
            if (UIBehaviour* window = child.Get()) window->OnShowComplete();
            if (!self || _isDestroyed) return;
        }
        if (_luaMgr && _luaUI) {
            try {
                _luaMgr->Call("UI._UIOpenComplete", _luaUI);
            } catch (const LuaError& error) {
                LogUICallbackError(error);
            }
            if (!self || _isDestroyed) return;
        }
    }
    UpdateRaycaster();
    onOpened.Invoke();
}

void UIBase::HideUI() {
    UILayerMgr::GiveBackOrder(this);
    _SetDeactiveInternal();
    OnHideComplete();
}

void UIBase::BeginPlayHideAnim() {
    RemoveMask();
}

void UIBase::OnHideComplete() {
    // Lets the next OnShowComplete through, which refuses a window still marked as open.
    _dbase->isOpenComplete = false;
    if (_isMainUI) {
        RemoveMask();
        const auto children = _childUIs;
        for (const auto& child : children) {
            if (UIBehaviour* window = child.Get()) window->OnHideComplete();
        }
    }
    UpdateRaycaster();
}

void UIBase::BeginDestroy() {
    if (_dbase) _dbase->isDestroying = true;
}

// ---- Sorting ----

void UIBase::UpdateMainUIOrder(int order) {
    UIDepth* depth = _uiDepth.Get();
    // An unchanged order ends here, so subscribers and Lua are not told of it.
    if (!_isMainUI || !depth || depth->sortingOrder() == order) return;
    const Ref<UIBase> self(this);
    // Set before the children are told, because they compute their own order from this one.
    depth->SetSortingOrder(order);
    const auto children = _childUIs;
    for (const auto& child : children) {
        if (UIBehaviour* window = child.Get()) window->OnMainUIOrderUpdated();
    }
    if (!self) return;
    onOrderUpdated.Invoke();
    if (self) CallLuaFunc(luaOrderUpdated);
}

void UIBase::OnMainUIOrderUpdated() {
    UIBehaviour* main = _mainUI.Get();
    UIDepth* depth = _uiDepth.Get();
    if (!main || !depth || !main->uiDepth()) return;
    const Ref<UIBase> self(this);
    depth->SetSortingLayer(main->uiDepth()->sortingLayerName());
    // The child's configured order is an offset: a main window at 200 and a child with 5 give 205.
    depth->SetSortingOrder(main->uiDepth()->sortingOrder() + _dbase->sortingOrder);
    onOrderUpdated.Invoke();
    if (self) CallLuaFunc(luaOrderUpdated);
}

const std::string& UIBase::GetSortingLayer() const {
    static const std::string none;
    const UIBehaviour* main = _mainUI.Get();
    // A child answers with its main window's layer, or with its own depth's if the main window is
    // gone.
    const UIDepth* depth = _isMainUI || !main ? _uiDepth.Get() : main->uiDepth();
    return depth ? depth->sortingLayerName() : none;
}

int UIBase::GetSortingOrder() const {
    const UIDepth* depth = _uiDepth.Get();
    return depth ? depth->sortingOrder() : 0;
}

// ---- Destruction ----

void UIBase::OnWillDestroy() {
    _isTemporaryHide = false;
    // Also tells OnDestroy that the asset references are given back here, so that it does not
    // release them a second time.
    _isDestroyed = true;
    for (const auto& [name, path] : _uiAssets) ResMgr::ReleaseBundleRef(path, name);
    _uiAssets.clear();
    _isLoaded = false;
    _isStaticUI = true;
    _isMainUI = false;
    _mainUI = nullptr;
    _parentUI = nullptr;
    _uiFxData = nullptr;
    _uiFxAsset.reset();
    _luaMgr = nullptr;
    _luaUI.Reset();
    luaOrderUpdated.Reset();
    onOpened = UIHook();
    onOrderUpdated = UIHook();
    UIEventBase::OnWillDestroy();
}

void UIBase::OnDestroy() {
    // The record goes back to the pool here and not in OnWillDestroy, so the window's configured
    // name can still be read in between.
    if (_dbase) ObjPool::Reuse(_dbase);
    for (auto& [name, uiTemplate] : _uiTemplates) {
        if (Node* root = uiTemplate.Get()) Destroy(root);
    }
    _uiTemplates.clear();
    // Destroyed by the engine without the manager (a scene switch, a parent gone): the references still go back.
    if (!_isDestroyed) {
        _isDestroyed = true;
        for (const auto& [name, path] : _uiAssets) ResMgr::ReleaseBundleRef(path, name);
        _uiAssets.clear();
        _luaUI.Reset();
        _ReleaseEventHandlers();
    }
}

// ---- Events ----

void UIBase::CancelDragDrop(Node* node) {
    if (!node) return;
    _CancelDragDropByName(GetChildUIName(node));
}

void UIBase::_CancelDragDropByName(std::string_view name) {
    // Without a drag function registered under this name there is nothing to cancel, and a missing
    // node is not reported as an error.
    if (!IsRegistered(UIEventType::BeginDragDrop, name, true) && !IsRegistered(UIEventType::EndDragDrop, name, true)) {
        return;
    }
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Err<UIBase>("CancelDragDrop() failed, UI: {0}, could not found ui {1}", uiName(), name);
        return;
    }
    if (auto* item = found->GetComponent<UIDragDropItem>()) item->Cancel();
}

void UIBase::_OnTriggerEvent(Node* node, UIEventHandler* handler) {
    const std::string& name = GetChildUIName(node);
    handler->fromName = name;
    // Sound and type are read before the Lua call, after which the handler may no longer exist.
    const UISoundEventType sound = handler->soundType;
    const auto type = static_cast<UIEventType>(handler->eventType);
    if (IsRegistered(type, name, true) && _luaMgr && _luaUI) {
        const Ref<UIBase> self(this);
        const Ref<UIEventHandler> record(handler);
        // A local copy, because destroying the window during the call resets `_luaUI`.
        const LuaTable table = _luaUI;
        try {
            _luaMgr->Call("UI._OnUIEvent", table, handler);
        } catch (const LuaError& error) {
            LogUICallbackError(error);
        }
        if (!self || _isDestroyed) return;
    }
    // Reached without a registered function and after a Lua error too, so the sound does not
    // depend on Lua. The cast requires that a window receiving events is a UIBehaviour.
    static_cast<UIBehaviour*>(this)->PlayUISound(sound, node);
}

}  // namespace stage
