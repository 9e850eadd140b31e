/*
 * Finds the graphics of one canvas that lie under a pointer and appends them as raycast results,
 * topmost first. It rejects positions outside the view, filters the canvas's graphics from cheap
 * tests to costlier ones, sorts the remaining hits by depth and stamps each with the canvas's
 * sorting values, by which EventSystem::RaycastAll ranks them against other raycasters' results.
 */
#include "platform/input/graphic_raycaster.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/engine/device.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

Canvas* GraphicRaycaster::canvas() const {
    return node()->GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* own = canvas();
    return own ? own->drawCamera() : nullptr;
}

// Canvases under one sorting root return the same pointer, which lets their graphics compare by
// depth across raycasters.
const void* GraphicRaycaster::depthOrder() const {
    const Canvas* own = canvas();
    return own ? static_cast<const void*>(own->sortingRoot()) : this;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return;
    const Camera* camera = eventCamera();
    if (camera && camera->isActiveAndEnabled()) {
        const PixelRect view = camera->pixelRect();
        // The far edges are exclusive: a view at x 0 with width 800 accepts 799.5 but not 800.
        if (data.position.x < view.x || data.position.y < view.y || data.position.x >= view.x + view.width ||
            data.position.y >= view.y + view.height) {
            return;
        }
    } else {
        const Vec2i screen = Device::screenSize();
        if (data.position.x < 0 || data.position.y < 0 || data.position.x >= screen.x || data.position.y >= screen.y) {
            return;
        }
    }

    struct Hit {
        Graphic* graphic;
        float distance;
    };
    std::vector<Hit> hits;
    const bool nested = own->sortingRoot() != own;
    for (Graphic* graphic : own->graphics()) {
        if (graphic->depth() < 0 || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        // The rectangle test first: the canvas and the groups above are looked up for the few graphics under the
        // pointer.
        if (!graphic->Raycast(data.position, camera)) continue;
        if (nested && !own->Draws(*graphic)) continue;
        if (!CanvasGroup::AllowsRaycasts(graphic->node())) continue;
        // Stays 0 without a camera, so distance then never separates these hits.
        float distance = 0;
        if (camera) {
            const Transform* eye = camera->transform();
            const Vec3 toGraphic = graphic->transform()->position() - eye->position();
            const Vec3 facing = graphic->transform()->forward();
            // A negative product means that the graphic faces against the view: forwards (0, 0, 1)
            // and (0, 0, -1) give -1.
            if (ignoreReversedGraphics && glm::dot(eye->forward(), facing) < 0) continue;
            // Measured along the view direction to the graphic's own position, not to the point
            // hit. An eye at z -10 looking along +z sees a graphic at z 5 at distance 15, whatever
            // its x; a negative value lies behind the eye.
            distance = glm::dot(eye->forward(), toGraphic);
            if (distance < 0) continue;
        }
        hits.push_back({graphic, distance});
    }
    // Stable, so graphics of equal depth keep the canvas's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.graphic->depth() > b.graphic->depth(); });
    const int layer = own->sortingLayerValue();
    const int order = own->effectiveSortingOrder();
    for (const Hit& hit : hits) {
        RaycastResult result;
        result.node = hit.graphic->node();
        result.module = this;
        result.distance = hit.distance;
        // Counts on from what earlier raycasters appended to the same list, so it also breaks ties
        // between raycasters.
        result.index = static_cast<int>(results.size());
        result.depth = hit.graphic->depth();
        result.sortingLayer = layer;
        result.sortingOrder = order;
        result.screenPosition = data.position;
        results.push_back(result);
    }
}

STAGE_COMPONENT(GraphicRaycaster);

}  // namespace stage
