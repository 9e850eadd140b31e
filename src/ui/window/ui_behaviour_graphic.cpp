#include <functional>
#include <optional>

#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/animation/ui_ani_mgr.h"
#include "ui/widgets/ui_custom_curve.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_helper.h"
#include "ui/window/ui_mgr.h"

// Graphics, tweens and child activity.

namespace stage {

void UIBehaviour::Graph_SetEnable(std::string_view uiName, bool enable) {
    Graphic* graphic;
    if (_CheckComponent(uiName, "Graph_SetEnable", &graphic)) graphic->SetEnabled(enable);
}

void UIBehaviour::Graph_SetRayCastTarget(std::string_view uiName, bool enable) {
    Graphic* graphic;
    if (_CheckComponent(uiName, "Graph_SetRayCast", &graphic)) graphic->raycastTarget = enable;
}

void UIBehaviour::MeshEffect_SetEnable(std::string_view uiName, bool enable) {
    BaseMeshEffect* effect;
    if (_CheckComponent(uiName, "MeshEffect_SetEnable", &effect)) effect->SetEnabled(enable);
}

namespace {

// A fade of a canvas group, which takes the whole subtree, or of the graphic alone; `from` is set on the graphic.
int Fade(Node* node, Graphic* graphic, bool group, std::optional<float> from, float to, float time, float delay,
         int loopType) {
    std::function<void(float)> apply;
    float start;
    // A given start is the graphic's own alpha, whatever is faded; a group fades from where it stands.
    if (from) graphic->SetAlpha(*from);
    if (group) {
        auto* fader = node->GetComponent<CanvasGroup>();
        if (!fader) fader = node->AddComponent<CanvasGroup>();
        start = fader->alpha;
        apply = [target = Ref<CanvasGroup>(fader)](float alpha) {
            if (CanvasGroup* live = target.Get()) live->alpha = alpha;
        };
    } else {
        start = graphic->color().a;
        apply = [target = Ref<Graphic>(graphic)](float alpha) {
            if (Graphic* live = target.Get()) live->SetAlpha(alpha);
        };
    }
    KnDescr& tween = Kinetra::value(node, std::move(apply), start, to, time);
    tween.setDelay(delay).setLoopType(UIAniMgr::GetKinetraLoopType(loopType));
    return tween.uniqueId();
}

}  // namespace

int UIBehaviour::Kinetra_Move(std::string_view uiName, float time, float x, float y, int loopType,
                              LuaFunction onComplete) {
    Node* found = _FindChild(uiName, "Kinetra_Move");
    if (!found || !found->rectTransform()) return 0;
    KnDescr& tween = Kinetra::move(found->rectTransform(), {x, y, 0}, time);
    tween.setLoopType(UIAniMgr::GetKinetraLoopType(loopType));
    _SetLuaCompletion(tween, onComplete);
    return tween.uniqueId();
}

int UIBehaviour::Kinetra_MoveY(std::string_view uiName, float to, float moveTime, int easyType,
                               LuaFunction onComplete) {
    Node* found = _FindChild(uiName, "Kinetra_MoveY");
    if (!found || !found->rectTransform()) return 0;
    KnDescr& tween = Kinetra::moveY(found->rectTransform(), to, moveTime);
    // -1 asks for the curve of the child's custom-curve component; without one the ease is linear.
    if (easyType == -1) {
        if (auto* custom = found->GetComponent<UICustomCurve>()) {
            tween.setEase(custom->shared());
        } else {
            tween.setEaseLinear();
        }
    } else {
        tween.setEase(static_cast<KinetraType>(easyType));
    }
    _SetLuaCompletion(tween, onComplete);
    return tween.uniqueId();
}

int UIBehaviour::Kinetra_AlphaDelay(std::string_view uiName, float time, float to, float delayTime, int loopType) {
    Graphic* graphic;
    if (!_CheckComponent(uiName, "Kinetra_Alpha", &graphic)) return 0;
    Node* node = graphic->node();
    return Fade(node, graphic, node->childCount() >= 1, std::nullopt, to, time, delayTime, loopType);
}

int UIBehaviour::Kinetra_Alpha(std::string_view uiName, float time, float to, int loopType) {
    return Kinetra_AlphaDelay(uiName, time, to, 0, loopType);
}

int UIBehaviour::Kinetra_Alpha(std::string_view uiName, float time, float from, float to, int loopType) {
    Graphic* graphic;
    if (!_CheckComponent(uiName, "Kinetra_Alpha", &graphic)) return 0;
    Node* node = graphic->node();
    return Fade(node, graphic, node->childCount() >= 2, from, to, time, 0, loopType);
}

void UIBehaviour::_SetLuaCompletion(KnDescr& tween, const LuaFunction& onComplete) {
    if (!onComplete) return;
    const Ref<UIBehaviour> self(this);
    tween.setOnComplete([self, onComplete] { CallLuaFunc(self, onComplete); });
}

void UIBehaviour::Kinetra_Cancel(int id) {
    Kinetra::cancel(id);
}

void UIBehaviour::Kinetra_Cancel(std::string_view uiName) {
    if (Node* found = _FindChild(uiName, "Kinetra_Cancel")) Kinetra::cancel(found);
}

void UIBehaviour::MakeStandardWidth(std::string_view uiName) {
    Node* found = _FindChild(uiName, "MakeStandardWidth");
    if (!found || !UIMgr::uiRootRect() || !found->rectTransform()) return;
    RectTransform* rect = found->rectTransform();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                    UIMgr::GetRootWidth() / UIDef::UIResolution.x * rect->rect().width);
}

void UIBehaviour::MakeFullScreen(std::string_view uiName) {
    Node* found = _FindChild(uiName, "MakeFullScreen");
    if (!found || !UIMgr::uiRootRect() || !found->rectTransform()) return;
    RectTransform* rect = found->rectTransform();
    const float w = rect->rect().width, h = rect->rect().height;
    if (w <= 0 || h <= 0) return;
    const float W = UIMgr::GetRootWidth(), H = UIMgr::GetRootHeight();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({w, h});
    const float sx = W / w;
    rect->SetLocalScale({sx, h * sx < H ? H / h : sx, 1});
}

void UIBehaviour::SetActive(std::string_view uiName, bool visible) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBehaviour>("UIBehaviour[{0}].SetActive error, child ui[{1}] not found!", this->uiName(), uiName);
        return;
    }
    if (found->activeSelf() != visible) found->SetActive(visible);
}

bool UIBehaviour::SetActiveSelfInverse(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBehaviour>("UIBehaviour[{0}].SetActiveSelfInverse error, child ui[{1}] not found!", this->uiName(),
                              uiName);
        return false;
    }
    found->SetActive(!found->activeSelf());
    return found->activeSelf();
}

bool UIBehaviour::IsActiveSelf(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBehaviour>("UIBehaviour[{0}].IsActiveSelf error, child ui[{1}] not found!", this->uiName(), uiName);
        return false;
    }
    return found->activeSelf();
}

bool UIBehaviour::IsActive(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBehaviour>("UIBehaviour[{0}].IsActive error, child ui[{1}] not found!", this->uiName(), uiName);
        return false;
    }
    return UIBase::IsActive() && found->activeSelf();
}

bool UIBehaviour::IsActiveInHierarchy(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Warn<UIBehaviour>("UIBehaviour[{0}].IsActiveInHierarchy error, child ui[{1}] not found!", this->uiName(),
                               uiName);
        return false;
    }
    return found->activeInHierarchy();
}

}  // namespace stage
