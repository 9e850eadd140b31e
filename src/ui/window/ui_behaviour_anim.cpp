/*
 * Plays and stops a window's animations and effects by passing each request to UIAniMgr or
 * UIEffectMgr, which are fetched from UIMgr on each call and tested for null, so a request without
 * its manager has no effect there. Running effects are addressed by window name, widget name and
 * effect id. _PlayBindEffects and StopAllEffects share the flag _dbase->isPlayingBindEffects,
 * which lets the bound effects start once between two stops.
 */
#include "config/shell_cfgs.h"
#include "platform/scene/rect_transform.h"
#include "ui/animation/ui_ani_mgr.h"
#include "ui/effects/ui_effect_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

// The window's animation groups and UI effects, through the window manager's managers.

namespace stage {

void UIBehaviour::PlayAni(const std::string& aniName, LuaFunction onFinish) {
    UIAniMgr* anis = UIMgr::uiAniMgr();
    // A refused request drops onFinish without calling it, so a caller must not wait for it after
    // asking for a group that is already playing.
    if (!anis || _isDestroyed || !IsActive() || anis->IsUIAniPlaying(uiName(), aniName)) return;
    anis->PlayUIAni(this, aniName, std::move(onFinish));
}

bool UIBehaviour::PlayAniNative(const std::string& aniName,
                                std::function<void(UIBehaviour*, const std::string&)> onFinish) {
    UIAniMgr* anis = UIMgr::uiAniMgr();
    if (!anis || _isDestroyed || !IsActive() || anis->IsUIAniPlaying(uiName(), aniName)) return false;
    // The result is the manager's own, so false can also come from here, after the checks above
    // have passed.
    return anis->PlayUIAni(this, aniName, UIAniFinishCallback(std::move(onFinish)));
}

bool UIBehaviour::IsAniPlaying(std::string_view aniName) {
    const UIAniMgr* anis = UIMgr::uiAniMgr();
    return anis && anis->IsUIAniPlaying(uiName(), aniName);
}

void UIBehaviour::StopAni(const std::string& aniName) {
    if (UIAniMgr* anis = UIMgr::uiAniMgr()) anis->StopUIAni(this, aniName);
}

void UIBehaviour::StopAllAnis() {
    if (UIAniMgr* anis = UIMgr::uiAniMgr()) anis->StopUIAni(this);
}

void UIBehaviour::PlayEffect(const std::string& name, int effectId, LuaFunction startFunc, LuaFunction stopFunc,
                             float x, float y, bool isBySys) {
    UIEffectMgr* effects = UIMgr::uiEffectMgr();
    if (!effects || _isDestroyed) return;
    const UIFxCfg* row = UIFxCfgMgr::GetById(effectId);
    if (!row) {
        Log::Warn<UIEffectMgr>("{0}.{1} play effet fail, invalid effect id", uiName(), name);
        return;
    }
    // Only two zeros select the row's offset: x = 0 with y = 5 plays at (0, 5, 0).
    const Vec3 pos = x == 0 && y == 0 ? row->offset : Vec3(x, y, 0);
    effects->PlayUIEffect(this, name, effectId, pos, std::move(startFunc), std::move(stopFunc), isBySys);
}

void UIBehaviour::SetEffectAnim(std::string_view name, int effectId, const std::string& aniName) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->SetEffectAnim(uiName(), name, effectId, aniName);
}

void UIBehaviour::SetEffectScale(std::string_view name, int effectId, float x, float y) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->SetEffectScale(uiName(), name, effectId, x, y);
}

void UIBehaviour::SetEffectRotation(std::string_view name, int effectId, float x, float y, float z) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->SetEffectRotation(uiName(), name, effectId, x, y, z);
}

void UIBehaviour::MakeEffectFullScreen(std::string_view name, int effectId, float refWidth, float refHeight) {
    const UIFxCfg* row = UIFxCfgMgr::TryGetById(effectId);
    RectTransform* rect = rectTransform();
    // Sizes of zero or less are refused because both are divisors below.
    if (!row || !rect || refWidth <= 0 || refHeight <= 0) return;
    const float w = rect->rect().width, h = rect->rect().height;
    const float r = w / refWidth;
    // The width ratio serves both axes unless it leaves the height uncovered. A 1000x1000 window
    // with a 1000x500 reference gives r = 1; 1 * 500 is less than 1000, so y becomes 1000 / 500 =
    // 2. A 2000x500 window gives r = 2 and keeps y = 2, reaching past the height.
    const float y = r * refHeight < h ? h / refHeight : r;
    // Starts from the row's scale, not the current one, so repeated calls do not add up.
    SetEffectScale(name, effectId, row->scale.x * r, row->scale.y * y);
}

void UIBehaviour::StopEffect(std::string_view name) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->StopEffect(uiName(), name);
}

void UIBehaviour::StopEffect(std::string_view name, int effectId) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->StopEffect(uiName(), name, effectId);
}

bool UIBehaviour::IsPlayingEffect(std::string_view name, int effectId) {
    const UIEffectMgr* effects = UIMgr::uiEffectMgr();
    return effects && effects->IsPlayingEffect(uiName(), name, effectId);
}

void UIBehaviour::StopAllEffects(bool isClearSys) {
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) effects->StopEffect(uiName(), isClearSys);
    // Lets the next _PlayBindEffects start the bound effects again.
    if (_dbase) _dbase->isPlayingBindEffects = false;
}

void UIBehaviour::_PlayBindEffects() {
    UIEffectMgr* effects = UIMgr::uiEffectMgr();
    if (!effects || !_dbase || _dbase->isPlayingBindEffects || _isDestroyed) return;
    const auto* bound = effects->GetUIEffects(uiName());
    // Returns before the flag is set, so a window with nothing bound is looked up again next time.
    if (!bound || bound->empty()) return;
    // Set before the first effect plays, so a nested call from within the loop returns at the
    // check above.
    _dbase->isPlayingBindEffects = true;
    const Ref<UIBehaviour> self(this);
    // A copy: a start function may change what is filed.
    const StringMap<std::vector<int>> each = *bound;
    for (const auto& [child, ids] : each) {
        for (int id : ids) {
            const UIFxCfg* row = UIFxCfgMgr::TryGetById(id);
            // An id without a row is skipped, and the remaining ids still play.
            if (!row) continue;
            // The last argument marks these as system effects, the kind that StopAllEffects clears
            // only with isClearSys.
            effects->PlayUIEffect(this, child, id, row->offset, {}, {}, true);
            // Playing an effect may destroy the window; the locals self and each outlive it, so
            // the loop can still test and leave.
            if (!self || _isDestroyed) return;
        }
    }
}

}  // namespace stage
