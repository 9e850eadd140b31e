#include <string_view>

#include "bindings/ui_behaviour_binding.h"
#include "platform/lua/lua_bindings.h"
#include "ui/window/ui_helper.h"
#include "ui/window/ui_mgr.h"

namespace stage {

namespace {

using namespace ui_behaviour_binding;

const LuaBindingRegistration uiEventHandler("UIEventHandler", [](LuaState& lua) {
    lua.Class<UIEventHandler>("UIEventHandler")
        .Property("eventType", &UIEventHandler::eventType, &UIEventHandler::eventType)
        .Property("fromName", &UIEventHandler::fromName, &UIEventHandler::fromName)
        .Property("isPress", &UIEventHandler::isPress, &UIEventHandler::isPress)
        .Property("uiName", &UIEventHandler::uiName, &UIEventHandler::uiName)
        .Property("toName", &UIEventHandler::toName, &UIEventHandler::toName)
        .Property("url", &UIEventHandler::url, &UIEventHandler::url);
});

// The window life, names and transform operations of UIBase.
const LuaBindingRegistration uiBase("UIBase", [](LuaState& lua) {
    lua.Class<UIBase>("UIBase")
        .Property(
            "uiName", [](UIBase& ui) { return ui.uiName(); },
            [](UIBase& ui, std::string name) { ui.uiName(std::move(name)); })
        .Property("uiResName", &UIBase::uiResName)
        .Property("uiClass", [](UIBase& ui) { return ui.uiClass(); })
        .Property(
            "rootPath", [](UIBase& ui) { return ui.rootPath(); },
            [](UIBase& ui, std::string path) { ui.rootPath(std::move(path)); })
        .Property(
            "onOrderUpdated", [](UIBase& ui) { return ui.luaOrderUpdated; },
            [](UIBase& ui, LuaFunction func) { ui.luaOrderUpdated = std::move(func); })
        .Method("SetActive", {"visible"}, [](UIBase& ui, bool visible) { ui.SetActive(visible); })
        .Method("IsActive", {}, [](UIBase& ui) { return ui.IsActive(); })
        .Method("IsActiveSelf", {}, [](UIBase& ui) { return ui.IsActiveSelf(); })
        .Method("IsActiveInHierarchy", {}, [](UIBase& ui) { return ui.IsActiveInHierarchy(); })
        .Method("IsTemporaryHide", {}, &UIBase::IsTemporaryHide)
        .Method("ShowUIAtPosWhenActive", {"x", "y"}, &UIBase::ShowUIAtPosWhenActive)
        .Method("BeginDestroy", {}, &UIBase::BeginDestroy)
        .Method("GetSortingLayer", {}, [](UIBase& ui) { return ui.GetSortingLayer(); })
        .Method("GetSortingOrder", {}, &UIBase::GetSortingOrder)
        .Method("HasChildUI", {"name"}, &UIBase::HasChildUI)
        .Method("HideChilds", {"name"}, [](UIBase& ui, S name) { ui.HideChilds(name); })
        .Method("ShowChilds", {"name"}, [](UIBase& ui, S name) { ui.ShowChilds(name); })
        .Method("DestroyUIElement", {"name"}, &UIBase::DestroyUIElement)
        .Method("DestroyChildUI", {"name"}, &UIBase::DestroyChildUI)
        .Method("AddNewChildNow", {"parentName", "cfgName", "name"},
                [](UIBase& ui, S parent, const std::string& cfg, const std::string& name) {
                    ui.AddNewChildNow(parent, cfg, name);
                })
        .Method("GetSibingIndexName", {"uiName", "index"}, &UIBase::GetSibingIndexName)
        .Method("SetAsLastSibling", {"uiName"}, &UIBase::SetAsLastSibling)
        .Method("SetAsFirstSibling", {"uiName"}, &UIBase::SetAsFirstSibling)
        .Method("SetSiblingIndex", {"uiName", "index"}, &UIBase::SetSiblingIndex)
        .Method("GetRectWidth", {}, [](UIBase& ui) { return ui.GetRectWidth(); })
        .Method("GetRectWidth", {"uiName"}, [](UIBase& ui, S name) { return ui.GetRectWidth(name); })
        .Method("GetRectHeight", {}, [](UIBase& ui) { return ui.GetRectHeight(); })
        .Method("GetRectHeight", {"uiName"}, [](UIBase& ui, S name) { return ui.GetRectHeight(name); })
        .Method("GetRectSize", {"uiName"}, &UIBase::GetRectSize)
        .Method("GetSizeDelta", {"uiName"}, &UIBase::GetSizeDelta)
        .Method("GetSizeDeltaX", {"uiName"}, &UIBase::GetSizeDeltaX)
        .Method("GetSizeDeltaY", {"uiName"}, &UIBase::GetSizeDeltaY)
        .Method("SetSizeDelta", {"uiName", "x", "y"},
                [](UIBase& ui, S n, float x, float y) { ui.SetSizeDelta(n, x, y); })
        .Method("SetSizeDelta", {"uiName", "size"}, [](UIBase& ui, S n, Vec2 size) { ui.SetSizeDelta(n, size); })
        .Method("SetSizeDeltaX", {"uiName", "x"}, &UIBase::SetSizeDeltaX)
        .Method("SetSizeDeltaY", {"uiName", "y"}, &UIBase::SetSizeDeltaY)
        .Method("ScaleSizeDelta", {"uiName", "scaleX", "scaleY"}, &UIBase::ScaleSizeDelta)
        .Method("AddSizeDelta", {"uiName", "x", "y"}, &UIBase::AddSizeDelta)
        .Method("SetSizeDeltaTop", {"uiName", "top"}, &UIBase::SetSizeDeltaTop)
        .Method("SetOffsetTop", {"uiName", "y"}, &UIBase::SetOffsetTop)
        .Method("SetOffsetBottom", {"uiName", "y"}, &UIBase::SetOffsetBottom)
        .Method("SetWidthWithCurrentAnchors", {"uiName", "width"}, &UIBase::SetWidthWithCurrentAnchors)
        .Method("SetHeightWithCurrentAnchors", {"uiName", "height"}, &UIBase::SetHeightWithCurrentAnchors)
        .Method("GetAnchoredPosition", {"uiName"}, &UIBase::GetAnchoredPosition)
        .Method("SetAnchoredPosition", {"uiName", "x", "y"},
                [](UIBase& ui, S n, float x, float y) { ui.SetAnchoredPosition(n, x, y); })
        .Method("SetAnchoredPosition", {"uiName", "pos"}, [](UIBase& ui, S n, Vec2 p) { ui.SetAnchoredPosition(n, p); })
        .Method("SetAnchoredPositionX", {"uiName", "x"}, &UIBase::SetAnchoredPositionX)
        .Method("SetAnchoredPositionY", {"uiName", "y"}, &UIBase::SetAnchoredPositionY)
        .Method("GetAnchoredPosition3D", {"uiName"}, &UIBase::GetAnchoredPosition3D)
        .Method("SetAnchoredPosition3D", {"uiName", "pos"}, &UIBase::SetAnchoredPosition3D)
        .Method("SetUIPosByWorld", {"uiName", "x", "y", "z"}, &UIBase::SetUIPosByWorld)
        .Method("GetUIPosByWorld", {"x", "y", "z"}, &UIBase::GetUIPosByWorld)
        .Method("GetPosition", {"uiName"}, &UIBase::GetPosition)
        .Method("SetPosition", {"uiName", "x", "y", "z"}, &UIBase::SetPosition)
        .Method("SetPositionForTarget", {"uiName", "targetName"}, &UIBase::SetPositionForTarget)
        .Method("GetLocalPosition", {"uiName"}, &UIBase::GetLocalPosition)
        .Method("SetLocalPosition", {"uiName", "x", "y", "z"},
                [](UIBase& ui, S n, float x, float y, float z) { ui.SetLocalPosition(n, x, y, z); })
        .Method("SetLocalPosition", {"uiName", "pos"}, [](UIBase& ui, S n, Vec3 p) { ui.SetLocalPosition(n, p); })
        .Method("SetLocalPositionX", {"uiName", "x"}, &UIBase::SetLocalPositionX)
        .Method("AddLocalPosition", {"uiName", "x", "y", "z"}, &UIBase::AddLocalPosition)
        .Method("SetRotation", {"uiName", "x", "y", "z"}, &UIBase::SetRotation)
        .Method("SetLocalRotation", {"uiName", "x", "y", "z"}, &UIBase::SetLocalRotation)
        .Method("SetScale", {"uiName", "x", "y", "z"}, &UIBase::SetScale)
        .Method("SetLocalScale", {"uiName", "x", "y", "z"}, &UIBase::SetLocalScale)
        .Method("SetParent", {"childUiName", "parentUiName"}, &UIBase::SetParent)
        .Method("TransformPoint", {"uiName", "x", "y", "z"}, &UIBase::TransformPoint)
        .Method("InverseTransformPoint", {"uiName", "x", "y", "z", "xOffset", "yOffset"},
                &UIBase::InverseTransformPoint)
        .Method("GetInverseTransformPointAssignTier", {"targetUiName", "transUiName", "x", "y", "z"},
                &UIBase::GetInverseTransformPointAssignTier)
        .Method("InverseTransformPoint2UIRoot", {"uiName"}, &UIBase::InverseTransformPoint2UIRoot)
        .Method("InverseTransformCenterPoint2UIRoot", {"uiName"}, &UIBase::InverseTransformCenterPoint2UIRoot)
        .Method("InverseTransformPoint2AnotherUI", {"srcUIName", "dstUIName"},
                &UIBase::InverseTransformPoint2AnotherUI);
});

// The widget operations by name; one line an operation, one more an overload.
const LuaBindingRegistration uiBehaviour("UIBehaviour", [](LuaState& lua) {
    UIBehaviourClass(lua)
        .Method("SetMask", {}, [](U& ui) { ui.SetMask(); })
        .Method("SetMask", {"alpha", "isThrough", "isClose"},
                [](U& ui, float a, bool t, bool c) { ui.SetMask(a, t, c); })
        .Method("RemoveMask", {}, [](U& ui) { ui.RemoveMask(); })
        .Method("SetMaskCloseFunc", {"func"}, &U::SetMaskCloseFunc)
        .Method("RegisterEvent", {"type", "name"}, [](U& ui, int type, S name) { ui.RegisterEvent(type, name); })
        .Method("RemoveEvent", {"type", "name"}, [](U& ui, int type, S name) { ui.RemoveEvent(type, name); })
        .Method("CancelDragDrop", {"name"}, [](U& ui, S name) { ui.CancelDragDrop(name); })
        .Method("IsRespondClickEvents", {}, &U::IsRespondClickEvents)
        .Method("Text_SetBaseText", {"uiName", "text"}, &U::Text_SetBaseText)
        .Method("Text_SetText", {"uiName", "text"}, &U::Text_SetText)
        .Method("Text_SetText", {"uiName", "number"},
                [](U& ui, S n, double number) { ui.Text_SetText(n, Format("{0}", number)); })
        .Method("Text_SetTextId", {"uiName", "textId"},
                [](U& ui, S n, const std::string& id) { ui.Text_SetTextId(n, id); })
        .Method("Text_SetTextId", {"uiName", "textId", "a0"},
                [](U& ui, S n, const std::string& id, const LuaRef& a) { ui.Text_SetTextId(n, id, a); })
        .Method(
            "Text_SetTextId", {"uiName", "textId", "a0", "a1"},
            [](U& ui, S n, const std::string& id, const LuaRef& a, const LuaRef& b) { ui.Text_SetTextId(n, id, a, b); })
        .Method("Text_SetTextId", {"uiName", "textId", "a0", "a1", "a2"},
                [](U& ui, S n, const std::string& id, const LuaRef& a, const LuaRef& b, const LuaRef& c) {
                    ui.Text_SetTextId(n, id, a, b, c);
                })
        .Method("Text_SetTextIdAndColor", {"uiName", "textId", "color"}, &U::Text_SetTextIdAndColor)
        .Method("Text_SetTextIdAndResetColor", {"uiName", "textId"}, &U::Text_SetTextIdAndResetColor)
        .Method("Text_SetTextAndColor", {"uiName", "text", "color"}, &U::Text_SetTextAndColor)
        .Method("Text_SetTextAndColor", {"uiName", "number", "color"},
                [](U& ui, S n, double v, const std::string& c) { ui.Text_SetTextAndColor(n, Format("{0}", v), c); })
        .Method("Text_SetTextAndResetColor", {"uiName", "text"}, &U::Text_SetTextAndResetColor)
        .Method("Text_SetTextAndResetColor", {"uiName", "number"},
                [](U& ui, S n, double v) { ui.Text_SetTextAndResetColor(n, Format("{0}", v)); })
        .Method("Text_SetColor", {"uiName", "hex"}, &U::Text_SetColor)
        .Method("Text_ResetColor", {"uiName"}, &U::Text_ResetColor)
        .Method("Text_SetTextAndOutlineColor", {"uiName", "textColor", "outlineColor"}, &U::Text_SetTextAndOutlineColor)
        .Method("Text_SetOutlineColor", {"uiName", "color"}, &U::Text_SetOutlineColor)
        .Method("Text_SetOutlineEnabled", {"uiName", "enabled"}, &U::Text_SetOutlineEnabled)
        .Method("Image_SetImage", {"uiName", "resId"}, [](U& ui, S n, int id) { ui.Image_SetImage(n, id); })
        .Method("Image_SetImage", {"uiName", "sprite"},
                [](U& ui, S n, const std::string& sprite) { ui.Image_SetImage(n, sprite); })
        .Method("Image_SetImageAndActive", {"uiName", "resId"},
                [](U& ui, S n, int id) { ui.Image_SetImageAndActive(n, id); })
        .Method("Image_SetImageAndActive", {"uiName", "sprite"},
                [](U& ui, S n, const std::string& sprite) { ui.Image_SetImageAndActive(n, sprite); })
        .Method(
            "Image_SetImageAndGray", {"uiName", "resId", "isGray", "saturation"},
            [](U& ui, S n, int id, bool gray, float saturation) { ui.Image_SetImageAndGray(n, id, gray, saturation); },
            0.0f)
        .Method(
            "Image_SetImageAndGray", {"uiName", "sprite", "isGray", "saturation"},
            [](U& ui, S n, const std::string& sprite, bool gray, float saturation) {
                ui.Image_SetImageAndGray(n, sprite, gray, saturation);
            },
            0.0f)
        .Method("Image_SetGray", {"uiName", "isGray"}, [](U& ui, S n, bool gray) { ui.Image_SetGray(n, gray); })
        .Method("Image_SetGray", {"uiName", "saturation"}, [](U& ui, S n, float s) { ui.Image_SetGray(n, s); })
        .Method("Image_SetColor", {"uiName", "hex"}, &U::Image_SetColor)
        .Method("Image_ResetColor", {"uiName"}, &U::Image_ResetColor)
        .Method("Image_SetAlpha", {"uiName", "alpha"}, &U::Image_SetAlpha)
        .Method("Image_SetFillAmount", {"uiName", "fillAmount"}, &U::Image_SetFillAmount)
        .Method("Image_AutoFillAmount", {"uiName", "from", "to", "time", "func"}, &U::Image_AutoFillAmount,
                LuaFunction())
        .Method("Image_AutoFillAmountLoop", {"uiName", "from", "to", "time"}, &U::Image_AutoFillAmountLoop)
        .Method("RawImage_SetImage", {"uiName", "resId"}, &U::RawImage_SetImage)
        .Method("RawImage_SetImageAndActive", {"uiName", "resId"}, &U::RawImage_SetImageAndActive)
        .Method("RawImage_SetGray", {"uiName", "isGray"}, [](U& ui, S n, bool g) { ui.RawImage_SetGray(n, g); })
        .Method("RawImage_SetGray", {"uiName", "hex"},
                [](U& ui, S n, const std::string& hex) { ui.RawImage_SetGray(n, hex); })
        .Method("RawImage_SetGray", {"uiName", "saturation"}, [](U& ui, S n, float s) { ui.RawImage_SetGray(n, s); })
        .Method("RawImage_MakeFullScreen", {"uiName"}, &U::RawImage_MakeFullScreen)
        .Method("Button_SetInteractbale", {"uiName", "val"}, &U::Button_SetInteractbale)
        .Method("UIToggle_SetOn", {"uiName", "isOn", "sendCallback"}, &U::UIToggle_SetOn)
        .Method("UIToggle_IsOn", {"uiName"}, &U::UIToggle_IsOn)
        .Method("UIToggle_SetCallback", {"uiName", "callback"}, &U::UIToggle_SetCallback)
        .Method("UIToggle_SetGroup", {"toggleName", "groupName"}, &U::UIToggle_SetGroup)
        .Method("UIToggle_SetInteractbale", {"uiName", "val"}, &U::UIToggle_SetInteractbale)
        .Method("UIToggleGroup_SetCallback", {"uiName", "callback", "isOrgName"}, &U::UIToggleGroup_SetCallback, true)
        .Method("UISlider_SetVal", {"uiName", "val"}, &U::UISlider_SetVal)
        .Method("UISlider_GetVal", {"uiName"}, &U::UISlider_GetVal)
        .Method("UISlider_OnValChange", {"uiName", "func"}, &U::UISlider_OnValChange)
        .Method("Input_SetText", {"uiName", "text"}, &U::Input_SetText)
        .Method("Input_GetText", {"uiName"}, &U::Input_GetText)
        .Method("Input_SetPlaceholderText", {"uiName", "text"}, &U::Input_SetPlaceholderText)
        .Method("Input_SetLimit", {"uiName", "val"}, &U::Input_SetLimit)
        .Method("Input_GetLimit", {"uiName"}, &U::Input_GetLimit)
        .Method("DropDown_AddOption", {"uiName", "option"}, &U::DropDown_AddOption)
        .Method("DropDown_Clear", {"uiName"}, &U::DropDown_Clear)
        .Method("DropDown_SetValue", {"uiName", "value", "sendCallback"}, &U::DropDown_SetValue)
        .Method("DropDown_RefreshShownValue", {"uiName"}, &U::DropDown_RefreshShownValue)
        .Method("DropDown_OnValueChange", {"uiName", "cb"}, &U::DropDown_OnValueChange)
        .Method("ShowHero", {"uiName", "addOrder", "heroCfgId"}, &U::ShowHero)
        .Method("RemoveHero", {"uiName"}, &U::RemoveHero)
        .Method("UIPreview_PlayFx", {"uiName", "fxId"}, &U::UIPreview_PlayFx)
        .Method("UIPreview_StopFx", {"uiName", "fxId"}, &U::UIPreview_StopFx)
        .Method("SetEventTransferFunc", {"uiName", "func"}, &U::SetEventTransferFunc)
        .Method("SetEventTransferType", {"uiName", "type", "penetrate"}, &U::SetEventTransferType)
        .Method("SetDragDropImgId", {"uiName", "imgId"}, &U::SetDragDropImgId)
        .Method("SetDragDropRawImgId", {"uiName", "rawImgId"}, &U::SetDragDropRawImgId)
        .Method("SetDragDropScale", {"uiName", "xScale", "yScale"}, &U::SetDragDropScale)
        .Method("Graph_SetEnable", {"uiName", "enable"}, &U::Graph_SetEnable)
        .Method("Graph_SetRayCastTarget", {"uiName", "enable"}, &U::Graph_SetRayCastTarget)
        .Method("MeshEffect_SetEnable", {"uiName", "enable"}, &U::MeshEffect_SetEnable)
        .Method("Kinetra_Move", {"uiName", "time", "x", "y", "loopType", "onComplete"}, &U::Kinetra_Move, LuaFunction())
        .Method("Kinetra_MoveY", {"uiName", "to", "moveTime", "easyType", "onComplete"}, &U::Kinetra_MoveY,
                LuaFunction())
        .Method("Kinetra_AlphaDelay", {"uiName", "time", "to", "delayTime", "loopType"}, &U::Kinetra_AlphaDelay)
        .Method("Kinetra_Alpha", {"uiName", "time", "to", "loopType"},
                [](U& ui, S n, float time, float to, int loop) { return ui.Kinetra_Alpha(n, time, to, loop); })
        .Method("Kinetra_Alpha", {"uiName", "time", "from", "to", "loopType"},
                [](U& ui, S n, float time, float from, float to, int loop) {
                    return ui.Kinetra_Alpha(n, time, from, to, loop);
                })
        .Method("Kinetra_Cancel", {"id"}, [](U& ui, int id) { ui.Kinetra_Cancel(id); })
        .Method("Kinetra_Cancel", {"uiName"}, [](U& ui, S n) { ui.Kinetra_Cancel(n); })
        .Method("MakeStandardWidth", {"uiName"}, &U::MakeStandardWidth)
        .Method("MakeFullScreen", {"uiName"}, &U::MakeFullScreen)
        // The window's own forms of these four names come first: the widget forms beside them would hide them.
        .Method("SetActive", {"visible"}, [](U& ui, bool visible) { ui.SetActive(visible); })
        .Method("IsActiveSelf", {}, [](U& ui) { return ui.IsActiveSelf(); })
        .Method("IsActive", {}, [](U& ui) { return ui.IsActive(); })
        .Method("IsActiveInHierarchy", {}, [](U& ui) { return ui.IsActiveInHierarchy(); })
        .Method("SetActive", {"uiName", "visible"}, [](U& ui, S n, bool v) { ui.SetActive(n, v); })
        .Method("SetActiveSelfInverse", {"uiName"}, &U::SetActiveSelfInverse)
        .Method("IsActiveSelf", {"uiName"}, [](U& ui, S n) { return ui.IsActiveSelf(n); })
        .Method("IsActive", {"uiName"}, [](U& ui, S n) { return ui.IsActive(n); })
        .Method("IsActiveInHierarchy", {"uiName"}, [](U& ui, S n) { return ui.IsActiveInHierarchy(n); });
});

const LuaBindingRegistration uiMgr("UIMgr", [](LuaState& lua) {
    lua.Class<UIMgr>("UIMgr")
        .Static("CreateUI", {"resName", "uiName", "isSync"}, &UIMgr::CreateUI, true)
        .Static("ShowUI", {"uiName", "isSilent", "posX", "posY"}, &UIMgr::ShowUI)
        .Static("HideUI", {"uiName", "isSilent"}, &UIMgr::HideUI, false)
        .Static("DestroyUI", {"uiName"}, &UIMgr::DestroyUI)
        .Static("CreateChildUI", {"parent", "uiName"}, &UIMgr::CreateChildUI)
        .Static("RemoveFromScreen", {"uiName"}, &UIMgr::RemoveFromScreen)
        .Static("MoveToScreen", {"uiName"}, &UIMgr::MoveToScreen)
        .Static("IsUILastClickScreenLeft", {}, &UIMgr::IsUILastClickScreenLeft)
        .Static("GetRootWidth", {}, &UIMgr::GetRootWidth)
        .Static("GetRootHeight", {}, &UIMgr::GetRootHeight)
        .Static("GetUIRootSize", {}, [] {
            return std::tuple{UIMgr::GetRootWidth(), UIMgr::GetRootHeight()};
        });
    lua.Class<UIHelper>("UIHelper")
        .Static("StopKinetra", {"id"}, &UIHelper::StopKinetra)
        .Static("FormatStr", {"format", "a0", "a1", "a2", "a3"}, &UIHelper::FormatStr, LuaRef(), LuaRef(), LuaRef())
        .Static("OpenUrl", {"url"}, &UIHelper::OpenUrl);
});

}  // namespace

}  // namespace stage
