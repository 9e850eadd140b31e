#pragma once

#include "platform/scene/node.h"

namespace stage {

/// Scene-node helpers that tolerate a missing node.
class SceneNodeExt {
public:
    /// Changes the node's own active state only when it differs; null in, null out.
    static Node* SetVisible(Node* go, bool visible) {
        if (!go || go->isDestroyed()) return nullptr;
        if (go->activeSelf() != visible) go->SetActive(visible);
        return go;
    }
    /// The node's T, added when it has none.
    template <class T>
    static T* AddMissingComponent(Node* go) {
        return go->GetOrAddComponent<T>();
    }
};

}  // namespace stage
