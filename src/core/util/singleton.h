#pragma once

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/util/immortal.h"
#include "platform/util/type_name.h"

namespace stage {

/// A manager that exists once for the run: `class EntityMgr : public Singleton<EntityMgr>`. The instance is made with
/// its default constructor on first use and never destroyed. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() { return Immortal<T>(); }

protected:
    Singleton() = default;
};

/// A manager that lives as a component on a scene node of its own: `class LuaMgr : public
/// SingletonBehaviour<LuaMgr>`. The first use makes a node named after T ("LuaMgr") that survives scene loads and adds
/// the T to it; Awake and OnEnable run inside that call. When that node has been destroyed, the next use makes a new
/// node and component. A T added to a node by other means is not the instance. Main thread only.
template <class T>
class SingletonBehaviour : public Component {
public:
    static T* Instance() {
        Ref<T>& instance = Immortal<Ref<T>>();
        if (T* alive = instance.Get()) return alive;
        Node* node = Node::Create(TypeName<T>());
        node->SurviveSceneLoads();
        _isMaking = true;
        T* made = node->AddComponent<T>();
        _isMaking = false;
        return made;
    }

    /// The instance when it exists, without making one.
    static T* Existing() { return Immortal<Ref<T>>().Get(); }

protected:
    /// The instance is stored as it is constructed, before its Awake, so that an Awake that asks for it finds it.
    SingletonBehaviour() {
        if (_isMaking) Immortal<Ref<T>>() = Ref<T>(static_cast<T*>(this));
    }

private:
    static inline bool _isMaking = false;
};

}  // namespace stage
