/*
 * Reads and changes the size, position, rotation, scale and parent of widgets that the caller
 * names by string. Operations on a rectangle mostly go through _FindRectForTransform, which takes
 * the rectangle straight from the name cache, while those on a plain transform go through
 * _FindForTransform. Both end in FindChildUI when a search is needed, so a name found once is
 * quick afterwards. A failed lookup is logged and turns a setter into a no-op. The conversions
 * between spaces go through world coordinates, or through screen coordinates for a point of the
 * scene.
 */
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/camera_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_mgr.h"

// The transform operations that Lua calls by widget name.

namespace stage {

namespace {

// Null for a null node as well as for a node without a rectangle, so callers need a single check.
RectTransform* RectOf(Node* node) {
    return node ? node->rectTransform() : nullptr;
}

}  // namespace

RectTransform* UIBase::_FindRectForTransform(std::string_view uiName, std::string_view funName) {
    // A destroyed window skips its cache and takes the path through FindChildUI, which logs and
    // gives null.
    if (!_isDestroyed) {
        // A node's transform goes with it, so a live rectangle is a live node.
        if (const CachedChild* cached = FindValue(_name2Trans, uiName)) {
            if (RectTransform* rect = cached->rect.Get()) return rect;
        }
    }
    // Also reached when the cached node has no rectangle. The node is then found, so the result is
    // null without a message.
    return RectOf(_FindForTransform(uiName, funName));
}

Node* UIBase::_FindForTransform(std::string_view uiName, std::string_view funName) {
    Node* found = FindChildUI(uiName);
    if (!found) Log::Err<UIBase>("{0} error, child ui[{1}：{2}] not found! ", funName, this->uiName(), uiName);
    return found;
}

std::string UIBase::GetSibingIndexName(std::string_view uiName, int index) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBase>("GetSibingIndexName({0}) fail, child UI is null", uiName);
        return "";
    }
    // The index counts the children of the named widget, not its siblings. An empty name is
    // returned when GetChild gives no node.
    Node* child = found->GetChild(index);
    return child ? child->name() : "";
}

void UIBase::SetAsLastSibling(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBase>("SetAsLastSibling({0}) fail, child UI is null", uiName);
        return;
    }
    found->SetAsLastSibling();
}

void UIBase::SetAsFirstSibling(std::string_view uiName) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBase>("SetAsFirstSibling({0}) fail, child UI is null", uiName);
        return;
    }
    found->SetAsFirstSibling();
}

void UIBase::SetSiblingIndex(std::string_view uiName, int index) {
    Node* found = FindChildUI(uiName);
    if (!found) {
        Log::Err<UIBase>("UIBase[{0}].SetSiblingIndex error, child ui[{1}] not found!", this->uiName(), uiName);
        return;
    }
    found->SetSiblingIndex(index);
}

// Measures the window's own rectangle, so no name lookup or log is involved; a window without one
// gives 0.
float UIBase::GetRectWidth() {
    return rectTransform() ? rectTransform()->rect().width : 0;
}

float UIBase::GetRectHeight() {
    return rectTransform() ? rectTransform()->rect().height : 0;
}

float UIBase::GetRectWidth(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetRectWidth");
    return rect ? rect->rect().width : 0;
}

float UIBase::GetRectHeight(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetRectHeight");
    return rect ? rect->rect().height : 0;
}

Vec2 UIBase::GetRectSize(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetRectSize");
    return rect ? Vec2(rect->rect().width, rect->rect().height) : Vec2(0);
}

Vec2 UIBase::GetSizeDelta(std::string_view uiName) {
    RectTransform* rect = RectOf(FindChildUI(uiName));
    // Unlike GetSizeDeltaX and GetSizeDeltaY, this also logs "not found" for a widget that exists
    // but has no rectangle.
    if (!rect) {
        Log::Err<UIBase>("UIBehaviour[{0}].GetSizeDelta error, child ui[{1}] not found! ", this->uiName(), uiName);
        return Vec2(0);
    }
    return rect->sizeDelta();
}

float UIBase::GetSizeDeltaX(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetSizeDeltaX");
    return rect ? rect->sizeDelta().x : 0;
}

float UIBase::GetSizeDeltaY(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetSizeDeltaY");
    return rect ? rect->sizeDelta().y : 0;
}

void UIBase::SetSizeDelta(std::string_view uiName, Vec2 size) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetSizeDelta")) rect->SetSizeDelta(size);
}

void UIBase::SetSizeDeltaX(std::string_view uiName, float x) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetSizeDeltaX")) {
        // The other axis is read back and written unchanged, as the rectangle takes both values
        // together.
        rect->SetSizeDelta({x, rect->sizeDelta().y});
    }
}

void UIBase::SetSizeDeltaY(std::string_view uiName, float y) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetSizeDeltaY")) {
        rect->SetSizeDelta({rect->sizeDelta().x, y});
    }
}

void UIBase::ScaleSizeDelta(std::string_view uiName, float scaleX, float scaleY) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "ScaleSizeDelta")) {
        // Multiplies per axis, on top of the present value: (100, 40) scaled by (2, 0.5) becomes
        // (200, 20), and a repeated call scales again.
        rect->SetSizeDelta(rect->sizeDelta() * Vec2(scaleX, scaleY));
    }
}

void UIBase::AddSizeDelta(std::string_view uiName, float x, float y) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "AddSizeDelta")) {
        // Adds to the present value, so calls accumulate: (100, 40) plus (-10, 5) becomes (90,
        // 45).
        rect->SetSizeDelta(rect->sizeDelta() + Vec2(x, y));
    }
}

void UIBase::SetSizeDeltaTop(std::string_view uiName, float top) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetSizeDeltaTop")) {
        // Writes the y of offsetMax, exactly as SetOffsetTop does; the value is stored as given,
        // with no change of sign.
        rect->SetOffsetMax({rect->offsetMax().x, top});
    }
}

void UIBase::SetOffsetTop(std::string_view uiName, float y) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetOffsetTop")) {
        rect->SetOffsetMax({rect->offsetMax().x, y});
    }
}

void UIBase::SetOffsetBottom(std::string_view uiName, float y) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetOffsetBottom")) {
        // The bottom edge is the y of offsetMin, where the top edge is the y of offsetMax; the x
        // of the corner is kept.
        rect->SetOffsetMin({rect->offsetMin().x, y});
    }
}

void UIBase::SetWidthWithCurrentAnchors(std::string_view uiName, float width) {
    RectTransform* rect = RectOf(FindChildUI(uiName));
    if (!rect) {
        // The width and height forms log under the same operation name, so the message alone does
        // not tell which one was called. It also appears for a widget without a rectangle.
        Log::Err<UIBase>("SetSizeWithCurrentAnchors error, child ui[{0}：{1}] not found! ", this->uiName(), uiName);
        return;
    }
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

void UIBase::SetHeightWithCurrentAnchors(std::string_view uiName, float height) {
    RectTransform* rect = RectOf(FindChildUI(uiName));
    if (!rect) {
        Log::Err<UIBase>("SetSizeWithCurrentAnchors error, child ui[{0}：{1}] not found! ", this->uiName(), uiName);
        return;
    }
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

Vec2 UIBase::GetAnchoredPosition(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetAnchoredPosition");
    return rect ? rect->anchoredPosition() : Vec2(0);
}

void UIBase::SetAnchoredPosition(std::string_view uiName, Vec2 pos) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetAnchoredPosition")) rect->SetAnchoredPosition(pos);
}

void UIBase::SetAnchoredPosition(std::string_view uiName, float x, float y) {
    SetAnchoredPosition(uiName, Vec2(x, y));
}

void UIBase::SetAnchoredPositionX(std::string_view uiName, float x) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetAnchoredPositionX")) {
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

void UIBase::SetAnchoredPositionY(std::string_view uiName, float y) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetAnchoredPositionY")) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
    }
}

Vec3 UIBase::GetAnchoredPosition3D(std::string_view uiName) {
    RectTransform* rect = _FindRectForTransform(uiName, "GetAnchoredPosition3D");
    return rect ? rect->anchoredPosition3D() : Vec3(0);
}

void UIBase::SetAnchoredPosition3D(std::string_view uiName, Vec3 pos) {
    if (RectTransform* rect = _FindRectForTransform(uiName, "SetAnchoredPosition3D")) {
        rect->SetAnchoredPosition3D(pos);
    }
}

// Takes a world point to the screen and from there, with the UI camera, into the window's own
// rectangle. The depth of the screen point is dropped and the z of the result is 0.
Vec3 UIBase::GetUIPosByWorld(float x, float y, float z) {
    const Vec3 screen = CameraMgr::WorldToScreenPoint({x, y, z});
    // Starts at zero, which is the result for a window without a rectangle.
    Vec2 local{0};
    if (RectTransform* rect = rectTransform()) {
        ScreenPointToLocalPointInRectangle(*rect, Vec2(screen), CameraMgr::uiCam(), &local);
    }
    return Vec3(local, 0);
}

void UIBase::SetUIPosByWorld(std::string_view uiName, float x, float y, float z) {
    // The point is measured in the window's rectangle and stored as it is, with no conversion for
    // the widget's own parent or anchors.
    SetAnchoredPosition(uiName, Vec2(GetUIPosByWorld(x, y, z)));
}

Vec3 UIBase::GetPosition(std::string_view uiName) {
    // Position, rotation and scale need just a transform, so these operations also work on a
    // widget without a rectangle.
    Node* found = _FindForTransform(uiName, "GetPosition");
    return found ? found->transform()->position() : Vec3(0);
}

void UIBase::SetPosition(std::string_view uiName, float x, float y, float z) {
    if (Node* found = _FindForTransform(uiName, "SetPosition")) found->transform()->SetPosition({x, y, z});
}

void UIBase::SetPositionForTarget(std::string_view uiName, std::string_view targetName) {
    Node* found = _FindForTransform(uiName, "SetPositionForTarget");
    if (!found) return;
    if (Node* target = _FindForTransform(targetName, "SetPositionForTarget")) {
        // Copies the target's world position once, so the two may have different parents; the
        // widget does not follow later moves of the target.
        found->transform()->SetPosition(target->transform()->position());
    }
}

Vec3 UIBase::GetLocalPosition(std::string_view uiName) {
    Node* found = _FindForTransform(uiName, "GetLocalPosition");
    return found ? found->transform()->localPosition() : Vec3(0);
}

void UIBase::SetLocalPosition(std::string_view uiName, float x, float y, float z) {
    SetLocalPosition(uiName, Vec3(x, y, z));
}

void UIBase::SetLocalPosition(std::string_view uiName, Vec3 pos) {
    if (Node* found = _FindForTransform(uiName, "SetLocalPosition")) found->transform()->SetLocalPosition(pos);
}

void UIBase::SetLocalPositionX(std::string_view uiName, float x) {
    if (Node* found = _FindForTransform(uiName, "SetLocalPositionX")) {
        // Changes a copy of the position and writes it back whole, which keeps y and z.
        Vec3 pos = found->transform()->localPosition();
        pos.x = x;
        found->transform()->SetLocalPosition(pos);
    }
}

void UIBase::AddLocalPosition(std::string_view uiName, float x, float y, float z) {
    if (Node* found = _FindForTransform(uiName, "AddLocalPosition")) {
        // Moves relative to the present local position: (10, 0, 0) plus (5, -2, 0) gives (15, -2,
        // 0).
        found->transform()->SetLocalPosition(found->transform()->localPosition() + Vec3(x, y, z));
    }
}

void UIBase::SetRotation(std::string_view uiName, float x, float y, float z) {
    if (Node* found = _FindForTransform(uiName, "SetRotation")) found->transform()->SetEulerAngles({x, y, z});
}

void UIBase::SetLocalRotation(std::string_view uiName, float x, float y, float z) {
    if (Node* found = _FindForTransform(uiName, "SetLocalRotation")) found->transform()->SetLocalEulerAngles({x, y, z});
}

void UIBase::SetScale(std::string_view uiName, float x, float y, float z) {
    // Sets the local scale, just as SetLocalScale does; the two differ in the operation name they
    // log.
    if (Node* found = _FindForTransform(uiName, "SetScale")) found->transform()->SetLocalScale({x, y, z});
}

void UIBase::SetLocalScale(std::string_view uiName, float x, float y, float z) {
    if (Node* found = _FindForTransform(uiName, "SetLocalScale")) found->transform()->SetLocalScale({x, y, z});
}

void UIBase::SetParent(std::string_view childUiName, std::string_view parentUiName) {
    Node* child = _FindForTransform(childUiName, "SetParent");
    if (!child) return;
    Node* parent = _FindForTransform(parentUiName, "SetParent");
    // A widget already below this parent is left alone, so its place among its siblings does not
    // change.
    if (!parent || child->parent() == parent) return;
    // Moving a widget below its own descendant would close the tree into a loop, so the request is
    // refused before anything changes.
    if (parent->IsChildOf(child)) {
        Log::Err<UIBase>("SetParent error, ui[{0}：{1}] cannot go below itself or its own child {2}", uiName(),
                         childUiName, parentUiName);
        return;
    }
    // Passes true where _Attach passes false and restores the anchored position itself. The cache
    // is not touched: after "A/Item" moves below B, "A/Item" still finds it while the entry lives,
    // and "B/Item" is recorded as a second name once looked up.
    child->SetParent(parent, true);
}

Vec3 UIBase::TransformPoint(std::string_view uiName, float x, float y, float z) {
    Node* found = _FindForTransform(uiName, "TransformPoint");
    return found ? found->transform()->TransformPoint({x, y, z}) : Vec3(0);
}

Vec3 UIBase::InverseTransformPoint(std::string_view uiName, float x, float y, float z, float xOffset, float yOffset) {
    Node* found = _FindForTransform(uiName, "InverseTransformPoint");
    // The offsets are added in world space, before the conversion: x 100 with xOffset -20 converts
    // the world x 80.
    return found ? found->transform()->InverseTransformPoint({x + xOffset, y + yOffset, z}) : Vec3(0);
}

Vec3 UIBase::GetInverseTransformPointAssignTier(std::string_view targetUiName, std::string_view transUiName, float x,
                                                float y, float z) {
    // Goes from the target's local space to world space and from there into the local space of the
    // second widget. The offsets are 0 because the point is already complete.
    const Vec3 world = TransformPoint(targetUiName, x, y, z);
    return InverseTransformPoint(transUiName, world.x, world.y, world.z, 0, 0);
}

Vec3 UIBase::InverseTransformPoint2UIRoot(std::string_view uiName) {
    Node* found = _FindForTransform(uiName, "InverseTransformPoint2UIRoot");
    // A missing root gives the zero vector without a message, while a missing widget has been
    // logged by the lookup above.
    RectTransform* root = UIMgr::uiRootRect();
    if (!found || !root) return Vec3(0);
    return root->InverseTransformPoint(found->transform()->position());
}

Vec3 UIBase::InverseTransformCenterPoint2UIRoot(std::string_view uiName) {
    Vec3 point = InverseTransformPoint2UIRoot(uiName);
    // Shifts the point from the pivot to the middle of the rectangle. With a width of 200, a pivot
    // x of 0 adds 100, 0.5 adds nothing and 1 takes away 100. The shift is in the widget's own
    // units, so it fits a widget that is neither scaled nor rotated against the root.
    if (RectTransform* rect = RectOf(FindChildUI(uiName))) {
        point.x += rect->rect().width * (0.5f - rect->pivot().x);
        point.y += rect->rect().height * (0.5f - rect->pivot().y);
    }
    return point;
}

// Gives the source's world position in the local space of the destination. Both names are looked
// up in this window, and a missing source ends the call before the second lookup.
Vec3 UIBase::InverseTransformPoint2AnotherUI(std::string_view srcUIName, std::string_view dstUIName) {
    Node* src = _FindForTransform(srcUIName, "InverseTransformPoint2AnotherUI");
    if (!src) return Vec3(0);
    Node* dst = _FindForTransform(dstUIName, "InverseTransformPoint2AnotherUI");
    return dst ? dst->transform()->InverseTransformPoint(src->transform()->position()) : Vec3(0);
}

}  // namespace stage
