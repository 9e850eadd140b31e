#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pool/obj_pool.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {

/// Told when an actor's cached world position changes or goes stale; one a transform, forgotten when it is pooled.
class IPositionWatcher {
public:
    virtual void OnPositionChanged() = 0;

protected:
    ~IPositionWatcher() = default;
};

/// A pooled record bound to one scene node, with a cached world position. Battle code moves actors only through
/// `position` and `localPosition`; a move of the node by other means is seen after the next local-position change.
/// Every operation does nothing (or gives a zero value) once the node has gone.
class ActorTransform : public IReusableObj {
public:
    Transform* transform() const { return _transform.Get(); }
    Node* sceneNode() const { return _sceneNode.Get(); }

    /// The cached world position, read again from the node when a local-position change made it stale.
    const Vec3& position();
    void position(const Vec3& value);
    void localPosition(const Vec3& value);
    Quat rotation() const;
    void rotation(const Quat& value);
    Vec3 eulerAngles() const;
    Vec3 forward() const;
    Vec3 right() const;
    /// The cached position, not refreshed.
    float xPos() const { return _position.x; }
    float yPos() const { return _position.y; }
    float zPos() const { return _position.z; }
    bool activeSelf() const;
    IPositionWatcher* positionWatcher() const { return _watcher; }
    void positionWatcher(IPositionWatcher* watcher) { _watcher = watcher; }

    void SetSceneNode(Node* node);
    /// Destroys the node, when there is one, and forgets it.
    void Destroy();
    void SetActive(bool active);
    void SetParent(Transform* parent, bool worldPositionStays);
    void SetLayer(std::string_view layerName, bool isRecursively);
    void Rotate(const Vec3& axis, float angle);
    Transform* Find(std::string_view n) const;
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const {
        if (Node* node = sceneNode()) result = node->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetOrAddComponent() {
        Node* node = sceneNode();
        return node ? node->GetOrAddComponent<T>() : nullptr;
    }

    void OnReuse() override;

protected:
    Ref<Transform> _transform;
    Ref<Node> _sceneNode;
    Vec3 _position{0};
    Vec3 _localPosition{0};
    bool _isSetPos = false;
    IPositionWatcher* _watcher = nullptr;
};

}  // namespace stage
