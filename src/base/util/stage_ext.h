#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/util/scene_node_ext.h"
#include "platform/math/vector.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"

namespace stage {

enum class ChildAlignment : int {
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
    UpperCenter = 4,
    LowerCenter = 5,
    MiddleCenter = 6,
    LeftCenter = 7,
    RightCenter = 8,
    None = 100,
};

/// Small operations on scene nodes, transforms and UI rectangles that tolerate a missing object (null, or destroyed)
/// and return the object for chaining. Main thread only.
class StageExt {
public:
    static constexpr Vec2 VECTOR2_LEFT_TOP{0, 1};
    static constexpr Vec2 VECTOR2_MIDDLE_TOP{0.5f, 1};
    static constexpr Vec2 VECTOR2_CENTER{0.5f, 0.5f};
    static constexpr Vec2 VECTOR2_RIGHT_TOP{1, 1};
    static constexpr Vec2 VECTOR2_LEFT_MIDDLE{0, 0.5f};
    static constexpr Vec2 VECTOR2_RIGHT_MIDDLE{1, 0.5f};
    static constexpr Vec2 VECTOR2_MIDDLE_BOTTOM{0.5f, 0};
    static constexpr Vec2 VECTOR2_RIGHT_BOTTOM{1, 0};

    /// The anchor of each alignment; `None` has no entry.
    static const std::map<ChildAlignment, Vec2>& AnchorsValues();

    /// The node's T, added when it has none; null for a missing node or transform.
    template <class T>
    static T* AddMissingComponent(Node* go) {
        return !go || go->isDestroyed() ? nullptr : SceneNodeExt::AddMissingComponent<T>(go);
    }
    template <class T>
    static T* AddMissingComponent(Transform* trans) {
        return !trans || trans->isDestroyed() ? nullptr : AddMissingComponent<T>(trans->node());
    }

    /// Changes the active state only when it differs.
    static Node* SetVisible(Node* go, bool visible) { return SceneNodeExt::SetVisible(go, visible); }
    static Transform* SetVisible(Transform* trans, bool visible);
    static void HideChilds(Transform* trans);
    static void ShowChilds(Transform* trans);

    /// Null, with nothing changed, when the node or the parent is missing.
    static Node* SetParent(Node* go, Transform* parent, bool worldPositionStays);
    /// Re-parents when both are present, and returns the rectangle in every case.
    static RectTransform* SetParentEx(RectTransform* rect, Transform* parent, bool worldPositionStays);

    /// A clone of the template below `parent` at its local origin, unrotated and unscaled. Layer -1 takes the
    /// parent's layer, 0 to 31 that layer; any other keeps the template's. With a missing parent the clone is left as
    /// the engine made it.
    static Node* AddChild(Node* parent, const Node* templateNode, int layer = -1);

    /// The screen point (pixels) as a local point of the rectangle under a canvas of that scale factor; (0, 0) for a
    /// missing rectangle, which contains no point.
    static Vec2 ScreenPointToLocalPoint(const RectTransform* rect, Vec2 screenPoint, float scaleFactor);
    /// Edges included.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, float scaleFactor);
    static RectTransform* SetLocalScale(RectTransform* rect, const Vec3& scale);
    static RectTransform* SetAnchoredPosition3D(RectTransform* rect, const Vec3& position);
    /// Euler degrees.
    static RectTransform* SetLocalRotation(RectTransform* rect, float x, float y, float z);
    static RectTransform* SetLocalRotation(RectTransform* rect, const Vec3& euler) {
        return SetLocalRotation(rect, euler.x, euler.y, euler.z);
    }

    /// The names from just below `root` down to `trans`, joined by "/". Without a root, or with one that is not an
    /// ancestor, the path runs from the top-most ancestor; `trans` itself as the root gives "".
    static std::string GetFullPath(const Transform* trans, const Transform* root);
    /// Whether the points are at most `radius` apart.
    static bool IsInRange(const Vec3& srcPos, const Vec3& dstPos, float radius);

    /// Calls `callback` with `args` for `trans` and every descendant, level by level; a node's children are read
    /// right after its callback returns.
    template <class T>
    static void ForeachChilds(Transform* trans, const std::function<void(Transform*, T)>& callback, T args) {
        if (!callback || !trans) return;
        _Walk(trans, [&](Transform* each) { callback(each, args); });
    }

private:
    static void _Walk(Transform* trans, const std::function<void(Transform*)>& visit);
};

}  // namespace stage
