#pragma once

#include "platform/input/event_system.h"

namespace stage {

/// The base of widgets moved by dragging: it hears the pointer's potential, begin, drag and end drag events on its
/// node and hands each to the derived widget's override, which the other widgets of a node may also call to pass a
/// drag on to it. Each does nothing here.
class DragBehaviour : public Component,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

}  // namespace stage
