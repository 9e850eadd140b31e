/*
 * Moves a scene node and keeps a copy of its world position, so that reads need not go to the
 * node. A world move writes the copy directly; a local move only marks it stale through _isSetPos,
 * and the next position() call reads the node and clears the mark. The watcher is told after
 * either move.
 */
#include "battle/actor/actor_transform.h"

#include "base/util/layer_mgr.h"

namespace stage {

const Vec3& ActorTransform::position() {
    if (_isSetPos) {
        // If the node has gone, the last known position stays and the mark is still cleared.
        if (const Transform* trans = transform()) _position = trans->position();
        _isSetPos = false;
    }
    return _position;
}

void ActorTransform::position(const Vec3& value) {
    _position = value;
    if (Transform* trans = transform()) trans->SetPosition(value);
    _isSetPos = false;
    if (_watcher) _watcher->OnPositionChanged();
}

void ActorTransform::localPosition(const Vec3& value) {
    _localPosition = value;
    if (Transform* trans = transform()) trans->SetLocalPosition(value);
    // The world result depends on the parent: under an unrotated, unscaled parent at (10, 0, 0), a
    // local (2, 0, 0) reads back as (12, 0, 0).
    _isSetPos = true;
    // Told last, so a watcher that calls position() from here gets the moved value.
    if (_watcher) _watcher->OnPositionChanged();
}

Quat ActorTransform::rotation() const {
    const Transform* trans = transform();
    return trans ? trans->rotation() : Quat(1, 0, 0, 0);
}

void ActorTransform::rotation(const Quat& value) {
    if (Transform* trans = transform()) trans->SetRotation(value);
}

Vec3 ActorTransform::eulerAngles() const {
    const Transform* trans = transform();
    return trans ? trans->eulerAngles() : Vec3(0);
}

Vec3 ActorTransform::forward() const {
    const Transform* trans = transform();
    return trans ? trans->forward() : AXIS_FORWARD;
}

Vec3 ActorTransform::right() const {
    const Transform* trans = transform();
    return trans ? trans->right() : AXIS_RIGHT;
}

bool ActorTransform::activeSelf() const {
    const Node* node = sceneNode();
    return node && node->activeSelf();
}

void ActorTransform::SetSceneNode(Node* node) {
    _sceneNode = node;
    _transform = node ? node->transform() : nullptr;
}

void ActorTransform::Destroy() {
    if (Node* node = sceneNode()) DestroyImmediate(node);
    _sceneNode = nullptr;
    _transform = nullptr;
}

void ActorTransform::SetActive(bool active) {
    Node* node = sceneNode();
    if (node && node->activeSelf() != active) node->SetActive(active);
}

void ActorTransform::SetParent(Transform* parent, bool worldPositionStays) {
    if (Transform* trans = transform()) trans->SetParent(parent, worldPositionStays);
}

void ActorTransform::SetLayer(std::string_view layerName, bool isRecursively) {
    LayerMgr::SetLayer(sceneNode(), layerName, isRecursively);
}

void ActorTransform::Rotate(const Vec3& axis, float angle) {
    if (Transform* trans = transform()) trans->Rotate(axis, angle, true);
}

Transform* ActorTransform::Find(std::string_view n) const {
    const Transform* trans = transform();
    return trans ? trans->Find(n) : nullptr;
}

// Only forgets the node; it has to be destroyed or recycled before this, as BtleModel::UnLoad
// does.
void ActorTransform::OnReuse() {
    _isSetPos = false;
    _watcher = nullptr;
    _position = Vec3(0);
    _localPosition = Vec3(0);
    _sceneNode = nullptr;
    _transform = nullptr;
}

}  // namespace stage
