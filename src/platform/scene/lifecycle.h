#pragma once

#include "platform/scene/component.h"

namespace stage {

class Node;

/// The engine's side of Component and Node: the callback lists and the order of the callbacks. For scene/ only.
struct Lifecycle {
    enum List { START, UPDATE, FIXED_UPDATE, LATE_UPDATE, QUIT, LIST_COUNT };

    static void Join(Component* component, List list);
    static void Leave(Component* component, List list);
    /// Fills the gaps that leaving made; only between walks.
    static void Compact(List list);

    /// Runs one callback; an exception is logged.
    static void Call(Component* component, void (Component::*callback)());

    /// The component's node is active in the hierarchy: Awake once, then OnEnable when it is enabled.
    static void Awaken(Component* component);
    static void TurnOn(Component* component);
    static void TurnOff(Component* component);

    /// Brings every node at and below `top` to the activity that its flags, ancestors and scene give, with callbacks.
    static void RefreshActivity(Node* top);
};

/// Frees a retired object at the destruction stage.
void BuryObject(Object* retired);

}  // namespace stage
