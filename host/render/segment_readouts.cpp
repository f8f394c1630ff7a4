#include "render/segment_readouts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace gaugehost::inline render {
namespace {

// Characters are measured once at this size and scaled: large enough that where the two builds'
// rasterizers put a glyph's edges is the outline's place to a thousandth of a pixel at the sizes
// drawn, so both builds lay a text out alike.
constexpr int kProbeSize = 2000;

// The text format flags that place a line across its box: DT_CENTER and DT_RIGHT.
constexpr gauge::UINT32 kCentred = 0x1, kFromTheRight = 0x2;

bool isLetter(char character) { return std::isalpha(static_cast<unsigned char>(character)) != 0; }

// Where a glyph's coverage weighs, from its bitmap's top-left corner, in pixels; the middle of the
// bitmap when it covers nothing.
std::pair<double, double> weightOf(const TextFace::Glyph& glyph) {
    double total = 0, across = 0, down = 0;
    for (int row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* line = glyph.coverage + static_cast<long>(row) * glyph.pitch;
        for (int column = 0; column < glyph.width; ++column) {
            total += line[column];
            across += line[column] * (column + 0.5);
            down += line[column] * (row + 0.5);
        }
    }
    if (total == 0) return {glyph.width / 2.0, glyph.rows / 2.0};
    return {across / total, down / total};
}

}  // namespace

SegmentReadouts::SegmentReadouts(std::unique_ptr<TextFace> digits, std::unique_ptr<TextFace> letters)
    : digits_(std::move(digits)), letters_(std::move(letters)) {}

TextFace& SegmentReadouts::faceOf(char character) { return isLetter(character) ? *letters_ : *digits_; }

SegmentReadouts::Ink SegmentReadouts::probed(char character) {
    if (const auto found = probed_.find(character); found != probed_.end()) return found->second;
    TextFace& face = faceOf(character);
    face.setPixelSize(kProbeSize);
    const TextFace::Glyph glyph = face.glyph(character);
    const auto [across, down] = weightOf(glyph);
    return probed_.emplace(character, Ink{.width = glyph.width, .weightX = across, .weightY = down - glyph.top}).first->second;
}

void SegmentReadouts::draw(Image& box, const gauge::StringElement& element, std::string_view text,
                           const std::function<Rgba(std::size_t)>& colourOf) {
    // Measured at the probe size, before a face is set to the size drawn: an '8', and each
    // character's ink across (a blank an '8''s).
    const double eightWide = std::max(probed('8').width, 1);
    std::vector<Ink> inks(text.size());
    std::vector<double> widths(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '.') inks[i] = probed(text[i]);
        widths[i] = inks[i].width > 0 ? inks[i].width : eightWide;
    }
    digits_->setPixelSize(kProbeSize);
    const auto [probeTop, probeBottom] = digits_->inkRows('8');

    // The size: the longest text of '8's across and an '8' up and down, each within its share of the box.
    const int cells = std::max({element.maxCharacters, static_cast<int>(text.size()), 1});
    const double fitHeight = 0.7 * element.boxHeight / std::max(probeBottom - probeTop, 1);
    const double fitWidth = 0.9 * element.boxWidth / (eightWide * (cells + (cells - 1) * kGap));
    const int size = std::max(static_cast<int>(kProbeSize * std::min(fitHeight, fitWidth)), 1);
    const double scale = static_cast<double>(size) / kProbeSize;
    digits_->setPixelSize(size);
    letters_->setPixelSize(size);

    // The decimal point a square dot of its own, at the foot of the digits. The rows as measured
    // at the probe size, scaled, like the widths.
    const int top = static_cast<int>(std::lround(probeTop * scale)), bottom = static_cast<int>(std::lround(probeBottom * scale));
    const int dot = std::max(static_cast<int>(std::lround(kDotSide * (bottom - top))), kLeastDot);
    const double gap = kGap * eightWide * scale;
    double across = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        widths[i] = text[i] == '.' ? dot : widths[i] * scale;
        across += widths[i] + (i > 0 ? gap : 0);
    }

    // Across the box as the element's flags say, from the left, centred or from the right; an
    // '8''s ink centred up and down.
    const int baseline = (element.boxHeight - (bottom - top)) / 2 - top;
    double pen = (element.textFormatFlags & kCentred) != 0 ? (element.boxWidth - across) / 2
                 : (element.textFormatFlags & kFromTheRight) != 0 ? element.boxWidth - across
                                                                 : 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        const Rgba colour = colourOf(i);
        if (character == '.') {
            box.fillRectangle(static_cast<int>(std::lround(pen)), baseline + bottom - dot, dot, dot, colour);
        } else if (character != ' ') {
            // Its weight where the probe's lies, scaled.
            const TextFace::Glyph glyph = faceOf(character).glyph(character);
            const auto [across, down] = weightOf(glyph);
            const int left = static_cast<int>(std::lround(pen + inks[i].weightX * scale - across));
            const int top = static_cast<int>(std::lround(baseline + inks[i].weightY * scale - down));
            for (int row = 0; row < glyph.rows; ++row) {
                const std::uint8_t* line = glyph.coverage + static_cast<long>(row) * glyph.pitch;
                for (int column = 0; column < glyph.width; ++column) {
                    if (line[column] != 0) box.blend(left + column, top + row, colour, line[column]);
                }
            }
        }
        pen += widths[i] + gap;
    }
}

}  // namespace gaugehost::render
