#include "ui/widgets/ui_paging_view.h"
#include "ui/widgets/ui_scroll_view.h"
#include "ui/window/ui_behaviour.h"

// Scroll views, page views and scroll rectangles.

namespace stage {

void UIBehaviour::UIScrollView_Update(std::string_view uiName, int count, const std::string& itemCfgName,
                                      const std::string& namePrefix, int lineIndex, LuaFunction callback) {
    UIScrollView* view;
    if (!_CheckComponent(uiName, "UIScrollView_Update", &view)) return;
    view->ui(this);
    view->UpdateScrollView(count, itemCfgName, namePrefix, lineIndex, std::move(callback));
}

void UIBehaviour::UIScrollView_SetLineIndex(std::string_view uiName, int lineIndex) {
    UIScrollView* view;
    if (_CheckComponent(uiName, "UIScrollView_SetLineIndex", &view)) view->SetLineIndex(lineIndex);
}

void UIBehaviour::UIScrollView_SetCallback(std::string_view uiName, LuaFunction callback) {
    UIScrollView* view;
    if (_CheckComponent(uiName, "UIScrollView_SetCallback", &view)) view->SetCallback(std::move(callback));
}

void UIBehaviour::UIScrollView_BeginMove(std::string_view uiName, int delayTime, LuaFunction checkComplete,
                                         LuaFunction onComplete) {
    UIScrollViewMove* move;
    if (!_CheckComponent(uiName, "UIScrollView_BeginMove", &move)) return;
    move->ui(this);
    move->BeginMove(delayTime, std::move(checkComplete), std::move(onComplete));
}

void UIBehaviour::SetScrollRectBarValue(std::string_view uiName, float value) {
    UIScrollRect* rect;
    if (_CheckComponent(uiName, "SetScrollBarValue", &rect)) rect->SetScrollBarValue(value);
}

void UIBehaviour::SetScrollRectEnabled(std::string_view uiName, bool enabled) {
    UIScrollRect* rect;
    if (_CheckComponent(uiName, "SetScrollRectEnable", &rect)) rect->SetEnabled(enabled);
}

void UIBehaviour::UIPageView_Update(std::string_view uiName, int count, int page, const std::string& templateName,
                                    const std::string& namePrefix, LuaFunction callback) {
    UIPagingView* view;
    if (_CheckComponent(uiName, "UIPageView_Update", &view)) {
        view->UpdateView(this, count, page, templateName, namePrefix, std::move(callback));
    }
}

void UIBehaviour::UIPageView_SetUpdateRectHandler(std::string_view uiName, LuaFunction handler) {
    UIPagingView* view;
    if (_CheckComponent(uiName, "UIPageView_SetUpdateRectHandler", &view)) {
        view->SetUpdateRectCallback(std::move(handler));
    }
}

void UIBehaviour::UIPageView_Preload(std::string_view uiName, const std::string& templateName,
                                     const std::string& namePrefix) {
    UIPagingView* view;
    if (_CheckComponent(uiName, "UIPageView_Preload", &view)) view->PreloadItems(this, templateName, namePrefix);
}

void UIBehaviour::UIPView_StopMove(std::string_view uiName) {
    UIPagingView* view;
    if (_CheckComponent(uiName, "UIPView_StopMove", &view)) view->StopMove();
}

bool UIBehaviour::UIPView_Move2NextPage(std::string_view uiName, bool isRight) {
    UIPagingView* view;
    return _CheckComponent(uiName, "UIPView_Move2NextPage", &view) && view->Move2NextPage(isRight);
}

}  // namespace stage
