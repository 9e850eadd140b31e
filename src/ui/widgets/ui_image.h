#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/tween/tween_targets.h"
#include "platform/canvas/image.h"
#include "ui/atlas/ui_atlas_mgr.h"

namespace stage {

class Material;

/// The client's image: a sprite named within an atlas of the window manager's atlas manager, which counts the images
/// that hold each atlas. It remembers its colour before the first change, turns gray through the gray UI shader and
/// tells its listeners of every fill change.
class UIImage : public Image, public IAtlasImage, public ITweenImage {
public:
    static constexpr int FLAG_INIT = 1, FLAG_ATLAS_NOT_OWNED = 4, FLAG_COLOR_SAVED = 5, FLAG_GRAY = 6;
    static constexpr int SFLAG_NATIVE_SIZE = 4, SFLAG_RAYCAST = 5;

    // The atlas and the sprite.
    Component& atlasImageComponent() override { return *this; }
    const std::string& atlasName() const override { return _atlasName; }
    const std::shared_ptr<TPAtlas>& atlas() const override { return _atlas; }
    /// Another atlas takes its base name and, once initialised (or for none), clears the shown sprite.
    void SetAtlas(std::shared_ptr<TPAtlas> atlas) override;
    const std::string& spriteName() const override { return _spriteName; }
    /// Before the first use it only stores the name; then it shows that sprite of the atlas, or nothing with an error.
    void SetSpriteName(std::string_view name) override;
    bool isInit() const override { return IsFlag(FLAG_INIT); }
    bool isSetNativeSize() const { return IsSerializeFlag(SFLAG_NATIVE_SIZE); }
    bool isSetRaycast() const { return IsSerializeFlag(SFLAG_RAYCAST); }
    /// A simple image takes its sprite's untrimmed size from the atlas; others the engine's native size.
    void SetNativeSize() override;
    /// A simple image only: anchors collapse to the lower left one and the size is `size`.
    void SetOriginalSize(Vec2 size);
    Texture* mainTexture() const override { return Image::mainTexture(); }

    // Fill.
    float fillAmount() const override { return Image::fillAmount(); }
    /// Clamped; every fill listener runs after it.
    void SetFillAmount(float amount) override;
    void OnFillAmountUpdated(std::function<void()> listener) { _OnFillAmountUpdated.push_back(std::move(listener)); }
    /// The local point of the fill's moving edge for a filled image (horizontal, vertical or 360°), else zero.
    Vec3 GetFillAmountPos() const;

    // Colour and gray.
    void SetColor(const std::string& hex);
    void SetColor(const Color& color);
    void SetAlpha(float alpha);
    /// Back to the colour before the first change; nothing before one.
    void ResetColor();
    /// Gray through the shared gray material, or with a saturation above 0 through one of its own. Turning gray
    /// again while gray changes nothing.
    void SetGray(bool isGray, float saturation);
    bool isGray() const { return IsFlag(FLAG_GRAY); }

    // Tween targets.
    Color tweenColor() const override { return color(); }
    void SetTweenColor(const Color& color) override { Graphic::SetColor(color); }
    void SetTweenSprite(std::shared_ptr<Sprite> sprite) override { SetSprite(std::move(sprite)); }

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

protected:
    /// An image whose atlas or sprite could not be found draws nothing, not the plain rectangle of an image that
    /// names no sprite at all.
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void _InitAtlas();
    void _SaveColor();

    std::shared_ptr<TPAtlas> _atlas;
    std::string _atlasName;
    std::string _spriteName;
    bool _isSpriteMissing = false;
    std::vector<std::function<void()>> _OnFillAmountUpdated;
    Color _origColor{1, 1, 1, 1};
    /// The shared gray material, and one of its own for a saturation: never the same, so that a saturation of one
    /// image never reaches the others.
    std::shared_ptr<Material> _mat;
    std::shared_ptr<Material> _ownMat;

public:
    static constexpr auto FIELDS = std::tuple_cat(
        Image::FIELDS, std::tuple{Field("atlas", &UIImage::_atlas), Field("atlasName", &UIImage::_atlasName),
                                  Field("spriteName", &UIImage::_spriteName)});
};

}  // namespace stage
