/*
 * Keeps each picture in memory and copies it to the graphics device when deviceTexture is first
 * asked for it. An id counts only together with the device generation that it was made under;
 * after a new device the next call uploads again from the kept pixels. PNG assets come in through
 * LoadPng and DecodePicture, and SavePng writes pixels back out.
 */
#include "platform/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/render/graphics.h"
#include "platform/render/missing.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {

Texture::Texture(Pixels pixels, TextureFilter filter, TextureWrap wrap)
    : _pixels(std::move(pixels)), _filter(filter), _wrap(wrap) {}

Texture::~Texture() {
    _Release();
}

const std::shared_ptr<Texture>& Texture::Placeholder() {
    // Allocated and never freed, so that no destructor runs at exit, when the device may be gone.
    // Squares are 4 pixels wide: (0, 0) sums to 0 and is magenta, (4, 0) to 1 and is black.
    static const auto& placeholder = *new std::shared_ptr<Texture>([] {
        Pixels pixels({8, 8});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                pixels.Set(x, y, (x / 4 + y / 4) % 2 ? Rgba8{0, 0, 0, 255} : Rgba8{255, 0, 255});
        }
        auto texture = std::make_shared<Texture>(std::move(pixels), TextureFilter::Point, TextureWrap::Repeat);
        texture->SetName("Placeholder");
        return texture;
    }());
    return placeholder;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto& white = *new std::shared_ptr<Texture>([] {
        auto texture = std::make_shared<Texture>(Pixels({4, 4}), TextureFilter::Point);
        texture->SetName("White");
        return texture;
    }());
    return white;
}

RenderTexture::RenderTexture(Vec2i size) : Texture(Pixels(glm::max(size, Vec2i(1)), Rgba8{0, 0, 0, 0})) {}

void Texture::SetPixels(Vec2i offset, const Pixels& part) {
    const Vec2i low = glm::max(offset, Vec2i(0));
    // Clips the part to the picture: a 4 × 4 part at offset (-2, 0) on an 8 × 8 picture leaves x 0
    // to 1, read from the part's columns 2 and 3. `cut` packs just those pixels for the device.
    const Vec2i high = glm::min(offset + part.size, _pixels.size);
    if (high.x <= low.x || high.y <= low.y) return;
    Pixels cut(high - low);
    for (int y = low.y; y < high.y; ++y) {
        for (int x = low.x; x < high.x; ++x) {
            const Rgba8 color = part.At(x - offset.x, y - offset.y);
            _pixels.Set(x, y, color);
            cut.Set(x - low.x, y - low.y, color);
        }
    }
    // A picture not yet on this device needs no update: its first upload takes the changed pixels.
    if (_texture && _deviceGeneration == Graphics::deviceGeneration()) {
        Graphics::device().UpdateTexture(_texture, low, cut.size, cut.rgba.data());
    }
}

TextureId Texture::deviceTexture() {
    if (_texture && _deviceGeneration == Graphics::deviceGeneration()) return _texture;
    _deviceGeneration = Graphics::deviceGeneration();
    // A picture without pixels uploads the white one's under its own id, with its own filter and
    // wrap.
    const Pixels& upload = _pixels.size.x > 0 && _pixels.size.y > 0 ? _pixels : White()->pixels();
    try {
        _texture = Graphics::device().CreateTexture(upload.size, upload.rgba.data(), _filter, _wrap);
    } catch (const Error& failure) {
        // The placeholder has nothing to fall back on: without this it would call itself without
        // end.
        if (this == Placeholder().get()) throw;
        LogMissingOnce(Format("the picture \"{0}\" is drawn as the placeholder: {1}", name(), failure.what()));
        // The old id may come from an earlier device, while the generation is already the new one;
        // left in place, it would pass for a current texture. With 0, the next call tries the
        // upload again.
        _texture = 0;
        return Placeholder()->deviceTexture();
    }
    return _texture;
}

void Texture::SetWrap(TextureWrap wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    // The device learns the wrap only in CreateTexture, so the copy is dropped and the next
    // deviceTexture makes another.
    _Release();
}

void Texture::_Release() {
    // An id from an earlier generation is only forgotten, since on the new device the same number
    // may name another texture. A texture that was never uploaded does not touch Graphics at all.
    if (_texture && _deviceGeneration == Graphics::deviceGeneration()) Graphics::device().DestroyTexture(_texture);
    _texture = 0;
}

Pixels DecodePicture(std::string_view bytes, std::string_view place, PictureType type) {
    const bool svg = type == PictureType::Svg;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 after the stream leaves closing it to this function. Empty input gives no stream and
    // ends in the AssetError below.
    SDL_Surface* decoded = !stream ? nullptr
                           : svg   ? IMG_LoadSizedSVG_RW(stream, 0, 0)
                                   : IMG_LoadTyped_RW(stream, 0, "PNG");
    if (stream) SDL_RWclose(stream);
    if (!decoded) {
        throw AssetError(Format("{0}: expected {1} picture: {2}", place, svg ? "an SVG" : "a PNG", IMG_GetError()));
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!converted) throw AssetError(Format("{0}: the picture cannot be read as RGBA: {1}", place, SDL_GetError()));
    Pixels pixels({converted->w, converted->h});
    SDL_LockSurface(converted);
    const size_t row = static_cast<size_t>(converted->w) * 4;
    for (int y = 0; y < converted->h; ++y) {
        // Rows are copied one by one because SDL may pad them: the pitch can exceed four bytes a
        // pixel.
        const auto* source = static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y * converted->pitch);
        std::copy_n(source, row, pixels.rgba.data() + row * static_cast<size_t>(y));
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return pixels;
}

void SavePng(const Pixels& pixels, const std::filesystem::path& path) {
    // SDL takes a mutable pointer and does not copy the pixels, so this copy must outlive the
    // surface.
    auto rows = pixels.rgba;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), pixels.size.x, pixels.size.y, 32,
                                                              pixels.size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface || pixels.size.x <= 0 || pixels.size.y <= 0) {
        if (surface) SDL_FreeSurface(surface);
        throw Error(Format("{0}: there is no picture to write", path.string()));
    }
    const int failed = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (failed) throw Error(Format("{0}: the picture cannot be written: {1}", path.string(), IMG_GetError()));
}

namespace {

AssetPtr LoadPng(const AssetSource& source) {
    return std::make_shared<Texture>(DecodePicture(source.bytes, source.place));
}

const AssetKindRegistration png("png", LoadPng);

}  // namespace

}  // namespace stage
