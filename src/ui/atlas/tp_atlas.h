#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/field.h"
#include "platform/util/string_map.h"

namespace stage {

/// One named sprite of an atlas.
struct TPSpriteData {
    std::string name;
    std::shared_ptr<Sprite> sprite;
    /// The untrimmed size: width in bits 0-11, height in bits 12-23.
    int sourceSize = 0;

    /// (width, height) of the untrimmed sprite, each 0 to 4095.
    Vec2 GetSpriteSize() const { return _UncompressVector2(sourceSize); }
    static Vec2 _UncompressVector2(int num) {
        return {static_cast<float>(num & 0xFFF), static_cast<float>(_Rsh(num, 12) & 0xFFF)};
    }
    /// Arithmetic shift by `bits` mod 32.
    static int _Rsh(int num, int bits) { return num >> (bits & 31); }
    /// Packs a size as `sourceSize` keeps it; each part is clamped to 0 to 4095.
    static int CompressSize(int width, int height);
};

/// A sprite atlas: one texture, an optional separate alpha texture, and the named sprites cut from it. A language
/// variant has a name of its own (`atlasName`) and shares the base name (`orgAtlasName`) with the others.
///
/// Asset kind "atlas" ("Common.atlas.json"): {"texture": picture, "alphaTexture": picture or null, "atlasName",
/// "orgAtlasName", "atlasPath", "sprites": [{"name", "rect": [x, y, w, h], "pivot": [x, y], "border": [l, b, r, t],
/// "sourceSize": [w, h]}]}, pictures named as asset references are; rectangles in pixels from the lower left corner.
/// The packer writes them from folders of pictures. Main thread only.
class TPAtlas : public Asset, public std::enable_shared_from_this<TPAtlas> {
public:
    std::vector<TPSpriteData>& spriteList() { return _sprites; }
    const std::vector<TPSpriteData>& spriteList() const { return _sprites; }
    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    /// Replacing a texture that was set already shows the change on every image that uses this atlas.
    void SetMainTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& AlphaTexture() const { return _alphaTexture; }
    void SetAlphaTexture(std::shared_ptr<Texture> texture) { _alphaTexture = std::move(texture); }
    const std::string& atlasName() const { return _atlasName; }
    void SetAtlasName(std::string name) { _atlasName = std::move(name); }
    const std::string& orgAtlasName() const { return _orgAtlasName; }
    void SetOrgAtlasName(std::string name) { _orgAtlasName = std::move(name); }
    const std::string& atlasPath() const { return _atlasPath; }
    void SetAtlasPath(std::string path) { _atlasPath = std::move(path); }

    /// The sprite of exactly that name (case matters), or null. A pointer into the list: valid until it changes.
    const TPSpriteData* GetSpriteData(std::string_view name);
    /// Maps each name to its index again; a later sprite of the same name wins.
    void MarkSpriteListAsChanged();
    std::shared_ptr<Sprite> GetSprite(std::string_view name);
    /// With no `match`, every non-empty name; else the one name equal to it ignoring case; else every name that holds
    /// each blank-separated word of it, ignoring case. In list order.
    std::vector<std::string> GetListOfSprites(std::string_view match) const;

    /// Both exist and are the same atlas.
    static bool CheckIfRelated(const TPAtlas* a, const TPAtlas* b) { return a && b && a == b; }
    bool References(const TPAtlas* atlas) const { return atlas == this; }
    /// Shows this atlas again on every active image that uses it or its texture.
    void MarkAsChanged();
    /// The same main texture.
    bool Equals(const TPAtlas* other) const { return other && other->_mainTexture == _mainTexture; }

private:
    std::vector<TPSpriteData> _sprites;
    std::shared_ptr<Texture> _mainTexture;
    std::shared_ptr<Texture> _alphaTexture;
    std::string _atlasName;
    std::string _orgAtlasName;
    std::string _atlasPath;
    StringMap<int> mSpriteIndices;
};

/// In content files an atlas field names an atlas asset.
template <>
struct FieldCodec<std::shared_ptr<TPAtlas>> : PlainCopy<std::shared_ptr<TPAtlas>> {
    static void Load(const Json& json, std::shared_ptr<TPAtlas>& value, FieldLoader& loader);
};

/// Atlases of sprite renderers, cached by name for the whole run.
class TPAtlasMgr {
public:
    /// The cached atlas of that name (the path is no part of the key), else a synchronous load through the resource
    /// manager, cached when it succeeds. Null, silently, when there is none.
    static std::shared_ptr<TPAtlas> LoadAtlas(std::string_view atlasPath, std::string_view atlasName);
};

}  // namespace stage
