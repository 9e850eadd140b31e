/*
 * Plays UIFx rows on the widgets of windows and reuses their instances. PlayUIEffect files an
 * effect in _uiPlayingEffects by window and widget name, then plays an idle instance or loads the
 * template, which _LoadEffectFinish turns into one. Effects with an instance also stand in
 * _playingEffects, which Update walks. The StopEffect calls just unfile, mark and hide; Update
 * later runs the stop function and moves the effect to _useableEffects for the next play of the
 * same id. Effects without an instance wait in _spare, while _made owns the objects that the other
 * lists point to.
 */
#include "ui/effects/ui_effect_mgr.h"

#include <algorithm>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "base/util/layer_mgr.h"
#include "base/util/log.h"
#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "platform/animation/animator.h"
#include "platform/engine/clock.h"
#include "platform/render/renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/template_asset.h"
#include "services/sound_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_def.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

// The shared list removal: the last element moves into the gap.
template <class T>
bool SwapRemove(std::vector<T>& list, const T& value) {
    // Removes the first match and does not keep the order; a value that is not in the list gives
    // false.
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    *found = list.back();
    list.pop_back();
    return true;
}

}  // namespace

// ---- UIEffect ----

UIBehaviour* UIEffect::targetUI() const {
    return _targetUI.Get();
}

Node* UIEffect::target() const {
    return _target.Get();
}

RectTransform* UIEffect::effectRT() const {
    return _effectRT.Get();
}

void UIEffect::Init(UIBehaviour* ui, Node* target, const std::string& targetUIName, const UIFxCfg& row, const Vec3& pos,
                    LuaFunction startFunc, LuaFunction stopFunc, bool bySys) {
    _targetUI = ui;
    _target = target;
    targetName = targetUIName;
    // Kept by address, so the row has to stay in place until _ClearTarget drops it.
    _cfg = &row;
    _pos = pos;
    _startFunc = std::move(startFunc);
    _stopFunc = std::move(stopFunc);
    isBySys = bySys;
    effectId = row.id;
    // A row time of 0 or less means a loop, which ends by being stopped or by losing its target,
    // not by the clock.
    _isLoop = row.time <= 0;
    _totalTime = row.time + row.delayTime;
    _soundEventId = 0;
    uiName = ui->uiName();
    _isSetScale = _isSetRotation = false;
    _isClearTarget = false;
    _showing = false;
    // Both hooks capture `this`, so _ClearTarget must remove them before the object serves another
    // window; the ids are kept for that.
    _openedHook = ui->onOpened.Add([this] { _OnUIOpened(); });
    _orderHook = ui->onOrderUpdated.Add([this] { UpdateEffectSort(); });
}

void UIEffect::Play() {
    state = UIEffectState::Playing;
    _showing = false;
    if (_cfg && _cfg->delayTime > 0) {
        // A replay during the delay drops the pending call first, or the effect would start twice.
        Kinetra::cancel(_kinetraId);
        _kinetraId = Kinetra::delayedCall(_cfg->delayTime, [this] { _PlayEffect(); }).uniqueId();
    } else {
        _PlayEffect();
    }
}

void UIEffect::_PlayEffect() {
    // The effect may have been stopped while the delay ran.
    if (state != UIEffectState::Playing) return;
    _kinetraId = 0;
    UIBehaviour* ui = targetUI();
    RectTransform* rect = effectRT();
    if (!ui || !rect || !_cfg) return;
    if (_startFunc) {
        // Lua has no face for nodes: the function hears the window's table only.
        const LuaFunction start = _startFunc;
        if (!ui->CallLuaFunc(start)) return;
        // The start function may have stopped this effect or destroyed its widget.
        if (state != UIEffectState::Playing || !IsValidTarget() || !effectRT()) return;
    }
    Node* instance = rect->node();
    instance->SetParent(target(), false);
    // The row's scale comes first, so that a scale or rotation set by script during loading,
    // applied below, wins over it.
    rect->SetLocalScale(_cfg->scale);
    rect->SetAnchoredPosition3D(_pos);
    instance->SetActive(true);
    if (_isSetRotation) rect->SetLocalEulerAngles(_setRotation);
    if (_isSetScale) rect->SetLocalScale(_setScale);
    _isSetRotation = _isSetScale = false;
    _endTime = Clock::time() + _totalTime;
    _showing = true;
    // Needs the new parent set above, since a sibling index counts among that parent's children.
    UpdateEffectSort();
    if (_cfg->audioId > 0) _soundEventId = SoundMgr::PlaySound(_cfg->audioId, true);
    if (!waitAniName.empty()) PlayAnim(waitAniName);
}

bool UIEffect::Replay() {
    RectTransform* rect = effectRT();
    if (!rect) return false;
    // Hidden first, so the instance stays out of sight during a delay and is activated afresh when
    // it starts.
    rect->node()->SetActive(false);
    Play();
    return true;
}

bool UIEffect::IsValidTarget() const {
    return targetUI() && !targetUI()->isDestroyed() && target();
}

// A lost window or widget ends even a loop. An effect still in its delay is not showing yet, so it
// has not ended.
bool UIEffect::IsEnd() const {
    if (!IsValidTarget()) return true;
    if (_isLoop || !_showing) return false;
    return Clock::time() >= _endTime;
}

void UIEffect::SetEffectObj(Node* instance) {
    // Stays hidden until _PlayEffect, which may come only after the row's delay and the start
    // function.
    instance->SetActive(false);
    instance->SurviveSceneLoads();
    if (Node* widget = target(); widget && instance->layer() != widget->layer()) {
        LayerMgr::SetLayer(instance, widget->layer(), true);
    }
    _effectRT = instance->AddRectTransform();
    if (_cfg) {
        // Copied from the row because _ClearTarget drops _cfg when the effect goes idle, while
        // DoDestroy still needs the names to release the bundle.
        _assetPath = std::string(_cfg->assetPath);
        _assetName = std::string(_cfg->assetName);
    }
}

void UIEffect::SetScale(float x, float y) {
    _setScale = Vec3(x, y, 0);
    // While loading there is no instance to scale, so the value waits for _PlayEffect. Otherwise
    // it goes straight to the instance, if there is one.
    if (state == UIEffectState::Loading) {
        _isSetScale = true;
    } else if (RectTransform* rect = effectRT()) {
        rect->SetLocalScale(_setScale);
    }
}

void UIEffect::SetRotation(float x, float y, float z) {
    _setRotation = Vec3(x, y, z);
    if (state == UIEffectState::Loading) {
        _isSetRotation = true;
    } else if (RectTransform* rect = effectRT()) {
        rect->SetLocalEulerAngles(_setRotation);
    }
}

void UIEffect::PlayAnim(const std::string& aniName) {
    RectTransform* rect = effectRT();
    UIBehaviour* ui = targetUI();
    // Without an instance or an active window the name is just noted, and a later name replaces an
    // earlier one.
    if (!rect || !ui || !ui->IsActive()) {
        waitAniName = aniName;
        return;
    }
    waitAniName.clear();
    Animator* animator = rect->node()->GetComponentInChildren<Animator>();
    if (!animator) {
        Log::Err<UIEffect>("Animator is not found, id = {0}", effectId);
        return;
    }
    // The state is addressed by its full path in the first layer: with a layer named "Base",
    // "Open" becomes "Base.Open".
    animator->Play(animator->GetLayerName(0) + "." + aniName, 0);
}

void UIEffect::_OnUIOpened() {
    if (state == UIEffectState::Playing && !waitAniName.empty()) PlayAnim(waitAniName);
}

void UIEffect::UpdateEffectSort() {
    RectTransform* rect = effectRT();
    UIBehaviour* ui = targetUI();
    if (!rect || !ui || !_cfg) return;
    // An index of 0 or less leaves the instance where SetParent put it.
    if (_cfg->siblingIndex > 0) rect->node()->SetSiblingIndex(_cfg->siblingIndex);
    auto* group = rect->node()->GetOrAddComponent<SortingGroup>();
    group->sortingLayerName = ui->GetSortingLayer();
    // Keeps the effect 2 to 8 above its window. At a window order of 100, a row value of 0 gives
    // 102, 5 gives 105 and 20 gives 108.
    group->sortingOrder = ui->GetSortingOrder() + std::clamp(_cfg->addSortingOrder, 2, 8);
}

void UIEffect::DoStop(Node* pool) {
    if (UIBehaviour* ui = targetUI(); ui && _stopFunc) {
        // Moved to a local and reset before the call, so the stop function runs once even if it
        // leads back here. It has to run before _ClearTarget, which forgets the window.
        const LuaFunction stop = _stopFunc;
        _stopFunc.Reset();
        ui->CallLuaFunc(stop);
    }
    if (_soundEventId != 0) SoundMgr::StopSound(_soundEventId);
    _soundEventId = 0;
    Kinetra::cancel(_kinetraId);
    _kinetraId = 0;
    if (RectTransform* rect = effectRT()) {
        rect->node()->SetActive(false);
        // Under the pool node the instance no longer belongs to the window's tree, so it outlives
        // the window and can be shown again.
        if (pool) rect->node()->SetParent(pool, false);
    }
    _ClearTarget();
}

void UIEffect::_ClearTarget() {
    // Works once per Init, which resets the flag; DoStop and a later DoDestroy can both call it.
    if (_isClearTarget) return;
    _isClearTarget = true;
    if (UIBehaviour* ui = targetUI()) {
        // A hook left behind would let the old window's events reach this object after it has
        // moved to another window.
        ui->onOpened.Remove(_openedHook);
        ui->onOrderUpdated.Remove(_orderHook);
    }
    _openedHook = _orderHook = 0;
    _targetUI = nullptr;
    _target = nullptr;
    _startFunc.Reset();
    _stopFunc.Reset();
    _cfg = nullptr;
    waitAniName.clear();
    _soundEventId = 0;
    _showing = false;
}

void UIEffect::DoDestroy(bool isLogout) {
    // A second call finds nothing left to do: the state is set, the target cleared and the
    // instance gone.
    if (state == UIEffectState::Destroy && _isClearTarget && !_effectRT) return;
    state = UIEffectState::Destroy;
    if (!isLogout && _soundEventId != 0) SoundMgr::StopSound(_soundEventId);
    Kinetra::cancel(_kinetraId);
    _kinetraId = 0;
    if (RectTransform* rect = effectRT()) DestroyImmediate(rect->node());
    // The instance's reference goes with it, also when the instance was destroyed with its window.
    if (!_assetName.empty()) ResMgr::ReleaseBundleRef(_assetPath, _assetName);
    // Emptied after the release, so another call cannot give the same reference back twice.
    _assetPath.clear();
    _assetName.clear();
    _effectRT = nullptr;
    _ClearTarget();
}

void UIEffect::SetStopState() {
    switch (state) {
        case UIEffectState::Loading:
            // A load under way is not cancelled; _LoadEffectFinish sees this state when the asset
            // arrives and discards the effect.
            state = UIEffectState::WillRemove;
            break;
        case UIEffectState::Free:
        case UIEffectState::Playing:
            // Update finds this state on its next pass and does the teardown, stop function
            // included.
            state = UIEffectState::Stop;
            break;
        default:
            break;
    }
    // Hidden now rather than in Update, so the effect disappears at once.
    if (RectTransform* rect = effectRT()) rect->node()->SetActive(false);
}

// ---- UIEffectMgr ----

void UIEffectMgr::Init() {
    Node* root = UIMgr::uiRoot();
    Node* pool = Node::CreateRect("UIEffect_Pool", root);
    // With no UI root to hang from, the pool has to outlast scene changes by itself.
    if (!root) pool->SurviveSceneLoads();
    RectTransform* rect = pool->rectTransform();
    LayerMgr::SetLayer(pool, UIDef::InactiveUILayer(), false);
    rect->SetAnchoredPosition(UIDef::InActivePos);
    _uiEffectPool = rect;
}

RectTransform* UIEffectMgr::uiEffectPool() const {
    return _uiEffectPool.Get();
}

void UIEffectMgr::_Init_Config_Caches() {
    // Built on the first query and then kept. A row 12 bound to child "Icon" of window "Bag" adds
    // 12 to the list under "Bag", "Icon".
    if (_cachesBuilt) return;
    _cachesBuilt = true;
    _uiEffectCaches.clear();
    for (const UIFxCfg& row : UIFxCfgMgr::GetAllCfgs()) {
        for (const auto& [window, child] : row.bindUIs) {
            _uiEffectCaches[std::string(window)][std::string(child)].push_back(row.id);
        }
    }
}

const StringMap<std::vector<int>>* UIEffectMgr::GetUIEffects(std::string_view uiName) {
    _Init_Config_Caches();
    return FindValue(_uiEffectCaches, uiName);
}

UIEffectMgr::EffectList* UIEffectMgr::_List(std::string_view uiName, std::string_view targetName) {
    auto* window = FindValue(_uiPlayingEffects, uiName);
    return window ? FindValue(*window, targetName) : nullptr;
}

UIEffect* UIEffectMgr::_First(std::string_view uiName, std::string_view targetName, int effectId) const {
    const auto* window = FindValue(_uiPlayingEffects, uiName);
    const EffectList* list = window ? FindValue(*window, targetName) : nullptr;
    if (!list) return nullptr;
    for (UIEffect* effect : *list) {
        if (effect->effectId == effectId) return effect;
    }
    return nullptr;
}

void UIEffectMgr::_Unfile(UIEffect* effect) {
    // Uses the names stored in the effect, because the window itself may be gone by now. An effect
    // that is not filed is left alone.
    if (EffectList* list = _List(effect->uiName, effect->targetName)) SwapRemove(*list, effect);
}

void UIEffectMgr::_Drop(UIEffect* effect) {
    // Finds nothing for an effect whose load did not finish, since it joins _playingEffects after
    // its instance exists.
    SwapRemove(_playingEffects, effect);
    effect->state = UIEffectState::Destroy;
    _spare.push_back(effect);
}

size_t UIEffectMgr::filedCount(std::string_view uiName) const {
    const auto* window = FindValue(_uiPlayingEffects, uiName);
    size_t count = 0;
    if (window) {
        for (const auto& [name, list] : *window) count += list.size();
    }
    return count;
}

void UIEffectMgr::PlayUIEffect(UIBehaviour* ui, const std::string& targetUIName, int effectId, const Vec3& pos,
                               LuaFunction startFunc, LuaFunction stopFunc, bool isBySys) {
    if (!ui || ui->isDestroyed()) return;
    Node* target = ui->FindChildUI(targetUIName);
    if (!target) {
        Log::Err<UIEffectMgr>("{0}.{1} play effet fail, target is null", ui->uiName(), targetUIName, effectId);
        return;
    }
    const UIFxCfg* row = UIFxCfgMgr::GetById(effectId);
    if (!row) {
        Log::Warn<UIEffectMgr>("{0}.{1} play effet fail, invalid effect id", ui->uiName(), targetUIName, effectId);
        return;
    }
    const std::string uiName = ui->uiName();
    // Settles repeats first: a false result means that nothing new is needed or allowed.
    if (!_PlayEffectBefore(uiName, targetUIName, effectId, *row)) return;
    UIEffect* effect = nullptr;
    for (UIEffect* idle : _useableEffects) {
        // An idle effect of the same id brings its instance along, which saves the load.
        if (idle->effectId == effectId) {
            effect = idle;
            break;
        }
    }
    if (effect) {
        SwapRemove(_useableEffects, effect);
    } else if (!_spare.empty()) {
        effect = _spare.back();
        _spare.pop_back();
        *effect = UIEffect();
    } else {
        // Held by pointer, so the raw pointers in the other lists stay valid as _made grows.
        effect = _made.emplace_back(std::make_unique<UIEffect>()).get();
    }
    effect->Init(ui, target, targetUIName, *row, pos, std::move(startFunc), std::move(stopFunc), isBySys);
    // Filed before Play or the load, as the start function may stop this effect by name and a
    // finished load may unfile it.
    _uiPlayingEffects[uiName][targetUIName].push_back(effect);
    if (effect->IsUseable()) {
        _playingEffects.push_back(effect);
        effect->Play();
        return;
    }
    // Set before the load is requested, because the callback may run inside a synchronous one and
    // checks the state.
    effect->state = UIEffectState::Loading;
    auto done = [this](const AssetPtr& asset, UIEffect*& loading) {
        const auto found = AssetCast<TemplateAsset>(asset);
        _LoadEffectFinish(found ? found->root() : nullptr, loading);
    };
    if (row->isSyncLoad == 1) {
        ResMgr::LoadAsset(row->assetPath, row->assetName, done, effect);
    } else {
        ResMgr::LoadAssetAsync(row->assetPath, row->assetName, done, effect);
    }
}

bool UIEffectMgr::_PlayEffectBefore(const std::string& uiName, const std::string& targetName, int effectId,
                                    const UIFxCfg& row) {
    if (row.isNotPlayLowerLv == 1) return false;
    UIEffect* filed = _First(uiName, targetName, effectId);
    if (!filed) return true;
    // The effect on its way will play by itself, so a second request is dropped.
    if (filed->state == UIEffectState::Loading) return false;
    // A loop that is still filed is already running. A timed effect goes on to restart instead.
    if (row.time <= 0) return false;
    if (filed->Replay()) return false;
    // Replay fails when the instance is gone. The old effect is unfiled so that lookups by name
    // find its replacement.
    filed->state = UIEffectState::Destroy;
    _Unfile(filed);
    return true;
}

void UIEffectMgr::_LoadEffectFinish(Node* effectTemplate, UIEffect* effect) {
    if (!effectTemplate) {
        // Nothing to show: the effect leaves the lookup and its object goes to _spare, so a later
        // request can try the load again.
        _Unfile(effect);
        effect->DoDestroy(false);
        _Drop(effect);
        return;
    }
    if (effect->state != UIEffectState::WillRemove && effect->IsValidTarget()) {
        Node* instance = Instantiate(effectTemplate);
        effect->SetEffectObj(instance);
        // Listed before Play, so an effect stopped by its own start function is still seen by
        // Update.
        _playingEffects.push_back(effect);
        effect->Play();
        return;
    }
    _Unfile(effect);
    if (const UIFxCfg* row = UIFxCfgMgr::TryGetById(effect->effectId)) {
        // SetEffectObj has not run, so DoDestroy has no names to release by. The reference taken
        // by the load is given back here.
        ResMgr::ReleaseBundleRef(row->assetPath, row->assetName);
    }
    effect->DoDestroy(false);
    _Drop(effect);
}

void UIEffectMgr::StopEffect(std::string_view uiName, bool isClearSys) {
    auto* window = FindValue(_uiPlayingEffects, uiName);
    if (!window) return;
    for (auto& [name, list] : *window) {
        // Walks a copy, because SwapRemove moves the last effect into the gap and the loop would
        // pass over it.
        const EffectList snapshot = list;
        for (UIEffect* effect : snapshot) {
            // Effects marked isBySys keep playing and stay filed unless isClearSys is set.
            if (!isClearSys && effect->isBySys) continue;
            effect->SetStopState();
            if (!isClearSys) SwapRemove(list, effect);
        }
        if (isClearSys) list.clear();
    }
}

void UIEffectMgr::StopEffect(std::string_view uiName, std::string_view targetName, int effectId) {
    UIEffect* effect = _First(uiName, targetName, effectId);
    if (!effect) return;
    // Unfiled at once, so IsPlayingEffect turns false and the same effect can be requested again
    // before Update has cleaned this one up.
    _Unfile(effect);
    effect->SetStopState();
}

void UIEffectMgr::StopEffect(std::string_view uiName, std::string_view targetName) {
    EffectList* list = _List(uiName, targetName);
    if (!list) return;
    for (UIEffect* effect : *list) effect->SetStopState();
    list->clear();
}

bool UIEffectMgr::IsPlayingEffect(std::string_view uiName, std::string_view targetName, int effectId) const {
    // True from the request on, so also while the effect loads or waits out its delay.
    return _First(uiName, targetName, effectId) != nullptr;
}

void UIEffectMgr::SetEffectScale(std::string_view uiName, std::string_view targetName, int effectId, float x, float y) {
    if (UIEffect* effect = _First(uiName, targetName, effectId)) effect->SetScale(x, y);
}

void UIEffectMgr::SetEffectRotation(std::string_view uiName, std::string_view targetName, int effectId, float x,
                                    float y, float z) {
    if (UIEffect* effect = _First(uiName, targetName, effectId)) effect->SetRotation(x, y, z);
}

void UIEffectMgr::SetEffectAnim(std::string_view uiName, std::string_view targetName, int effectId,
                                const std::string& aniName) {
    if (UIEffect* effect = _First(uiName, targetName, effectId)) effect->PlayAnim(aniName);
}

void UIEffectMgr::Update() {
    Node* pool = _uiEffectPool ? _uiEffectPool->node() : nullptr;
    for (size_t i = 0; i < _playingEffects.size();) {
        UIEffect* effect = _playingEffects[i];
        auto takeOut = [&] {
            // The last effect fills slot i, so i must not advance after this. Taking the first of
            // three leaves the third in slot 0, to be looked at next.
            _playingEffects[i] = _playingEffects.back();
            _playingEffects.pop_back();
        };
        if (!effect->IsUseable()) {
            // An effect that can no longer be used is destroyed, which also releases its bundle
            // reference, and the bare object is kept in _spare.
            _Unfile(effect);
            takeOut();
            effect->DoDestroy(false);
            effect->state = UIEffectState::Destroy;
            _spare.push_back(effect);
            continue;
        }
        switch (effect->state) {
            case UIEffectState::Free:
            case UIEffectState::Loading:
                ++i;
                break;
            case UIEffectState::Playing:
                if (!effect->IsEnd()) {
                    ++i;
                    break;
                }
                _Unfile(effect);
                // Taken out before DoStop, whose Lua call may start another effect and append to
                // _playingEffects.
                takeOut();
                effect->DoStop(pool);
                effect->state = UIEffectState::Free;
                // Offered for reuse after DoStop, so a stop function that plays the same id cannot
                // pick this effect while it is being torn down.
                _useableEffects.push_back(effect);
                break;
            case UIEffectState::Stop:
                // No _Unfile here, since the StopEffect calls took the effect out of the lookup
                // when they marked it.
                effect->state = UIEffectState::Free;
                takeOut();
                effect->DoStop(pool);
                _useableEffects.push_back(effect);
                break;
            default:
                takeOut();
                break;
        }
    }
}

}  // namespace stage
