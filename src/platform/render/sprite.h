#pragma once

#include <memory>

#include "platform/assets/asset.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/render/texture.h"
#include "platform/scene/field.h"

namespace stage {

/// A rectangle of a texture, placed about a pivot, with borders for slicing. Shared like any asset. Main thread only.
class Sprite : public Asset {
public:
    /// `rect` in pixels of the texture, from its lower left corner; `pivot` from 0 to 1 across the rectangle; `border`
    /// in pixels: left, bottom, right, top. A null texture draws the placeholder.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           Vec4 border = Vec4(0));
    /// The whole texture, pivot in the centre. The texture keeps it, so each texture has one such sprite.
    static std::shared_ptr<Sprite> Whole(const std::shared_ptr<Texture>& texture);

    /// The texture to sample: the placeholder when there is none.
    const std::shared_ptr<Texture>& texture() const;
    bool hasTexture() const { return _texture != nullptr; }
    const Rect& rect() const { return _rect; }
    Vec2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const Vec4& border() const { return _border; }
    /// In world units: the rectangle over pixels a unit.
    Vec2 size() const { return _rect.size() / _pixelsPerUnit; }
    /// The rectangle in texture coordinates: (u, v) of the lower left corner, then width and height.
    Vec4 uvRect() const;

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
    Vec4 _border;
};

/// In content files a sprite field names a sprite, or a picture that is drawn whole.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> : PlainCopy<std::shared_ptr<Sprite>> {
    static void Load(const Json& json, std::shared_ptr<Sprite>& value, FieldLoader& loader);
};

}  // namespace stage
