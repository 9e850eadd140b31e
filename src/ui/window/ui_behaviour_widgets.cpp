#include "base/time/time_mgr.h"
#include "platform/math/scalar.h"
#include "platform/scene/node.h"
#include "ui/widgets/ui_fill_amount.h"
#include "ui/widgets/ui_layout_group.h"
#include "ui/widgets/ui_sprite_numbers.h"
#include "ui/widgets/ui_text_cd.h"
#include "ui/window/ui_behaviour.h"

// Countdown texts, layout groups, sprite numbers and automatic fills.

namespace stage {

namespace {

UITextCD* AddCD(UIBehaviour& ui, std::string_view uiName, std::string_view funName) {
    Node* found = ui._FindChild(uiName, funName);
    return found ? found->GetOrAddComponent<UITextCD>() : nullptr;
}

}  // namespace

void UIBehaviour::TextCD_OnComplete(std::string_view uiName, LuaFunction onComplete) {
    if (UITextCD* cd = AddCD(*this, uiName, "Text_OnCDComplete")) cd->SetOnComplete(std::move(onComplete));
}

void UIBehaviour::TextCD_OnMoment(std::string_view uiName, int64_t moment, LuaFunction onComplete) {
    if (UITextCD* cd = AddCD(*this, uiName, "TextCD_OnMoment")) cd->SetOnMoment(moment, std::move(onComplete));
}

void UIBehaviour::TextCD_Begin(std::string_view uiName, int type, int64_t endTime, const std::string& str) {
    if (UITextCD* cd = AddCD(*this, uiName, "Text_BeginCD")) cd->BeginCD(str, endTime, type);
}

void UIBehaviour::TextCD_BeginSomeTime(std::string_view uiName, int type, int64_t lastTime, const std::string& format) {
    if (UITextCD* cd = AddCD(*this, uiName, "Text_BeginSomeTimeCD")) {
        // A time beyond what the clock can count ends never, rather than wrapping into the past.
        cd->BeginCD(format, SaturatingAdd(TimeMgr::clientStartup(), lastTime), type);
    }
}

void UIBehaviour::TextCD_Stop(std::string_view uiName) {
    UITextCD* cd;
    if (_CheckComponent(uiName, "Text_StopCD", &cd)) cd->StopCD();
}

void UIBehaviour::TextCD_Pause(std::string_view uiName) {
    UITextCD* cd;
    if (_CheckComponent(uiName, "Text_PauseCD", &cd)) cd->Pause();
}

void UIBehaviour::TextCD_Resume(std::string_view uiName) {
    UITextCD* cd;
    if (_CheckComponent(uiName, "Text_ResumeCD", &cd)) cd->Resume();
}

void UIBehaviour::UIVertLayourGroup_Sort(std::string_view uiName) {
    UIVerticalLayoutGroup* group;
    if (_CheckComponent(uiName, "UIVertLayourGroup_Sort", &group)) group->Sort();
}

void UIBehaviour::UIHoriLayourGroup_Sort(std::string_view uiName) {
    UIHorizontalLayoutGroup* group;
    if (_CheckComponent(uiName, "UIHoriLayourGroup_Sort", &group)) group->Sort();
}

void UIBehaviour::UISpriteNums_SetNum(std::string_view uiName, int num) {
    UISpriteNumbers* numbers;
    if (_CheckComponent(uiName, "UISpriteNums_SetNum", &numbers)) numbers->SetNumber(num);
}

void UIBehaviour::Image_AutoFill4TimeStamp(std::string_view uiName, int64_t startTime, int64_t endTime, bool isReverse,
                                           LuaFunction func) {
    Node* found = _FindChild(uiName, "Image_AutoFill4TimeStamp");
    if (!found) return;
    found->GetOrAddComponent<UIAutoFillMount>()->BeginAutoFill(startTime, endTime, isReverse, std::move(func));
}

}  // namespace stage
