/*
 * Turns a sprite into tinted triangles in world space for the draw list. Collect and bounds both
 * start from localBounds, so they share its choice between `size` and the sprite's own size. A
 * simple sprite becomes one quad; a sliced one with borders is cut along x and y by Cuts into nine
 * cells.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/missing.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"

namespace stage {
namespace {

/// Positions and texture coordinates of the cuts across one axis of a sliced sprite: the outer edges and the two
/// borders, the borders shrunk together when the size is too small for them.
void Cuts(float low, float size, float borderLow, float borderHigh, float uvLow, float uvSize, float spriteSize,
          float (&positions)[4], float (&uvs)[4]) {
    const float borders = borderLow + borderHigh;
    // Borders too wide for the size shrink by one factor, so that the inner cuts meet and do not
    // cross: 0.3 and 0.1 on a size of 0.2 become 0.15 and 0.05. A flipped axis has a negative
    // size, hence the absolute value.
    const float shrink = borders > std::abs(size) && borders > 0 ? std::abs(size) / borders : 1;
    const float sign = size < 0 ? -1.f : 1.f;
    positions[0] = low;
    positions[1] = low + sign * borderLow * shrink;
    positions[2] = low + size - sign * borderHigh * shrink;
    positions[3] = low + size;
    // Texture cuts ignore the shrinking, so a squeezed border still shows its whole strip. A
    // sprite of no size gives 0 here, not a division by zero.
    const float toUv = spriteSize > 0 ? uvSize / spriteSize : 0;
    uvs[0] = uvLow;
    uvs[1] = uvLow + toUv * borderLow;
    uvs[2] = uvLow + uvSize - toUv * borderHigh;
    uvs[3] = uvLow + uvSize;
}

}  // namespace

STAGE_COMPONENT(SpriteRenderer);

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    const Vec2 extent = drawMode == SpriteDrawMode::Sliced ? size : sprite->size();
    // Puts the pivot on the node's origin: pivot (0.5, 0.5) and extent (2, 1) give the corner (-1,
    // -0.5).
    const Vec2 low = -sprite->pivot() * extent;
    return {low.x, low.y, extent.x, extent.y};
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    const Rect local = localBounds();
    const Vec3 corners[4] = {
        {local.min(), 0}, {local.x, local.max().y, 0}, {local.max(), 0}, {local.max().x, local.y, 0}};
    return Bounds::Around(corners, transform()->localToWorldMatrix());
}

void SpriteRenderer::Collect(const Camera& camera, DrawList& list) {
    if (!sprite) return;
    if (!sprite->hasTexture()) {
        LogMissingOnce(Format("the sprite \"{0}\" has no picture: it is drawn as the placeholder", sprite->name()));
    }
    DrawSubmission submission = _Submission(camera);
    submission.texture = sprite->texture().get();
    submission.spriteRect = sprite->uvRect();
    const Rect bounds = localBounds();
    const Mat4& world = transform()->localToWorldMatrix();
    const Rgba8 tint = Rgba8::From(color);
    Vec4 uv = submission.spriteRect;
    // A flip mirrors the picture about the pivot: the geometry stays, the texture coordinates turn round.
    Vec2 low = bounds.min(), extent = bounds.size();
    // With low -1 and extent 4, the left edge of the texture goes to 1 and the right one to -3.
    if (flipX) {
        low.x = -low.x;
        extent.x = -extent.x;
    }
    if (flipY) {
        low.y = -low.y;
        extent.y = -extent.y;
    }
    const auto vertex = [&](float x, float y, float u, float v) {
        return Vertex{Vec3(world * Vec4(x, y, 0, 1)), tint, {u, v}, {0, 0}};
    };
    const Vec4 border = sprite->border();
    // Sliced without borders is one quad too, stretched to `size` by localBounds.
    if (drawMode == SpriteDrawMode::Simple || border == Vec4(0)) {
        const Vec2 high = low + extent;
        const Vertex corners[4] = {vertex(low.x, low.y, uv.x, uv.y), vertex(low.x, high.y, uv.x, uv.y + uv.w),
                                   vertex(high.x, high.y, uv.x + uv.z, uv.y + uv.w),
                                   vertex(high.x, low.y, uv.x + uv.z, uv.y)};
        list.AddQuad(submission, corners);
        return;
    }
    const float ppu = sprite->pixelsPerUnit();
    float xs[4], us[4], ys[4], vs[4];
    Cuts(low.x, extent.x, border.x / ppu, border.z / ppu, uv.x, uv.z, sprite->rect().width / ppu, xs, us);
    Cuts(low.y, extent.y, border.y / ppu, border.w / ppu, uv.y, uv.w, sprite->rect().height / ppu, ys, vs);
    // Four cuts each way make 16 vertices; nine cells of two triangles take 54 indices.
    const DrawList::Geometry geometry = list.Add(submission, 16, 54);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            geometry.vertices[static_cast<size_t>(row * 4 + column)] = vertex(xs[column], ys[row], us[column], vs[row]);
        }
    }
    size_t at = 0;
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t column = 0; column < 3; ++column) {
            const uint32_t corner = row * 4 + column;
            // One row up is +4 and one column right is +1: corner 5 gives 5, 9, 10 and 10, 6, 5.
            for (uint32_t index : {corner, corner + 4, corner + 5, corner + 5, corner + 1, corner}) {
                geometry.indices[at++] = index;
            }
        }
    }
}

}  // namespace stage
