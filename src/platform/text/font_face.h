#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "platform/util/file.h"

namespace stage {

/// What a font holds of its libraries: the bytes that both read, the FreeType face that draws and the HarfBuzz font
/// that shapes. Only the text folder sees it.
struct FontFace {
    Bytes bytes;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;

    ~FontFace() {
        if (hb) hb_font_destroy(hb);
        if (ft) FT_Done_Face(ft);
    }
    /// The HarfBuzz font scaled to `pixelSize`, positions in 1/64 pixel.
    hb_font_t* ShaperAt(int pixelSize) const {
        hb_font_set_scale(hb, pixelSize * 64, pixelSize * 64);
        return hb;
    }
};

}  // namespace stage
