#pragma once

#include "platform/input/event_system.h"

namespace stage {

class Canvas;

/// Raycasts the graphics of the canvas on its node (a nested canvas's own, below its node): those drawn, taking
/// raycasts, not let through by a canvas group, and under the pointer as their own Raycast decides. Results of one
/// canvas sort by depth, the topmost first.
class GraphicRaycaster : public BaseRaycaster {
public:
    /// Graphics seen from behind take no raycasts.
    bool ignoreReversedGraphics = true;

    static constexpr auto FIELDS =
        std::tuple{Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)};

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    /// The sorting root of its canvas: a raycaster on a nested canvas sorts its results with those of the window's.
    const void* depthOrder() const override;

    Canvas* canvas() const;
};

}  // namespace stage
