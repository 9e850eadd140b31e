/*
 * Builds sprites as rectangles of a texture, converts those rectangles to texture coordinates, and
 * loads sprite fields from JSON. A field may refer to a plain texture, in which case Whole
 * supplies one sprite covering it, shared for as long as someone holds it.
 */
#include "platform/render/sprite.h"

#include <unordered_map>

#include "platform/util/immortal.h"

namespace stage {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      // A zero or negative density would give infinite sizes; one pixel a unit is harmless.
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 1),
      _border(glm::max(border, Vec4(0))) {}

std::shared_ptr<Sprite> Sprite::Whole(const std::shared_ptr<Texture>& texture) {
    // Keyed by the texture, held weakly both ways: the sprite holds its texture, and lives while someone draws it.
    auto& wholes = Immortal<std::unordered_map<const Texture*, std::weak_ptr<Sprite>>>();
    // Without a texture there is no key, so each call makes a new 1 by 1 sprite.
    if (!texture) return std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
    if (auto found = wholes.find(texture.get()); found != wholes.end()) {
        if (auto sprite = found->second.lock(); sprite && sprite->_texture == texture) return sprite;
    }
    auto sprite = std::make_shared<Sprite>(texture, Rect{0, 0, float(texture->width()), float(texture->height())});
    sprite->SetName(texture->name());
    // Also overwrites an expired entry, including one left by a freed texture whose address this
    // one now has.
    wholes[texture.get()] = sprite;
    return sprite;
}

const std::shared_ptr<Texture>& Sprite::texture() const {
    return _texture ? _texture : Texture::Placeholder();
}

Vec4 Sprite::uvRect() const {
    // Avoids dividing by zero: with no usable size, the whole 0 to 1 range is given.
    if (!_texture || _texture->width() <= 0 || _texture->height() <= 0) return {0, 0, 1, 1};
    const Vec2 size(_texture->size());
    // A rectangle at (64, 0) of 32 by 32 in a 128 by 64 texture gives (0.5, 0, 0.25, 0.5).
    return {_rect.x / size.x, _rect.y / size.y, _rect.width / size.x, _rect.height / size.y};
}

void FieldCodec<std::shared_ptr<Sprite>>::Load(const Json& json, std::shared_ptr<Sprite>& value, FieldLoader& loader) {
    if (json.IsNull()) {
        value = nullptr;
        return;
    }
    const AssetPtr asset = LoadAssetReference(json, loader);
    // The assignment is intended: if the asset is no sprite, value is already null when the
    // texture is tried or the load fails.
    if ((value = AssetCast<Sprite>(asset))) return;
    if (auto texture = AssetCast<Texture>(asset)) {
        value = Sprite::Whole(texture);
        return;
    }
    loader.Fail("the asset " + json.Dump() + " is neither a sprite nor a picture");
}

}  // namespace stage
