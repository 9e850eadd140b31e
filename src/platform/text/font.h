#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/render/render_device.h"

namespace stage {

/// A glyph drawn at one pixel size: coverage as alpha over white, placed from the pen by `bearing` (left, top).
struct GlyphBitmap {
    Pixels pixels;
    Vec2i bearing{0, 0};
};

/// Vertical measures of a font at one pixel size, in pixels: ascender above and descender below the baseline (the
/// descender is negative), and the distance between two baselines.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

struct FontFace;

/// A TrueType or OpenType font, asset kinds "ttf" and "otf" (a collection gives its first face). Fonts are shaped and
/// drawn at any pixel size. Glyphs that a font lacks are taken from the fallbacks, in order. Main thread only.
class Font : public Asset {
public:
    /// Throws AssetError naming `place` for bytes that are no font.
    static std::shared_ptr<Font> FromBytes(Bytes bytes, std::string_view place, int faceIndex = 0);
    /// Throws Error naming the file.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& path, int faceIndex = 0);

    /// The fonts asked for glyphs that a text's own font lacks: by default the system's Latin and Chinese fonts, when
    /// installed.
    static const std::vector<std::shared_ptr<Font>>& Fallbacks();
    static void SetFallbacks(std::vector<std::shared_ptr<Font>> fonts);
    /// The first system font that can be opened, or null: what serves where a packaged font is asked for by a name
    /// that nothing loaded.
    static std::shared_ptr<Font> Default();
    /// The font last loaded under `name`, or else any open font (the default), or null when there is none.
    static std::shared_ptr<Font> Named(std::string_view name);

    ~Font() override;

    bool HasGlyph(char32_t codepoint) const;
    FontMetrics Metrics(int pixelSize) const;
    /// Empty when the glyph draws nothing (a space) or the size is not within 1 to 2048.
    GlyphBitmap Render(uint32_t glyph, int pixelSize) const;
    /// For the shaper: the face as HarfBuzz takes it.
    FontFace& face() const { return *_face; }
    /// Never reused within a run, unlike an address.
    uint32_t id() const { return _id; }

private:
    Font() = default;

    std::unique_ptr<FontFace> _face;
    uint32_t _id = 0;
};

}  // namespace stage
