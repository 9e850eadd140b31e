/*
 * Changes a graphic's built mesh in place. UIGradientColor::ModifyMesh multiplies the vertex
 * colours by a blend of the gradient's two ends. Mirror::ModifyMesh unrolls the indices into a
 * plain triangle list, moves that along the mirrored axes, appends reflected copies and writes the
 * result back with fresh indices. Mirror::SetNativeSize sizes the rectangle to hold the sprite
 * together with its reflections.
 */
#include "ui/widgets/ui_mesh_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/canvas/image.h"
#include "platform/canvas/vertex_helper.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"

namespace stage {

STAGE_COMPONENT(UIGradientColor);
STAGE_COMPONENT(Mirror);

namespace {

Color Blend(const Color& c0, const Color& c1, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return c0 * (1 - t) + c1 * t;
}

void Tint(Vertex& vertex, const Color& factor) {
    vertex.color = Rgba8::From(vertex.color.ToColor() * factor);
}

}  // namespace

// ---- UIGradientColor ----

void UIGradientColor::ModifyMesh(VertexHelper& mesh) {
    std::vector<Vertex>& vertices = mesh.vertices();
    if (vertices.empty()) return;
    // Two samples are enough, as the vertices blend between them; what the gradient does in the
    // middle has no effect.
    const Color c0 = gradient.Evaluate(0);
    const Color c1 = gradient.Evaluate(1);
    const bool vertical = mGradientDirection == GradientDirection::Vertical;
    switch (mGradientMode) {
        case GradientMode::TextSelf:
            // Each character is a quad of four corners: lower left, upper left, upper right, lower right.
            for (size_t at = 0; at < vertices.size(); ++at) {
                const size_t corner = at % 4;
                // Relies on four vertices per character in that order. Vertical gives c0 to the
                // two upper corners, horizontal to the two left ones.
                const bool start = vertical ? (corner == 1 || corner == 2) : (corner == 0 || corner == 1);
                Tint(vertices[at], start ? c0 : c1);
            }
            break;
        case GradientMode::TextAll: {
            // Seeded from real vertices and not from 0, or text lying wholly on one side of the
            // origin would get too large a box.
            _topLeft = Vec2(vertices.front().position);
            _bottomRight = Vec2(vertices.back().position);
            for (const Vertex& vertex : vertices) {
                _topLeft.x = std::min(_topLeft.x, vertex.position.x);
                _topLeft.y = std::max(_topLeft.y, vertex.position.y);
                _bottomRight.x = std::max(_bottomRight.x, vertex.position.x);
                _bottomRight.y = std::min(_bottomRight.y, vertex.position.y);
            }
            const float height = _topLeft.y - _bottomRight.y;
            const float width = _bottomRight.x - _topLeft.x;
            for (Vertex& vertex : vertices) {
                if (vertical) {
                    // Runs from 0 at the top to 1 at the bottom: with a top of 30 and a bottom of
                    // -10, y = 20 gives 10 / 40 = 0.25. A flat box takes c0 throughout.
                    _t = height != 0 ? (_topLeft.y - vertex.position.y) / height : 0;
                } else {
                    _t = width != 0 ? 1 - (_bottomRight.x - vertex.position.x) / width : 0;
                }
                Tint(vertex, Blend(c0, c1, _t));
            }
            break;
        }
        case GradientMode::RectSize: {
            RectTransform* rect = node()->rectTransform();
            if (!rect) return;
            const Rect area = rect->rect();
            const Vec2 center = area.center();
            for (Vertex& vertex : vertices) {
                const float x = vertex.position.x - center.x, y = vertex.position.y - center.y;
                if (vertical) {
                    // Measured on the rectangle, not on the drawn shape: for a height of 100, a
                    // vertex 25 above the centre gives (50 - 25) / 100 = 0.25. Blend clamps
                    // vertices that stick out.
                    _t = area.height != 0 ? (area.height / 2 - y) / area.height : 0;
                } else {
                    _t = area.width != 0 ? (area.width / 2 - x) / area.width : 0;
                }
                Tint(vertex, Blend(c0, c1, _t));
            }
            break;
        }
    }
}

// ---- Mirror ----

void Mirror::SetMirrorType(MirrorType type) {
    if (type == _MirrorType) return;
    _MirrorType = type;
    _MarkGraphic();
}

void Mirror::SetNativeSize() {
    auto* image = node()->GetComponent<Image>();
    RectTransform* rect = node()->rectTransform();
    if (!image || !image->sprite() || !rect) return;
    const Sprite& sprite = *image->sprite();
    const float perUnit = sprite.pixelsPerUnit() > 0 ? sprite.pixelsPerUnit() : 1;
    Vec2 size = sprite.rect().size() / perUnit;
    // The sprite is one half or one quarter of the picture, so each mirrored axis doubles: 100 by
    // 60 becomes 200 by 60 for Horizontal, 100 by 120 for Vertical and 200 by 120 for Quarter.
    if (_MirrorType != MirrorType::Vertical) size.x *= 2;
    if (_MirrorType != MirrorType::Horizontal) size.y *= 2;
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

namespace {

// The sliced image's borders (left, bottom, right, top) in canvas units, shrunk in proportion on an axis where they
// do not fit in the rectangle.
Vec4 FittedBorders(const Image& image, const Rect& rect) {
    Vec4 border = image.sprite()->border() * image.unitsPerPixel();
    const float across = border.x + border.z, up = border.y + border.w;
    // Borders of 40 and 20 in a width of 30 become 20 and 10; both are scaled by the sum taken
    // before either changed.
    if (across != 0 && across > rect.width) border.x *= rect.width / across, border.z *= rect.width / across;
    if (up != 0 && up > rect.height) border.y *= rect.height / up, border.w *= rect.height / up;
    return border;
}

bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

// Moves a sliced mesh into the first half (the left one, the upper one, or both), borders keeping their size while
// both fit into the half and sharing it equally when they do not.
void SqueezeSliced(std::vector<Vertex>& list, const Rect& rect, const Vec4& border, bool alongX, bool alongY) {
    const float w = rect.width, h = rect.height;
    const Vec2 c = rect.center();
    const float sx = w / 2 - border.x - border.z, sy = h / 2 - border.y - border.w;
    for (Vertex& vertex : list) {
        float& x = vertex.position.x;
        float& y = vertex.position.y;
        if (alongX) {
            if (sx >= 0) {
                // With the pivot in the centre, width 200 and borders of 20, the columns -100,
                // -80, 80, 100 become -100, -80, -20, 0: the middle shrinks and the borders keep
                // their 20.
                if (x > c.x) x += rect.x;
            } else if (Near(x, w / 2)) {
                x = 0;
            } else if (x <= c.x) {
                // Each border gives up half of what is lacking: a width of 100 with borders of 30
                // lacks 10, so the columns -50, -20, 20, 50 become -50, -25, -25, 0, and the empty
                // middle is dropped below.
                if (x > rect.x) x += sx / 2;
            } else {
                x += rect.x - sx / 2;
            }
        }
        if (alongY) {
            // The top edge stays, as the left one does along x.
            if (sy >= 0) {
                if (y < c.y) y -= rect.y;
            } else if (Near(y, -h / 2)) {
                y = 0;
            } else if (y >= c.y) {
                if (y < rect.max().y) y -= sy / 2;
            } else {
                y += sy / 2 - rect.y;
            }
        }
    }
    // Triangles that the move collapsed go: the last triangle takes the place of each, which is tested again.
    size_t count = list.size() - list.size() % 3;
    for (size_t at = 0; at + 3 <= count;) {
        const Vec3 &a = list[at].position, &b = list[at + 1].position, &d = list[at + 2].position;
        if (a == b || b == d || a == d) {
            count -= 3;
            for (size_t k = 0; k < 3; ++k) list[at + k] = list[count + k];
        } else {
            at += 3;
        }
    }
    // Cuts off the dropped triangles and also one or two stray vertices past the last whole
    // triangle.
    list.resize(count);
}

}  // namespace

void Mirror::ModifyMesh(VertexHelper& mesh) {
    auto* graphic = node()->GetComponent<Graphic>();
    if (!graphic) return;
    auto* image = dynamic_cast<Image*>(graphic);
    // A graphic that is no Image counts as simple, so `sliced` and `tiled` imply a non-null image,
    // which the code below relies on.
    const ImageType kind = image ? image->type() : ImageType::Simple;
    if (kind == ImageType::Filled) return;
    const bool sliced = kind == ImageType::Sliced && image->sprite() && image->sprite()->border() != Vec4(0);
    const bool tiled = kind == ImageType::Tiled;
    if (tiled && !image->sprite()) return;
    std::vector<uint32_t>& indices = mesh.indices();
    if (indices.size() > static_cast<size_t>(MAX_VERTICES) || mesh.vertices().empty()) return;

    // As a plain triangle list in one list that serves every rebuild, squeezed into the first half, then the copies.
    static std::vector<Vertex> list = [] {
        std::vector<Vertex> made;
        made.reserve(16);
        return made;
    }();
    // Clearing keeps the capacity for the next rebuild. The list is shared by every Mirror, so two
    // calls must not overlap.
    list.clear();
    // One vertex per index, so that triangles sharing a corner can be moved, dropped and copied on
    // their own. An index out of range takes the last vertex.
    for (uint32_t index : indices) list.push_back(mesh.vertices()[std::min<size_t>(index, mesh.vertices().size() - 1)]);
    const Rect rect = graphic->GetPixelAdjustedRect();
    const Vec2 c = rect.center();
    const bool alongX = _MirrorType != MirrorType::Vertical;
    const bool alongY = _MirrorType != MirrorType::Horizontal;
    if (sliced) {
        SqueezeSliced(list, rect, FittedBorders(*image, rect), alongX, alongY);
    } else {
        for (Vertex& vertex : list) {
            if (tiled) {
                if (alongX) vertex.position.x += rect.x;
                if (alongY) vertex.position.y -= rect.y;
            } else {
                // With the pivot in the centre, x from -100 to 100 becomes -100 to 0, and y from
                // -50 to 50 becomes 0 to 50.
                if (alongX) vertex.position.x = (rect.x + vertex.position.x) / 2;
                if (alongY) vertex.position.y = (vertex.position.y - rect.y) / 2;
            }
        }
    }
    const size_t n = list.size();
    list.reserve(n + (_MirrorType == MirrorType::Quarter ? 3 * n : n));
    const float factor = tiled ? 4.0f : 2.0f;
    const auto copies = [&](size_t count, int axis) {
        for (size_t k = 0; k < count; ++k) {
            // A simple or sliced mesh is copied from the last vertex back, which keeps the triangles' winding.
            Vertex copy = list[tiled ? k : count - 1 - k];
            copy.position[axis] = factor * c[axis] - copy.position[axis];
            list.push_back(copy);
        }
    };
    if (alongX) copies(n, 0);
    // The count is read after the x pass, so its copies are mirrored too: for Quarter 6 vertices
    // become 12, then 24, the 4n reserved above.
    if (alongY) copies(list.size(), 1);
    mesh.vertices().assign(list.begin(), list.end());
    indices.resize(list.size());
    for (size_t at = 0; at < indices.size(); ++at) indices[at] = static_cast<uint32_t>(at);
}

}  // namespace stage
