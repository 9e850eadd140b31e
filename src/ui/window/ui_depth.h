#pragma once

#include <string>

#include "platform/scene/component.h"
#include "ui/widgets/ui_graphic_raycaster.h"

namespace stage {

class Canvas;

/// The sorting of a window's own canvas and the event type of its raycaster. Until the component starts, sorting
/// values are only stored; at its start they are applied together.
class UIDepth : public Component {
public:
    const std::string& sortingLayerName() const { return _layerName; }
    /// The sorting layer's drawing rank: a higher value draws later.
    int layerVal() const { return _layerVal; }
    int sortingOrder() const { return _setOrder; }
    bool overrideSorting() const { return _isOverrideSorting; }
    Canvas* canvas() const;
    UIGraphicRaycaster::EventType eventType() const { return _eventType; }

    void SetSortingLayer(const std::string& layer);
    void SetSortingOrder(int order);
    /// Stored for the start when the canvas is not known yet; else applied to the canvas and not stored.
    void SetOverrideSorting(bool v);
    /// `NotAnswer` adds no raycaster; any other type adds one when missing.
    void SetEventType(UIGraphicRaycaster::EventType type);
    void StopRayCaster();
    void RestartRayCaster();

    void Start() override;

private:
    std::string _layerName;
    int _layerVal = 0;
    Ref<Canvas> _canvas;
    UIGraphicRaycaster::EventType _eventType = UIGraphicRaycaster::EventType::NotDragging;
    Ref<UIGraphicRaycaster> _rayaster;
    int _setOrder = 0;
    bool _isOverrideSorting = true;
};

}  // namespace stage
