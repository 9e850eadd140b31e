/*
 * Puts a black full-screen image behind a window, turns taps on it into closing that window, and
 * hands the image from window to window. SetUIMask pairs a window with a mask in _uiHoldMasks and
 * shows it there unless a window above holds it already. RemoveUIMask drops the pair and passes a
 * shared mask on to the topmost window still paired with it. In _uiMasks the front mask is the
 * shared one and those behind it are spares for independent use. A mask knows only its current
 * holder, so a window can be paired without having the mask on display.
 */
#include "ui/window/ui_black_mask.h"

#include <algorithm>

#include "config/shell_cfgs.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/ui_raw_image.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_depth.h"
#include "ui/window/ui_mgr.h"

namespace stage {

STAGE_COMPONENT(UIBlackMask);

void UIBlackMask::Awake() {
    auto* image = node()->GetOrAddComponent<UIRawImage>();
    // Black with zero alpha, so nothing shows until SetMask gives an alpha. The qualified call
    // runs Graphic's own version even if UIRawImage overrides it.
    image->Graphic::SetColor({0, 0, 0, 0});
    _image = image;
}

void UIBlackMask::SetUIView(Node* view) {
    _uiView = view;
    _FitRoot();
}

void UIBlackMask::_FitRoot() {
    if (RectTransform* rect = node()->rectTransform()) rect->SetSizeDelta(UIMgr::GetUIRootSize() + Vec2(100, 100));
}

bool UIBlackMask::IsUIHoldMe(const UIBehaviour* ui) const {
    // A null window has to answer false: the comparison alone would match it with the empty handle
    // that Reuse leaves.
    return ui && _holder.Get() == ui;
}

void UIBlackMask::SetMask(UIBehaviour* ui, float alpha, bool isThrough, bool isClose, bool isIndependent,
                          bool isPlaAnim, const LuaFunction& closeCallBack) {
    if (!ui->isMainUI()) {
        Log::Err<UIBlackMask>("set mask fail, UI[{0}] is not root UI", ui->uiName());
        return;
    }
    _uiName = ui->uiName();
    _holder = ui;
    _isClose = isClose;
    _isIndependent = isIndependent;
    _closeCallBack = closeCallBack;
    node()->transform()->SetLocalScale({1, 1, 1});
    _FitRoot();  // the screen may have changed size since the mask was made
    if (UIRawImage* image = _image.Get()) {
        image->raycastTarget = !isThrough;
        // _alpha starts at -1, so a first alpha of 0.5 is applied even with isPlaAnim false; a
        // second 0.5 in a row then skips the call.
        if (isPlaAnim || alpha != _alpha) image->SetAlpha(alpha);
    }
    _alpha = alpha;
    // The parent is set before the sibling index, because the index counts among the children of
    // the current parent.
    node()->SetParent(ui->node(), false);
    // While its window is temporarily hidden, the mask takes the window's position instead of the
    // origin; ResetMaskPos moves it back to the origin.
    node()->transform()->SetPosition(ui->IsTemporaryHide() ? ui->node()->transform()->position() : Vec3(0));
    node()->SetAsFirstSibling();
    node()->SetActive(true);
}

void UIBlackMask::ResetMaskPos() {
    node()->transform()->SetPosition({0, 0, 0});
}

void UIBlackMask::Reuse() {
    _uiName.clear();
    _holder = nullptr;
    node()->SetActive(false);
    // Without a pool node the mask keeps its parent and is only hidden.
    if (RectTransform* pool = UIMgr::uiPool()) node()->SetParent(pool->node(), true);
}

void UIBlackMask::SetVisible(bool visible) {
    node()->SetActive(visible);
}

void UIBlackMask::OnPointerClick(PointerEventData&) {
    // With closing off, a tap does not run the callback either.
    if (!_isClose) return;
    // The window that was tapped, by handle: the close may hand the shared mask to another window.
    const LuaFunction callback = _closeCallBack;
    const Ref<UIBehaviour> holder = _holder;
    if (UIBehaviour* ui = holder.Get(); ui && !ui->isDestroyed()) UIMgr::HideUIByLua(ui->uiName(), false);
    // Called without arguments, whether or not the close left the window standing.
    if (!callback) return;
    try {
        callback.Call();
    } catch (const LuaError& error) {
        LogUICallbackError(error);
    }
}

// ---- The manager's side ----

UIBlackMask* UIMgr::sharedMask() {
    return _uiMasks.empty() ? nullptr : _uiMasks.front().Get();
}

// The layer decides and the order only breaks ties: on one layer 30 is above 20, but a higher
// layer wins even with order 0. Equal windows, or a window without a UIDepth, give false both ways
// round, so false does not mean below.
bool UIMgr::_IsAbove(UIBehaviour* a, UIBehaviour* b) {
    const UIDepth* da = a->uiDepth();
    const UIDepth* db = b->uiDepth();
    if (!da || !db) return false;
    if (da->layerVal() != db->layerVal()) return da->layerVal() > db->layerVal();
    return da->sortingOrder() > db->sortingOrder();
}

UIBlackMask* UIMgr::_AllocUIMask(UIBehaviour* ui, bool isIndependent) {
    std::erase_if(_uiMasks, [](const Ref<UIBlackMask>& mask) { return !mask; });
    UIBlackMask* mask = nullptr;
    if (!isIndependent && !_uiMasks.empty()) {
        mask = _uiMasks.front().Get();
    } else if (isIndependent && _uiMasks.size() > 1) {
        // Spares leave from the back and the last mask stays for sharing: with A and B listed B is
        // handed out, with A alone a new mask is made.
        mask = _uiMasks.back().Get();
        _uiMasks.pop_back();
    } else {
        Node* made = Node::CreateRect("_Mask");
        if (Node* view = _uiView.Get()) made->SetParent(view, false);
        made->SetLayer(UIDef::ActiveUILayer() >= 0 ? UIDef::ActiveUILayer() : 0);
        mask = made->AddComponent<UIBlackMask>();
        mask->SetUIView(_uiView.Get());
        made->SetActive(false);
        // Only a shared mask joins the list here: an independent one joins it as a spare once its window lets it go.
        if (!isIndependent) _uiMasks.push_back(mask);
    }
    // Recorded before it is decided whether the mask shows for this window; RemoveUIMask picks the
    // next holder from these pairs.
    _uiHoldMasks.emplace_back(ui, mask);
    return mask;
}

void UIMgr::_ShowMaskFor(UIBlackMask* mask, UIBehaviour* ui, bool forceAlpha, const LuaFunction& closeCallBack) {
    const std::optional<MaskSetting> setting = ui->dbase() ? ui->dbase()->maskSetting() : std::nullopt;
    // The look comes from the table row, not from the values once passed to SetUIMask; without a
    // setting the mask is left as it is.
    if (!setting) return;
    mask->SetMask(ui, setting->alpha, setting->isThrough, setting->isClose, false, forceAlpha, closeCallBack);
}

void UIMgr::SetUIMask(UIBehaviour* ui, float alpha, bool isThrough, bool isClose, bool isIndependent,
                      const LuaFunction& closeCallBack) {
    const Ref<UIBehaviour> ref(ui);
    // A window has one pair at a time: a second call is ignored, its new alpha and callback
    // included.
    if (std::any_of(_uiHoldMasks.begin(), _uiHoldMasks.end(), [&](const auto& entry) { return entry.first == ref; })) {
        return;
    }
    UIBlackMask* mask = _AllocUIMask(ui, isIndependent);
    UIBehaviour* shownFor = GetUI(mask->GetHoldUIName());
    // The name may find a newer window than the real holder, so IsUIHoldMe confirms it by handle.
    // With the holder at order 30 and the newcomer at 20 on one layer, the newcomer keeps its pair
    // and waits.
    if (shownFor && shownFor != ui && shownFor->IsActive() && _IsAbove(shownFor, ui) && mask->IsUIHoldMe(shownFor)) {
        return;
    }
    mask->SetMask(ui, alpha, isThrough, isClose, isIndependent, true, closeCallBack);
}

void UIMgr::ResetMaskPos(UIBehaviour* ui) {
    for (const auto& [holder, mask] : _uiHoldMasks) {
        if (holder.Get() == ui && mask) mask->ResetMaskPos();
    }
}

void UIMgr::CheckHoldMask(UIBehaviour* ui, const LuaFunction& closeCallBack) {
    for (const auto& [holder, mask] : _uiHoldMasks) {
        if (holder.Get() != ui || !mask) continue;
        if (!mask->IsUIHoldMe(ui)) _ShowMaskFor(mask.Get(), ui, false, closeCallBack);
        return;
    }
}

void UIMgr::RemoveUIMask(UIBehaviour* ui) {
    const Ref<UIBehaviour> ref(ui);
    const auto found =
        std::find_if(_uiHoldMasks.begin(), _uiHoldMasks.end(), [&](const auto& entry) { return entry.first == ref; });
    if (found == _uiHoldMasks.end()) return;
    UIBlackMask* mask = found->second.Get();
    // The window's own pair goes before the search below, or the window could be chosen as its own
    // successor.
    _uiHoldMasks.erase(found);
    std::erase_if(_uiHoldMasks, [](const auto& entry) { return !entry.first || !entry.second; });
    if (!mask) return;
    if (mask->IsIndependent()) {
        _uiMasks.push_back(mask);
        mask->Reuse();
        return;
    }
    if (!mask->IsUIHoldMe(ui)) return;
    UIBehaviour* best = nullptr;
    for (const auto& [holder, held] : _uiHoldMasks) {
        UIBehaviour* candidate = holder.Get();
        if (held.Get() != mask || !candidate || candidate->isDestroyed()) continue;
        if (candidate->dbase()->isIndependentMask) continue;
        // Orders 10, 30, 20 on one layer end with 30; on a tie the earlier pair stays.
        if (!best || _IsAbove(candidate, best)) best = candidate;
    }
    if (best) {
        _ShowMaskFor(mask, best, false, best->maskCloseCallback());
    } else {
        mask->Reuse();
    }
}

}  // namespace stage
