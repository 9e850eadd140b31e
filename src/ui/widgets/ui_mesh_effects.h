#pragma once

#include "platform/canvas/graphic.h"
#include "platform/math/curve.h"
#include "platform/particles/particle_fields.h"

namespace stage {

enum class GradientDirection { Vertical = 0, Horizontal = 1 };
STAGE_ENUM_NAMES(GradientDirection, Vertical, Horizontal);
enum class GradientMode { TextSelf = 0, TextAll = 1, RectSize = 2 };
STAGE_ENUM_NAMES(GradientMode, TextSelf, TextAll, RectSize);

/// Multiplies the colours of the graphic's vertices by a gradient from its start (c0) to its end (c1) colour: per
/// character quad (TextSelf: the top, or the left, edge takes c0), across the bounds of the whole mesh (TextAll), or
/// across the node's rectangle (RectSize, where the horizontal blend runs from the right edge).
class UIGradientColor : public BaseMeshEffect {
public:
    GradientDirection mGradientDirection = GradientDirection::Vertical;
    GradientMode mGradientMode = GradientMode::TextSelf;
    Gradient gradient;

    void ModifyMesh(VertexHelper& mesh) override;
    float t() const { return _t; }

private:
    Vec2 _topLeft{0, 0}, _bottomRight{0, 0};
    float _t = 0;

public:
    static constexpr auto FIELDS = std::tuple{Field("gradientDirection", &UIGradientColor::mGradientDirection),
                                              Field("gradientMode", &UIGradientColor::mGradientMode),
                                              Field("gradient", &UIGradientColor::gradient)};
};

enum class MirrorType { Horizontal = 0, Vertical = 1, Quarter = 2 };
STAGE_ENUM_NAMES(MirrorType, Horizontal, Vertical, Quarter);

/// Draws the graphic's half (or quarter) and its mirror image: the mesh is squeezed into the first half of the
/// rectangle (the left, the upper, or the upper left quarter, for a rectangle centred on its pivot) and a mirrored
/// copy fills the other. A sliced image with borders keeps its borders at their size in the half while they fit and
/// shares the half between them when they do not; a tiled image keeps its tiles' size and spans twice the rectangle.
/// Filled images and meshes of more than 8192 vertices are left as they are.
class Mirror : public BaseMeshEffect {
public:
    static constexpr int MAX_VERTICES = 8192;

    MirrorType mirrorType() const { return _MirrorType; }
    void SetMirrorType(MirrorType type);
    /// The sprite's size in units, doubled along the mirrored axes.
    void SetNativeSize();
    void ModifyMesh(VertexHelper& mesh) override;

private:
    MirrorType _MirrorType = MirrorType::Horizontal;

public:
    static constexpr auto FIELDS = std::tuple{Field("mirrorType", &Mirror::_MirrorType)};
};

}  // namespace stage
