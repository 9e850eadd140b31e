#pragma once

#include <memory>
#include <string>

#include "base/tween/tween_ease.h"
#include "core/pool/obj_pool.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"
#include "ui/animation/ui_fx_data.h"

namespace stage {

class CanvasGroup;
class Graphic;
class KnDescr;
class MaskableGraphic;
class Node;
class UIBehaviour;

/// One step of a window's animation group: it drives one property of one node of the window through a tween. Steps
/// are pooled per kind (UIAniFactory) and bound to one window at a time; they hold the window and the node by handle.
///
/// A step is loaded, then played (after its start delay), then done when its tween completes; Stop brings a playing
/// step back to loaded. A step that has not begun (its delay still running) is stopped without touching its target:
/// it has not taken its start values, and a relative step has no end value yet.
class BaseUIAni : public IReusableObj {
public:
    bool done() const { return _done; }
    bool loaded() const { return _loaded; }
    bool playing() const { return _playing; }
    const std::string& aniName() const { return _aniName; }
    float duration() const { return _duration; }
    Node* target() const;

    /// The kind; each kind class answers its own.
    virtual UIAniType aniType() const = 0;

    /// Fails, with one error line, on an empty group name, a kind that differs from the settings', a missing target or
    /// a kind's own refusal (OnLoad).
    bool Load(const std::string& groupName, const UIAnimSettingData& setting, UIBehaviour* ui, bool playLowerLv);
    /// Binds the step to the window and finds its target again; a missing target keeps the old one.
    virtual void OnUpdateTarget(UIBehaviour* ui);
    /// Takes the start state, for a loaded step that waits for nothing.
    void Ready2Play();
    void Play();
    void Stop();
    /// Not playing, done: the completion of every step tween, and the end of the instant kinds.
    virtual void OnComplete();
    void OnReuse() override;

protected:
    virtual bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui);
    virtual void OnPlay() {}
    virtual void OnReadyPlay() {}
    virtual void OnStop() {}

    /// Keeps the tween's id and gives it the step's ease, loop kind and completion.
    void _StartKinetra(KnDescr& descr);
    bool _looping() const { return _loopType != UIAniLoopType::Once; }
    UIBehaviour* _ui() const;
    Node* _FindTarget(UIBehaviour* ui) const;

    Ref<UIBehaviour> _bindUI;
    std::string _aniName;
    UIAniLoopType _loopType = UIAniLoopType::Once;
    bool _playLowerLv = false;
    std::shared_ptr<const Curve> _aniCurve;
    UIAnimSettingData _setting;
    float _duration = 0;
    Ref<Node> _target;
    int _uniqueId = 0;
    bool _loaded = false;
    bool _playing = false;
    bool _done = false;
    /// OnPlay has run in this play.
    bool _begun = false;

private:
    void _DelayPlay();
};

/// Never completes by itself.
class UIAni_Dummy : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Dummy; }
};

/// The anchored 3D position of a UI node.
class UIAni_Move : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Move; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    /// An absolute step shows its start; a relative one leaves the node where it is (it has no origin before it plays).
    void OnReadyPlay() override;
    void OnStop() override;

private:
    Vec3 _origPos{0}, _from{0}, _to{0}, _relative{0};
};

class UIAni_Scale : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Scale; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnReadyPlay() override;
    void OnStop() override;

private:
    Vec3 _origScale{1}, _from{1}, _to{1}, _relative{0};
};

class UIAni_Rotate : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Rotate; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnReadyPlay() override;
    void OnStop() override;

private:
    Quat _origRotate{1, 0, 0, 0};
    Vec3 _from{0}, _to{0}, _relative{0};
};

/// A canvas group (added when missing) on a node with children, else the node's graphic.
class UIAni_Alpha : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Alpha; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnReadyPlay() override;
    void OnStop() override;

private:
    void _SetAlpha(float alpha);
    CanvasGroup* _Group(bool add);
    float _from = 0, _to = 1;
    Ref<CanvasGroup> _group;
    Ref<Graphic> _graphic;
};

/// The colour reader and the cached maskable graphic of the colour kinds.
class UIAni_ColorBase : public BaseUIAni {
public:
    void OnReuse() override;

protected:
    static Color _ParseColorField(const std::string& text, const Color& defaultValue);
    MaskableGraphic* _Graphic() const;
    Ref<MaskableGraphic> _graphic;
};

class UIAni_Color : public UIAni_ColorBase {
public:
    UIAniType aniType() const override { return UIAniType::Color; }
    void OnUpdateTarget(UIBehaviour* ui) override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnReadyPlay() override;
    void OnStop() override;

private:
    void _Tween(const Color& from, const Color& to);
    Color _origColor, _from, _to, _relative{0, 0, 0, 0};
};

/// The fill amount of the node's image.
class UIAni_Fill : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Fill; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnStop() override;

private:
    void _SetFill(float amount);
    float _from = 0, _to = 0, _origFill = 0;
    Ref<Component> _image;
};

class UIAni_Active : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Active; }

protected:
    void OnPlay() override;
};

class UIAni_InActive : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::InActive; }

protected:
    void OnPlay() override;
};

class UIAni_Sound : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Sound; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnStop() override;

private:
    int _soundId = 0;
    int _soundPlayId = 0;
};

class UIAni_Effect : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::Effect; }
    void OnReuse() override;

protected:
    bool OnLoad(const UIAnimSettingData& setting, UIBehaviour* ui) override;
    void OnPlay() override;
    void OnStop() override;

private:
    int _effectId = 0;
    Vec3 _pos{0};
};

/// The window's configured mask (its main window's, for a child window).
class UIAni_ShowMask : public BaseUIAni {
public:
    UIAniType aniType() const override { return UIAniType::SetMask; }

protected:
    void OnPlay() override;
};

/// Makes steps by kind from the object pool, and gives them back to the pool of their kind.
class UIAniFactory {
public:
    /// Null, with an error line, for a kind outside 0 to 11.
    static BaseUIAni* Create(int aniType);
    static void Reuse(BaseUIAni* ani);
};

}  // namespace stage
