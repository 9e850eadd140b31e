#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/math/rect.h"
#include "platform/render/texture.h"
#include "platform/text/font.h"

namespace stage {

/// A glyph of a font at a pixel size.
struct GlyphKey {
    uint32_t font = 0;
    uint32_t glyph = 0;
    int size = 0;
    bool operator==(const GlyphKey&) const = default;
};

/// Where a glyph lies on its page: the texture's part (u, v from the lower left, width, height) and the quad about
/// the pen, in pixels (left, top of the bitmap from the pen, y up; width, height). An empty size draws nothing.
struct GlyphSlot {
    Rect uv{0, 0, 0, 0};
    Rect quad{0, 0, 0, 0};
};

/// One texture of glyphs, filled shelf by shelf and never moved, so that a mesh made on it stays right.
class GlyphPage {
public:
    explicit GlyphPage(int side);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    int side() const { return _side; }
    /// Null when the glyph is not on it.
    const GlyphSlot* Find(const GlyphKey& key) const;
    /// Draws the glyph onto the page; false when there is no room left.
    bool Add(const GlyphKey& key, const Font& font);

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& key) const {
            return (static_cast<size_t>(key.font) * 0x9E3779B1u) ^ (static_cast<size_t>(key.glyph) << 12) ^
                   static_cast<size_t>(key.size);
        }
    };

    int _side;
    std::shared_ptr<Texture> _texture;
    std::unordered_map<GlyphKey, GlyphSlot, KeyHash> _slots;
    int _shelfTop = 0, _shelfHeight = 0, _penX = 0;
};

/// The pages that texts draw from. A text asks for all its glyphs at once and gets one page that holds them all:
/// the newest page, or, when that is full, a new one, twice as large as the last up to 2048 pixels a side, that the
/// glyphs are drawn onto afresh. Old pages live while a text draws from them. Main thread only.
class GlyphAtlas {
public:
    /// The page, and each glyph's slot in `slots`, in the order of `glyphs`. Glyphs that do not fit on the largest
    /// page alone get empty slots.
    static std::shared_ptr<GlyphPage> Place(std::span<const std::pair<const Font*, GlyphKey>> glyphs,
                                            std::vector<GlyphSlot>& slots);
    /// Pages made since the start of the run.
    static int pageCount();
};

}  // namespace stage
