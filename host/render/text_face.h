// Text as the renderer draws it, whatever draws the glyphs: the faces of the text readouts and of
// the labels are reached through this interface, so that the renderer's core stays free of the
// platform's font library (FreeType on the build machine, in typeface.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "render/image.h"

namespace gaugehost::render {

class TextFace {
public:
    // One character's coverage: rows of `width` bytes, 0 (none) to 255 (all), `pitch` bytes apart;
    // its top-left pixel lies `left` right of the pen and `top` above the baseline.
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0, pitch = 0;
        const std::uint8_t* coverage = nullptr;
        long advance = 0;  // the pen's travel in 64ths of a pixel
    };

    virtual ~TextFace() = default;
    // The em height in pixels; every measure and drawing below uses it.
    virtual void setPixelSize(int pixels) = 0;
    // The pen's travel over the text, in pixels.
    virtual int advance(std::string_view text) = 0;
    // The first and one-past-last pixel rows of the character's ink, relative to the baseline
    // (negative above it).
    virtual std::pair<int, int> inkRows(char character) = 0;
    // The character's glyph at the size set; valid until the face's next call.
    virtual Glyph glyph(char character) = 0;
};

// Draws the text with its pen starting at (x, baseline); character i takes colourOf(i).
void drawText(Image& target, TextFace& face, std::string_view text, int x, int baseline,
              const std::function<Rgba(std::size_t)>& colourOf);

}  // namespace gaugehost::render
