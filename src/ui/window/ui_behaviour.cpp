/*
 * Builds a window's Lua table when it loads, sets up its child widgets, then tells Lua that
 * loading has ended; afterwards it keeps the mask, the bound effects, the events and the sounds of
 * the window in step with showing, hiding and destruction. Calls into Lua or the base class may
 * destroy the window, so Init, SetActive and the show and hide completions hold a Ref to it and
 * test that Ref and _isDestroyed before going on. The mask flags live in _dbase, while UIMgr does
 * the masking itself.
 */
#include "ui/window/ui_behaviour.h"

#include "platform/scene/node.h"
#include "platform/util/format.h"
#include "services/lua_mgr.h"
#include "services/sound_mgr.h"
#include "ui/animation/ui_fx_data.h"
#include "ui/window/ui_mgr.h"

namespace stage {

STAGE_COMPONENT(UIBehaviour);

void UIBehaviour::Init(const std::string& name) {
    UIBase::Init(name);
    if (!_luaMgr) return;
    const Ref<UIBehaviour> self(this);
    LuaRef table;
    try {
        // A child passes its parent's table, so the parent needs its own table first; Init
        // therefore fills _luaUI before it walks the children. A child without a parent creates
        // nothing and ends at the type check below.
        if (_isMainUI) {
            table = _luaMgr->Invoke<LuaRef>("UI._CreateLuaUI", this);
        } else if (UIBehaviour* parent = _parentUI.Get()) {
            table = _luaMgr->Invoke<LuaRef>("UI._CreateChildLuaUI", this, parent->luaUI());
        }
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
    // Comes before the error log, because uiName() would read a window that the Lua call may have
    // destroyed.
    if (!self || _isDestroyed) return;
    if (table.type() != LUA_TTABLE) {
        Log::Err<UIBehaviour>("Failed to create lua UI: {0} object!", uiName());
        return;
    }
    lua_State* L = table.state();
    // The pop after the conversion leaves the Lua stack at the height it had before the push.
    table.Push(L);
    _luaUI = LuaTable(L, -1);
    lua_pop(L, 1);
    // A copy of the list, so that nodes added or removed during the loop do not invalidate the
    // iteration.
    const std::vector<Node*> children = node()->children();
    for (Node* child : children) {
        _InitChildUIs(child, 1, this, this);
        if (!self || _isDestroyed) return;
    }
    try {
        _luaMgr->Call("UI._OnUILoadEnd", _luaUI, _isMainUI);
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
}

void UIBehaviour::AddDynamicUI(UIBase* child) {
    UIBase::AddDynamicUI(child);
    _InitChildUIs(child->node(), 1, this, this);
}

void UIBehaviour::SetActive(bool visible) {
    const Ref<UIBehaviour> self(this);
    UIBase::SetActive(visible);
    if (!self || _isDestroyed) return;
    // OnShowComplete asks for the bound effects again; the flag kept by _PlayBindEffects turns
    // that second request into a no-op while they are playing.
    if (visible) {
        _PlayBindEffects();
    } else {
        StopAllEffects(true);
    }
}

void UIBehaviour::OnShowComplete() {
    const Ref<UIBehaviour> self(this);
    UIBase::OnShowComplete();
    if (self && !_isDestroyed) _PlayBindEffects();
}

void UIBehaviour::OnHideComplete() {
    const Ref<UIBehaviour> self(this);
    UIBase::OnHideComplete();
    if (self && !_isDestroyed) StopAllEffects(true);
}

void UIBehaviour::OnWillDestroy() {
    if (_isDestroyed) return;
    // Iterates over a copy because the teardown of a child may change _childUIs. Children go
    // first, and entries whose window is already gone are skipped.
    const auto children = _childUIs;
    for (const auto& child : children) {
        if (UIBehaviour* window = child.Get()) window->OnWillDestroy();
    }
    UIMgr::RemoveUIMask(this);
    StopAllAnis();
    StopAllEffects(true);
    _maskCloseFunc.Reset();
    UIBase::OnWillDestroy();
}

// ---- Masks ----

void UIBehaviour::SetMask() {
    if (!_isMainUI) {
        Log::Err("子窗口不支持设置Mask, name = {0}", uiName());
        return;
    }
    // A window that already has a mask gets no second one: an independent mask is only
    // repositioned, any other is checked again with the current close function.
    if (_dbase->isHasMask) {
        if (_dbase->isIndependentMask) {
            UIMgr::ResetMaskPos(this);
        } else {
            UIMgr::CheckHoldMask(this, _maskCloseFunc);
        }
        return;
    }
    const std::optional<MaskSetting> mask = _dbase->maskSetting();
    // Without a configured mask the flags stay untouched, so a later call looks the setting up
    // again.
    if (!mask) return;
    _dbase->isHasMask = true;
    _dbase->isIndependentMask = false;
    UIMgr::SetUIMask(this, mask->alpha, mask->isThrough, mask->isClose, false, _maskCloseFunc);
}

void UIBehaviour::SetMask(float alpha, bool isThrough, bool isClose) {
    if (!_isMainUI) {
        Log::Err("子窗口不支持设置Mask, name = {0}", uiName());
        return;
    }
    _dbase->isHasMask = true;
    _dbase->isIndependentMask = true;
    // Scales alpha from 0..255 to 0..1, so 51 becomes 0.2; the overload above passes its
    // configured alpha on unscaled. An existing mask does not stop this call, which marks the mask
    // as independent either way.
    UIMgr::SetUIMask(this, alpha / 255.0f, isThrough, isClose, true, _maskCloseFunc);
}

void UIBehaviour::RemoveMask() {
    if (!_dbase || !_dbase->isHasMask) return;
    _dbase->isHasMask = false;
    UIMgr::RemoveUIMask(this);
}

// ---- Events ----

void UIBehaviour::RegisterEvent(int type, std::string_view name) {
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Err<UIBase>("Register ui event:{2} failed, UI: {0}, could not found ui {1}", uiName(), name, type);
        return;
    }
    UIEventBase::RegisterEvent(static_cast<UIEventType>(type), std::string(name), found, true);
}

void UIBehaviour::RemoveEvent(int type, std::string_view name) {
    // Repeats the lookup of RegisterEvent, so removal passes the same type, name and node as
    // registration did. If the name no longer resolves, nothing is removed.
    Node* found = FindChildUI(name);
    if (!found) {
        Log::Err<UIBase>("Remove ui event:{2} failed, UI: {0}, could not found ui {1}", uiName(), name, type);
        return;
    }
    UIEventBase::RemoveEvent(static_cast<UIEventType>(type), std::string(name), found, true);
}

void UIBehaviour::_OnTriggerEvent(Node* node, UIEventHandler* handler) {
    // While an item of this window is dragged, its other events go nowhere, sound included.
    if (_isDragging) return;
    UIBase::_OnTriggerEvent(node, handler);
}

void UIBehaviour::PlayUISound(UISoundEventType type, std::string_view uiName) {
    if (type == UISoundEventType::None) return;
    // The animation asset's id: 1 is silence, above 1 a sound; otherwise the default sound of the event.
    if (_uiFxData) {
        // An id of 0 or below means the asset has no say, and the default sound is tried.
        const int own = _uiFxData->GetUISound(type, uiName);
        if (own == 1) return;
        if (own > 1) {
            // A named local, so it stays alive until PlaySound has returned.
            const SoundMgr::Caller caller("the sound of the widget {0} of the window {1} in its animation asset",
                                          uiName, this->uiName());
            SoundMgr::PlaySound(own, true);
            return;
        }
    }
    const int id = UIDefaultSound::GetSound(type);
    if (id <= 0) return;
    const SoundMgr::Caller caller("the default sound of {0} events, for the widget {1} of the window {2}", type, uiName,
                                  this->uiName());
    SoundMgr::PlaySound(id, true);
}

void UIBehaviour::PlayUISound(UISoundEventType type, Node* widget) {
    if (type == UISoundEventType::None || !widget) return;
    PlayUISound(type, GetChildUIName(widget));
}

Node* UIBehaviour::_FindChild(std::string_view uiName, std::string_view funName) {
    Node* found = FindChildUI(uiName);
    if (!found) Log::Err<UIBehaviour>("{0} error, ui[{1}:{2}] not found! ", funName, this->uiName(), uiName);
    return found;
}

}  // namespace stage
