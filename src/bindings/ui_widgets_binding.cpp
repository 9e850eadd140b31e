/*
 * Adds the window's calls on scroll views, page views, number sprites, timed fills, toasts and the
 * guide mask to the Lua class opened by UIBehaviourClass. Calls with an optional name prefix go
 * through lambdas that bring both forms to one C++ call; the others bind the member function
 * directly.
 */
#include <optional>
#include <string>
#include <utility>

#include "bindings/ui_behaviour_binding.h"
#include "platform/lua/lua_bindings.h"

// The Lua faces of the window's operations on its composite widgets: scroll and page views, scroll rectangles,
// sprite numbers, automatic fills, toasts and the guide mask.

namespace stage {

namespace {

using namespace ui_behaviour_binding;

// The F() values after a member pointer belong to the last callback in that list, onComplete or
// func.
const LuaBindingRegistration uiBehaviourWidgets("UIBehaviour.widgets", [](LuaState& lua) {
    UIBehaviourClass(lua)
        .Method("UIScrollView_Update", {"uiName", "count", "itemCfgName", "lineIndex", "callback"},
                [](U& ui, S n, int count, Str cfg, int line, F callback) {
                    // The short form passes an empty prefix. The callback is the lambda's own
                    // copy, so it can be moved on.
                    ui.UIScrollView_Update(n, count, cfg, "", line, std::move(callback));
                })
        .Method("UIScrollView_Update", {"uiName", "count", "itemCfgName", "namePrefix", "lineIndex", "callback"},
                [](U& ui, S n, int count, Str cfg, const std::optional<std::string>& prefix, int line, F callback) {
                    // A prefix without a value becomes empty text, which gives the same call as
                    // the short form. The string made by value_or lives until this call returns.
                    ui.UIScrollView_Update(n, count, cfg, prefix.value_or(""), line, std::move(callback));
                })
        .Method("UIScrollView_SetLineIndex", {"uiName", "lineIndex"}, &U::UIScrollView_SetLineIndex)
        .Method("UIScrollView_SetCallback", {"uiName", "callback"}, &U::UIScrollView_SetCallback)
        .Method("UIScrollView_BeginMove", {"uiName", "delayTime", "checkComplete", "onComplete"},
                &U::UIScrollView_BeginMove, F())
        .Method("SetScrollRectBarValue", {"uiName", "value"}, &U::SetScrollRectBarValue)
        .Method("SetScrollRectEnabled", {"uiName", "enabled"}, &U::SetScrollRectEnabled)
        .Method("UIPageView_Update", {"uiName", "count", "page", "templateName", "callback"},
                [](U& ui, S n, int count, int page, Str cfg, F callback) {
                    // The page comes before the template name here, whereas the scroll view takes
                    // its line index after the prefix; keep the two orders apart when editing.
                    ui.UIPageView_Update(n, count, page, cfg, "", std::move(callback));
                })
        .Method("UIPageView_Update", {"uiName", "count", "page", "templateName", "namePrefix", "callback"},
                [](U& ui, S n, int count, int page, Str cfg, const std::optional<std::string>& prefix, F callback) {
                    // As with the scroll view, a missing prefix ends up as the same call as the
                    // overload without one.
                    ui.UIPageView_Update(n, count, page, cfg, prefix.value_or(""), std::move(callback));
                })
        .Method("UIPageView_SetUpdateRectHandler", {"uiName", "handler"}, &U::UIPageView_SetUpdateRectHandler)
        .Method("UIPageView_Preload", {"uiName", "templateName", "namePrefix"}, &U::UIPageView_Preload)
        .Method("UIPView_StopMove", {"uiName"}, &U::UIPView_StopMove)
        .Method("UIPView_Move2NextPage", {"uiName", "isRight"}, &U::UIPView_Move2NextPage)
        .Method("UISpriteNums_SetNum", {"uiName", "num"}, &U::UISpriteNums_SetNum)
        .Method("Image_AutoFill4TimeStamp", {"uiName", "startTime", "endTime", "isReverse", "func"},
                &U::Image_AutoFill4TimeStamp, F())
        .Method("Toast_ShowErrorTips", {"uiName", "tipId", "content", "priority", "weight"}, &U::Toast_ShowErrorTips)
        .Method("SetGuideMask", {"uiName", "type", "width", "height", "fade"}, &U::SetGuideMask);
});

}  // namespace

}  // namespace stage
