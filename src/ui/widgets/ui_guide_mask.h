#pragma once

#include <memory>

#include "platform/scene/component.h"

namespace stage {

class Material;

/// Gives the node's graphic the shared guide-mask material, with a circular (type 1) or rectangular (type 2) hole.
/// The shape is set on the shared material, so every guide mask shows the last shape set.
class UIGuideMask : public Component {
public:
    /// Type 1: a circle of radius `width` fading over `fade`; type 2: a `width` by `height` rectangle fading over
    /// `fade`; other types only take the material.
    void SetMask(int type, float width, float height, float fade);
    const std::shared_ptr<Material>& maskMaterial() const { return _maskMaterial; }

    void Start() override;

private:
    void _TakeMaterial();

    std::shared_ptr<Material> _maskMaterial;
};

}  // namespace stage
