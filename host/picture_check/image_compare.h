// picture_check/: picture tests, the checks behind `expect image` and `panel --compare`. Uses
// scenario/ (what an image expectation asks, scenario_image.h) and render/ (the drawing), a floor
// above both.
//
// A drawing held against a PNG file under an ImageTolerance, leaving out the areas a build does not
// draw as the pictures do, and the picture of where they differ.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/image.h"
#include "scenario/scenario_image.h"

namespace gaugehost::inline picture_check {

// Where and how much two pictures differ at a level tolerance.
struct PixelDifference {
    int expectedWidth = 0, expectedHeight = 0;
    int actualWidth = 0, actualHeight = 0;
    std::int64_t count = 0;  // pixels of the common area differing by more than the levels
    int largest = 0;         // the largest channel difference of any pixel, in levels
    int left = 0, top = 0, right = -1, bottom = -1;  // the bounding box of the differing pixels, inclusive

    bool sameSize() const { return expectedWidth == actualWidth && expectedHeight == actualHeight; }
    // Holds: the same size and at most the tolerance's pixels differ.
    bool within(const ImageTolerance& tolerance) const { return sameSize() && count <= tolerance.pixels; }
    // "12 pixels differ by up to 80 levels, within x 10 to 13, y 40 to 44 (4x5)", or the two sizes.
    std::string text() const;
};

// Areas where a build draws otherwise than the kept pictures: there a pixel is held to the
// drawing's pixels around it too (kReach pixels either way), and may differ from the nearest of them by
// up to `levels`; with kLeftOut it is not compared at all (what differs there neither counts nor
// shows in the diff). So glyph edges that two rasterizers lay a pixel or two apart hold, while a segment
// lit in one drawing and dark in the other, wider than the reach, does not.
struct LooserAreas {
    static constexpr int kLeftOut = 255;
    // How far around a pixel its match is looked for, in pixels either way.
    static constexpr int kReach = 2;
    LooserAreas() = default;
    LooserAreas(std::vector<Rect> areas, int allowance = kLeftOut) : rects(std::move(areas)), levels(allowance) {}
    std::vector<Rect> rects;
    int levels = kLeftOut;
    bool contains(int x, int y) const;
};

// The larger channel difference of two pixels: colour channels as they show over black, alpha as it is.
int channelDifference(Rgba expected, Rgba actual);

// Pixels differing by more than `levels` count; inside the looser areas, as they say.
PixelDifference compareImages(const Image& expected, const Image& actual, int levels, const LooserAreas& looser = {});

// Where a picture check of gauges drawn at these places is looser: every readout's box, as placed,
// where this build's glyph edges are not FreeType's (kReadoutEdgeLevels), or left out where it draws
// the readouts in another face than the kept pictures (readoutLikeness); there the readouts' texts
// are checked by the scenarios' text expectations. Nowhere in the native build.
LooserAreas readoutAreas(const std::vector<GaugePlace>& places);
// How far GDI's antialiased edges of the segment faces stand from FreeType's, two pixels either way
// allowed, as measured over every picture test of the Windows build (every panel window, every
// gauge state of tests/pictures): up to 96 levels. A segment lit in one drawing and dark in the
// other stands 208 levels apart on the radios' black and 155 on the VFR readouts' grey, so it counts.
inline constexpr int kReadoutEdgeLevels = 100;

// The expected picture dimmed to grey, every pixel that differs by more than `levels` marked red, and
// the bounding box of them outlined in yellow so that a lone pixel is found. Pictures of different
// sizes are laid over one another at their top-left corners; what only one of them covers is
// marked magenta.
Image diffImage(const Image& expected, const Image& actual, int levels, const LooserAreas& looser = {});

// Reads the expectation's picture and holds the drawing against it, looser in `looser`. A picture that is missing,
// cannot be read, differs in size or in more pixels than the tolerance lets through fails: the
// drawing is written to `actual` and, where there is a picture to lay it over, the diff to `diff`.
// Under `update` the drawing is written over such a picture and holds. Never throws for the
// picture's faults; a file that cannot be written is a HostError.
ImageVerdict checkPicture(const Image& drawn, const ImageExpectation& expectation, const LooserAreas& looser = {});

// The scenario language's `expect image`: the gauge drawn as `gaugehost render` draws it, then checkPicture.
ImageChecker gaugeImageChecker();

}  // namespace gaugehost::picture_check
