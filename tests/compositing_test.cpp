// A module picture placed straight from its bitmap, converted row by row as it is read, against
// the same picture converted whole first: the two must agree texel for texel wherever it lands.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "render/compositing.h"

namespace {

using namespace gaugehost;
using namespace gaugehost;

// Colours, pure black and near-black in a pattern that shows any texel out of place.
Bitmap patterned(int width, int height) {
    // 24 bits per pixel. Each pixel is one uint32 packed as 0xRRGGBB, stored row by row.
    Bitmap bitmap{.width = width, .height = height, .bitsPerPixel = 24, .pixels = {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pure black wherever x + y is a multiple of 5. Elsewhere red, green and blue come
            // from x, y and x ^ y; at (1, 0) that gives 37 << 16 | 0 << 8 | 13, which is 0x25000D.
            const std::uint32_t rgb = (x + y) % 5 == 0 ? 0x000000 : (x * 37 % 256) << 16 | (y * 59 % 256) << 8 | ((x ^ y) * 13 % 256);
            bitmap.pixels.push_back(rgb);
        }
    }
    return bitmap;
}

// A named placement, together with the atX and atY that are passed with it to placePicture.
struct PlacementCase {
    std::string name;
    int atX, atY;
    Placement placement;
};

TEST(PlacingABitmap, GivesTheTexelsOfPlacingItsConvertedPicture) {
    const Bitmap bitmap = patterned(61, 47);
    // The cases run from an exact placement at the origin to moved, clipped, shrunk, grown at a
    // fractional origin, and placed wholly outside the clip.
    const PlacementCase cases[] = {
        {"exact", 0, 0, {.originX = 0, .originY = 0, .scaleX = 1, .scaleY = 1, .clip = {0, 0, 200, 200}, .gaugeArea = {0, 0, 200, 200}}},
        {"exact, moved and clipped", 7, 3, {.originX = 5, .originY = -2, .scaleX = 1, .scaleY = 1, .clip = {10, 0, 50, 30}, .gaugeArea = {0, 0, 40, 200}}},
        {"shrunk", 0, 0, {.originX = 0, .originY = 0, .scaleX = 0.36, .scaleY = 0.41, .clip = {0, 0, 200, 200}, .gaugeArea = {0, 0, 200, 200}}},
        {"shrunk far, past the rows kept converted", 0, 0,
         {.originX = 0.5, .originY = 0, .scaleX = 0.07, .scaleY = 0.05, .clip = {0, 0, 200, 200}, .gaugeArea = {0, 0, 200, 200}}},
        {"grown at a fractional origin", 4, 9, {.originX = 3.25, .originY = 1.5, .scaleX = 1.8, .scaleY = 1.3, .clip = {0, 0, 300, 300}, .gaugeArea = {0, 0, 300, 300}}},
        {"shrunk, cut by the gauge and the clip", 2, 2, {.originX = 1, .originY = 1, .scaleX = 0.6, .scaleY = 0.6, .clip = {3, 4, 25, 20}, .gaugeArea = {10, 5, 50, 40}}},
        {"outside the clip", 0, 0, {.originX = 500, .originY = 0, .scaleX = 0.5, .scaleY = 0.5, .clip = {0, 0, 100, 100}, .gaugeArea = {0, 0, 100, 100}}},
    };
    // Every case runs twice, with pure black kept opaque and with it made transparent.
    for (const bool blackTransparent : {false, true}) {
        for (const PlacementCase& each : cases) {
            SCOPED_TRACE(each.name + (blackTransparent ? ", black transparent" : ", black opaque"));
            // The whole bitmap is converted first by pictureOf and then placed.
            const Picture whole = placePicture(pictureOf(bitmap, blackTransparent), each.atX, each.atY, each.placement);
            // The same bitmap is placed directly, taking the overload that reads the Bitmap
            // itself.
            const Picture rows = placePicture(bitmap, blackTransparent, each.atX, each.atY, each.placement);
            EXPECT_EQ(rows.bounds(), whole.bounds());
            // Compared with == inside EXPECT_TRUE, so a mismatch is reported without printing
            // every texel.
            EXPECT_TRUE(rows.texels == whole.texels);
        }
    }
}

TEST(PlacingABitmap, MakesPureBlackTransparentOnlyWhenAsked) {
    const Bitmap bitmap{.width = 2, .height = 1, .bitsPerPixel = 24, .pixels = {0x000000, 0x102030}};
    const Placement exact{.originX = 0, .originY = 0, .scaleX = 1, .scaleY = 1, .clip = {0, 0, 2, 1}, .gaugeArea = {0, 0, 2, 1}};
    // When made transparent, the black pixel becomes all zero, alpha included. 0x102030 stays red
    // 0x10, green 0x20, blue 0x30 at alpha 255, so the high byte is red.
    EXPECT_EQ(placePicture(bitmap, true, 0, 0, exact).texels, (std::vector<Texel>{{0, 0, 0, 0}, {0x10, 0x20, 0x30, 255}}));
    // When kept opaque, black keeps alpha 255 like any other colour.
    EXPECT_EQ(placePicture(bitmap, false, 0, 0, exact).texels, (std::vector<Texel>{{0, 0, 0, 255}, {0x10, 0x20, 0x30, 255}}));
}

// Sampling through a mapping draws only where the picture can show, and a mapping no picture can be
// drawn at, or one whose coordinates leave the fixed point's range, draws nothing at all.
TEST(SamplingThroughAMapping, DrawsNothingForAMappingBeyondWhatItCanHold) {
    const Picture source = pictureOf(patterned(16, 16), false);
    // huge lies just below the largest double.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN(), huge = 1.797e308;
    struct Case {
        std::string name;
        Affine mapping;
        bool draws;
    };
    // Only the first case must draw. folded flat has ux * vy - uy * vx = 1 - 1 = 0, so its steps
    // span no area.
    const Case cases[] = {
        {"the picture moved by (4, 5)", {.u0 = -4, .ux = 1, .uy = 0, .v0 = -5, .vx = 0, .vy = 1}, true},
        {"NaN", {.u0 = nan, .ux = 1, .uy = 0, .v0 = 0, .vx = 0, .vy = 1}, false},
        {"an infinite step", {.u0 = 0, .ux = inf, .uy = 0, .v0 = 0, .vx = 0, .vy = 1}, false},
        {"the largest double as origin", {.u0 = -huge, .ux = 1, .uy = 0, .v0 = huge, .vx = 0, .vy = 1}, false},
        {"the largest double as step", {.u0 = 0, .ux = huge, .uy = 0, .v0 = 0, .vx = -huge, .vy = 1}, false},
        {"a step of 2^40 texels a pixel", {.u0 = 0, .ux = 0x1p40, .uy = 0, .v0 = 0, .vx = 0, .vy = 0x1p40}, false},
        {"folded flat", {.u0 = 0, .ux = 1, .uy = 1, .v0 = 0, .vx = 1, .vy = 1}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets a new opaque target, so nothing one case draws carries into the next.
        Image target(40, 40, {9, 9, 9, 255});
        const Image before = target;
        composeSampled(target, source, each.mapping, {0, 0, 40, 40});
        // draws is compared with whether any pixel changed at all.
        EXPECT_EQ(target.pixels() != before.pixels(), each.draws);
    }
}

}  // namespace
