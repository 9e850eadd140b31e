#pragma once

#include <string_view>

#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace stage {

/// A node's placement: local position, rotation and scale relative to the parent, and the world matrix, cached until
/// this transform or an ancestor moves. Space is left-handed (x right, y up, z forward); Euler angles are degrees
/// applied z, then x, then y, and read back in [0, 360).
class Transform : public Component {
public:
    const Vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 localEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
    const Vec3& localScale() const { return _localScale; }
    void SetLocalScale(const Vec3& scale);

    Vec3 position() const { return Vec3(localToWorldMatrix()[3]); }
    void SetPosition(const Vec3& position);
    const Quat& rotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
    /// The world scale as far as a scale along rotated axes can be one.
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const { return _isDirty ? _WorkOutWorld() : _world; }
    /// Moves whenever the world matrix is worked out anew, as it is after this transform or one above it changed; no
    /// two transforms share a value. Whoever keeps points placed by the matrix keeps them while this stands.
    uint64_t worldVersion() const {
        localToWorldMatrix();
        return _worldVersion;
    }
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& point) const { return Vec3(localToWorldMatrix() * Vec4(point, 1)); }
    Vec3 InverseTransformPoint(const Vec3& point) const { return Vec3(worldToLocalMatrix() * Vec4(point, 1)); }
    /// Turned only, not scaled.
    Vec3 TransformDirection(const Vec3& direction) const { return rotation() * direction; }
    Vec3 InverseTransformDirection(const Vec3& direction) const { return glm::inverse(rotation()) * direction; }

    Vec3 right() const { return rotation() * AXIS_RIGHT; }
    Vec3 up() const { return rotation() * AXIS_UP; }
    Vec3 forward() const { return rotation() * AXIS_FORWARD; }
    /// Moves by `offset`, given along this transform's own axes or the world's.
    void Translate(const Vec3& offset, bool inWorld = false);
    /// Turns about an axis given in this transform's own space or the world's.
    void Rotate(const Vec3& axis, float degrees, bool inWorld = false);

    // The hierarchy, as Node has it.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;

protected:
    // For RectTransform.
    virtual void _OnLocalPositionSet() {}
    virtual void _OnParentChanged() {}
    void _SetLocalPositionQuietly(const Vec3& position);

    bool _isRect = false;  // set by RectTransform: Node::rectTransform asks it on every layout step

private:
    friend class Node;
    friend struct Cloner;

    void _Invalidate();
    const Mat4& _WorkOutWorld() const;

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    mutable Mat4 _world{1};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable uint64_t _worldVersion = 0;
    mutable bool _isDirty = true;
};

}  // namespace stage
