#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas_test.h"
#include "platform/input/event_system.h"
#include "platform/input/graphic_raycaster.h"
#include "platform/input/input.h"

namespace stage {

/// The log of what the test handlers hear, as "Node:event"; clicks carry their count ("Node:click2").
inline std::vector<std::string>& HeardLog() {
    static std::vector<std::string> lines;
    return lines;
}

/// Hears enter, exit, down, up and click, as a button does.
class Pressable : public Component,
                  public IPointerEnterHandler,
                  public IPointerExitHandler,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& data) override { Note("click" + std::to_string(data.clickCount)); }

protected:
    void Note(const std::string& what) { HeardLog().push_back(node()->name() + ":" + what); }
};

/// Hears every pointer event, drags and drops too.
class Recorder : public Pressable,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note("potential"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

/// A screen-space canvas with a graphic raycaster, one canvas unit a pixel, canvas point (0, 0) at screen pixel
/// (32, 32); events go in through Input as the window's would.
class InputTest : public CanvasTest {
protected:
    InputTest() : CanvasTest(GraphicsMode::Null) { root()->AddComponent<GraphicRaycaster>(); }

    /// A named image about `centre` on the canvas.
    Node* Widget(Node* parent, std::string name, Vec2 centre, Vec2 size) {
        Node* node = Add(parent, centre, size)->node();
        node->SetName(std::move(name));
        return node;
    }
    static std::vector<std::string> TakeLog() { return std::exchange(HeardLog(), {}); }
};

}  // namespace stage
