/*
 * Holds a window's sorting layer, order and raycaster event type and passes them to its canvas and
 * raycaster. The sorting setters may run before Start: they only store their values then, and
 * Start finds the canvas and applies them together. Afterwards a changed layer or order reaches
 * the canvas at once, provided the stored override flag is on.
 */
#include "ui/window/ui_depth.h"

#include "platform/canvas/canvas.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"

namespace stage {

STAGE_COMPONENT(UIDepth);

Canvas* UIDepth::canvas() const {
    return _canvas.Get();
}

void UIDepth::SetSortingLayer(const std::string& layer) {
    if (layer == _layerName) return;
    _layerName = layer;
    // The rank is kept up to date even before a canvas is known, since UIMgr::_IsAbove compares
    // it.
    _layerVal = SortingLayers::ValueOf(layer);
    if (Canvas* own = _canvas.Get(); own && _isOverrideSorting) own->sortingLayerName = layer;
}

void UIDepth::SetSortingOrder(int order) {
    if (order == _setOrder) return;
    _setOrder = order;
    if (Canvas* own = _canvas.Get(); own && _isOverrideSorting) own->sortingOrder = order;
}

void UIDepth::SetOverrideSorting(bool v) {
    if (Canvas* own = _canvas.Get()) {
        own->overrideSorting = v;
    } else {
        _isOverrideSorting = v;
    }
}

void UIDepth::SetEventType(UIGraphicRaycaster::EventType type) {
    _eventType = type;
    if (type == UIGraphicRaycaster::EventType::NotAnswer && !_rayaster) return;
    if (!_rayaster) _rayaster = GUIHelper::AddGraphicRaycaster(node());
    _rayaster->eventType(type);
}

void UIDepth::StopRayCaster() {
    // _eventType stays untouched, so that RestartRayCaster can bring the earlier type back.
    if (UIGraphicRaycaster* raycaster = _rayaster.Get()) raycaster->eventType(UIGraphicRaycaster::EventType::NotAnswer);
}

void UIDepth::RestartRayCaster() {
    if (_eventType == UIGraphicRaycaster::EventType::NotAnswer) return;
    if (UIGraphicRaycaster* raycaster = _rayaster.Get()) raycaster->eventType(_eventType);
}

void UIDepth::Start() {
    _canvas = node()->GetComponent<Canvas>();
    Canvas* own = _canvas.Get();
    if (!own) return;
    own->overrideSorting = _isOverrideSorting;
    if (_isOverrideSorting) {
        own->sortingLayerName = _layerName;
        own->sortingOrder = _setOrder;
    }
}

}  // namespace stage
