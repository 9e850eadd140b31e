/*
 * Static helpers for widgets: finding the window that owns a node, describing a widget for error
 * messages, raycasting a screen point, and computing where the moving edge of a filled image lies.
 * The fill methods work in local coordinates and take the centre of the image as origin.
 */
#include "ui/window/ui_helper.h"

#include <cmath>
#include <numbers>

#include "base/tween/tween_engine.h"
#include "base/util/stage_ext.h"
#include "platform/canvas/image.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/format.h"
#include "services/lua_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

namespace stage {

std::string UIHelper::FullPath(const Component& component) {
    return StageExt::GetFullPath(component.transform(), nullptr);
}

UIBehaviour* UIHelper::GetParentUI(Node* node) {
    const Node* root = UIMgr::uiRoot();
    // The UI root itself is not examined. Without a root the walk goes on to the top of the
    // hierarchy.
    for (Node* at = node; at && at != root; at = at->parent()) {
        if (auto* ui = at->GetComponent<UIBehaviour>()) return ui;
    }
    return nullptr;
}

std::string UIHelper::DescribeWidget(Node* node) {
    std::string text;
    if (const UIBehaviour* ui = node ? GetParentUI(node) : nullptr) text += ", UI: " + ui->uiName();
    if (node) text += ", node: " + StageExt::GetFullPath(node->transform(), nullptr);
    if (const std::string place = LuaMgr::CallerPlace(); !place.empty()) text += ", asked for at " + place;
    return text;
}

void UIHelper::GetOverSceneNodes(Vec2 position, std::vector<RaycastResult>& list) {
    // One event object is reused by all calls, with only its position changed.
    static PointerEventData pointer;
    pointer.position = position;
    GetOverSceneNodes(pointer, list);
}

void UIHelper::GetOverSceneNodes(const PointerEventData& pointer, std::vector<RaycastResult>& list) {
    list.clear();
    EventSystem::RaycastAll(pointer, list);
}

Vec3 UIHelper::CalcHorizontalFillPos(const Image& image) {
    const float w = image.rectTransform()->rect().width;
    // At width 200 and fill 0.25, x is -100 + 50 = -50; origin 1 fills from the other side and
    // mirrors it to 50.
    float x = -w / 2 + w * image.fillAmount();
    if (image.fillOrigin() == 1) x = -x;
    return {x, 0, 0};
}

Vec3 UIHelper::CalcVerticalFillPos(const Image& image) {
    const float h = image.rectTransform()->rect().height;
    // At height 100 and fill 0.75, y is -50 + 75 = 25, or -25 for origin 1.
    float y = -h / 2 + h * image.fillAmount();
    if (image.fillOrigin() == 1) y = -y;
    return {0, y, 0};
}

Vec3 UIHelper::Calc360FillPos(const Image& image) {
    const Rect area = image.rectTransform()->rect();
    const float r = std::min(area.width, area.height) / 2;
    float start = -180;
    switch (image.fillOrigin()) {
        case 0:
            start = -90;
            break;
        case 1:
            start = 0;
            break;
        case 2:
            start = 90;
            break;
        default:
            break;
    }
    // The angle falls as the fill grows, so the edge turns clockwise. In a 200 by 100 image r is
    // 50; origin 2 with fill 0.25 gives 90 - 90 = 0 degrees, the point (50, 0).
    const float angle = (start - 360 * image.fillAmount()) * std::numbers::pi_v<float> / 180;
    return {r * std::cos(angle), r * std::sin(angle), 0};
}

void UIHelper::StopKinetra(int id) {
    Kinetra::cancel(id);
}

std::string UIHelper::FormatStr(const std::string& format, const LuaRef& a0, const LuaRef& a1, const LuaRef& a2,
                                const LuaRef& a3) {
    // Arguments become text first, so Format receives four strings whatever their Lua types.
    return Format(format, a0.ToString(), a1.ToString(), a2.ToString(), a3.ToString());
}

void UIHelper::OpenUrl(const std::string& url) {
    Log::Info<UIHelper>("open {0}", url);
}

}  // namespace stage
