/*
 * Plays the steps of window animations. Load() fills a pooled step from a setting row,
 * Ready2Play() may put its target at the start value, Play() begins it after its delay, and Stop()
 * or OnComplete() ends it. The base class holds the flags, the delay and the id of the running
 * tween, while each kind reads its own values and writes to the target. Tweened kinds pass their
 * tween to _StartKinetra(), which completes the step at its end; instant kinds complete
 * themselves. The factory takes steps from the pool by type number and gives them back as their
 * concrete class.
 */
#include "ui/animation/ui_ani.h"

#include <algorithm>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "base/tween/tween_targets.h"
#include "base/util/log.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/format.h"
#include "services/sound_mgr.h"
#include "ui/animation/ui_ani_mgr.h"
#include "ui/effects/ui_effect_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

// A destroyed window can still be reached through a pointer for a while, so both signs are tested.
bool WindowAlive(const UIBehaviour* ui) {
    return ui && !ui->isDestroyed();
}

// ITweenImage is an interface, so the components are tried by cast; the first that implements it
// wins.
ITweenImage* ImageOn(const Node* node) {
    for (Component* component : node->components()) {
        if (auto* image = dynamic_cast<ITweenImage*>(component)) return image;
    }
    return nullptr;
}

}  // namespace

// ---- BaseUIAni ----

Node* BaseUIAni::target() const {
    return _target.Get();
}

UIBehaviour* BaseUIAni::_ui() const {
    return _bindUI.Get();
}

Node* BaseUIAni::_FindTarget(UIBehaviour* ui) const {
    if (!WindowAlive(ui)) return nullptr;
    // A root step works on the window's own node and ignores the target name.
    return _setting.isRoot ? ui->node() : ui->FindChildUI(_setting.target);
}

bool BaseUIAni::Load(const std::string& groupName, const UIAnimSettingData& setting, UIBehaviour* ui,
                     bool playLowerLv) {
    if (groupName.empty()) {
        Log::Err<BaseUIAni>("Ani name is null or empty!");
        return false;
    }
    // Without a window the group's name takes its place in the errors.
    const std::string& windowName = ui ? ui->uiName() : groupName;
    // The row must be of this class's kind, as each kind reads value1 and value2 in its own way.
    if (static_cast<int>(aniType()) != setting.aniType) {
        Log::Err<BaseUIAni>("UI[{0}] ani load failed, aniName = {1}", windowName, setting.aniName);
        return false;
    }
    // Stored before the lookup, because _FindTarget() reads the target's name from it.
    _setting = setting;
    Node* found = _FindTarget(ui);
    if (!found) {
        Log::Err<BaseUIAni>("UI[{0}] ani target[{1}] is null, aniName = {2}", windowName, setting.target,
                            setting.aniName);
        return false;
    }
    _bindUI = ui;
    _aniName = setting.aniName;
    _loopType = static_cast<UIAniLoopType>(setting.loopType);
    _playLowerLv = playLowerLv;
    // A step from 0.5 to 2 lasts 1.5 s; an end before the begin gives 0 rather than a negative
    // duration.
    _duration = std::max(0.0f, setting.endTime - setting.beginTime);
    // Set before OnLoad(), as the kinds read their start values from target().
    _target = found;
    // Shared, so that a tween given the curve can hold it independently of this step.
    _aniCurve = setting.aniMeth == static_cast<int>(UIAniMethod::AnimationCurve)
                    ? std::make_shared<const Curve>(setting.aniCurve)
                    : nullptr;
    if (OnLoad(setting, ui)) {
        _loaded = true;
        return true;
    }
    // _loaded is not set on this path, so Play() and Ready2Play() pass over a step that came fresh
    // from the pool.
    _duration = 0;
    _aniName.clear();
    return false;
}

bool BaseUIAni::OnLoad(const UIAnimSettingData&, UIBehaviour*) {
    return true;
}

// Stop() drops the window, and a step without one completes without playing, so a stopped step has
// to be bound here before it is played again. When the lookup fails, the earlier target is kept.
void BaseUIAni::OnUpdateTarget(UIBehaviour* ui) {
    _bindUI = ui;
    if (Node* found = _FindTarget(ui)) {
        _target = found;
    } else {
        Log::Err<BaseUIAni>("动画目标为空：{0}", _aniName);
    }
}

void BaseUIAni::Ready2Play() {
    // A delayed step leaves its target alone until it begins. Only a step that begins at once is
    // put at its start value ahead of time.
    if (!_loaded || _playing || !WindowAlive(_ui()) || _setting.beginTime > 0) return;
    if (_target) OnReadyPlay();
}

void BaseUIAni::Play() {
    if (!_loaded || _playing) return;
    _playing = true;
    _done = false;
    _begun = false;
    if (_setting.beginTime > 0) {
        // The delay can end after the step has gone back to the pool; the reference is empty then
        // and the callback does nothing.
        const PooledRef<BaseUIAni> self(this);
        // The delay is a tween as well. Its id goes where the step's own tween id goes later, so
        // Stop() can cancel whichever is running.
        _uniqueId = Kinetra::delayedCall(_setting.beginTime, [self] {
                        if (BaseUIAni* step = self.Get()) step->_DelayPlay();
                    }).uniqueId();
    } else {
        _DelayPlay();
    }
}

void BaseUIAni::_DelayPlay() {
    _uniqueId = 0;
    // Either may have gone during the delay. The step then counts as done instead of staying in
    // play for good.
    if (!WindowAlive(_ui()) || !_target) {
        OnComplete();
        return;
    }
    // Set before OnPlay(), from which point a relative step can have an end value for Stop() to
    // use.
    _begun = true;
    OnPlay();
}

void BaseUIAni::Stop() {
    // A completed step stays as it ended; OnStop() is not called for it.
    if (!_playing || _done) return;
    Kinetra::cancel(_uniqueId);
    // A step still waiting for its delay stops as one that runs (an absolute move jumps to its end, a sound or effect
    // is stopped), but for a relative one, which has not computed its end yet: it leaves its target.
    if (_target && (_begun || !_setting.isRelative)) OnStop();
    _uniqueId = 0;
    // Dropped after OnStop(), which may still need the window, as UIAni_Effect does.
    _bindUI = nullptr;
    _playing = false;
    _done = false;
    _begun = false;
}

void BaseUIAni::OnComplete() {
    _uniqueId = 0;
    // Lowered so that Play() accepts the step again; _done tells a finished step from one that was
    // stopped or not yet played.
    _playing = false;
    _done = true;
}

void BaseUIAni::_StartKinetra(KnDescr& descr) {
    // Kept so that Stop() and OnReuse() can cancel the tween.
    _uniqueId = descr.uniqueId();
    const KinetraType ease = UIAniMgr::GetKinetraType(_setting.aniMeth);
    if (ease == KinetraType::animationCurve && _aniCurve) {
        descr.setEase(_aniCurve);
    } else {
        // The curve method without a loaded curve falls back on linear.
        descr.setEase(ease == KinetraType::animationCurve ? KinetraType::linear : ease);
    }
    descr.setLoopType(UIAniMgr::GetKinetraLoopType(static_cast<int>(_loopType)));
    const PooledRef<BaseUIAni> self(this);
    descr.setOnComplete([self] {
        if (BaseUIAni* step = self.Get()) step->OnComplete();
    });
}

void BaseUIAni::OnReuse() {
    // Cancelled before the fields are cleared, otherwise the old tween would go on moving its
    // target after the step has been handed out again.
    Kinetra::cancel(_uniqueId);
    _target = nullptr;
    _bindUI = nullptr;
    _aniCurve.reset();
    _setting = {};
    _aniName.clear();
    _loopType = UIAniLoopType::Once;
    _playLowerLv = false;
    _duration = 0;
    _uniqueId = 0;
    _loaded = _playing = _done = _begun = false;
}

// ---- Move ----

bool UIAni_Move::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    RectTransform* rect = target()->rectTransform();
    // A relative step has an offset in value1 and takes its start when it plays, since the target
    // may move between loading and playing.
    if (setting.isRelative) {
        _relative = UIAnimValues::Vector(setting.value1, Vec3(0));
        return true;
    }
    _origPos = rect ? rect->anchoredPosition3D() : target()->transform()->localPosition();
    // The start falls back on the current position but the end on zero, unlike Scale and Rotate,
    // where both fall back on the current value.
    _from = UIAnimValues::Vector(setting.value1, _origPos);
    _to = UIAnimValues::Vector(setting.value2, Vec3(0));
    return true;
}

void UIAni_Move::OnPlay() {
    RectTransform* rect = target()->rectTransform();
    // Completed rather than left in play, as no tween would ever end it.
    if (!rect) {
        OnComplete();
        return;
    }
    if (_setting.isRelative) {
        // From (100, 50, 0) an offset of (0, 20, 0) leads to (100, 70, 0). Played again from there
        // it leads to (100, 90, 0), because the start is read anew.
        _origPos = _from = rect->anchoredPosition3D();
        _to = _from + _relative;
    }
    // The tween gets only the end and the duration, so the target has to stand at _from before it
    // starts.
    rect->SetAnchoredPosition3D(_from);
    _StartKinetra(Kinetra::move(rect, _to, _duration));
}

void UIAni_Move::OnReadyPlay() {
    // There is no start value to show yet: it is read in OnPlay().
    if (_setting.isRelative) return;
    if (RectTransform* rect = target()->rectTransform()) rect->SetAnchoredPosition3D(_from);
}

void UIAni_Move::OnStop() {
    // A looping step has no final position and returns to where the target was; any other jumps to
    // its end, as if it had played through.
    if (RectTransform* rect = target()->rectTransform()) rect->SetAnchoredPosition3D(_looping() ? _origPos : _to);
}

void UIAni_Move::OnReuse() {
    BaseUIAni::OnReuse();
    _origPos = _from = _to = _relative = Vec3(0);
}

// ---- Scale ----

bool UIAni_Scale::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    if (setting.isRelative) {
        _relative = UIAnimValues::Vector(setting.value1, Vec3(0));
        return true;
    }
    _origScale = target()->transform()->localScale();
    _from = UIAnimValues::Vector(setting.value1, _origScale);
    _to = UIAnimValues::Vector(setting.value2, _origScale);
    return true;
}

void UIAni_Scale::OnPlay() {
    Transform* transform = target()->transform();
    if (_setting.isRelative) {
        // The offset is added, not multiplied: a scale of (1, 1, 1) with (0.5, 0.5, 0) grows to
        // (1.5, 1.5, 1).
        _origScale = _from = transform->localScale();
        _to = _from + _relative;
    } else {
        transform->SetLocalScale(_from);
    }
    _StartKinetra(Kinetra::scale(target(), _to, _duration));
}

void UIAni_Scale::OnReadyPlay() {
    if (!_setting.isRelative) target()->transform()->SetLocalScale(_from);
}

void UIAni_Scale::OnStop() {
    target()->transform()->SetLocalScale(_looping() ? _origScale : _to);
}

void UIAni_Scale::OnReuse() {
    BaseUIAni::OnReuse();
    _origScale = _from = _to = Vec3(1);
    _relative = Vec3(0);
}

// ---- Rotate ----

bool UIAni_Rotate::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    if (setting.isRelative) {
        _relative = UIAnimValues::Vector(setting.value1, Vec3(0));
        return true;
    }
    // Kept as a quaternion, so that a looping step returns to it without a detour through Euler
    // angles; the tween itself works in angles.
    _origRotate = target()->transform()->localRotation();
    const Vec3 euler = ToEuler(_origRotate);
    _from = UIAnimValues::Vector(setting.value1, euler);
    _to = UIAnimValues::Vector(setting.value2, euler);
    return true;
}

void UIAni_Rotate::OnPlay() {
    Transform* transform = target()->transform();
    if (_setting.isRelative) {
        _origRotate = transform->localRotation();
        _from = ToEuler(_origRotate);
        // Angles are added without wrapping: 350 plus 20 gives 370, not 10.
        _to = _from + _relative;
    } else {
        transform->SetLocalRotation(FromEuler(_from));
    }
    _StartKinetra(Kinetra::rotate(target(), _to, _duration));
}

void UIAni_Rotate::OnReadyPlay() {
    if (!_setting.isRelative) target()->transform()->SetLocalRotation(FromEuler(_from));
}

void UIAni_Rotate::OnStop() {
    target()->transform()->SetLocalRotation(_looping() ? _origRotate : FromEuler(_to));
}

void UIAni_Rotate::OnReuse() {
    BaseUIAni::OnReuse();
    _origRotate = Quat(1, 0, 0, 0);
    _from = _to = _relative = Vec3(0);
}

// ---- Alpha ----

bool UIAni_Alpha::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    // Without values the step fades in, from 0 to 1. Unlike Move or Scale, this kind has no
    // relative form.
    _from = UIAnimValues::Number(setting.value1, 0);
    _to = UIAnimValues::Number(setting.value2, 1);
    return true;
}

CanvasGroup* UIAni_Alpha::_Group(bool add) {
    if (CanvasGroup* group = _group.Get()) return group;
    Node* node = target();
    // Only a node with children uses a canvas group, which fades them along with it; a leaf fades
    // through its own graphic.
    if (!node || node->childCount() == 0) return nullptr;
    CanvasGroup* group = add ? node->GetOrAddComponent<CanvasGroup>() : node->GetComponent<CanvasGroup>();
    _group = group;
    return group;
}

void UIAni_Alpha::_SetAlpha(float alpha) {
    if (CanvasGroup* group = _group.Get()) {
        group->alpha = alpha;
    } else if (Graphic* graphic = _graphic.Get()) {
        graphic->SetAlpha(alpha);
    }
}

void UIAni_Alpha::OnPlay() {
    Node* node = target();
    if (node->childCount() > 0) {
        _Group(true);
    } else if (!_graphic) {
        _graphic = node->GetComponent<Graphic>();
    }
    // Nothing on the node can fade, so the step is done at once.
    if (!_group && !_graphic) {
        OnComplete();
        return;
    }
    _SetAlpha(_from);
    // The callback holds the two components and not the step, so it needs nothing from a step that
    // may have been reused; each reference is tested at every tick.
    const Ref<CanvasGroup> group = _group;
    const Ref<Graphic> graphic = _graphic;
    _StartKinetra(Kinetra::value(
        node,
        [group, graphic](float alpha) {
            if (CanvasGroup* g = group.Get()) {
                g->alpha = alpha;
            } else if (Graphic* gr = graphic.Get()) {
                gr->SetAlpha(alpha);
            }
        },
        _from, _to, _duration));
}

void UIAni_Alpha::OnReadyPlay() {
    Node* node = target();
    if (node->childCount() > 0) {
        // Ready2Play() has checked the target and the line above has counted a child, so
        // _Group(true) gets past its early return.
        _Group(true)->alpha = _from;
    } else if (Graphic* graphic = node->GetComponent<Graphic>()) {
        graphic->SetAlpha(_from);
    }
}

void UIAni_Alpha::OnStop() {
    // Looping steps go to the end value as well, since no original alpha is kept.
    _SetAlpha(_to);
}

void UIAni_Alpha::OnReuse() {
    BaseUIAni::OnReuse();
    _from = 0;
    _to = 1;
    _group = nullptr;
    _graphic = nullptr;
}

// ---- Colour ----

Color UIAni_ColorBase::_ParseColorField(const std::string& text, const Color& defaultValue) {
    return UIAnimValues::Colour(text, defaultValue);
}

MaskableGraphic* UIAni_ColorBase::_Graphic() const {
    return _graphic.Get();
}

void UIAni_ColorBase::OnReuse() {
    BaseUIAni::OnReuse();
    _graphic = nullptr;
}

bool UIAni_Color::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    _graphic = target()->GetComponent<MaskableGraphic>();
    MaskableGraphic* graphic = _Graphic();
    // Without a graphic the load is refused, so the step does not play.
    if (!graphic) return false;
    if (setting.isRelative) {
        // The fallback of four zeros leaves the colour unchanged when it is added.
        _relative = _ParseColorField(setting.value1, Color{0, 0, 0, 0});
        return true;
    }
    _origColor = graphic->color();
    _from = _ParseColorField(setting.value1, _origColor);
    _to = _ParseColorField(setting.value2, _origColor);
    return true;
}

void UIAni_Color::OnUpdateTarget(UIBehaviour* ui) {
    BaseUIAni::OnUpdateTarget(ui);
    // Looked up again only when the graphic taken before has gone.
    if (!_graphic && target()) _graphic = target()->GetComponent<MaskableGraphic>();
}

// The value tween carries a single number, so it runs from 0 to 1 and mixes the four channels: red
// from 0.2 to 0.6 is 0.4 at t = 0.5.
void UIAni_Color::_Tween(const Color& from, const Color& to) {
    const Ref<MaskableGraphic> graphic = _graphic;
    _StartKinetra(Kinetra::value(
        target(),
        [graphic, from, to](float t) {
            if (MaskableGraphic* g = graphic.Get()) {
                g->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                             from.a + (to.a - from.a) * t});
            }
        },
        0, 1, _duration));
}

void UIAni_Color::OnPlay() {
    MaskableGraphic* graphic = _Graphic();
    if (!graphic) {
        OnComplete();
        return;
    }
    if (_setting.isRelative) {
        _origColor = _from = graphic->color();
        _to = {_from.r + _relative.r, _from.g + _relative.g, _from.b + _relative.b, _from.a + _relative.a};
    }
    graphic->SetColor(_from);
    _Tween(_from, _to);
}

void UIAni_Color::OnReadyPlay() {
    if (MaskableGraphic* graphic = _Graphic(); graphic && !_setting.isRelative) graphic->SetColor(_from);
}

void UIAni_Color::OnStop() {
    if (MaskableGraphic* graphic = _Graphic()) graphic->SetColor(_looping() ? _origColor : _to);
}

// ---- Fill ----

bool UIAni_Fill::OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) {
    ITweenImage* image = ImageOn(target());
    if (!image) {
        Log::Err<UIAni_Fill>("UI[{0}] wnd[{1}] not found <Image> component, could not Do Fill animation!",
                             ui ? ui->uiName() : std::string(), target()->name());
        return false;
    }
    // Held as a Component, because the interface itself cannot be tracked by the reference; each
    // use casts it back.
    _image = dynamic_cast<Component*>(image);
    _origFill = image->fillAmount();
    _from = UIAnimValues::Number(setting.value1, 0);
    if (!setting.isRelative) _to = UIAnimValues::Number(setting.value2, 0);
    return true;
}

void UIAni_Fill::_SetFill(float amount) {
    if (auto* image = dynamic_cast<ITweenImage*>(_image.Get())) image->SetFillAmount(amount);
}

void UIAni_Fill::OnPlay() {
    auto* image = dynamic_cast<ITweenImage*>(_image.Get());
    if (!image) {
        OnComplete();
        return;
    }
    if (_setting.isRelative) {
        const float offset = _from;
        _from = _origFill = image->fillAmount();
        _to = _from + offset;
    } else {
        image->SetFillAmount(_from);
    }
    // The callback takes its own reference to the image, so a destroyed image is passed over.
    const Ref<Component> held = _image;
    _StartKinetra(Kinetra::value(
        target(),
        [held](float amount) {
            if (auto* filled = dynamic_cast<ITweenImage*>(held.Get())) filled->SetFillAmount(amount);
        },
        _from, _to, _duration));
}

void UIAni_Fill::OnStop() {
    _SetFill(_looping() ? _origFill : _to);
}

void UIAni_Fill::OnReuse() {
    BaseUIAni::OnReuse();
    _from = _to = _origFill = 0;
    _image = nullptr;
}

// ---- Instant kinds ----

void UIAni_Active::OnPlay() {
    // Showing a node can run window code that returns this step to the pool. The reference is
    // empty then, and OnComplete() must not mark a step that may already serve another animation.
    const PooledRef<BaseUIAni> self(this);
    _ui()->SetActive(std::string_view(_setting.target), true);
    if (self) OnComplete();
}

void UIAni_InActive::OnPlay() {
    const PooledRef<BaseUIAni> self(this);
    _ui()->SetActive(std::string_view(_setting.target), false);
    if (self) OnComplete();
}

bool UIAni_Sound::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    const auto id = UIAnimValues::Id(setting.value1);
    // A row whose value1 yields no id is refused at load, before anything is played.
    if (!id) return false;
    _soundId = *id;
    return true;
}

void UIAni_Sound::OnPlay() {
    const UIBehaviour* window = _bindUI.Get();
    const SoundMgr::Caller caller("the sound step {0} of the window {1}", _aniName,
                                  window ? std::string_view(window->uiName()) : std::string_view());
    _soundPlayId = SoundMgr::PlaySound(_soundId, true);
    OnComplete();
}

void UIAni_Sound::OnStop() {
    if (_soundPlayId != 0) SoundMgr::StopSound(_soundPlayId);
    _soundPlayId = 0;
}

void UIAni_Sound::OnReuse() {
    BaseUIAni::OnReuse();
    _soundId = _soundPlayId = 0;
}

bool UIAni_Effect::OnLoad(const UIAnimSettingData& setting, UIBehaviour*) {
    const auto id = UIAnimValues::Id(setting.value1);
    if (!id) return false;
    _effectId = *id;
    _pos = UIAnimValues::Vector(setting.value2, Vec3(0));
    return true;
}

void UIAni_Effect::OnPlay() {
    const PooledRef<BaseUIAni> self(this);
    // Without an effect manager nothing is shown, but the step still completes.
    if (UIEffectMgr* effects = UIMgr::uiEffectMgr()) {
        effects->PlayUIEffect(_ui(), _setting.target, _effectId, _pos, {}, {}, false);
    }
    // Tested because playing the effect may have let the step go back to its pool.
    if (self) OnComplete();
}

void UIAni_Effect::OnStop() {
    UIEffectMgr* effects = UIMgr::uiEffectMgr();
    UIBehaviour* ui = _ui();
    if (effects && ui) effects->StopEffect(ui->uiName(), _setting.target, _effectId);
}

void UIAni_Effect::OnReuse() {
    BaseUIAni::OnReuse();
    _effectId = 0;
    _pos = Vec3(0);
}

void UIAni_ShowMask::OnPlay() {
    UIBehaviour* ui = _ui();
    // A sub-window puts the mask on its main window; a main window, or a sub-window that has none,
    // takes it itself.
    UIBehaviour* owner = ui->isMainUI() || !ui->mainUI() ? ui : ui->mainUI();
    const PooledRef<BaseUIAni> self(this);
    owner->SetMask();
    if (self) OnComplete();
}

// ---- UIAniFactory ----

namespace {

// The one table from type number to class, used for both creating and returning steps so that the
// two cannot differ. A new kind needs a case here, under the same number as its aniType(), which
// Load() compares with the row and Reuse() uses to find the class.
template <class Visit>
bool WithKind(int aniType, const Visit& visit) {
    switch (aniType) {
        case 0:
            visit.template operator()<UIAni_Dummy>();
            return true;
        case 1:
            visit.template operator()<UIAni_Move>();
            return true;
        case 2:
            visit.template operator()<UIAni_Scale>();
            return true;
        case 3:
            visit.template operator()<UIAni_Rotate>();
            return true;
        case 4:
            visit.template operator()<UIAni_Alpha>();
            return true;
        case 5:
            visit.template operator()<UIAni_Color>();
            return true;
        case 6:
            visit.template operator()<UIAni_Active>();
            return true;
        case 7:
            visit.template operator()<UIAni_InActive>();
            return true;
        case 8:
            visit.template operator()<UIAni_Fill>();
            return true;
        case 9:
            visit.template operator()<UIAni_Sound>();
            return true;
        case 10:
            visit.template operator()<UIAni_Effect>();
            return true;
        case 11:
            visit.template operator()<UIAni_ShowMask>();
            return true;
        default:
            return false;
    }
}

}  // namespace

BaseUIAni* UIAniFactory::Create(int aniType) {
    BaseUIAni* made = nullptr;
    // The visitor receives the class as a template argument. An unknown number leaves `made` null,
    // so the caller has to test the result.
    if (!WithKind(aniType, [&]<class T>() { made = ObjPool::Get<T>(); })) {
        Log::Err<UIAniMgr>("未知UI动画类型：{0}", aniType);
    }
    return made;
}

void UIAniFactory::Reuse(BaseUIAni* ani) {
    if (!ani) return;
    const int kind = static_cast<int>(ani->aniType());
    // The step goes back as its concrete class, not as the base. The cast is right only while
    // aniType() names the object's real class.
    if (!WithKind(kind, [&]<class T>() { ObjPool::Reuse(static_cast<T*>(ani)); })) {
        Log::Err<UIAniMgr>("未知UI动画类型：{0}", kind);
    }
}

}  // namespace stage
