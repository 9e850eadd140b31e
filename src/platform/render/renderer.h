#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace stage {

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    /// The box around these points of a node's space, placed by `localToWorld`.
    static Bounds Around(std::span<const Vec3> points, const Mat4& localToWorld);
};

/// Sorts every renderer below its node as one unit among the others: by its own layer and order, and, within it,
/// by theirs.
class SortingGroup : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static constexpr auto FIELDS = std::tuple{Field("sortingLayerName", &SortingGroup::sortingLayerName),
                                              Field("sortingOrder", &SortingGroup::sortingOrder)};

    /// How many are enabled on active nodes.
    static int activeCount();
    void OnEnable() override;
    void OnDisable() override;
};

/// The base of what draws in the scene. A renderer draws while it is enabled on an active node whose render layer
/// the camera draws, with its material (or the renderer's default) and its property block over it. Main thread only.
class Renderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static constexpr auto FIELDS =
        std::tuple{Field("material", &Renderer::sharedMaterial), Field("sortingLayerName", &Renderer::sortingLayerName),
                   Field("sortingOrder", &Renderer::sortingOrder)};

    /// This renderer's own material: a copy of the shared one, made on the first call and whenever another has been
    /// set since, which becomes the shared one.
    const std::shared_ptr<Material>& material();
    void SetPropertyBlock(const PropertyBlock& block) { _block = block; }
    /// Copies this renderer's block into `block`.
    void GetPropertyBlock(PropertyBlock& block) const { block = _block; }
    bool HasPropertyBlock() const { return !_block.isEmpty(); }

    /// The renderers that draw now, in no particular order.
    static const std::vector<Renderer*>& all();

    /// What it covers in the world; an empty box at its node when it draws nothing.
    virtual Bounds bounds() const;

    /// Adds this renderer's geometry for `camera` to `list`.
    virtual void Collect(const Camera& camera, DrawList& list) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// What draws when no material is set.
    virtual const std::shared_ptr<Material>& _DefaultMaterial() const;
    /// Material, block, sorting layer, order, distance and sorting group, for this renderer seen from `camera`.
    DrawSubmission _Submission(const Camera& camera) const;

private:
    PropertyBlock _block;
    int _slot = -1;
    const Material* _ownMaterial = nullptr;
    mutable std::string _layerName;
    mutable int _layerValue = 0;
    mutable uint32_t _layerGeneration = 0;
};

/// The shared material of a built-in shader, made on first use.
const std::shared_ptr<Material>& DefaultMaterial(std::string_view shaderName);

}  // namespace stage
