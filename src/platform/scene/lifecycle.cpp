/*
 * Decides when component callbacks run and keeps the lists that the frame stages walk.
 * RefreshActivity settles the activity flags of a subtree, then wakes or turns off its components.
 * Turning on queues a component for Start, and RunStarts passes it on to the update lists. The
 * lists are shared by all scenes, and each component stores its own slot in them. Callbacks may
 * change anything, so state is set before a callback and checked again after it.
 */
#include "platform/scene/lifecycle.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/scene/node.h"
#include "platform/util/error.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

// Walked by index; a component that leaves leaves a gap, filled in once no walk is under way.
struct CallbackList {
    // An entry's index equals its component's _slots value for this list; null marks one that
    // left.
    std::vector<Component*> items;
    bool hasGaps = false;
    int walks = 0;
};

CallbackList& ListOf(Lifecycle::List list) {
    return Immortal<std::array<CallbackList, Lifecycle::LIST_COUNT>>()[list];
}

constexpr uint32_t FRAME_CALLBACKS = CALLS_START | CALLS_UPDATE | CALLS_FIXED_UPDATE | CALLS_LATE_UPDATE;

constexpr uint32_t CallbackOf(Lifecycle::List list) {
    // Must keep the order of Lifecycle::List: UPDATE is 1 and picks CALLS_UPDATE.
    constexpr uint32_t BITS[] = {CALLS_START, CALLS_UPDATE, CALLS_FIXED_UPDATE, CALLS_LATE_UPDATE, CALLS_QUIT};
    return BITS[list];
}

template <class Action>
void Walk(Lifecycle::List list, Action action) {
    CallbackList& callbacks = ListOf(list);
    ++callbacks.walks;
    // The count is taken once, so a component that joins during the walk waits for the next one.
    // An index stays valid when the vector grows, an iterator would not.
    for (size_t index = 0, count = callbacks.items.size(); index < count; ++index) {
        if (Component* component = callbacks.items[index]) action(component);
    }
    if (--callbacks.walks == 0 && callbacks.hasGaps) Lifecycle::Compact(list);
}

void JoinFrameLists(Component* component) {
    const uint32_t callbacks = component->componentClass().callbacks;
    for (auto list : {Lifecycle::UPDATE, Lifecycle::FIXED_UPDATE, Lifecycle::LATE_UPDATE}) {
        if (callbacks & CallbackOf(list)) Lifecycle::Join(component, list);
    }
}

}  // namespace

void Lifecycle::Join(Component* component, List list) {
    CallbackList& callbacks = ListOf(list);
    int& slot = component->_slots[list];
    // A slot of 0 or more means it is already listed, so joining twice adds no second entry.
    if (slot >= 0) return;
    slot = static_cast<int>(callbacks.items.size());
    callbacks.items.push_back(component);
}

void Lifecycle::Leave(Component* component, List list) {
    int& slot = component->_slots[list];
    if (slot < 0) return;
    CallbackList& callbacks = ListOf(list);
    // Erasing here would shift the later entries under a running walk.
    callbacks.items[slot] = nullptr;
    callbacks.hasGaps = true;
    slot = -1;
}

void Lifecycle::Compact(List list) {
    CallbackList& callbacks = ListOf(list);
    callbacks.hasGaps = false;
    // [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    std::erase(callbacks.items, nullptr);
    for (size_t index = 0; index < callbacks.items.size(); ++index) {
        callbacks.items[index]->_slots[list] = static_cast<int>(index);
    }
}

void Lifecycle::Call(Component* component, void (Component::*callback)()) {
    if (component->isDestroyed()) return;
    Guarded([&] { (component->*callback)(); });
}

void Lifecycle::Awaken(Component* component) {
    if (!component->_isAwake) {
        component->_isAwake = true;
        // TurnOff does not leave this list, so a disabled component still gets OnApplicationQuit
        // until it is buried.
        if (component->componentClass().callbacks & CALLS_QUIT) Join(component, QUIT);
        Call(component, &Component::Awake);
        // Awake may have destroyed the component or deactivated its node.
        if (component->isDestroyed() || !component->node()->activeInHierarchy()) return;
    }
    if (component->_enabled) TurnOn(component);
}

void Lifecycle::TurnOn(Component* component) {
    if (component->_isOn || component->isDestroyed()) return;
    component->_isOn = true;
    Node::_HierarchyChanged();
    Call(component, &Component::OnEnable);
    if (component->isDestroyed() || !component->_isOn) return;
    // A component turned on again returns to its frame lists without a second Start. One that has
    // Update but no Start still goes through the START list, so its updates begin only after
    // RunStarts.
    if (component->_isStarted) {
        JoinFrameLists(component);
    } else if (component->componentClass().callbacks & FRAME_CALLBACKS) {
        Join(component, START);
    } else {
        component->_isStarted = true;
    }
}

void Lifecycle::TurnOff(Component* component) {
    if (!component->_isOn) return;
    // Cleared before OnDisable, so a nested call returns at once. A component still waiting for
    // Start loses its place and queues again when next turned on.
    component->_isOn = false;
    Node::_HierarchyChanged();
    for (auto list : {START, UPDATE, FIXED_UPDATE, LATE_UPDATE}) Leave(component, list);
    Call(component, &Component::OnDisable);
}

void Lifecycle::RefreshActivity(Node* top) {
    std::vector<Node*> changed;
    const auto settle = [&](auto& self, Node* node) -> void {
        const bool active = node->_activeSelf && !node->_isDying && node->_scene &&
                            (!node->_parent || node->_parent->_activeInHierarchy);
        // An inactive node has no active descendants, so where nothing changes here, nothing
        // changes below.
        if (active == node->_activeInHierarchy) return;
        node->_activeInHierarchy = active;
        changed.push_back(node);
        for (Node* child : node->_children) self(self, child);
    };
    settle(settle, top);
    if (!changed.empty()) Node::_HierarchyChanged();

    // Callbacks may destroy, move or switch anything: each is checked against the present state.
    for (Node* node : changed) {
        if (node->isDestroyed()) continue;
        const bool active = node->_activeInHierarchy;
        const std::vector<Component*> components = node->_components;
        for (Component* component : components) {
            // A callback has switched the node over, and that nested refresh has already dealt
            // with its components.
            if (node->_activeInHierarchy != active) break;
            if (component->isDestroyed() || component->node() != node) continue;
            if (active) {
                Awaken(component);
            } else {
                Routines::StopAll(component->handle());
                TurnOff(component);
            }
        }
    }
}

void Behaviours::RunStarts() {
    Walk(Lifecycle::START, [](Component* component) {
        // Leaves before Start runs, so it is started once. It joins the update lists only if Start
        // left it on.
        Lifecycle::Leave(component, Lifecycle::START);
        component->_isStarted = true;
        Lifecycle::Call(component, &Component::Start);
        if (!component->isDestroyed() && component->_isOn) JoinFrameLists(component);
    });
}

void Behaviours::RunUpdates() {
    Walk(Lifecycle::UPDATE, [](Component* component) { Lifecycle::Call(component, &Component::Update); });
}

void Behaviours::RunFixedUpdates() {
    Walk(Lifecycle::FIXED_UPDATE, [](Component* component) { Lifecycle::Call(component, &Component::FixedUpdate); });
}

void Behaviours::RunLateUpdates() {
    Walk(Lifecycle::LATE_UPDATE, [](Component* component) { Lifecycle::Call(component, &Component::LateUpdate); });
}

void Behaviours::RunQuit() {
    Walk(Lifecycle::QUIT, [](Component* component) { Lifecycle::Call(component, &Component::OnApplicationQuit); });
}

size_t Behaviours::updateCount() {
    // Gaps can stay until the next walk ends, so null entries are not counted.
    return std::ranges::count_if(ListOf(Lifecycle::UPDATE).items, [](Component* item) { return item != nullptr; });
}

}  // namespace stage
