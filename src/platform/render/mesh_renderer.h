#pragma once

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace stage {

/// Holds the mesh that a MeshRenderer on the same node draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    static constexpr auto FIELDS = std::tuple{Field("mesh", &MeshFilter::sharedMesh)};

    /// This filter's own copy of the mesh, made on the first call and whenever another has been set since, which
    /// becomes the shared one.
    const std::shared_ptr<Mesh>& mesh();

private:
    const Mesh* _ownMesh = nullptr;
};

/// Draws its node's MeshFilter's mesh, unlit: each part with its texture (or the material's), its vertex colours and
/// the material's _Color, tested against depth. The default material is "Stage/Unlit".
class MeshRenderer : public Renderer {
public:
    static constexpr auto FIELDS = Renderer::FIELDS;

    Bounds bounds() const override;
    void Collect(const Camera& camera, DrawList& list) override;

protected:
    const std::shared_ptr<Material>& _DefaultMaterial() const override;
};

}  // namespace stage
