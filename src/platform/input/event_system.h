#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace stage {

class BaseRaycaster;
class Camera;
class Node;

/// One thing under a pointer, as a raycaster found it.
struct RaycastResult {
    Node* node = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    /// Its place among the results of the same raycast, before sorting.
    int index = 0;
    /// The graphic's place in its canvas's drawing order.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vec2 screenPosition{0, 0};
};

/// What one pointer (the mouse, or a finger) is doing, handed to every handler it reaches. Positions are screen
/// points from the lower left. The nodes are held by handle: one destroyed meanwhile reads as null.
struct PointerEventData {
    /// -1 for the mouse, else the finger's index.
    int pointerId = -1;
    Vec2 position{0, 0};
    /// Since the previous event of this pointer.
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    /// Presses in quick succession on the same handler: 2 for a double click.
    int clickCount = 0;
    /// Unscaled time of the last press that counted towards clickCount.
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    /// Off: a drag begins at the first move, rather than past the event system's threshold.
    bool useDragThreshold = true;
    Ref<Node> pointerEnter;
    /// The node that handled the press, and so will hear up and click.
    Ref<Node> pointerPress;
    /// The node under the pointer when pressed, whether or not anything handled it.
    Ref<Node> rawPointerPress;
    Ref<Node> lastPress;
    Ref<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The nodes it is inside of, from the entered one up to the root.
    std::vector<Ref<Node>> hovered;
    bool pressed = false;
    /// Whether a handler has taken the event; bubbling stops at the first node that has a handler at all.
    bool used = false;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    /// The camera of the raycaster that found what was pressed; null when the screen is the world.
    const Camera* pressEventCamera() const;
};

/// Handler interfaces: a component that derives from one hears that event on its node while it is active and
/// enabled. Events that bubble (down, click, begin drag, drag, end drag, drop, scroll, select) go to the nearest node,
/// from the one hit upwards, that has a handler of the kind.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
/// Typed text reaches the selected node.
struct ITextHandler {
    virtual ~ITextHandler() = default;
    virtual void OnText(const std::string& text) = 0;
};

/// The editing keys that text handlers hear besides typed text.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Return };

/// Editing keys reach the selected node.
struct IEditKeyHandler {
    virtual ~IEditKeyHandler() = default;
    virtual void OnEditKey(EditKey key) = 0;
};

/// Finds what lies under a pointer. Derive to raycast anything: every enabled raycaster takes part in each raycast,
/// and their results are sorted together (see EventSystem::RaycastAll).
class BaseRaycaster : public Component {
public:
    /// Appends what lies under the pointer, in any order.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    /// The camera it sees through; null when the screen is the world.
    virtual Camera* eventCamera() const { return nullptr; }
    /// Raycasters of higher priority win, after the camera's depth.
    virtual int sortOrderPriority() const { return 0; }
    virtual int renderOrderPriority() const { return 0; }
    /// The drawing order that its results' depths count in: results of raycasters that share one compare by depth.
    /// Its own by default.
    virtual const void* depthOrder() const { return this; }

    void OnEnable() override;
    void OnDisable() override;
};

/// Turns pointer input into events on nodes, and keeps the selected node. Static: there is one set of pointers.
/// Input (input.h) feeds it; main thread only.
class EventSystem {
public:
    /// Screen pixels a pointer must move from its press before a drag begins.
    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);
    /// Longest gap, in unscaled seconds, between presses that count as one multiple click.
    static constexpr double MULTI_CLICK_TIME = 0.3;

    /// Everything under the pointer, sorted: by the raycasters' camera depth (highest first), their sort and render
    /// priorities, then by sorting layer, sorting order and depth (highest first, within one depth order), distance
    /// (nearest first) and the order found.
    static void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    /// The first of RaycastAll at a screen point, or null.
    static Node* NodeAt(Vec2 screenPoint);

    static void PointerDown(int pointerId, Vec2 position);
    static void PointerMove(int pointerId, Vec2 position);
    static void PointerUp(int pointerId, Vec2 position);
    /// Goes to the selected node's text handlers.
    static void Text(const std::string& text);
    /// Goes to the selected node's edit key handlers.
    static void Key(EditKey key);

    static Node* currentSelectedGameObject();
    /// Deselects the old node and selects the new one; null selects nothing.
    static void SetSelectedGameObject(Node* node);
    /// Whether the pointer lies over something that a raycast hits.
    static bool IsPointerOverGameObject(int pointerId = -1);
    /// The pointer's state, or null when it has not been seen.
    static const PointerEventData* pointer(int pointerId);
};

/// Sending events to chosen nodes.
class ExecuteEvents {
public:
    /// Calls `call` on every active handler of kind H on the node; whether there was one.
    template <class H, class F>
    static bool Execute(Node* node, F&& call);
    /// The nearest node at or above `node` that has an active handler of kind H, or null.
    template <class H>
    static Node* GetEventHandler(Node* node);
    /// Executes on GetEventHandler's node: the event bubbles to the nearest handler. Returns that node, or null.
    template <class H, class F>
    static Node* ExecuteHierarchy(Node* node, F&& call) {
        Node* target = GetEventHandler<H>(node);
        if (target) Execute<H>(target, call);
        return target;
    }

private:
    static void _Guard(const char* what, Node* node, const std::function<void()>& call);
    static bool _IsActive(Component* component);
};

template <class H, class F>
bool ExecuteEvents::Execute(Node* node, F&& call) {
    if (!node) return false;
    const std::vector<Component*> components = node->components();
    bool handled = false;
    for (Component* component : components) {
        auto* handler = dynamic_cast<H*>(component);
        if (!handler || !_IsActive(component)) continue;
        handled = true;
        _Guard(typeid(H).name(), node, [&] { call(*handler); });
    }
    return handled;
}

template <class H>
Node* ExecuteEvents::GetEventHandler(Node* node) {
    for (; node; node = node->parent()) {
        for (Component* component : node->components()) {
            if (dynamic_cast<H*>(component) && _IsActive(component)) return node;
        }
    }
    return nullptr;
}

}  // namespace stage
