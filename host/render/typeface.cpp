#include "render/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <string>

#include "base/host_error.h"
#include "render/gauge_renderer.h"

namespace gaugehost::render {

const bool kReadoutsAsPictured = true;

GaugeRenderer::GaugeRenderer()
    : GaugeRenderer(std::make_unique<SegmentReadouts>(), [] { return std::make_unique<Typeface>(font_file::kLabels); }) {}

Typeface::Typeface(const std::filesystem::path& file) : file_(file) {
    if (FT_Init_FreeType(&library_) != 0) throw HostError("cannot start FreeType");
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
        FT_Done_FreeType(library_);
        throw HostError("cannot open the font " + file.string() + " (is its Debian package installed?)");
    }
}

Typeface::~Typeface() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void Typeface::setPixelSize(int pixels) {
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(pixels, 1))) != 0) {
        throw HostError("the font " + file_.string() + " cannot be drawn at " + std::to_string(pixels) + " pixels");
    }
}

void Typeface::loadGlyph(char character, bool render) {
    const FT_Int32 flags = render ? FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL : FT_LOAD_DEFAULT;
    if (FT_Load_Char(face_, static_cast<unsigned char>(character), flags) != 0) {
        throw HostError("the font " + file_.string() + " cannot draw the character " + std::to_string(character));
    }
}

int Typeface::advance(std::string_view text) {
    long travel = 0;
    for (char character : text) {
        loadGlyph(character, false);
        travel += face_->glyph->advance.x;
    }
    return static_cast<int>(travel >> 6);  // 26.6 fixed point
}

std::pair<int, int> Typeface::inkRows(char character) {
    loadGlyph(character, true);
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

SegmentReadouts::SegmentReadouts() : digits_(font_file::kSegmentDigits), letters_(font_file::kSegmentLetters) {}

void SegmentReadouts::draw(Image& box, const gauge::StringElement& element, std::string_view text,
                           const std::function<Rgba(std::size_t)>& colourOf) {
    // A segment display keeps every character in its cell: a space is the face's blank of digit width.
    std::string shown(text);
    std::replace(shown.begin(), shown.end(), ' ', '!');
    const bool hasLetters = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
    Typeface& face = hasLetters ? letters_ : digits_;

    // Sized so that the element's longest text fits the box and the digits fill most of its height.
    constexpr int kProbeSize = 100;
    face.setPixelSize(kProbeSize);
    const auto [probeTop, probeBottom] = face.inkRows('8');
    const int cells = std::max({element.maxCharacters, static_cast<int>(text.size()), 1});
    const double fitHeight = 0.7 * element.boxHeight / std::max(probeBottom - probeTop, 1);
    const double fitWidth = 0.9 * element.boxWidth / (static_cast<double>(cells) * std::max(face.advance("8"), 1));
    face.setPixelSize(static_cast<int>(kProbeSize * std::min(fitHeight, fitWidth)));

    // Centred on one line: the pen's travel across, the digits' ink up and down.
    const auto [top, bottom] = face.inkRows('8');
    const int x = (element.boxWidth - face.advance(shown)) / 2;
    const int baseline = (element.boxHeight - (bottom - top)) / 2 - top;
    drawText(box, face, shown, x, baseline, colourOf);
}

}  // namespace gaugehost::render
