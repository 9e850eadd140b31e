/*
 * Loads fonts from memory or files, opens each in both FreeType and HarfBuzz over the same bytes,
 * and answers glyph, metric and bitmap queries from them. One shared FontState holds the FreeType
 * library, the id counter, the fallback lists and the fonts known by name. Loaded font assets
 * enter the name table through LoadFont; Named looks there and otherwise gives the default font.
 */
#include "platform/text/font.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/text/font_face.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

/// The system fonts that the setup installs: Latin first, then Chinese.
constexpr const char* SYSTEM_FONTS[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

struct FontState {
    FT_Library library = nullptr;
    uint32_t lastId = 0;
    bool systemTried = false;
    std::vector<std::shared_ptr<Font>> system;
    std::vector<std::shared_ptr<Font>> fallbacks;
    bool fallbacksSet = false;
    // Weak, so the table does not keep a font alive that its users have let go.
    StringMap<std::weak_ptr<Font>> named;

    FontState() { FT_Init_FreeType(&library); }
};

FontState& State() {
    return Immortal<FontState>();
}

const std::vector<std::shared_ptr<Font>>& SystemFonts() {
    FontState& state = State();
    if (!state.systemTried) {
        // Set before loading, so a font that is not installed is looked for only once a run.
        state.systemTried = true;
        for (const char* path : SYSTEM_FONTS) {
            try {
                state.system.push_back(Font::FromFile(path));
            } catch (const Error&) {
                // Not installed: the text that needs it shows its placeholder.
            }
        }
    }
    return state.system;
}

/// Past it a glyph's bitmap would take more memory than any page holds.
constexpr int MAX_PIXEL_SIZE = 2048;

// Font units to pixels: 1500 units at 2000 per em and 32 pixels give 24. A font without an em size
// gives 0 instead of dividing by it.
float Scaled(FT_Short units, FT_UShort perEm, int pixelSize) {
    return perEm ? static_cast<float>(units) * static_cast<float>(pixelSize) / static_cast<float>(perEm) : 0.f;
}

}  // namespace

std::shared_ptr<Font> Font::FromBytes(Bytes bytes, std::string_view place, int faceIndex) {
    FontState& state = State();
    if (!state.library) throw AssetError(Format("{0}: the font library could not start", place));
    auto face = std::make_unique<FontFace>();
    // Moved to their final place before either library sees them: both read from this memory
    // without copying it, so it must stay unchanged for as long as the faces are in use.
    face->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(face->bytes.data());
    if (FT_New_Memory_Face(state.library, data, static_cast<FT_Long>(face->bytes.size()), faceIndex, &face->ft) != 0 ||
        !FT_IS_SCALABLE(face->ft)) {
        face->ft = nullptr;
        throw AssetError(Format("{0}: expected a TrueType or OpenType font, found {1} bytes of something else", place,
                                face->bytes.size()));
    }
    // No destroy callback: the blob only borrows the bytes that `face` owns.
    hb_blob_t* blob = hb_blob_create(face->bytes.data(), static_cast<unsigned>(face->bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* shaped = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    face->hb = hb_font_create(shaped);
    // The HarfBuzz font holds its own reference to the face, and the face to the blob, so the
    // local ones are released here.
    hb_face_destroy(shaped);
    hb_blob_destroy(blob);

    std::shared_ptr<Font> font(new Font());
    font->_face = std::move(face);
    // Counted up first, so ids start at 1.
    font->_id = ++state.lastId;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& path, int faceIndex) {
    auto font = FromBytes(ReadFile(path), path.string(), faceIndex);
    font->SetName(path.stem().string());
    return font;
}

Font::~Font() = default;

const std::vector<std::shared_ptr<Font>>& Font::Fallbacks() {
    FontState& state = State();
    // An empty list that was set counts as set: it turns the system fonts off as fallbacks, though
    // Default still uses them.
    return state.fallbacksSet ? state.fallbacks : SystemFonts();
}

void Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fonts) {
    State().fallbacks = std::move(fonts);
    State().fallbacksSet = true;
}

std::shared_ptr<Font> Font::Default() {
    const auto& system = SystemFonts();
    // The first system font that loaded, or null when none did; callers must allow for that.
    return system.empty() ? nullptr : system.front();
}

std::shared_ptr<Font> Font::Named(std::string_view name) {
    const auto slash = name.find_last_of('/');
    // Only the part after the last slash counts: "fonts/Title" looks up "Title".
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (const auto* found = FindValue(State().named, base)) {
        // An entry whose font is gone falls through to the default.
        if (auto font = found->lock()) return font;
    }
    return Default();
}

bool Font::HasGlyph(char32_t codepoint) const {
    // Index 0 is FreeType's answer for a character that the font lacks.
    return FT_Get_Char_Index(_face->ft, codepoint) != 0;
}

FontMetrics Font::Metrics(int pixelSize) const {
    const FT_Face ft = _face->ft;
    FontMetrics metrics;
    metrics.ascender = Scaled(ft->ascender, ft->units_per_EM, pixelSize);
    metrics.descender = Scaled(ft->descender, ft->units_per_EM, pixelSize);
    // The descender is negative below the baseline, so subtracting it adds: 24 and -6 need 30,
    // which wins over a stated height of 28.
    metrics.lineHeight =
        std::max(Scaled(ft->height, ft->units_per_EM, pixelSize), metrics.ascender - metrics.descender);
    return metrics;
}

GlyphBitmap Font::Render(uint32_t glyph, int pixelSize) const {
    GlyphBitmap result;
    const FT_Face ft = _face->ft;
    // The size is state of the FreeType face that all calls share, so it is set before each load.
    // A width of 0 means the same as the height.
    if (pixelSize <= 0 || pixelSize > MAX_PIXEL_SIZE ||
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return result;
    }
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    // A glyph without ink, such as a space, gives an empty bitmap and the default bearing, just as
    // a failure does.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return result;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    // White throughout with the glyph's coverage as alpha.
    result.pixels = Pixels({width, height}, {255, 255, 255, 0});
    for (int y = 0; y < height; ++y) {
        // Rows lie `pitch` bytes apart, which may differ from the width.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        // The fourth byte of each pixel is its alpha: with a width of 10, x = 2 and y = 1 land at
        // (10 + 2) * 4 + 3 = 51.
        for (int x = 0; x < width; ++x) result.pixels.rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = row[x];
    }
    result.bearing = {ft->glyph->bitmap_left, ft->glyph->bitmap_top};
    return result;
}

namespace {

AssetPtr LoadFont(const AssetSource& source) {
    auto font = Font::FromBytes(source.bytes, source.place);
    font->SetName(source.name);
    // A later font of the same name takes the entry over; fonts already handed out are not
    // affected.
    State().named[source.name] = font;
    return font;
}

const AssetKindRegistration ttf("ttf", LoadFont);
const AssetKindRegistration otf("otf", LoadFont);

}  // namespace
}  // namespace stage
