// Readouts as lit segment displays, the same in both builds: whatever font an element names, its
// digits are drawn in a seven-segment face and its letters in a fourteen-segment one (DSEG7 and
// DSEG14 Classic, under the SIL Open Font License), laid out here from the faces' ink so that only
// the glyphs' edges are the platform's (FreeType on the build machine, GDI on Windows).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "render/text_face.h"

namespace gaugehost::inline render {

// The segment faces' family names and the files the bench carries them in.
namespace segment_font {
inline constexpr const char* kDigitsFamily = "DSEG7 Classic";
inline constexpr const char* kLettersFamily = "DSEG14 Classic";
inline constexpr const char* kDigitsFile = "DSEG7Classic-Regular.ttf";
inline constexpr const char* kLettersFile = "DSEG14Classic-Regular.ttf";
}  // namespace segment_font

// A readout as a display of lit segments on one line, across its box as the element's text format
// flags say (the modules' centre it) and centred up and down: each character's ink
// follows the last one's at one gap (a "1" takes no more room than its segments, the decimal point
// is a dot of its own between two digits), a blank takes a digit's room, and the size is the
// largest at which the element's longest text ('8's, as many as its maximum) fits 90% of the box's
// width and an '8' 70% of its height.
class SegmentReadouts : public ReadoutFace {
public:
    SegmentReadouts(std::unique_ptr<TextFace> digits, std::unique_ptr<TextFace> letters);
    void draw(Image& box, const gauge::StringElement& element, std::string_view text,
              const std::function<Rgba(std::size_t)>& colourOf) override;

    // The gap between two characters' ink, as a share of an '8''s width.
    static constexpr double kGap = 0.3;
    // The decimal point's side, as a share of an '8''s height, and the least it is in pixels.
    static constexpr double kDotSide = 0.16;
    static constexpr int kLeastDot = 2;

private:
    // A character's ink at the probe size: how wide it is (0 for a blank), and where its weight
    // lies, across from its left edge and up and down from the baseline (negative above it). A
    // glyph is drawn with its weight there, scaled: two rasterizers that spread an outline's edges
    // differently still put the same ink in the same place.
    struct Ink {
        int width = 0;
        double weightX = 0, weightY = 0;
    };
    TextFace& faceOf(char character);
    Ink probed(char character);

    std::unique_ptr<TextFace> digits_, letters_;
    std::map<char, Ink> probed_;
    // An '8''s ink rows at the probe size, relative to the baseline, once measured.
    std::optional<std::pair<int, int>> eightRows_;
};

}  // namespace gaugehost::render
