// Text as the renderer draws it, whatever draws the glyphs: the text readouts and the bench's
// labels are reached through these interfaces, so that the renderer's core stays free of the
// platform's text drawing (FreeType on the build machine, in typeface.h; GDI on Windows, in
// gdi_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "gauge.h"
#include "render/image.h"

namespace gaugehost::inline render {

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

// The element's font name, which fills its 32 characters without an end where it is that long.
std::string fontNameOf(const gauge::StringElement& element);

// A text readout's characters as the platform draws them. The renderer fills the element's box with
// its background colour and keeps what was drawn for each text, style and highlight, so a face is
// asked once for each. A blank readout (no text) is not drawn at all (canvas).
class ReadoutFace {
public:
    virtual ~ReadoutFace() = default;
    // The text drawn into `box` (the element's box size, already its background colour) on one
    // line as the element's font and text format flags ask; character i takes colourOf(i).
    virtual void draw(Image& box, const gauge::StringElement& element, std::string_view text,
                      const std::function<Rgba(std::size_t)>& colourOf) = 0;
};

// How this build's readouts stand to the pictures kept in the tree, which are the native build's
// drawings: the same; in the same segment faces (segment_readouts.h) with GDI's glyph edges in
// place of FreeType's; or in another face, the "Quartz" of a Windows that has one (gdi_text.h).
enum class ReadoutLikeness { Same, EdgesDiffer, OtherFace };
ReadoutLikeness readoutLikeness();

}  // namespace gaugehost::render
