/*
 * Draws a line of text glyph by glyph from any TextFace: the pen advances in 64ths of a pixel, and
 * each glyph is placed from its offsets and blended by its coverage. fontNameOf reads an element's
 * fixed-size font name, which may have no end marker.
 */
#include "render/text_face.h"

#include <cstring>

namespace gaugehost::inline render {

std::string fontNameOf(const gauge::StringElement& element) {
    return {element.fontName, strnlen(element.fontName, sizeof element.fontName)};
}

void drawText(Image& target, TextFace& face, std::string_view text, int x, int baseline,
              const std::function<Rgba(std::size_t)>& colourOf) {
    // In 26.6 fixed point, so fractional advances add up without rounding at each glyph.
    long pen = static_cast<long>(x) * 64;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const TextFace::Glyph glyph = face.glyph(text[i]);
        const Rgba colour = colourOf(i);
        const int left = static_cast<int>(pen >> 6) + glyph.left;  // 26.6 fixed point
        const int top = baseline - glyph.top;
        for (int row = 0; row < glyph.rows; ++row) {
            const std::uint8_t* line = glyph.coverage + static_cast<long>(row) * glyph.pitch;
            for (int column = 0; column < glyph.width; ++column) {
                // Pixels with no coverage are left untouched.
                if (line[column] != 0) target.blend(left + column, top + row, colour, line[column]);
            }
        }
        pen += glyph.advance;
    }
}

}  // namespace gaugehost::render
