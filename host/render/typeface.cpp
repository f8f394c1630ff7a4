/*
 * The FreeType TextFace and this build's renderer. Each Typeface owns its own FreeType library and
 * face: both are opened in the constructor and released in the destructor. Sizing, measuring and
 * drawing all load through loadGlyph. A glyph's coverage points into the face's slot, so it holds
 * only until the next load. Readouts use the two segment faces unhinted.
 */
#include "render/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "base/host_error.h"
#include "render/gauge_renderer.h"
#include "render/segment_readouts.h"

namespace gaugehost::inline render {

// In this build the readouts are drawn exactly as the pictures kept in the tree.
ReadoutLikeness readoutLikeness() { return ReadoutLikeness::Same; }

GaugeRenderer::GaugeRenderer()
    : GaugeRenderer(std::make_unique<SegmentReadouts>(std::make_unique<Typeface>(font_file::kSegmentDigits, Typeface::Outlines::Unhinted),
                                                      std::make_unique<Typeface>(font_file::kSegmentLetters, Typeface::Outlines::Unhinted)),
                    [] { return std::make_unique<Typeface>(font_file::kLabels); }) {}

Typeface::Typeface(const std::filesystem::path& file, Outlines outlines) : file_(file), outlines_(outlines) {
    if (FT_Init_FreeType(&library_) != 0) throw HostError("cannot start FreeType");
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(library_);
        throw HostError("cannot open the font " + file.string() + " (is its Debian package installed?)");
    }
}

Typeface::~Typeface() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void Typeface::setPixelSize(int pixels) {
    // Sizes under one pixel are asked for as one.
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(pixels, 1))) != 0) {
        throw HostError("the font " + file_.string() + " cannot be drawn at " + std::to_string(pixels) + " pixels");
    }
}

void Typeface::loadGlyph(char character, bool render) {
    // Measuring loads without rendering. Unhinted faces skip hinting, so the outline is not
    // snapped to the pixel grid.
    const FT_Int32 flags = (render ? FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL : FT_LOAD_DEFAULT) |
                           (outlines_ == Outlines::Unhinted ? FT_LOAD_NO_HINTING : 0);
    if (FT_Load_Char(face_, static_cast<unsigned char>(character), flags) != 0) {
        // The character shows as its numeric code.
        throw HostError("the font " + file_.string() + " cannot draw the character " + std::to_string(character));
    }
}

int Typeface::advance(std::string_view text) {
    long travel = 0;
    for (char character : text) {
        loadGlyph(character, false);
        travel += face_->glyph->advance.x;
    }
    // The advances are summed in 64ths and shifted once, rounding the total down.
    return static_cast<int>(travel >> 6);  // 26.6 fixed point
}

std::pair<int, int> Typeface::inkRows(char character) {
    loadGlyph(character, true);
    // FreeType counts bitmap_top upward from the baseline, so it is negated to match inkRows'
    // negative-above rule.
    const int top = -face_->glyph->bitmap_top;
    return {top, top + static_cast<int>(face_->glyph->bitmap.rows)};
}

TextFace::Glyph Typeface::glyph(char character) {
    loadGlyph(character, true);
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& coverage = slot->bitmap;
    Glyph glyph{.left = slot->bitmap_left, .top = slot->bitmap_top, .width = 0, .rows = 0, .pitch = 0, .coverage = nullptr,
                .advance = slot->advance.x};
    // Only grey coverage is drawn; a face that renders otherwise shows its advance alone.
    if (coverage.pixel_mode == FT_PIXEL_MODE_GRAY) {
        glyph.width = static_cast<int>(coverage.width);
        glyph.rows = static_cast<int>(coverage.rows);
        glyph.pitch = coverage.pitch;
        glyph.coverage = coverage.buffer;
    }
    return glyph;
}

}  // namespace gaugehost::render
