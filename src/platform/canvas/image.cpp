/*
 * Builds the meshes and picks the textures of two canvas graphics, one drawing a sprite and one a
 * plain texture. Setters store a value and mark vertices, material or both dirty; the mesh is made
 * later in OnPopulateMesh, from the pixel-adjusted rectangle and the fields as they then stand.
 * For a sprite the image type chooses the builder: one quad, a grid of three by three parts, or a
 * cut or fan for a partial fill. Texture coordinates start from the sprite's rectangle in its
 * texture, so position and picture are cut by the same shares.
 */
#include "platform/canvas/image.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/render/missing.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/util/format.h"

namespace stage {
namespace {

/// Cuts [from, to] into pieces of `tile` from `from` on, each with its share of [uvFrom, uvTo]; one piece when
/// `tile` is not positive. At most `limit` pieces: the tile grows to fit.
template <class Emit>
void Span(float from, float to, float tile, float uvFrom, float uvTo, Emit emit) {
    const float length = to - from;
    // Written as negated comparisons so that a NaN tile or length also ends in the single piece
    // and never reaches the loop.
    if (!(tile > 1e-4f) || !(length > tile)) {
        // A span shorter than its tile shows only that part of the picture: length 30 with tile 40
        // takes 0.75 of the texture range. A tile of 0 means stretching, with the whole range.
        const float share = tile > 1e-4f ? std::clamp(length / tile, 0.f, 1.f) : 1.f;
        emit(from, to, uvFrom, uvFrom + (uvTo - uvFrom) * share);
        return;
    }
    constexpr float LIMIT = 128;
    tile = std::max(tile, length / LIMIT);
    // From 0 to 100 with tile 40 the pieces are 0 to 40, 40 to 80 and 80 to 100, the last with
    // half the texture range. The small margin keeps rounding in `at` from adding a sliver at the
    // end.
    for (float at = from; at < to - 1e-4f; at += tile) {
        const float end = std::min(at + tile, to);
        emit(at, end, uvFrom, uvFrom + (uvTo - uvFrom) * (end - at) / tile);
    }
}

float SafeRatio(float value, float over) {
    return std::abs(over) > 1e-12f ? value / over : 0.f;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(ImageType type) {
    _SetVertexField(_type, type);
}

void Image::SetPreserveAspect(bool preserve) {
    _SetVertexField(_preserveAspect, preserve);
}

void Image::SetFillCenter(bool fill) {
    _SetVertexField(_fillCenter, fill);
}

// The origin returns to 0 because its numbers mean different sides or corners under each method.
// Set the method first and the origin after it, or the origin is lost.
void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    _fillOrigin = 0;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping alone would let NaN through, so non-finite input becomes 0; that includes positive
    // infinity, which does not become 1.
    _SetVertexField(_fillAmount, std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f);
}

void Image::SetFillClockwise(bool clockwise) {
    _SetVertexField(_fillClockwise, clockwise);
}

void Image::SetFillOrigin(int origin) {
    _SetVertexField(_fillOrigin, origin);
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    _SetVertexField(_pixelsPerUnitMultiplier, multiplier);
}

void Image::SetAlphaTexture(std::shared_ptr<Texture> texture) {
    if (texture == _alphaTexture) return;
    _alphaTexture = std::move(texture);
    SetMaterialDirty();
}

// A scaler on the root canvas's node takes precedence over the canvas's own reference, and 100
// stands in without a canvas. With reference 100, a sprite of 50 pixels per unit and multiplier 1,
// a pixel covers 2 units; multiplier 2 makes it 1. A zero, negative or non-finite result falls
// back to 1, so sizes built on it keep their sign.
float Image::unitsPerPixel() const {
    float reference = 100;
    if (const Canvas* found = canvas()) {
        reference = found->rootCanvas()->referencePixelsPerUnit;
        if (const auto* scaler = found->rootCanvas()->node()->GetComponent<CanvasScaler>()) {
            reference = scaler->referencePixelsPerUnit;
        }
    }
    const float spritePixels = _sprite ? _sprite->pixelsPerUnit() : 100.f;
    const float units = SafeRatio(reference, spritePixels * _pixelsPerUnitMultiplier);
    return std::isfinite(units) && units > 0 ? units : 1.f;
}

// The result is a plain pointer without ownership: it lasts only while something else holds the
// texture.
Texture* Image::mainTexture() const {
    if (_sprite) {
        if (!_sprite->hasTexture()) {
            LogMissingOnce(Format("Image {0}: its sprite {1} has no texture; drawn as the placeholder", node()->name(),
                                  _sprite->name()));
        }
        return _sprite->texture().get();
    }
    if (auto texture = material()->mainTexture()) return texture.get();
    return Texture::White().get();
}

const PropertyBlock* Image::propertyBlock() const {
    if (!_alphaTexture) return nullptr;
    static const int ID_ALPHA_TEX = PropertyToID("_AlphaTex");
    // The block is brought up to date when asked for, not in the setter, so a texture written
    // straight into the field is picked up too.
    if (_block.GetTexture(ID_ALPHA_TEX) != _alphaTexture) _block.SetTexture(ID_ALPHA_TEX, _alphaTexture);
    return &_block;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!_sprite || !rect) return;
    // Both anchors at one point leave the size delta as the whole size: a sprite of 64 by 32
    // pixels at 2 units a pixel becomes 128 by 64.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(_sprite->rect().size() * unitsPerPixel());
}

Vec4 Image::_uv() const {
    return _sprite ? _sprite->uvRect() : Vec4(0, 0, 1, 1);
}

Rect Image::_Fitted(Rect area) const {
    if (!_preserveAspect || !_sprite || _sprite->rect().height <= 0 || area.height <= 0) return area;
    const float spriteRatio = _sprite->rect().width / _sprite->rect().height;
    const float areaRatio = area.width / area.height;
    const RectTransform* rect = rectTransform();
    const Vec2 pivot = rect ? rect->pivot() : Vec2(0.5f);
    // The sprite is wider than the area, so width decides and height shrinks. A 200 by 100 sprite
    // in a 100 by 100 area gets height 50, and pivot.y 0.5 moves it up by 25; the other branch
    // does the same across.
    if (spriteRatio > areaRatio) {
        const float height = area.width / spriteRatio;
        area.y += (area.height - height) * pivot.y;
        area.height = height;
    } else {
        const float width = area.height * spriteRatio;
        area.x += (area.width - width) * pivot.x;
        area.width = width;
    }
    return area;
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
    const Rect area = GetPixelAdjustedRect();
    // Only Simple and Filled respect the preserved aspect; the two bordered types take the full
    // area.
    switch (_type) {
        case ImageType::Simple:
            _Simple(mesh, _Fitted(area));
            break;
        case ImageType::Sliced:
            _Sliced(mesh, area);
            break;
        case ImageType::Tiled:
            _Tiled(mesh, area);
            break;
        case ImageType::Filled:
            _Filled(mesh, _Fitted(area));
            break;
    }
}

void Image::_Simple(VertexHelper& mesh, Rect area) const {
    const Vec4 uv = _uv();
    mesh.AddRect(area.min(), area.max(), {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, _vertexColor());
}

void Image::_Sliced(VertexHelper& mesh, Rect area) const {
    // Shares the grid of parts with Tiled, which reads `_type` to decide whether the middle parts
    // repeat or stretch.
    _Tiled(mesh, area);
}

void Image::_Tiled(VertexHelper& mesh, Rect area) const {
    if (!_sprite) return _Simple(mesh, area);
    const Vec4 border = glm::max(_sprite->border(), Vec4(0));
    const Vec2 texture(_sprite->texture()->size());
    const Vec4 uv = _uv();
    const float units = unitsPerPixel();
    // Left, bottom, right, top in canvas units; shrunk in proportion where they do not fit.
    Vec4 edge = border * units;
    // Both sums are taken before any edge changes, so opposite borders shrink by one factor.
    // Borders of 30 and 30 in a width of 40 become 20 and 20, and the middle column vanishes.
    const float across = edge.x + edge.z, up = edge.y + edge.w;
    if (across > area.width && across > 0) edge.x *= area.width / across, edge.z *= area.width / across;
    if (up > area.height && up > 0) edge.y *= area.height / up, edge.w *= area.height / up;
    const float xs[4] = {area.x, area.x + edge.x, area.max().x - edge.z, area.max().x};
    const float ys[4] = {area.y, area.y + edge.y, area.max().y - edge.w, area.max().y};
    // Texture cuts use the unshrunk border in pixels, so a border that had to shrink on screen is
    // squeezed rather than cropped.
    const float us[4] = {uv.x, uv.x + SafeRatio(border.x, texture.x), uv.x + uv.z - SafeRatio(border.z, texture.x),
                         uv.x + uv.z};
    const float vs[4] = {uv.y, uv.y + SafeRatio(border.y, texture.y), uv.y + uv.w - SafeRatio(border.w, texture.y),
                         uv.y + uv.w};
    const bool tiled = _type == ImageType::Tiled;
    // One tile is the sprite without its borders: 64 pixels with borders of 16 on both sides
    // repeat every 32 pixels, times the units a pixel.
    const Vec2 tile = (_sprite->rect().size() - Vec2(border.x + border.z, border.y + border.w)) * units;
    const Rgba8 color = _vertexColor();
    for (int row = 0; row < 3; ++row) {
        if (ys[row + 1] - ys[row] <= 0) continue;
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] - xs[column] <= 0) continue;
            if (row == 1 && column == 1 && !_fillCenter) continue;
            // Only the middle column repeats across and only the middle row repeats upwards, so
            // corners stay single pieces and edges repeat along their length. A tile of 0 makes
            // Span stretch.
            const float tileX = tiled && column == 1 ? tile.x : 0;
            const float tileY = tiled && row == 1 ? tile.y : 0;
            Span(ys[row], ys[row + 1], tileY, vs[row], vs[row + 1], [&](float y0, float y1, float v0, float v1) {
                Span(xs[column], xs[column + 1], tileX, us[column], us[column + 1],
                     [&](float x0, float x1, float u0, float u1) {
                         mesh.AddRect({x0, y0}, {x1, y1}, {u0, v0}, {u1, v1}, color);
                     });
            });
        }
    }
}

void Image::_Filled(VertexHelper& mesh, Rect area) const {
    // An empty fill adds no vertices, and the size tests also protect the divisions in `uvAt`.
    if (_fillAmount <= 0 || area.width <= 0 || area.height <= 0) return;
    const Vec4 uv = _uv();
    const Rgba8 color = _vertexColor();
    const float amount = _fillAmount;
    const Vec2 low = area.min(), high = area.max();
    const auto uvAt = [&](Vec2 point) {
        return Vec2(uv.x + uv.z * (point.x - low.x) / area.width, uv.y + uv.w * (point.y - low.y) / area.height);
    };
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 from = low, to = high;
        // Origin 1 keeps the high end: width 100 at amount 0.25 draws from 75 to 100. Other values
        // keep the low end.
        if (_fillOrigin == 1) {
            from[axis] = high[axis] - (high[axis] - low[axis]) * amount;
        } else {
            to[axis] = low[axis] + (high[axis] - low[axis]) * amount;
        }
        mesh.AddRect(from, to, uvAt(from), uvAt(to), color);
        return;
    }
    // A fan about the centre of the turn, from the start direction through the corners that the sweep passes.
    const Vec2 centre = area.center();
    Vec2 pivot = centre;
    float start = 0, range = 360;
    // The mask keeps the index within the four-entry tables whatever integer was set.
    const int origin = _fillOrigin & 3;
    if (_fillMethod == FillMethod::Radial90) {
        // Degrees count anticlockwise from the right. Each start is the edge from which a quarter
        // turn anticlockwise sweeps the inside of the rectangle, such as 0 to 90 from the lower
        // left corner.
        static constexpr float CORNER_START[4] = {0, -90, 180, 90};
        pivot = origin == 0 ? low : origin == 1 ? Vec2(low.x, high.y) : origin == 2 ? high : Vec2(high.x, low.y);
        start = CORNER_START[origin];
        range = 90;
    } else if (_fillMethod == FillMethod::Radial180) {
        static constexpr float EDGE_START[4] = {0, -90, 180, 90};
        pivot = origin == 0   ? Vec2(centre.x, low.y)
                : origin == 1 ? Vec2(low.x, centre.y)
                : origin == 2 ? Vec2(centre.x, high.y)
                              : Vec2(high.x, centre.y);
        start = EDGE_START[origin];
        range = 180;
    } else {
        static constexpr float CENTRE_START[4] = {-90, 0, 90, 180};
        start = CENTRE_START[origin];
    }
    float sweep = range * amount;
    if (_fillClockwise) {
        // A clockwise quarter or half turn begins at the far end of its range and runs back: 0 to
        // 90 at half amount covers 90 down to 45. A full circle keeps its start, since both
        // directions share it.
        if (range < 360) start += range;
        sweep = -sweep;
    }
    // Follows the direction from the pivot to the nearest side it meets. Components near zero are
    // skipped: the cosine of 90 degrees comes out as a tiny negative number, and with the pivot on
    // the left side it would give reach 0 and collapse the point onto the pivot.
    const auto edgeAt = [&](float degrees) {
        const Vec2 direction(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        float reach = 1e30f;
        for (int axis = 0; axis < 2; ++axis) {
            if (direction[axis] > 1e-6f) reach = std::min(reach, (high[axis] - pivot[axis]) / direction[axis]);
            if (direction[axis] < -1e-6f) reach = std::min(reach, (low[axis] - pivot[axis]) / direction[axis]);
        }
        return pivot + direction * std::max(reach, 0.f);
    };
    struct Turn {
        float at;
        Vec2 point;
    };
    // Room for the start, at most four corners and the end.
    Turn turns[6];
    int count = 0;
    turns[count++] = {0, edgeAt(start)};
    for (Vec2 corner : {low, Vec2(low.x, high.y), high, Vec2(high.x, low.y)}) {
        if (glm::distance(corner, pivot) < 1e-5f) continue;
        const Vec2 offset = corner - pivot;
        float relative = (glm::degrees(std::atan2(offset.y, offset.x)) - start) * (sweep < 0 ? -1.f : 1.f);
        // Brings the angle into 0 to 360 along the turn, since fmod keeps the sign: -45 becomes
        // 315. A corner on the start or end ray is then left out, as `edgeAt` already gives that
        // point.
        relative = std::fmod(std::fmod(relative, 360.f) + 360.f, 360.f);
        if (relative > 1e-3f && relative < std::abs(sweep) - 1e-3f) turns[count++] = {relative, corner};
    }
    // The start stays in slot 0, so sorting begins behind it. For a square turning clockwise from
    // the top at half amount, the corners come at 45 and 135 degrees, upper right before lower
    // right.
    for (int sorted = 2; sorted < count; ++sorted) {  // at most four corners: in order of the turn
        for (int at = sorted; at > 1 && turns[at].at < turns[at - 1].at; --at) std::swap(turns[at], turns[at - 1]);
    }
    turns[count++] = {std::abs(sweep), edgeAt(start + sweep)};
    const int first = mesh.currentVertCount();
    mesh.AddVert({pivot, 0}, color, uvAt(pivot));
    for (int index = 0; index < count; ++index) mesh.AddVert({turns[index].point, 0}, color, uvAt(turns[index].point));
    // The pivot is vertex `first` and turn k is `first + 1 + k`, so `count` outline points make
    // `count - 1` triangles.
    for (int index = 1; index < count; ++index) mesh.AddTriangle(first, first + index, first + index + 1);
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUVRect(const Rect& uvRect) {
    _SetVertexField(_uvRect, uvRect);
}

Texture* RawImage::mainTexture() const {
    if (_texture) return _texture.get();
    if (auto texture = material()->mainTexture()) return texture.get();
    return Texture::White().get();
}

void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!_texture || !rect) return;
    rect->SetAnchorMax(rect->anchorMin());
    // Texture pixels count as canvas units directly, without pixels per unit: 256 by 128 with a UV
    // size of 0.5 by 1 gives 128 by 128.
    rect->SetSizeDelta(glm::round(Vec2(_texture->size()) * _uvRect.size()));
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) {
    const Rect area = GetPixelAdjustedRect();
    mesh.AddRect(area.min(), area.max(), _uvRect.min(), _uvRect.max(), _vertexColor());
}

STAGE_COMPONENT(Image);
STAGE_COMPONENT(RawImage);

}  // namespace stage
