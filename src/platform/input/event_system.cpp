/*
 * Turns pointer presses, moves and releases into handler calls on nodes, and tracks the selected
 * node. Each pointer call first updates that pointer's stored data and raycasts at the new
 * position, then works out enter, exit, press, click and drag from the difference with what was
 * stored before. All of it shares one static state: the enabled raycasters, the data per pointer
 * id and the selection. A press fixes the press and drag targets, moves consult them, and the
 * release delivers the closing events before it clears them.
 */
#include "platform/input/event_system.h"

#include <algorithm>
#include <map>

#include "platform/engine/clock.h"
#include "platform/render/camera.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct EventState {
    std::vector<BaseRaycaster*> raycasters;
    std::map<int, PointerEventData> pointers;
    // A handle rather than a raw pointer, so a selected node that is destroyed reads as no
    // selection.
    Ref<Node> selected;
    int dragThreshold = 10;
    // Kept between raycasts so that its storage is reused; empty outside Raycast.
    std::vector<RaycastResult> scratch;
};

EventState& State() {
    return Immortal<EventState>();
}

/// The nodes from `node` up to the root, nearest first.
std::vector<Node*> Chain(Node* node) {
    std::vector<Node*> chain;
    for (; node; node = node->parent()) chain.push_back(node);
    return chain;
}

bool Contains(const std::vector<Node*>& nodes, Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

/// Exits the nodes that the pointer left and enters those it came into; the ones it is still inside hear nothing.
void MoveEnter(PointerEventData& data, Node* entered) {
    // A null target is not enough to return early: a destroyed pointerEnter also reads as null,
    // while its surviving ancestors in `hovered` still have to hear their exit.
    if (data.pointerEnter.Get() == entered && (entered || data.hovered.empty())) return;
    const std::vector<Node*> now = Chain(entered);
    std::vector<Node*> before;
    for (const Ref<Node>& node : data.hovered) {
        if (node) before.push_back(node.Get());
    }
    // Both lists run from the nearest node to the root, so the first shared node ends the exits.
    // Moving from C (in B, in A) to D (in A): C and B exit, A stops the loop, then D enters.
    for (Node* node : before) {
        if (Contains(now, node)) break;
        ExecuteEvents::Execute<IPointerExitHandler>(node, [&](auto& h) { h.OnPointerExit(data); });
    }
    // Updated between the two loops: exit handlers still see the old entered node, enter handlers
    // the new one.
    data.pointerEnter = entered;
    data.hovered.assign(now.begin(), now.end());
    // Walks backwards so that parents are entered before their children.
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (Contains(before, *it)) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(data); });
    }
}

void Raycast(PointerEventData& data) {
    auto& results = State().scratch;
    EventSystem::RaycastAll(data, results);
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    results.clear();
}

PointerEventData& Pointer(int pointerId, Vec2 position) {
    // A std::map keeps references to its entries valid when others are inserted, so callers may
    // hold this one while handlers run. A new pointer starts at the given position, which makes
    // its first delta zero.
    auto [it, made] = State().pointers.try_emplace(pointerId);
    PointerEventData& data = it->second;
    if (made) {
        data.pointerId = pointerId;
        data.position = position;
    }
    data.delta = position - data.position;
    data.position = position;
    return data;
}

void Drag(PointerEventData& data) {
    if (!data.pressed || !data.pointerDrag || !data.IsPointerMoving()) return;
    Node* dragged = data.pointerDrag.Get();
    if (!data.dragging) {
        const Vec2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(State().dragThreshold);
        // Compares squares, which saves a root. With a threshold of 10, a move of (6, 7) gives 85
        // and waits; (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(dragged, [&](auto& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag taken by another node than the pressed one ends the press early: that node hears up
    // now, and clearing it keeps PointerUp from sending a second up or a click. When both are the
    // same node, the press survives and may still end in a click.
    if (data.pointerPress.Get() != dragged) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](auto& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(dragged, [&](auto& h) { h.OnDrag(data); });
}

}  // namespace

// Goes by the raycast stored at the press, so the answer holds while the pointer moves over things
// seen by other cameras.
const Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}

void BaseRaycaster::OnEnable() {
    State().raycasters.push_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase(State().raycasters, this);
}

int EventSystem::pixelDragThreshold() {
    return State().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(int pixels) {
    // Negative values become 0, with which any movement starts a drag.
    State().dragThreshold = std::max(0, pixels);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    // A copy, because a raycaster that is enabled or disabled during the loop changes the
    // registered list.
    const std::vector<BaseRaycaster*> raycasters = State().raycasters;
    for (BaseRaycaster* raycaster : raycasters) {
        if (!raycaster->isActiveAndEnabled()) continue;
        Guarded([&] { raycaster->Raycast(data, results); });
    }
    // Results need a non-null module, as it is dereferenced whenever two modules differ. Camera
    // depth counts only when both have a camera; otherwise the priorities decide.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.module != b.module) {
            const Camera* ca = a.module->eventCamera();
            const Camera* cb = b.module->eventCamera();
            if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
            if (a.module->sortOrderPriority() != b.module->sortOrderPriority()) {
                return a.module->sortOrderPriority() > b.module->sortOrderPriority();
            }
            if (a.module->renderOrderPriority() != b.module->renderOrderPriority()) {
                return a.module->renderOrderPriority() > b.module->renderOrderPriority();
            }
        }
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depths from unrelated drawing orders cannot be compared, so such pairs fall through to
        // distance.
        if (a.depth != b.depth && (a.module == b.module || a.module->depthOrder() == b.module->depthOrder())) {
            return a.depth > b.depth;
        }
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
}

Node* EventSystem::NodeAt(Vec2 screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results.empty() ? nullptr : results.front().node;
}

void EventSystem::PointerDown(int pointerId, Vec2 position) {
    PointerEventData& data = Pointer(pointerId, position);
    Raycast(data);
    Node* hit = data.pointerCurrentRaycast.node;
    MoveEnter(data, hit);
    data.pressed = true;
    data.eligibleForClick = true;
    // Pointer() measured the jump from the last known position, which is no movement of this
    // press.
    data.delta = {0, 0};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing anything that cannot be selected deselects.
    Node* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Comes before the down event, so a down handler sees the new selection and may still replace
    // it.
    if (selectable != currentSelectedGameObject()) SetSelectedGameObject(selectable);

    Node* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(data); });
    // A node that handles only clicks still becomes the press target; without this it could never
    // be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const double now = Clock::unscaledTime();
    // Each gap counts from the previous press: presses on one node at 1.0, 1.2 and 1.4 count 1, 2,
    // 3, and one at 1.8 starts again at 1.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < MULTI_CLICK_TIME) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.lastPress = pressed;

    // Chosen once, at the press; the drag stays with this node wherever the pointer goes.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(),
                                                            [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
    PointerEventData& data = Pointer(pointerId, position);
    Raycast(data);
    MoveEnter(data, data.pointerCurrentRaycast.node);
    Drag(data);
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
    PointerEventData& data = Pointer(pointerId, position);
    Raycast(data);
    // The release may itself bring movement, so the last drag step goes out before up and end
    // drag.
    Drag(data);
    Node* hit = data.pointerCurrentRaycast.node;
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](auto& h) { h.OnPointerUp(data); });
    Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the pressed node. Otherwise a running drag drops on
    // what lies under the pointer, before the dragged node hears its end.
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](auto& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](auto& h) { h.OnDrop(data); });
    }
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](auto& h) { h.OnEndDrag(data); });
    }
    // Reset only after the handlers have read it. lastPress, clickTime and clickCount stay, since
    // the next press needs them to count multiple clicks.
    data.pressed = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over; the mouse stays where it is.
    MoveEnter(data, pointerId >= 0 ? nullptr : hit);
}

void EventSystem::Text(const std::string& text) {
    ExecuteEvents::Execute<ITextHandler>(currentSelectedGameObject(), [&](auto& h) { h.OnText(text); });
}

void EventSystem::Key(EditKey key) {
    ExecuteEvents::Execute<IEditKeyHandler>(currentSelectedGameObject(), [&](auto& h) { h.OnEditKey(key); });
}

Node* EventSystem::currentSelectedGameObject() {
    return State().selected.Get();
}

void EventSystem::SetSelectedGameObject(Node* node) {
    Node* old = currentSelectedGameObject();
    if (old == node) return;
    // Stored before any handler runs, so a handler that selects this same node again returns at
    // once.
    State().selected = node;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](auto& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else; this node then hears no OnSelect.
    if (State().selected.Get() == node) ExecuteEvents::Execute<ISelectHandler>(node, [](auto& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* data = pointer(pointerId);
    // Raycasts afresh at the last known position, so it reflects the scene as it is now. An unseen
    // pointer gives false.
    return data && NodeAt(data->position) != nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) {
    auto it = State().pointers.find(pointerId);
    return it == State().pointers.end() ? nullptr : &it->second;
}

bool ExecuteEvents::_IsActive(Component* component) {
    return component->isActiveAndEnabled();
}

void ExecuteEvents::_Guard(const char*, Node*, const std::function<void()>& call) {
    Guarded(call);
}

}  // namespace stage
