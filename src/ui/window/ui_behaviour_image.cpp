#include "base/tween/tween_engine.h"
#include "base/tween/tween_record.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/node.h"
#include "ui/atlas/ui_atlas_mgr.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_raw_image.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

// Images and raw images.

namespace stage {

namespace {

void SetSprite(UIImage& image, const std::string& sprite) {
    image.SetSpriteName(sprite);
}

void SetSprite(UIImage& image, int resId) {
    if (UIAtlasMgr* atlasMgr = UIMgr::uiAtlasMgr()) atlasMgr->SetSpriteByResourceCfg(image, resId);
}

template <class Sprite>
void SetImageAndActive(UIBehaviour& ui, std::string_view uiName, const Sprite& sprite) {
    UIImage* image;
    if (!ui._CheckComponent(uiName, "Image_SetImageAndActive", &image)) return;
    SetSprite(*image, sprite);
    if (!image->node()->activeSelf()) image->node()->SetActive(true);
}

template <class Sprite>
void SetImageAndGray(UIBehaviour& ui, std::string_view uiName, const Sprite& sprite, bool isGray, float saturation) {
    UIImage* image;
    if (!ui._CheckComponent(uiName, "Image_SetImageAndGray", &image)) return;
    SetSprite(*image, sprite);
    image->SetGray(isGray, saturation);
}

}  // namespace

void UIBehaviour::Image_SetImage(std::string_view uiName, const std::string& sprite) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetImage", &image)) SetSprite(*image, sprite);
}

void UIBehaviour::Image_SetImage(std::string_view uiName, int resId) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetImage", &image)) SetSprite(*image, resId);
}

void UIBehaviour::Image_SetImageAndActive(std::string_view uiName, const std::string& sprite) {
    SetImageAndActive(*this, uiName, sprite);
}

void UIBehaviour::Image_SetImageAndActive(std::string_view uiName, int resId) {
    SetImageAndActive(*this, uiName, resId);
}

void UIBehaviour::Image_SetImageAndGray(std::string_view uiName, const std::string& sprite, bool isGray,
                                        float saturation) {
    SetImageAndGray(*this, uiName, sprite, isGray, saturation);
}

void UIBehaviour::Image_SetImageAndGray(std::string_view uiName, int resId, bool isGray, float saturation) {
    SetImageAndGray(*this, uiName, resId, isGray, saturation);
}

void UIBehaviour::Image_SetGray(std::string_view uiName, bool isGray) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetGray", &image)) image->SetGray(isGray, 0);
}

void UIBehaviour::Image_SetGray(std::string_view uiName, float saturation) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetGray", &image)) image->SetGray(true, saturation);
}

void UIBehaviour::Image_SetColor(std::string_view uiName, const std::string& hex) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetColor", &image)) image->SetColor(hex);
}

void UIBehaviour::Image_ResetColor(std::string_view uiName) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_ResetColor", &image)) image->ResetColor();
}

void UIBehaviour::Image_SetAlpha(std::string_view uiName, float alpha) {
    Node* found = _FindChild(uiName, "Image_SetAlpha");
    if (!found) return;
    if (auto* group = found->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetAlpha", &image)) image->SetAlpha(alpha);
}

void UIBehaviour::Image_SetFillAmount(std::string_view uiName, float fillAmount) {
    UIImage* image;
    if (_CheckComponent(uiName, "Image_SetFillAmount", &image)) image->SetFillAmount(fillAmount);
}

int UIBehaviour::_AutoFill(std::string_view uiName, std::string_view funName, float from, float to, float time,
                           LuaFunction func, bool loop) {
    UIImage* image;
    if (!_CheckComponent(uiName, funName, &image)) return 0;
    if (image->type() != ImageType::Filled) {
        Log::Err<UIBehaviour>("UIBehaviour[{0}].{1} error, image type mast Image.Type.Filled! ", this->uiName(),
                              funName);
        return 0;
    }
    image->SetFillAmount(from);
    KnDescr& tween = Kinetra::fillAmount(image, to, time);
    if (loop) tween.setLoopPingPong();
    _SetLuaCompletion(tween, func);
    return tween.uniqueId();
}

int UIBehaviour::Image_AutoFillAmount(std::string_view uiName, float from, float to, float time, LuaFunction func) {
    return _AutoFill(uiName, "Image_AutoFillAmount", from, to, time, std::move(func), false);
}

int UIBehaviour::Image_AutoFillAmountLoop(std::string_view uiName, float from, float to, float time) {
    return _AutoFill(uiName, "Image_AutoFillAmountLoop", from, to, time, LuaFunction(), true);
}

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

}  // namespace stage
