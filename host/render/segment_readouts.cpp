#include "render/segment_readouts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// bitmap when it covers nothing. The sums are whole numbers (a pixel's middle, half a pixel in, is
// added once per unit of coverage at the end), the same figures as summing each pixel's middle. A
// glyph at the probe size is millions of pixels, nearly all of them blank or fully covered, so a
// row is read eight pixels at a time and a word of blanks or of full coverage counted at once.
std::pair<double, double> weightOf(const TextFace::Glyph& glyph) {
    constexpr int kWord = 8;
    constexpr std::uint64_t kFull = ~std::uint64_t{0};
    std::uint64_t total = 0, across = 0, down = 0;
    for (int row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* line = glyph.coverage + static_cast<long>(row) * glyph.pitch;
        std::uint64_t rowTotal = 0;
        int column = 0;
        for (; column + kWord <= glyph.width; column += kWord) {
            std::uint64_t word = 0;
            std::memcpy(&word, line + column, kWord);
            if (word == 0) continue;
            if (word == kFull) {
                rowTotal += 255 * kWord;
                across += 255 * static_cast<std::uint64_t>(kWord * column + kWord * (kWord - 1) / 2);
                continue;
            }
            for (int i = column; i < column + kWord; ++i) {
                rowTotal += line[i];
                across += static_cast<std::uint64_t>(line[i]) * static_cast<std::uint64_t>(i);
            }
        }
        for (; column < glyph.width; ++column) {
            rowTotal += line[column];
            across += static_cast<std::uint64_t>(line[column]) * static_cast<std::uint64_t>(column);
        }
        total += rowTotal;
        down += rowTotal * static_cast<std::uint64_t>(row);
    }
    if (total == 0) return {glyph.width / 2.0, glyph.rows / 2.0};
    const auto weight = static_cast<double>(total);
    return {(static_cast<double>(across) + weight / 2) / weight, (static_cast<double>(down) + weight / 2) / weight};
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
    if (!eightRows_) {
        digits_->setPixelSize(kProbeSize);
        eightRows_ = digits_->inkRows('8');
    }
    const auto [probeTop, probeBottom] = *eightRows_;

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
