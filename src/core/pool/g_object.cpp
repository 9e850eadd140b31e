/*
 * Carries a pooled instance from SetObjInfo, which records its origin and the handler that takes
 * it back, to Recycle, which calls that handler or destroys the node. The used flag ties them
 * together: Recycle clears it, and SetObjInfo or SetUsed must set it again before the next
 * Recycle.
 */
#include "core/pool/g_object.h"

#include "core/log/logcat.h"
#include "core/util/scene_node_ext.h"
#include "platform/render/quad_renderers.h"
#include "platform/scene/rect_transform.h"

namespace stage {

STAGE_COMPONENT(GObject);

void GObject::SetParent(Transform* parent, bool worldPositionStays) {
    trans()->SetParent(parent, worldPositionStays);
}

void GObject::SetActive(bool val) {
    SceneNodeExt::SetVisible(node(), val);
}

// The direction is not normalized: (0, 0, 2) with range 3 moves 6 units.
void GObject::AddDirectionRange(const Vec3& dir, float range) {
    trans()->SetPosition(position() + dir * range);
}

void GObject::AddForwardRange(float range) {
    AddDirectionRange(forward(), range);
}

RectTransform* GObject::AddRectTransform() {
    RectTransform* rect = node()->AddRectTransform();
    // trans() prefers the cached reference, so later moves go through the rectangle.
    _trans = Ref<Transform>(rect);
    return rect;
}

GObject* GObject::SetObjInfo(std::string assetPath, std::string assetName, GObjType objType,
                             RecycleDelegate recycleHandler) {
    _isUsed = true;
    _assetPath = std::move(assetPath);
    _assetName = std::move(assetName);
    _objType = objType;
    _recycleHandler = std::move(recycleHandler);
    _trans = Ref<Transform>(transform());
    return this;
}

const std::vector<Ref<Renderer>>& GObject::GetRenderers() {
    // A flag, not a test for emptiness, keeps a node without renderers from being searched again.
    if (!_renderersGathered) {
        _renderersGathered = true;
        for (Renderer* renderer : node()->GetComponentsInChildren<Renderer>(true)) _renderers.emplace_back(renderer);
    }
    return _renderers;
}

void GObject::Recycle() {
    if (!_isUsed) {
        Logcat::Err<GObject>("Asset[{0}] recycle repeat!", _assetName);
        return;
    }
    // Cleared before the handler runs, so a nested Recycle is only logged.
    _isUsed = false;
    if (!_recycleHandler) {
        Destroy(node());
        return;
    }
    if (_isTailFx) _ClearTailRenderers();
    // The copy keeps the callable alive if the handler replaces the stored one through SetObjInfo.
    const RecycleDelegate handler = _recycleHandler;
    handler(_assetPath, _assetName, this);
}

void GObject::_ClearTailRenderers() {
    for (const Ref<Renderer>& renderer : GetRenderers()) {
        // The cast gives null for a destroyed renderer as for another kind, so both are passed
        // over.
        if (auto* trail = dynamic_cast<TrailRenderer*>(renderer.Get())) trail->Clear();
    }
}

}  // namespace stage
