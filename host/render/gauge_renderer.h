// render/: drawing only. What a gauge shows, from its elements' draw state after a cycle, drawn
// onto a canvas that redraws only what changed (canvas); the pictures that drawing prepares once
// (here); the pixel work in integers (compositing); text through a face (text_face). That core is
// portable C++ and uses base/, loader/ and runtime/. Each platform brings its text and PNG files:
// FreeType faces (typeface) and libpng (png_file) on the build machine, GDI (gdi_text) and stb
// (png_file_stb) on Windows. The build machine's also writes animated WebP (webp_animation) of a
// scenario's run drawn frame by frame (scenario_recorder, which uses scenario/'s reading of a line).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "render/compositing.h"
#include "render/image.h"
#include "render/text_face.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline render {

// The modules' pictures that are drawn anew as they move or turn (needles, sprites, sliders and
// strips), each decoded once into premultiplied texels with its pure black resolved; pictures
// placed once are placed straight from their bitmaps. Keyed by the module's address: a store lives no longer than the modules it holds
// pictures of, and a host that reloads its modules starts a new one.
class PictureStore {
public:
    const Picture& picture(const Module& module, std::uint32_t id, bool blackTransparent);
    std::size_t bytes() const { return bytes_; }

private:
    std::map<std::tuple<const Module*, std::uint32_t, bool>, Picture> pictures_;
    std::size_t bytes_ = 0;
};

// The characters of the text that the active selection highlights, '1' for each; empty when none is.
std::string highlightedCharacters(const gauge::StringElement& element, std::size_t length, std::optional<std::uint32_t> selection);

class GaugeRenderer {
public:
    // The platform's faces: on the build machine the installed segment-display faces of the text
    // readouts (and, at the first label, the labels' face), throwing HostError when fonts-dseg is
    // missing; on Windows GDI's fonts.
    GaugeRenderer();
    GaugeRenderer(std::unique_ptr<ReadoutFace> readouts, std::function<std::unique_ptr<TextFace>()> openLabels);

    // The gauge at its background size as its elements stand after the last cycle; where nothing
    // is drawn the image stays transparent. Highlight ranges of the active selection are drawn in
    // their element's highlight colour.
    Image draw(const GaugeInstance& gauge, std::optional<std::uint32_t> activeSelection);

    // The readout's box, its background colour with the text centred in it, drawn once for each
    // text, style and set of highlighted characters (highlightedCharacters) and kept while the
    // kept readouts stay within kMostReadoutBytes. Opaque; at (0, 0).
    const Picture& readout(const gauge::StringElement& element, const std::string& text, const std::string& highlighted);
    static constexpr std::size_t kMostReadoutBytes = std::size_t{16} << 20;
    std::size_t readoutBytes() const { return readoutBytes_; }

    // The face of the labels the bench writes on its drawings.
    TextFace& labels();

private:
    // Everything of the element a face may draw by: GDI takes the font and the flags too.
    struct ReadoutKey {
        std::string text, highlighted;
        gauge::Colour textColour, backgroundColour, highlightColour;
        int width, height, maxCharacters;
        std::string fontName;
        int fontWeight, characterSet;
        gauge::UINT32 textFormatFlags;
        auto operator<=>(const ReadoutKey&) const = default;
    };

    std::unique_ptr<ReadoutFace> readoutFace_;
    std::function<std::unique_ptr<TextFace>()> openLabels_;
    std::unique_ptr<TextFace> labels_;
    std::map<ReadoutKey, Picture> readouts_;
    std::size_t readoutBytes_ = 0;
};

}  // namespace gaugehost::render
