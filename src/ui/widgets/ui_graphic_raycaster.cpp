/*
 * Collects the graphics of one canvas that lie under the pointer and appends them to the caller's
 * result list. The cheap refusals come first: canvas state, event type and camera view; then each
 * graphic is tested in registry order. The helper sets up such a raycaster on a node, and the
 * empty graphic gives it something to hit without drawing.
 */
#include "ui/widgets/ui_graphic_raycaster.h"

#include "base/util/stage_ext.h"
#include "platform/canvas/canvas.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/window/ui_def.h"
#include "ui/window/ui_mgr.h"

namespace stage {

STAGE_COMPONENT(UIGraphicRaycaster);
STAGE_COMPONENT(Empty4Raycast);

void UIGraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    if (m_EventType == EventType::NotAnswer) return;
    if (m_EventType == EventType::NotDragging && data.dragging) return;
    const std::vector<Graphic*>& graphics = own->graphics();
    if (graphics.empty()) return;
    const Camera* camera = eventCamera();
    if (camera && camera->isActiveAndEnabled()) {
        const PixelRect view = camera->pixelRect();
        // The right and top edges are outside: a view from 0 with width 100 takes 99 but not 100.
        if (data.position.x < view.x || data.position.y < view.y || data.position.x >= view.x + view.width ||
            data.position.y >= view.y + view.height) {
            return;
        }
    }
    Canvas* rootCanvas = UIMgr::uiCanvas();
    const float scale = rootCanvas ? rootCanvas->effectiveScaleFactor() : own->effectiveScaleFactor();
    int deepest = -1;
    // A canvas sorted under another root must also confirm that it draws the graphic itself.
    const bool nested = own->sortingRoot() != own;
    for (Graphic* graphic : graphics) {
        if (graphic->depth() == -1 || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        // A graphic without a rectangle covers nothing.
        const RectTransform* rect = graphic->rectTransform();
        if (!rect || !StageExt::RectangleContainsScreenPoint(rect, data.position, scale)) continue;
        if (nested && !own->Draws(*graphic)) continue;
        if (!graphic->Raycast(data.position, camera) || !CanvasGroup::AllowsRaycasts(graphic->node())) continue;
        // Only a rising depth is kept: depths 2, 1, 5 in registry order give hits for 2 and 5.
        // Starting at -1 lets depth 0 through.
        if (graphic->depth() <= deepest) continue;
        deepest = graphic->depth();
        RaycastResult hit;
        hit.node = graphic->node();
        hit.module = this;
        hit.distance = 0;
        // Counts the hits already in the list, so the index continues across raycasters that share
        // it.
        hit.index = static_cast<int>(results.size());
        hit.depth = graphic->depth();
        hit.sortingLayer = own->sortingLayerValue();
        hit.sortingOrder = own->effectiveSortingOrder();
        hit.screenPosition = data.position;
        results.push_back(hit);
    }
}

uint32_t GUIHelper::UI_LAYER_MASK() {
    return UIDef::UILayerMask();
}

// Calling it again on the same node reuses the raycaster and sets both options anew.
UIGraphicRaycaster* GUIHelper::AddGraphicRaycaster(Node* node) {
    if (!node) return nullptr;
    auto* raycaster = node->GetOrAddComponent<UIGraphicRaycaster>();
    raycaster->ignoreReversedGraphics = false;
    raycaster->SetBlockingMask(UI_LAYER_MASK());
    return raycaster;
}

// Clearing leaves no vertices, so nothing is drawn while the node's rectangle can still be hit.
void Empty4Raycast::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
}

}  // namespace stage
