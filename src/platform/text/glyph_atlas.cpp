/*
 * Packs rendered glyphs onto square textures and hands a text one page with the glyphs it asks
 * for. `Place` tries them on the current page, held in state that all texts share, and moves to a
 * new page while they do not fit. A page fills in shelves from the top down and remembers a slot
 * for each key. Pages have shared ownership, so one that is replaced here lives on while a text
 * still holds it.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>

#include "platform/util/immortal.h"

namespace stage {
namespace {

constexpr int FIRST_SIDE = 256;
constexpr int LARGEST_SIDE = 2048;
/// Empty pixels about each glyph, so that filtering never reaches a neighbour.
constexpr int PADDING = 1;

struct AtlasState {
    std::shared_ptr<GlyphPage> current;
    int pages = 0;
};

AtlasState& State() {
    return Immortal<AtlasState>();
}

}  // namespace

GlyphPage::GlyphPage(int side)
    : _side(side), _texture(std::make_shared<Texture>(Pixels({side, side}, {255, 255, 255, 0}))) {}

const GlyphSlot* GlyphPage::Find(const GlyphKey& key) const {
    const auto found = _slots.find(key);
    return found == _slots.end() ? nullptr : &found->second;
}

bool GlyphPage::Add(const GlyphKey& key, const Font& font) {
    if (Find(key)) return true;
    GlyphBitmap bitmap = font.Render(key.glyph, key.size);
    const Vec2i size = bitmap.pixels.size;
    GlyphSlot slot;
    if (size.x > 0 && size.y > 0) {
        const int width = size.x + PADDING, height = size.y + PADDING;
        if (width > _side || height > _side) return false;
        // A glyph that would pass the right edge opens a shelf below the tallest glyph of this
        // one: on a 256 page with the pen at 240, a glyph 20 wide needs 21 and goes to x 0.
        if (_penX + width > _side) {
            _shelfTop += _shelfHeight;
            _shelfHeight = 0;
            _penX = 0;
        }
        if (_shelfTop + height > _side) return false;
        _texture->SetPixels({_penX, _shelfTop}, bitmap.pixels);
        const auto side = static_cast<float>(_side);
        // Pixels count from the top; texture coordinates from the bottom.
        slot.uv = {static_cast<float>(_penX) / side, 1.f - static_cast<float>(_shelfTop + size.y) / side,
                   static_cast<float>(size.x) / side, static_cast<float>(size.y) / side};
        slot.quad = {static_cast<float>(bitmap.bearing.x), static_cast<float>(bitmap.bearing.y),
                     static_cast<float>(size.x), static_cast<float>(size.y)};
        _penX += width;
        _shelfHeight = std::max(_shelfHeight, height);
    }
    // Glyphs without pixels are recorded too, with an empty slot, so that a space is not rendered
    // again at each request.
    _slots.emplace(key, slot);
    return true;
}

std::shared_ptr<GlyphPage> GlyphAtlas::Place(std::span<const std::pair<const Font*, GlyphKey>> glyphs,
                                             std::vector<GlyphSlot>& slots) {
    AtlasState& state = State();
    const auto fill = [&](GlyphPage& page) {
        for (const auto& [font, key] : glyphs) {
            if (!page.Add(key, *font)) return false;
        }
        return true;
    };
    if (!state.current) {
        state.current = std::make_shared<GlyphPage>(FIRST_SIDE);
        ++state.pages;
    }
    // After a fresh page takes all the glyphs, the next pass finds each key on it and ends the
    // loop.
    while (!fill(*state.current)) {
        const int side = std::min(state.current->side() * 2, LARGEST_SIDE);
        auto fresh = std::make_shared<GlyphPage>(side);
        ++state.pages;
        const bool fits = fill(*fresh);
        state.current = std::move(fresh);
        if (!fits && side == LARGEST_SIDE) break;  // too much for one page: what fitted is drawn
    }
    slots.clear();
    for (const auto& [font, key] : glyphs) {
        const GlyphSlot* slot = state.current->Find(key);
        slots.push_back(slot ? *slot : GlyphSlot{});
    }
    return state.current;
}

int GlyphAtlas::pageCount() {
    return State().pages;
}

}  // namespace stage
