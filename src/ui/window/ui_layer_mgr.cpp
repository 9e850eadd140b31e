/*
 * Builds one canvas panel per UI layer and routes windows and nodes to them, by layer type or by
 * the sorting-layer name in a window's UIDepth. Each layer keeps a list of its windows and a
 * counter from which it hands out sorting orders. Init must run before the lookups, which
 * otherwise throw. A window is added first and ordered afterwards, since a layer ignores order
 * requests from windows it does not list.
 */
#include "ui/window/ui_layer_mgr.h"

#include <algorithm>

#include "base/util/stage_ext.h"
#include "platform/canvas/canvas.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/enum_names.h"
#include "platform/util/error.h"
#include "services/camera_mgr.h"
#include "ui/window/ui_behaviour.h"
#include "ui/window/ui_depth.h"
#include "ui/window/ui_mgr.h"

namespace stage {

void UILayer::Init(std::string layer, RectTransform* rect, Canvas* canvas) {
    _layer = std::move(layer);
    _rectTransform = rect;
    _canvas = canvas;
    // Children already on the panel push the start up; an empty panel starts at 0, so its first
    // window gets order 10.
    _currentOrder = rect ? rect->node()->childCount() : 0;
}

RectTransform* UILayer::rectTransform() const {
    return _rectTransform.Get();
}

void UILayer::AddUI(UIBehaviour* ui) {
    const Ref<UIBehaviour> ref(ui);
    if (std::find(_uis.begin(), _uis.end(), ref) != _uis.end()) return;
    _uis.push_back(ref);
    if (RectTransform* panel = _rectTransform.Get()) ui->node()->SetParent(panel->node(), false);
}

void UILayer::RemoveUI(UIBehaviour* ui) {
    _uis.remove(Ref<UIBehaviour>(ui));
}

void UILayer::UpdateUIOrder(UIBase* ui) {
    // Every UIBase passed in must really be a UIBehaviour, as the cast is unchecked.
    auto* window = static_cast<UIBehaviour*>(ui);
    if (std::find(_uis.begin(), _uis.end(), Ref<UIBehaviour>(window)) == _uis.end()) return;
    _currentOrder += ORDER_STEP;
    // From a counter of 20 the window gets 30. From 32760 the counter goes to 32770 while the
    // window gets 32767, an order that GiveBackOrder will not match.
    ui->UpdateMainUIOrder(std::min(_currentOrder, MAX_ORDER));
}

void UILayer::GiveBackOrder(int order) {
    // With windows at 10 and 20, giving back 20 lowers the counter to 10. Giving back 10 first
    // changes nothing, and the next window gets 30.
    if (order == _currentOrder) _currentOrder -= ORDER_STEP;
}

void UILayer::AddChild(Node* node, bool worldPositionStays) {
    if (RectTransform* panel = _rectTransform.Get(); panel && node) node->SetParent(panel->node(), worldPositionStays);
}

void UILayer::GetCurrentMousePosInRectangle(Vec2 screenPos, Vec3* pos) {
    if (!pos) return;
    // A panel that is gone gives the origin.
    Canvas* root = UIMgr::uiCanvas();
    const Vec2 local =
        StageExt::ScreenPointToLocalPoint(_rectTransform.Get(), screenPos, root ? root->effectiveScaleFactor() : 1);
    *pos = Vec3(local, 0);
}

bool UILayer::ScreenPointToLocalPointInRectangle(Vec2 screenPos, Vec2* localPos) {
    RectTransform* panel = _rectTransform.Get();
    // A panel that is gone gives false and leaves localPos untouched. The stage:: prefix reaches
    // the free function, which this method's own name would hide.
    return panel && stage::ScreenPointToLocalPointInRectangle(*panel, screenPos, CameraMgr::uiCam(), localPos);
}

void UILayerMgr::Init(Node* root) {
    if (_type2Layers) return;
    // Made before the loop because CreatePanel writes through this pointer; calling CreatePanel
    // before Init would dereference null.
    _type2Layers = std::make_unique<std::map<UILayerType, std::shared_ptr<ILayer>>>();
    for (int value = 1; value <= 10; ++value) {
        const auto type = static_cast<UILayerType>(value);
        // The enum name serves as both the panel's node name and its sorting-layer name, so it
        // must match the names that windows carry in their UIDepth.
        CreatePanel(type, std::string(EnumName(type)), root);
    }
}

ILayer* UILayerMgr::CreatePanel(UILayerType type, const std::string& sortingLayer, Node* root) {
    Node* panel = Node::CreateRect(sortingLayer, nullptr);
    panel->SetParent(root, false);
    auto* canvas = panel->AddComponent<Canvas>();
    RectTransform* rect = panel->rectTransform();
    rect->SetPivot({0.5f, 0.5f});
    // Anchors in opposite corners with zero offsets stretch the panel over its whole parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    canvas->additionalShaderChannels = CHANNELS_NONE;
    // Lets this nested canvas sort by its own layer name instead of following its parent canvas.
    canvas->overrideSorting = true;
    canvas->sortingLayerName = sortingLayer;
    auto layer = std::make_shared<UILayer>();
    layer->Init(sortingLayer, rect, canvas);
    (*_type2Layers)[type] = layer;
    // Both maps share one object, so a lookup by type or by name reaches the same counter and
    // window list.
    _name2Layers[sortingLayer] = layer;
    return layer.get();
}

ILayer& UILayerMgr::GetLayer(UILayerType type) {
    if (!_type2Layers) throw Error("the UI layers are not built yet");
    const auto found = _type2Layers->find(type);
    if (found == _type2Layers->end()) throw Error(Format("no UI layer of type {0}", static_cast<int>(type)));
    return *found->second;
}

ILayer& UILayerMgr::GetLayer(const std::string& sortingLayerName) {
    // Before Init this map is empty, so the error is the one for an unknown name.
    const auto found = _name2Layers.find(sortingLayerName);
    if (found == _name2Layers.end()) throw Error(Format("no UI layer named \"{0}\"", sortingLayerName));
    return *found->second;
}

void UILayerMgr::AddChild(UILayerType type, Node* node, bool worldPositionStays) {
    GetLayer(type).AddChild(node, worldPositionStays);
}

const std::string& UILayerMgr::GetLayerName(UILayerType type) {
    return GetLayer(type).layerName();
}

void UILayerMgr::GetCurrentMousePosInRectangle(UILayerType type, Vec2 screenPos, Vec3* pos) {
    GetLayer(type).GetCurrentMousePosInRectangle(screenPos, pos);
}

bool UILayerMgr::ScreenPointToLocalPointInRectangle(UILayerType type, Vec2 screenPos, Vec2* localPos) {
    return GetLayer(type).ScreenPointToLocalPointInRectangle(screenPos, localPos);
}

void UILayerMgr::AddUI(UIBehaviour* ui) {
    GetLayer(ui->uiDepth()->sortingLayerName()).AddUI(ui);
}

void UILayerMgr::RemoveUI(UIBehaviour* ui) {
    // The name is read at the time of the call. A window whose sorting layer changed since AddUI
    // would be looked for in the wrong list, so remove it before changing the name.
    GetLayer(ui->uiDepth()->sortingLayerName()).RemoveUI(ui);
}

void UILayerMgr::UpdateUIOrder(UIBase* ui) {
    GetLayer(ui->uiDepth()->sortingLayerName()).UpdateUIOrder(ui);
}

void UILayerMgr::GiveBackOrder(UIBase* ui) {
    // The order compared is the one UIDepth holds now, so this must run before that value is
    // altered.
    GetLayer(ui->uiDepth()->sortingLayerName()).GiveBackOrder(ui->uiDepth()->sortingOrder());
}

}  // namespace stage
