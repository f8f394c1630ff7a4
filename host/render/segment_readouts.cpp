#include "render/segment_readouts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace gaugehost::render {
namespace {

// Characters are measured once at this size and scaled: both builds lay a text out alike, however
// their glyphs' edges fall at the size drawn.
constexpr int kProbeSize = 200;

// The text format flags that place a line across its box: DT_CENTER and DT_RIGHT.
constexpr gauge::UINT32 kCentred = 0x1, kFromTheRight = 0x2;

bool isLetter(char character) { return std::isalpha(static_cast<unsigned char>(character)) != 0; }

}  // namespace

SegmentReadouts::SegmentReadouts(std::unique_ptr<TextFace> digits, std::unique_ptr<TextFace> letters)
    : digits_(std::move(digits)), letters_(std::move(letters)) {}

TextFace& SegmentReadouts::faceOf(char character) { return isLetter(character) ? *letters_ : *digits_; }

int SegmentReadouts::probedWidth(char character) {
    if (const auto found = probed_.find(character); found != probed_.end()) return found->second;
    TextFace& face = faceOf(character);
    face.setPixelSize(kProbeSize);
    return probed_.emplace(character, face.glyph(character).width).first->second;
}

void SegmentReadouts::draw(Image& box, const gauge::StringElement& element, std::string_view text,
                           const std::function<Rgba(std::size_t)>& colourOf) {
    // Measured at the probe size, before a face is set to the size drawn: an '8', and each
    // character's ink across (a blank an '8''s).
    const double eightWide = std::max(probedWidth('8'), 1);
    std::vector<double> widths(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int ink = text[i] == ' ' || text[i] == '.' ? 0 : probedWidth(text[i]);
        widths[i] = ink > 0 ? ink : eightWide;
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

    // The decimal point a square dot of its own, at the foot of the digits.
    const auto [top, bottom] = digits_->inkRows('8');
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
        const int left = static_cast<int>(std::lround(pen));
        const Rgba colour = colourOf(i);
        if (character == '.') {
            box.fillRectangle(left, baseline + bottom - dot, dot, dot, colour);
        } else if (character != ' ') {
            const TextFace::Glyph glyph = faceOf(character).glyph(character);
            for (int row = 0; row < glyph.rows; ++row) {
                const std::uint8_t* line = glyph.coverage + static_cast<long>(row) * glyph.pitch;
                for (int column = 0; column < glyph.width; ++column) {
                    if (line[column] != 0) box.blend(left + column, baseline - glyph.top + row, colour, line[column]);
                }
            }
        }
        pen += widths[i] + gap;
    }
}

}  // namespace gaugehost::render
