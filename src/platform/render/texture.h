#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/render/render_device.h"

namespace stage {

/// A picture that drawing samples. It keeps its pixels, so that its size is known and it can be drawn again on a new
/// device, and reaches the device when first drawn. Asset kind "png". Main thread only.
class Texture : public Asset {
public:
    explicit Texture(Pixels pixels, TextureFilter filter = TextureFilter::Bilinear,
                     TextureWrap wrap = TextureWrap::Clamp);
    ~Texture() override;

    /// The stand-in for a texture that cannot be had: magenta and black squares, so that it shows.
    static const std::shared_ptr<Texture>& Placeholder();
    /// Opaque white, 4 × 4 pixels: what a material without a texture samples.
    static const std::shared_ptr<Texture>& White();

    Vec2i size() const { return _pixels.size; }
    int width() const { return _pixels.size.x; }
    int height() const { return _pixels.size.y; }
    const Pixels& pixels() const { return _pixels; }
    TextureFilter filter() const { return _filter; }
    TextureWrap wrap() const { return _wrap; }
    /// Samples outside 0 to 1 from now on as `wrap` says; the picture reaches the device again (a render texture's
    /// drawing is lost with it).
    void SetWrap(TextureWrap wrap);

    /// Replaces a part of the picture, `offset` from the top left; outside pixels are cut off.
    void SetPixels(Vec2i offset, const Pixels& part);

    /// The picture on the current device, uploaded on first use and again after a new device. A picture that the
    /// device cannot take is logged once and gives the placeholder's.
    TextureId deviceTexture();

private:
    void _Release();

    Pixels _pixels;
    TextureFilter _filter;
    TextureWrap _wrap;
    TextureId _texture = 0;
    uint32_t _deviceGeneration = 0;
};

/// A texture that a camera draws into (Camera::targetTexture), shown by graphics like any other: a window's preview
/// of a model is a camera drawing into one and a raw image showing it. It starts transparent black; what is drawn
/// lives on the device alone, so `pixels` stay blank and a new device starts it blank again. Sizes below one pixel
/// count as one.
class RenderTexture : public Texture {
public:
    explicit RenderTexture(Vec2i size);
};

enum class PictureType { Png, Svg };

/// Decodes a picture; an SVG is rasterised at the size that it declares. Throws AssetError naming `place`.
Pixels DecodePicture(std::string_view bytes, std::string_view place, PictureType type = PictureType::Png);
/// Writes a PNG file. Throws Error naming the file.
void SavePng(const Pixels& pixels, const std::filesystem::path& path);

}  // namespace stage
