#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/input/graphic_raycaster.h"
#include "platform/util/enum_names.h"

namespace stage {

/// The raycaster of the UI root and of every window: the graphics of its canvas under the pointer, each kept only when
/// it lies deeper than every one kept before it in registry order. No blocking objects and no distance test.
class UIGraphicRaycaster : public GraphicRaycaster {
public:
    enum class EventType {
        All = 0,
        NotAnswer = 1,    // answers no raycast
        NotDragging = 2,  // answers none while the pointer drags
    };

    EventType eventType() const { return m_EventType; }
    void eventType(EventType type) { m_EventType = type; }
    /// The layers of the objects that would block a ray. Kept for the callers that set it: the raycaster tests
    /// graphics only, so it changes nothing.
    void SetBlockingMask(uint32_t mask) { _blockingMask = mask; }
    uint32_t blockingMask() const { return _blockingMask; }

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;

private:
    EventType m_EventType = EventType::NotDragging;
    uint32_t _blockingMask = ~0u;

public:
    static constexpr auto FIELDS =
        std::tuple_cat(GraphicRaycaster::FIELDS, std::tuple{Field("eventType", &UIGraphicRaycaster::m_EventType)});
};

STAGE_ENUM_NAMES(UIGraphicRaycaster::EventType, All, NotAnswer, NotDragging);

class GUIHelper {
public:
    /// The layer mask of the render layer "UI" alone.
    static uint32_t UI_LAYER_MASK();
    /// The node's UIGraphicRaycaster, added when missing, seeing reversed graphics and blocked by UI_LAYER_MASK; null
    /// for no node.
    static UIGraphicRaycaster* AddGraphicRaycaster(Node* node);
};

/// An invisible graphic that only takes touches: no geometry and no material work.
class Empty4Raycast : public MaskableGraphic {
public:
    Empty4Raycast() { raycastTarget = true; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
};

}  // namespace stage
