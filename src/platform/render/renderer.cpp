/*
 * Tracks which renderers are enabled and works out what each one hands over for drawing: its
 * material, its property block and the values it is sorted by. OnEnable and OnDisable maintain the
 * registry behind all() and the count of sorting groups, so a subclass that overrides them has to
 * call the base version or all() misses it. _Submission reads that count along with the camera,
 * and caches the renderer's own layer value between calls.
 */
#include "platform/render/renderer.h"

#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

std::vector<Renderer*>& Registry() {
    return Immortal<std::vector<Renderer*>>();
}

// Depth along the camera's forward axis, not straight-line distance: from (0, 0, -10) looking
// along +z, a node at (3, 4, 0) is 10 away, not about 11.2. It is negative behind the camera.
float DistanceFrom(const Camera& camera, const Transform& transform) {
    return glm::dot(transform.position() - camera.transform()->position(), camera.transform()->forward());
}

}  // namespace

STAGE_COMPONENT(SortingGroup);

int& SortingGroupCount() {
    static int count = 0;
    return count;
}

int SortingGroup::activeCount() {
    return SortingGroupCount();
}

void SortingGroup::OnEnable() {
    ++SortingGroupCount();
}

void SortingGroup::OnDisable() {
    --SortingGroupCount();
}

const std::shared_ptr<Material>& DefaultMaterial(std::string_view shaderName) {
    auto& materials = Immortal<StringMap<std::shared_ptr<Material>>>();
    if (auto* found = FindValue(materials, shaderName)) return *found;
    auto made = std::make_shared<Material>(shaderName);
    made->SetName(std::string(shaderName));
    return materials.emplace(std::string(shaderName), std::move(made)).first->second;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!sharedMaterial || sharedMaterial.get() != _ownMaterial) {
        auto own = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : *_DefaultMaterial());
        own->SetName(own->name() + " (Instance)");
        // This pointer is only compared, never dereferenced; sharedMaterial is what owns the copy.
        _ownMaterial = own.get();
        sharedMaterial = std::move(own);
    }
    return sharedMaterial;
}

const std::vector<Renderer*>& Renderer::all() {
    return Registry();
}

void Renderer::OnEnable() {
    auto& registry = Registry();
    _slot = static_cast<int>(registry.size());
    registry.push_back(this);
}

void Renderer::OnDisable() {
    auto& registry = Registry();
    if (_slot < 0 || static_cast<size_t>(_slot) >= registry.size() || registry[static_cast<size_t>(_slot)] != this) {
        return;
    }
    // The last entry fills the gap, so nothing is shifted but the order changes: with A, B, C,
    // disabling A leaves C, B and gives C slot 0. _slot is reset last because, when this renderer
    // is itself the last entry, the next line writes its old slot back.
    registry[static_cast<size_t>(_slot)] = registry.back();
    registry[static_cast<size_t>(_slot)]->_slot = _slot;
    registry.pop_back();
    _slot = -1;
}

Bounds Bounds::Around(std::span<const Vec3> points, const Mat4& localToWorld) {
    if (points.empty()) return {Vec3(localToWorld[3]), Vec3(localToWorld[3])};
    // Starts from the first point, as a default box would stretch to include the world origin.
    Bounds box{Vec3(localToWorld * Vec4(points[0], 1)), Vec3(localToWorld * Vec4(points[0], 1))};
    for (const Vec3& point : points) {
        const Vec3 placed(localToWorld * Vec4(point, 1));
        box.min = glm::min(box.min, placed);
        box.max = glm::max(box.max, placed);
    }
    return box;
}

Bounds Renderer::bounds() const {
    return Bounds::Around({}, transform()->localToWorldMatrix());
}

const std::shared_ptr<Material>& Renderer::_DefaultMaterial() const {
    static const std::shared_ptr<Material>& sprite = DefaultMaterial("Stage/Sprite");
    return sprite;
}

DrawSubmission Renderer::_Submission(const Camera& camera) const {
    DrawSubmission submission;
    submission.material = sharedMaterial ? sharedMaterial.get() : _DefaultMaterial().get();
    submission.block = _block.isEmpty() ? nullptr : &_block;
    // The lookup by name is repeated only when the name or the layers' generation has changed
    // since the last call.
    if (_layerGeneration != SortingLayers::generation() || _layerName != sortingLayerName) {
        _layerName = sortingLayerName;
        _layerValue = SortingLayers::ValueOf(sortingLayerName);
        _layerGeneration = SortingLayers::generation();
    }
    submission.sortingLayerValue = _layerValue;
    submission.sortingOrder = sortingOrder;
    submission.distance = DistanceFrom(camera, *transform());
    // Most scenes have no sorting group: then there is nothing to look for.
    for (const Node* above = SortingGroup::activeCount() ? node() : nullptr; above; above = above->parent()) {
        const auto* group = above->GetComponent<SortingGroup>();
        // The walk starts at the renderer's own node and ends at the nearest enabled group. A
        // disabled group is passed over, and groups further out are not recorded.
        if (!group || !group->isActiveAndEnabled()) continue;
        submission.sortingGroup = static_cast<uint32_t>(group->instanceId());
        submission.groupLayerValue = SortingLayers::ValueOf(group->sortingLayerName);
        submission.groupOrder = group->sortingOrder;
        submission.groupDistance = DistanceFrom(camera, *group->transform());
        break;
    }
    return submission;
}

}  // namespace stage
