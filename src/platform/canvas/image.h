#pragma once

#include <memory>

#include "platform/canvas/graphic.h"
#include "platform/render/sprite.h"
#include "platform/util/enum_names.h"

namespace stage {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
STAGE_ENUM_NAMES(ImageType, Simple, Sliced, Tiled, Filled);
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
STAGE_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

/// Where a fill starts, by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 about the corner
/// 0 lower left, 1 upper left, 2 upper right, 3 lower right; Radial180 about the middle of the edge 0 bottom, 1 left,
/// 2 top, 3 right; Radial360 about the centre, starting towards 0 bottom, 1 right, 2 top, 3 left.
namespace FillOrigin {
inline constexpr int LEFT = 0, RIGHT = 1, BOTTOM = 0, TOP = 1;
}

/// Draws a sprite over its rectangle:
/// - Simple: stretched over it (or fitted inside it with `preserveAspect`);
/// - Sliced: its borders kept at their size, the middle stretched (left out without `fillCenter`); borders larger
///   than the rectangle shrink in proportion;
/// - Tiled: repeated at its own size from the lower left corner, the borders kept as for Sliced;
/// - Filled: the part `fillAmount` (0 to 1) of it, cut along `fillMethod` from `fillOrigin`, turning clockwise or not.
/// Sprite pixels become canvas units by the canvas's reference pixels per unit over the sprite's pixels per unit,
/// over `pixelsPerUnitMultiplier`. Without a sprite it draws its colour over the rectangle; a sprite without a
/// texture draws the placeholder, told once. `alphaTexture` is handed to the shader as _AlphaTex, for atlases whose
/// alpha is a picture of its own.
class Image : public MaskableGraphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType type() const { return _type; }
    void SetType(ImageType type);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float fillAmount() const { return _fillAmount; }
    /// Clamped to 0 to 1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);
    const std::shared_ptr<Texture>& alphaTexture() const { return _alphaTexture; }
    void SetAlphaTexture(std::shared_ptr<Texture> texture);

    /// Canvas units a sprite pixel.
    float unitsPerPixel() const;
    /// The sprite's texture; the material's, or white, without a sprite.
    Texture* mainTexture() const override;
    const PropertyBlock* propertyBlock() const override;
    /// The sprite's rectangle in its texture.
    Vec4 spriteRect() const override { return _uv(); }
    /// The sprite's own size: anchors collapse to the lower left one.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void _Simple(VertexHelper& mesh, Rect area) const;
    void _Sliced(VertexHelper& mesh, Rect area) const;
    void _Tiled(VertexHelper& mesh, Rect area) const;
    void _Filled(VertexHelper& mesh, Rect area) const;
    /// The area that a sprite of fixed aspect takes in `area`, about the pivot.
    Rect _Fitted(Rect area) const;
    Vec4 _uv() const;

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    float _pixelsPerUnitMultiplier = 1;
    std::shared_ptr<Texture> _alphaTexture;
    mutable PropertyBlock _block;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        MaskableGraphic::FIELDS,
        std::tuple{Field("sprite", &Image::_sprite), Field("type", &Image::_type),
                   Field("preserveAspect", &Image::_preserveAspect), Field("fillCenter", &Image::_fillCenter),
                   Field("fillMethod", &Image::_fillMethod), Field("fillAmount", &Image::_fillAmount),
                   Field("fillClockwise", &Image::_fillClockwise), Field("fillOrigin", &Image::_fillOrigin),
                   Field("pixelsPerUnitMultiplier", &Image::_pixelsPerUnitMultiplier),
                   Field("alphaTexture", &Image::_alphaTexture)});
};

/// Draws a texture over its rectangle, its part `uvRect` (lower left u, v, width, height; may reach past 0 to 1,
/// where the texture's wrap decides). Without a texture it draws the material's, or its colour.
class RawImage : public MaskableGraphic {
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    const Rect& uvRect() const { return _uvRect; }
    void SetUVRect(const Rect& uvRect);

    Texture* mainTexture() const override;
    /// The texture's size times the UV rectangle's, rounded: anchors collapse to the lower left one.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS =
        std::tuple_cat(MaskableGraphic::FIELDS,
                       std::tuple{Field("texture", &RawImage::_texture), Field("uvRect", &RawImage::_uvRect)});
};

}  // namespace stage
