#include "base/tween/kinetra.h"
#include "base/tween/kn_descr.h"
#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/ui_button.h"
#include "ui/widgets/ui_raw_image.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

// Raw images, buttons, graphics, tweens and child activity.

namespace stage {

void UIBehaviour::RawImage_SetImage(std::string_view uiName, int resId) {
    UIRawImage* image;
    if (_CheckComponent(uiName, "RawImage_SetImage", &image)) image->SetImageNow(resId);
}

void UIBehaviour::RawImage_SetImageAndActive(std::string_view uiName, int resId) {
    UIRawImage* image;
    if (!_CheckComponent(uiName, "RawImage_SetImageAndActive", &image)) return;
    image->SetImageNow(resId);
    image->node()->SetActive(true);
}

void UIBehaviour::RawImage_SetGray(std::string_view uiName, bool isGray) {
    UIRawImage* image;
    if (_CheckComponent(uiName, "RawImage_SetGray", &image)) image->SetGray(isGray);
}

void UIBehaviour::RawImage_SetGray(std::string_view uiName, const std::string& hex) {
    UIRawImage* image;
    if (_CheckComponent(uiName, "RawImage_SetGray", &image)) image->SetGray(true, hex);
}

void UIBehaviour::RawImage_SetGray(std::string_view uiName, float saturation) {
    UIRawImage* image;
    if (_CheckComponent(uiName, "RawImage_SetGray", &image)) image->SetGray(true, "", saturation);
}

void UIBehaviour::RawImage_MakeFullScreen(std::string_view uiName) {
    UIRawImage* image;
    if (_CheckComponent(uiName, "RawImage_MakeFullScreen", &image)) image->MakeFullScreen();
}

void UIBehaviour::Button_SetInteractbale(std::string_view uiName, bool val) {
    UIButton* button;
    if (_CheckComponent(uiName, "Button_SetInteractbale", &button)) button->SetInteractable(val);
}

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

int UIBehaviour::Kinetra_Move(std::string_view uiName, float time, float x, float y, int loopType,
                              LuaFunction onComplete) {
    Node* found = _FindChild(uiName, "Kinetra_Move");
    if (!found || !found->rectTransform()) return 0;
    KnDescr& tween = Kinetra::move(found->rectTransform(), {x, y, 0}, time);
    tween.setLoopType(loopType == 1 ? KinetraType::pingPong : loopType == 2 ? KinetraType::clamp : KinetraType::once);
    if (onComplete) {
        const Ref<UIBehaviour> self(this);
        tween.setOnComplete([self, onComplete] { CallLuaFunc(self, onComplete); });
    }
    return tween.uniqueId();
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
