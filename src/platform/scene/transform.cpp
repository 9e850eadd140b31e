/*
 * Keeps world placements as a cache worked out on demand from local ones. The setters store a
 * local value and mark the transform and its subtree dirty; the next read through
 * localToWorldMatrix has _WorkOutWorld rebuild matrix, rotation and version together, parents
 * first. World-space setters convert their argument into the parent's space and then go through
 * the local setters. The hierarchy belongs to Node, to which the hierarchy methods pass their
 * calls.
 */
#include "platform/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/node.h"

namespace stage {
namespace {

uint64_t NextWorldVersion() {
    static uint64_t version = 0;  // main thread only
    return ++version;
}

}  // namespace

void Transform::_Invalidate() {
    _isDirty = true;
    // A dirty transform's descendants are dirty already: a world matrix is only ever worked out after its parent's.
    const auto below = [](auto& self, const Node* node) -> void {
        for (const Node* child : node->children()) {
            Transform* transform = child->transform();
            if (transform->_isDirty) continue;
            transform->_isDirty = true;
            self(self, child);
        }
    };
    below(below, node());
}

void Transform::SetLocalPosition(const Vec3& position) {
    _localPosition = position;
    _Invalidate();
    // The hook comes after the invalidation, so an override that reads the world matrix gets the
    // new one.
    _OnLocalPositionSet();
}

// Leaves out _OnLocalPositionSet, so a subclass can store a position without setting off its own
// hook.
void Transform::_SetLocalPositionQuietly(const Vec3& position) {
    _localPosition = position;
    _Invalidate();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // Kept at unit length, as glm::mat4_cast gives a pure turn only for a unit quaternion.
    _localRotation = glm::normalize(rotation);
    _Invalidate();
}

void Transform::SetLocalScale(const Vec3& scale) {
    _localScale = scale;
    _Invalidate();
}

const Mat4& Transform::_WorkOutWorld() const {
    if (!_isDirty) return _world;
    const Transform* above = parent();
    if (_localRotation == Quat(1, 0, 0, 0) && _localScale == Vec3(1)) {
        // Only moved, as most widgets are: the parent's axes, with the origin moved.
        _world = above ? above->localToWorldMatrix() : Mat4(1);
        // With the parent at x 10 and scaled by 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        _world[3] = _world * Vec4(_localPosition, 1);
        // The parent's field can be read directly because the localToWorldMatrix call above has
        // just refreshed it.
        _worldRotation = above ? above->_worldRotation : _localRotation;
    } else {
        const Mat4 local =
            glm::scale(glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation), _localScale);
        _world = above ? above->localToWorldMatrix() * local : local;
        _worldRotation = above ? above->_worldRotation * _localRotation : _localRotation;
    }
    _worldVersion = NextWorldVersion();
    _isDirty = false;
    return _world;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

const Quat& Transform::rotation() const {
    // Called for its effect: it refreshes _worldRotation if the cache is dirty.
    localToWorldMatrix();
    return _worldRotation;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* above = parent();
    SetLocalPosition(above ? above->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* above = parent();
    // Under a parent turned 90 degrees about y, a wanted 120 about y leaves a local turn of 30.
    SetLocalRotation(above ? glm::inverse(above->rotation()) * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
    const Transform* above = parent();
    return above ? above->lossyScale() * _localScale : _localScale;
}

void Transform::Translate(const Vec3& offset, bool inWorld) {
    // The offset counts in world units, turned but not scaled: under a parent scaled by 2, an
    // offset of 4 moves the local position by 2.
    SetPosition(position() + (inWorld ? offset : rotation() * offset));
}

void Transform::Rotate(const Vec3& axis, float degrees, bool inWorld) {
    const Quat turn = AboutAxis(axis, degrees);
    if (inWorld) {
        SetRotation(turn * rotation());
    } else {
        // A factor on the right turns about the transform's own axis; one on the left, as above,
        // about the world's.
        SetLocalRotation(_localRotation * turn);
    }
}

Transform* Transform::parent() const {
    const Node* above = node()->parent();
    return above ? above->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    node()->SetParent(parent ? parent->node() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return node()->childCount();
}

Transform* Transform::GetChild(int index) const {
    const Node* child = node()->GetChild(index);
    return child ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Node* found = node()->Find(path);
    return found ? found->transform() : nullptr;
}

}  // namespace stage
