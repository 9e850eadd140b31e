#pragma once

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace stage {

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };
STAGE_ENUM_NAMES(SpriteDrawMode, Simple, Sliced);

/// Draws a sprite about its pivot in the node's x-y plane, its size in world units its pixels over its pixels per
/// unit, tinted by `color`. Sliced, it stretches to `size` and keeps its borders. A renderer without a sprite draws
/// nothing; a sprite without a texture draws the placeholder. The default material is "Stage/Sprite".
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// In world units, when sliced.
    Vec2 size{1, 1};

    static constexpr auto FIELDS =
        std::tuple_cat(Renderer::FIELDS,
                       std::tuple{Field("sprite", &SpriteRenderer::sprite), Field("color", &SpriteRenderer::color),
                                  Field("flipX", &SpriteRenderer::flipX), Field("flipY", &SpriteRenderer::flipY),
                                  Field("drawMode", &SpriteRenderer::drawMode), Field("size", &SpriteRenderer::size)});

    /// The world rectangle that it covers, in its node's space: lower left corner and size.
    Rect localBounds() const;
    Bounds bounds() const override;
    void Collect(const Camera& camera, DrawList& list) override;
};

}  // namespace stage
