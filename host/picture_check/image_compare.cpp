/*
 * Holds a drawn image against a PNG file and reports how far they differ. compareImages walks the
 * area both pictures cover and counts the pixels whose channelDifference passes the tolerance.
 * Inside LooserAreas it matches each pixel against its neighbours in the other picture, or skips
 * it. diffImage repeats the same per-pixel test to paint a marked picture. checkPicture reads the
 * file, compares, and either passes, overwrites the file under update, or writes the actual and
 * diff pictures. gaugeImageChecker wraps this for one gauge drawn at its own size, with its
 * readout boxes as the looser areas.
 */
#include "picture_check/image_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "render/gauge_renderer.h"
#include "base/host_error.h"
#include "render/png_file.h"

namespace gaugehost::inline picture_check {
namespace {

// A colour channel as it shows over black.
int overBlack(std::uint8_t channel, std::uint8_t alpha) { return (channel * alpha + 127) / 255; }

// ---------------------------------------------------------------------------------------------
// The verdict

// The diff picture's colours.
constexpr Rgba kDiffers{255, 0, 0, 255};
constexpr Rgba kOnlyOneCovers{255, 0, 255, 255};
constexpr Rgba kBoxOutline{255, 220, 0, 255};

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Returns nullopt and sets `why` for a missing path, a path that is not a regular file, or a
// HostError from readPng. The error_code overloads keep filesystem failures from throwing; on such
// a failure they return false and count as missing.
std::optional<Image> readPicture(const std::filesystem::path& file, std::string& why) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        why = "no picture " + file.string();
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "cannot read " + file.string() + ": not a file";
        return std::nullopt;
    }
    try {
        return readPng(file);
    } catch (const HostError& fault) {
        why = fault.what();
        return std::nullopt;
    }
}

}  // namespace

// Left and top are inclusive, right and bottom exclusive. With no rects nothing is contained.
bool LooserAreas::contains(int x, int y) const {
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Rect& area) { return x >= area.left && x < area.right && y >= area.top && y < area.bottom; });
}

namespace {

// The least difference between the pixel at (x, y) of one picture and those around it in the
// other, LooserAreas::kReach either way.
int nearestOf(const Image& one, const Image& other, int x, int y) {
    // 255 is the largest value channelDifference can return, so it also stands when no neighbour
    // lies inside `other`.
    int nearest = 255;
    for (int dy = -LooserAreas::kReach; dy <= LooserAreas::kReach; ++dy) {
        for (int dx = -LooserAreas::kReach; dx <= LooserAreas::kReach; ++dx) {
            // With kReach 2 this tries a 5x5 window, up to 25 neighbours, clipped to the other
            // picture's bounds.
            if (other.contains(x + dx, y + dy)) nearest = std::min(nearest, channelDifference(one.at(x, y), other.at(x + dx, y + dy)));
        }
    }
    return nearest;
}

// How far the pixel at (x, y) stands apart: the two pictures' pixels there outside the looser
// areas; inside them each picture's pixel from the nearest around it in the other, whichever is
// further, so that a pixel lit in either picture alone counts. -1 where it is left out.
int apartAt(const Image& expected, const Image& actual, int x, int y, const LooserAreas& looser) {
    const int same = channelDifference(expected.at(x, y), actual.at(x, y));
    // Equal pixels return 0 at once, so the costly neighbourhood search runs only on differing
    // pixels inside a looser area.
    if (same == 0 || !looser.contains(x, y)) return same;
    // At kLeftOut the pixel is skipped entirely: compareImages neither counts it nor lets it raise
    // `largest`.
    if (looser.levels >= LooserAreas::kLeftOut) return -1;
    // Both directions are needed. A glyph pixel lit only in the expected picture may find a dark
    // match for the actual pixel, giving 0, while the expected pixel finds no lit neighbour in the
    // actual picture and gives a large value; max keeps the large one.
    return std::max(nearestOf(expected, actual, x, y), nearestOf(actual, expected, x, y));
}

// Whether a pixel so far apart counts as differing.
bool differs(int apart, int x, int y, int levels, const LooserAreas& looser) {
    // Inside a looser area the threshold is the larger of the two. With levels 0 and area levels
    // 100, 96 does not differ and 101 does.
    return apart > (looser.contains(x, y) ? std::max(levels, looser.levels) : levels);
}

}  // namespace

std::string PixelDifference::text() const {
    if (!sameSize()) {
        return "a drawing of " + sizeText(actualWidth, actualHeight) + " pixels, the picture " + sizeText(expectedWidth, expectedHeight);
    }
    if (count == 0) return "no pixel differs by more than the tolerance (up to " + std::to_string(largest) + " levels)";
    return std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") + " by up to " + std::to_string(largest) +
           " levels, within x " + std::to_string(left) + " to " + std::to_string(right) + ", y " + std::to_string(top) + " to " +
           std::to_string(bottom) + " (" + sizeText(right - left + 1, bottom - top + 1) + ")";
}

int channelDifference(Rgba expected, Rgba actual) {
    // Colours are weighted by their own alpha before comparing, so two fully transparent pixels of
    // any colour differ only in alpha. Example: {255,0,0,128} against {255,0,0,255}: red is 128
    // against 255, alpha 128 against 255, and the result is 127.
    const int alpha = std::abs(expected.a - actual.a);
    const int r = std::abs(overBlack(expected.r, expected.a) - overBlack(actual.r, actual.a));
    const int g = std::abs(overBlack(expected.g, expected.a) - overBlack(actual.g, actual.a));
    const int b = std::abs(overBlack(expected.b, expected.a) - overBlack(actual.b, actual.a));
    return std::max({alpha, r, g, b});
}

PixelDifference compareImages(const Image& expected, const Image& actual, int levels, const LooserAreas& looser) {
    PixelDifference difference;
    difference.expectedWidth = expected.width();
    difference.expectedHeight = expected.height();
    difference.actualWidth = actual.width();
    difference.actualHeight = actual.height();
    // Only the overlapping area is compared. A size mismatch shows through sameSize, not through
    // count.
    const int width = std::min(expected.width(), actual.width());
    const int height = std::min(expected.height(), actual.height());
    // Left and top start past the last pixel so that std::min can lower them. Right and bottom
    // start at -1.
    difference.left = width;
    difference.top = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int apart = apartAt(expected, actual, x, y, looser);
            if (apart < 0) continue;
            // `largest` also takes pixels within the tolerance, so the count-0 text still reports
            // the worst difference.
            difference.largest = std::max(difference.largest, apart);
            if (!differs(apart, x, y, levels, looser)) continue;
            ++difference.count;
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.top = std::min(difference.top, y);
            difference.bottom = std::max(difference.bottom, y);
        }
    }
    // With nothing differing the box becomes 0..-1, an empty box that diffImage does not outline.
    if (difference.count == 0) difference.left = difference.top = 0;
    return difference;
}

Image diffImage(const Image& expected, const Image& actual, int levels, const LooserAreas& looser) {
    const int width = std::max(expected.width(), actual.width());
    const int height = std::max(expected.height(), actual.height());
    Image diff(width, height, {0, 0, 0, 255});
    // Called only for the bounding box to outline; the pixels are marked by the loop below.
    const PixelDifference difference = compareImages(expected, actual, levels, looser);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inExpected = expected.contains(x, y), inActual = actual.contains(x, y);
            if (inExpected != inActual) {
                diff.at(x, y) = kOnlyOneCovers;
            } else if (const int apart = apartAt(expected, actual, x, y, looser); apart >= 0 && differs(apart, x, y, levels, looser)) {
                diff.at(x, y) = kDiffers;
            } else {
                // The expected picture over mid grey, as a dim grey: enough to see where things are.
                const Rgba pixel = expected.at(x, y);
                // This is mid grey (128) showing through the transparent part of the pixel.
                const int behind = (128 * (255 - pixel.a) + 127) / 255;
                const auto shown = [&](std::uint8_t channel) { return overBlack(channel, pixel.a) + behind; };
                // Weights of 3, 6 and 1 tenths. dim maps 0..255 onto 40..120: opaque white gives
                // 120, and a fully transparent pixel gives grey 128 and dim 80.
                const int grey = (shown(pixel.r) * 3 + shown(pixel.g) * 6 + shown(pixel.b)) / 10;
                const auto dim = static_cast<std::uint8_t>(40 + grey * 80 / 255);
                diff.at(x, y) = {dim, dim, dim, 255};
            }
        }
    }
    if (difference.count > 0) {
        // Two pixels out from the box, on pixels not marked, so that a lone pixel is found at a glance.
        const int left = difference.left - 2, top = difference.top - 2;
        const int right = difference.right + 2, bottom = difference.bottom + 2;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const bool edge = x == left || x == right || y == top || y == bottom;
                if (edge && diff.contains(x, y) && diff.at(x, y) != kDiffers) diff.at(x, y) = kBoxOutline;
            }
        }
    }
    return diff;
}

LooserAreas readoutAreas(const std::vector<GaugePlace>& places) {
    const ReadoutLikeness likeness = readoutLikeness();
    // An empty LooserAreas contains no point, so every pixel is compared exactly.
    if (likeness == ReadoutLikeness::Same) return {};
    LooserAreas areas({}, likeness == ReadoutLikeness::EdgesDiffer ? kReadoutEdgeLevels : LooserAreas::kLeftOut);
    for (const GaugePlace& place : places) {
        // Zero-size gauges are skipped; they would divide by zero in the scale below.
        if (place.gauge->width() <= 0 || place.gauge->height() <= 0) continue;
        const double scaleX = place.width / place.gauge->width(), scaleY = place.height / place.gauge->height();
        for (const TreeEntry& entry : drawingOrder(place.gauge->header())) {
            // The kind is checked before the reinterpret_cast, so only string elements are read as
            // StringElement.
            if (entry.element->kind != gauge::kString) continue;
            const auto& text = reinterpret_cast<const gauge::StringElement&>(*entry.element);
            // Outward to whole pixels, and one more for what resampling spreads past the box's edge.
            const auto edge = [](double at, bool far) { return static_cast<int>(far ? std::ceil(at) + 1 : std::floor(at) - 1); };
            areas.rects.push_back({edge(place.x + text.common.position.x * scaleX, false), edge(place.y + text.common.position.y * scaleY, false),
                                   edge(place.x + (text.common.position.x + text.boxWidth) * scaleX, true),
                                   edge(place.y + (text.common.position.y + text.boxHeight) * scaleY, true)});
        }
    }
    return areas;
}

ImageVerdict checkPicture(const Image& drawn, const ImageExpectation& expectation, const LooserAreas& looser) {
    ImageVerdict verdict;
    std::string why;
    const std::optional<Image> picture = readPicture(expectation.picture, why);
    std::optional<PixelDifference> difference;
    if (picture) {
        difference = compareImages(*picture, drawn, expectation.tolerance.levels, looser);
        // A passing check returns before any file is written.
        if (difference->within(expectation.tolerance)) {
            verdict.held = true;
            return verdict;
        }
        why = difference->text();
    }
    // Under update the drawing replaces the file and the check holds. `got` keeps the reason it
    // would have failed, or "there was none" when no file existed.
    if (expectation.update) {
        std::error_code error;
        // `||` binds tighter than `?:`, so a file that exists but cannot be read reports its read
        // error.
        verdict.got = picture || std::filesystem::exists(expectation.picture, error) ? why : "there was none";
        writeSmallestPng(drawn, expectation.picture);
        verdict.held = true;
        verdict.updated = expectation.picture;
        return verdict;
    }
    // The actual drawing is written on every failure. The diff is written only when a picture was
    // read to lay it over.
    writeSmallestPng(drawn, expectation.actual);
    verdict.actualWritten = expectation.actual;
    std::string wrote = "wrote " + expectation.actual.string();
    if (picture) {
        writeSmallestPng(diffImage(*picture, drawn, expectation.tolerance.levels, looser), expectation.diff);
        verdict.diffWritten = expectation.diff;
        wrote += " and " + expectation.diff.string();
    }
    verdict.got = why + "; " + wrote;
    return verdict;
}

ImageChecker gaugeImageChecker() {
    // One renderer for the run, opened at the first picture: scenarios without one need no fonts.
    auto renderer = std::make_shared<std::optional<GaugeRenderer>>();
    return [renderer](PanelHost& host, GaugeInstance& gauge, const ImageExpectation& expectation) {
        if (!*renderer) renderer->emplace();
        // The gauge is placed at the origin at its own size, so readoutAreas sees a scale of 1 and
        // the boxes fall in gauge pixels.
        const std::vector<GaugePlace> drawn{{.gauge = &gauge, .x = 0, .y = 0, .width = static_cast<double>(gauge.width()),
                                             .height = static_cast<double>(gauge.height())}};
        return checkPicture((*renderer)->draw(gauge, host.activeSelection()), expectation, readoutAreas(drawn));
    };
}

}  // namespace gaugehost::picture_check
