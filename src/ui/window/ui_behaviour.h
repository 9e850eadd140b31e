#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/node.h"
#include "platform/util/type_name.h"
#include "ui/window/ui_base.h"

namespace stage {

class KnDescr;

/// The window component: the native half of a window whose logic is a Lua table, carried by the root node of every
/// window template. It asks Lua for the table when loaded, reports loads and openings to Lua, keeps masks, and is the
/// entry of the widget operations that Lua calls by widget name.
///
/// The widget operations share one lookup, `_CheckComponent<T>`, and live in one file per widget family,
/// `ui_behaviour_<family>.cpp`. Every failure logs one error line and returns the operation's failure value (false,
/// 0, -1 for UISlider_GetVal, "" for Input_GetText). The families of the composite widgets (countdown texts, sprite
/// numbers, layout groups, scroll and page views, tips, guide mask, automatic fills), and the animation and effect
/// operations of the window, are declared in the marked sections at the end.
class UIBehaviour : public UIBase {
public:
    // Life.
    void Init(const std::string& uiName) override;
    void AddDynamicUI(UIBase* child) override;
    void SetActive(bool visible) override;
    void OnShowComplete() override;
    void OnHideComplete() override;
    void OnWillDestroy() override;

    // Masks.
    void SetMask() override;
    void RemoveMask() override;
    /// An independent mask of this window alone; alpha 0 to 255.
    void SetMask(float alpha, bool isThrough, bool isClose);
    void SetMaskCloseFunc(LuaFunction func) { _maskCloseFunc = std::move(func); }
    const LuaFunction& maskCloseCallback() const { return _maskCloseFunc; }

    // Events by widget name.
    void RegisterEvent(int type, std::string_view name);
    void RemoveEvent(int type, std::string_view name);
    void CancelDragDrop(std::string_view name) { _CancelDragDropByName(name); }
    using UIEventBase::RegisterEvent;
    using UIEventBase::RemoveEvent;

    /// Plays the widget's sound of the event type: the animation asset's id, or the default one.
    void PlayUISound(UISoundEventType type, std::string_view uiName);
    void PlayUISound(UISoundEventType type, Node* node);

    /// The shared lookup: true with the child's first component of kind T; otherwise logs "<op> error,
    /// ui[window:name] not found! " or "... missing component <T>! " and gives false.
    template <class T>
    bool _CheckComponent(std::string_view uiName, std::string_view funName, T** component);
    /// The node of an operation with its own lookup, or null after logging "<op> error, ui[window:name] not found! ".
    Node* _FindChild(std::string_view uiName, std::string_view funName);

    // ---- Texts (ui_behaviour_text.cpp) ----
    void Text_SetBaseText(std::string_view uiName, const std::string& text);
    void Text_SetText(std::string_view uiName, const std::string& text);
    void Text_SetTextId(std::string_view uiName, const std::string& textId);
    void Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0);
    void Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0, const LuaRef& a1);
    void Text_SetTextId(std::string_view uiName, const std::string& textId, const LuaRef& a0, const LuaRef& a1,
                        const LuaRef& a2);
    void Text_SetTextIdAndColor(std::string_view uiName, const std::string& textId, const std::string& color);
    void Text_SetTextIdAndResetColor(std::string_view uiName, const std::string& textId);
    void Text_SetTextAndColor(std::string_view uiName, const std::string& text, const std::string& color);
    void Text_SetTextAndResetColor(std::string_view uiName, const std::string& text);
    void Text_SetColor(std::string_view uiName, const std::string& hex);
    void Text_ResetColor(std::string_view uiName);
    void Text_SetTextAndOutlineColor(std::string_view uiName, const std::string& textColor,
                                     const std::string& outlineColor);
    void Text_SetOutlineColor(std::string_view uiName, const std::string& color);
    void Text_SetOutlineEnabled(std::string_view uiName, bool enabled);

    // ---- Images and raw images (ui_behaviour_image.cpp) ----
    void Image_SetImage(std::string_view uiName, const std::string& sprite);
    void Image_SetImage(std::string_view uiName, int resId);
    void Image_SetImageAndActive(std::string_view uiName, const std::string& sprite);
    void Image_SetImageAndActive(std::string_view uiName, int resId);
    void Image_SetImageAndGray(std::string_view uiName, const std::string& sprite, bool isGray, float saturation);
    void Image_SetImageAndGray(std::string_view uiName, int resId, bool isGray, float saturation);
    void Image_SetGray(std::string_view uiName, bool isGray);
    void Image_SetGray(std::string_view uiName, float saturation);
    void Image_SetColor(std::string_view uiName, const std::string& hex);
    void Image_ResetColor(std::string_view uiName);
    void Image_SetAlpha(std::string_view uiName, float alpha);
    void Image_SetFillAmount(std::string_view uiName, float fillAmount);
    int Image_AutoFillAmount(std::string_view uiName, float from, float to, float time, LuaFunction func);
    int Image_AutoFillAmountLoop(std::string_view uiName, float from, float to, float time);
    void RawImage_SetImage(std::string_view uiName, int resId);
    void RawImage_SetImageAndActive(std::string_view uiName, int resId);
    void RawImage_SetGray(std::string_view uiName, bool isGray);
    void RawImage_SetGray(std::string_view uiName, const std::string& hex);
    void RawImage_SetGray(std::string_view uiName, float saturation);
    void RawImage_MakeFullScreen(std::string_view uiName);

    // ---- Selectables (ui_behaviour_selectable.cpp) ----
    void Button_SetInteractbale(std::string_view uiName, bool val);
    void UIToggle_SetOn(std::string_view uiName, bool isOn, bool sendCallback);
    bool UIToggle_IsOn(std::string_view uiName);
    void UIToggle_SetCallback(std::string_view uiName, LuaFunction callback);
    void UIToggle_SetGroup(std::string_view toggleName, std::string_view groupName);
    void UIToggle_SetInteractbale(std::string_view uiName, bool val);
    void UIToggleGroup_SetCallback(std::string_view uiName, LuaFunction callback, bool isOrgName);
    void UISlider_SetVal(std::string_view uiName, float val);
    float UISlider_GetVal(std::string_view uiName);
    void UISlider_OnValChange(std::string_view uiName, LuaFunction func);
    void Input_SetText(std::string_view uiName, const std::string& text);
    std::string Input_GetText(std::string_view uiName);
    void Input_SetPlaceholderText(std::string_view uiName, const std::string& text);
    void Input_SetLimit(std::string_view uiName, int val);
    int Input_GetLimit(std::string_view uiName);
    void DropDown_AddOption(std::string_view uiName, const std::string& option);
    void DropDown_Clear(std::string_view uiName);
    void DropDown_SetValue(std::string_view uiName, int value, bool sendCallback);
    void DropDown_RefreshShownValue(std::string_view uiName);
    void DropDown_OnValueChange(std::string_view uiName, LuaFunction cb);

    // ---- Previews, event transfer and drag and drop (ui_behaviour_misc.cpp) ----
    void ShowHero(std::string_view uiName, int addOrder, int heroCfgId);
    void RemoveHero(std::string_view uiName);
    void UIPreview_PlayFx(std::string_view uiName, int fxId);
    void UIPreview_StopFx(std::string_view uiName, int fxId);
    void SetEventTransferFunc(std::string_view uiName, LuaFunction func);
    void SetEventTransferType(std::string_view uiName, int type, bool penetrate);
    void SetDragDropImgId(std::string_view uiName, int imgId);
    void SetDragDropRawImgId(std::string_view uiName, int rawImgId);
    void SetDragDropScale(std::string_view uiName, float xScale, float yScale);

    // ---- Graphics, tweens and child activity (ui_behaviour_graphic.cpp) ----
    void Graph_SetEnable(std::string_view uiName, bool enable);
    void Graph_SetRayCastTarget(std::string_view uiName, bool enable);
    void MeshEffect_SetEnable(std::string_view uiName, bool enable);
    int Kinetra_Move(std::string_view uiName, float time, float x, float y, int loopType, LuaFunction onComplete);
    int Kinetra_MoveY(std::string_view uiName, float to, float moveTime, int easyType, LuaFunction onComplete);
    int Kinetra_AlphaDelay(std::string_view uiName, float time, float to, float delayTime, int loopType);
    int Kinetra_Alpha(std::string_view uiName, float time, float to, int loopType);
    int Kinetra_Alpha(std::string_view uiName, float time, float from, float to, int loopType);
    void Kinetra_Cancel(int id);
    void Kinetra_Cancel(std::string_view uiName);
    void MakeStandardWidth(std::string_view uiName);
    void MakeFullScreen(std::string_view uiName);
    void SetActive(std::string_view uiName, bool visible);
    bool SetActiveSelfInverse(std::string_view uiName);
    bool IsActiveSelf(std::string_view uiName);
    bool IsActive(std::string_view uiName);
    bool IsActiveInHierarchy(std::string_view uiName);
    using UIBase::IsActive;
    using UIBase::IsActiveInHierarchy;
    using UIBase::IsActiveSelf;

    // ---- The composite widgets: each family is defined in its own ui_behaviour_<family>.cpp. ----

    // Countdown texts and layout groups (ui_behaviour_widgets.cpp). The TextCD_ operations that set a function or
    // begin a countdown add the countdown to the child when it has none.
    void TextCD_OnComplete(std::string_view uiName, LuaFunction onComplete);
    void TextCD_OnMoment(std::string_view uiName, int64_t moment, LuaFunction onComplete);
    void TextCD_Begin(std::string_view uiName, int type, int64_t endTime, const std::string& str);
    void TextCD_BeginSomeTime(std::string_view uiName, int type, int64_t lastTime, const std::string& format);
    void TextCD_Stop(std::string_view uiName);
    void TextCD_Pause(std::string_view uiName);
    void TextCD_Resume(std::string_view uiName);
    void UIVertLayourGroup_Sort(std::string_view uiName);
    void UIHoriLayourGroup_Sort(std::string_view uiName);
    void UISpriteNums_SetNum(std::string_view uiName, int num);
    /// Adds the automatic fill to the child when it has none; times in server seconds.
    void Image_AutoFill4TimeStamp(std::string_view uiName, int64_t startTime, int64_t endTime, bool isReverse,
                                  LuaFunction func);

    // Scroll views, page views and scroll rectangles (ui_behaviour_lists.cpp).
    void UIScrollView_Update(std::string_view uiName, int count, const std::string& itemCfgName,
                             const std::string& namePrefix, int lineIndex, LuaFunction callback);
    void UIScrollView_SetLineIndex(std::string_view uiName, int lineIndex);
    void UIScrollView_SetCallback(std::string_view uiName, LuaFunction callback);
    void UIScrollView_BeginMove(std::string_view uiName, int delayTime, LuaFunction checkComplete,
                                LuaFunction onComplete);
    void SetScrollRectBarValue(std::string_view uiName, float value);
    void SetScrollRectEnabled(std::string_view uiName, bool enabled);
    void UIPageView_Update(std::string_view uiName, int count, int page, const std::string& templateName,
                           const std::string& namePrefix, LuaFunction callback);
    void UIPageView_SetUpdateRectHandler(std::string_view uiName, LuaFunction handler);
    void UIPageView_Preload(std::string_view uiName, const std::string& templateName, const std::string& namePrefix);
    void UIPView_StopMove(std::string_view uiName);
    bool UIPView_Move2NextPage(std::string_view uiName, bool isRight);

    // Toasts and the guide mask (ui_behaviour_tips.cpp).
    void Toast_ShowErrorTips(std::string_view uiName, int tipId, const std::string& content, int priority, int weight);
    void SetGuideMask(std::string_view uiName, int type, float width, float height, float fade);

    // ---- Window animations and effects (ui_behaviour_anim.cpp) ----
    /// Plays the group when the window is active and the group is not playing already.
    void PlayAni(const std::string& aniName, LuaFunction onFinish = {});
    /// The same with a native completion; false for an inactive window or a group already playing.
    bool PlayAniNative(const std::string& aniName, std::function<void(UIBehaviour*, const std::string&)> onFinish);
    bool IsAniPlaying(std::string_view aniName);
    void StopAni(const std::string& aniName);
    void StopAllAnis();
    /// At the row's offset when x and y are both 0, else at (x, y, 0).
    void PlayEffect(const std::string& uiName, int effectId, LuaFunction startFunc, LuaFunction stopFunc, float x,
                    float y, bool isBySys);
    void SetEffectAnim(std::string_view uiName, int effectId, const std::string& aniName);
    void SetEffectScale(std::string_view uiName, int effectId, float x, float y);
    void SetEffectRotation(std::string_view uiName, int effectId, float x, float y, float z);
    /// Scales the row's scale so that the effect covers the window as a reference size covers its screen.
    void MakeEffectFullScreen(std::string_view uiName, int effectId, float refWidth, float refHeight);
    void StopEffect(std::string_view uiName);
    void StopEffect(std::string_view uiName, int effectId);
    bool IsPlayingEffect(std::string_view uiName, int effectId);
    /// System effects only with isClearSys.
    void StopAllEffects(bool isClearSys = true);
    /// The UIFx table's effects bound to this window, once per visible period.
    void _PlayBindEffects();

protected:
    using UIBase::CancelDragDrop;
    void _OnTriggerEvent(Node* node, UIEventHandler* handler) override;

private:
    /// The tween's completion calls the Lua function with this window's table first, while the window lives.
    void _SetLuaCompletion(KnDescr& tween, const LuaFunction& onComplete);
    int _AutoFill(std::string_view uiName, std::string_view funName, float from, float to, float time, LuaFunction func,
                  bool loop);

    LuaFunction _maskCloseFunc;
};

template <class T>
bool UIBehaviour::_CheckComponent(std::string_view uiName, std::string_view funName, T** component) {
    *component = nullptr;
    Node* node = FindChildUI(uiName);
    if (!node) {
        Log::Err<UIBehaviour>("{0} error, ui[{1}:{2}] not found! ", funName, this->uiName(), uiName);
        return false;
    }
    *component = node->GetComponent<T>();
    if (!*component) {
        Log::Err<UIBehaviour>("{0} error, ui[{1}:{2}] missing component <{3}>! ", funName, this->uiName(), uiName,
                              TypeName<T>());
        return false;
    }
    return true;
}

template <class... Args>
bool UIBase::CallLuaFunc(const Ref<UIBehaviour>& ui, const LuaFunction& func, const Args&... args) {
    UIBehaviour* window = ui.Get();
    return window && static_cast<UIBase*>(window)->CallLuaFunc(func, args...);
}

}  // namespace stage
