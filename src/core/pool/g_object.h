#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"

namespace stage {

class RectTransform;
class Renderer;

enum class GObjType : int32_t { SceneNode, Fx };

/// The component of a pooled scene instance: it remembers which template it was made from and gives itself back
/// with Recycle. Main thread only.
class GObject : public Component {
public:
    using RecycleDelegate =
        std::function<void(const std::string& assetPath, const std::string& assetName, GObject* obj)>;
    /// Free for the holder's use; the pools never touch it.
    int tempParam = 0;

    const std::string& assetName() const { return _assetName; }
    const std::string& assetPath() const { return _assetPath; }
    GObjType objType() const { return _objType; }
    bool isUsed() const { return _isUsed; }
    Transform* trans() const {
        Transform* cached = _trans.Get();
        return cached ? cached : transform();
    }

    Vec3 position() const { return trans()->position(); }
    Vec3 eulerAngles() const { return trans()->eulerAngles(); }
    Quat rotation() const { return trans()->rotation(); }
    void SetRotation(const Quat& rotation) { trans()->SetRotation(rotation); }
    Vec3 forward() const { return trans()->forward(); }

    void SetParent(Transform* parent, bool worldPositionStays);
    /// Shows or hides the node, changing its active state only when it differs.
    void SetActive(bool val);
    void AddDirectionRange(const Vec3& dir, float range);
    void AddForwardRange(float range);
    /// The world position plus `pos`; the node does not move.
    Vec3 CalcAddPos(const Vec3& pos) const { return position() + pos; }
    /// The descendant at `path`, or null.
    Transform* Find(std::string_view path) const { return trans()->Find(path); }
    template <class T>
    T* GetOrAddComponment() {
        return node()->GetOrAddComponent<T>();
    }
    /// The node's UI rectangle, added when missing, which becomes the cached transform.
    RectTransform* AddRectTransform();
    void SetTrailFx(bool isTail) { _isTailFx = isTail; }
    GObject* SetUsed(bool val) {
        _isUsed = val;
        return this;
    }
    /// Marks it used and records where it came from.
    GObject* SetObjInfo(std::string assetPath, std::string assetName, GObjType objType, RecycleDelegate recycleHandler);
    /// Every renderer of the node and its descendants, inactive ones included, gathered on the first call and kept;
    /// an entry reads null once its renderer is destroyed.
    const std::vector<Ref<Renderer>>& GetRenderers();

    /// Gives the instance back to its pool, or destroys it when no pool made it. A second recycle without a take in
    /// between only logs "Asset[<name>] recycle repeat!".
    void Recycle();

private:
    void _ClearTailRenderers();

    bool _isUsed = true;
    bool _isTailFx = false;
    std::string _assetName;
    std::string _assetPath;
    GObjType _objType = GObjType::SceneNode;
    Ref<Transform> _trans;
    RecycleDelegate _recycleHandler;
    std::vector<Ref<Renderer>> _renderers;
    bool _renderersGathered = false;
};

}  // namespace stage
