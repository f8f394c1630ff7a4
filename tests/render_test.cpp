// A gauge's drawing, checked by what it means rather than pixel by pixel: where a needle's tip lands,
// which strip cell a drum shows, which way a sprite turns, where a text sits in its box, and what
// transparency leaves visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "render/png_file.h"
#include "support/render_bench.h"
#include "variables.h"

namespace {

using namespace rendertest;

// Each case pairs a needle value with the point its tip should reach: all five points lie 18
// pixels from (30, 30), at value 0 straight up (30, 12), at 10 to the right (48, 30), at 20
// straight down (30, 48).
TEST_F(Drawing, NeedleTipLandsOnTheTablePointOfItsValue) {
    // 18 divided by the square root of two is about 12.73, the x and y offsets of a point 18
    // pixels away at 45 degrees, so value 5 expects the tip near (42.73, 17.27).
    const double diagonal = 18 / std::numbers::sqrt2;
    const std::tuple<double, double, double> cases[] = {
        {0, 30, 12}, {10, 48, 30}, {20, 30, 48}, {5, 30 + diagonal, 30 - diagonal}, {15, 30 + diagonal, 30 + diagonal}};
    for (auto [value, pointX, pointY] : cases) {
        const Image image = show(kNeedleValue, value);
        // A pixel counts as needle when it is at least half opaque, strongly red and weak in
        // green, so soft edge pixels of a turned needle still count.
        const auto red = pixelsWhere(image, {0, 0, 60, 60}, [](Rgba p) { return p.a >= 128 && p.r >= 128 && p.g < 64; });
        ASSERT_FALSE(red.empty()) << value;
        // The tip is the red pixel farthest from the pivot; on a tie max_element keeps the first
        // one found.
        const auto tip = *std::max_element(red.begin(), red.end(), [](gauge::Point a, gauge::Point b) {
            return distance(kNeedlePivot.x, kNeedlePivot.y, a.x, a.y) < distance(kNeedlePivot.x, kNeedlePivot.y, b.x, b.y);
        });
        // A tolerance of 1.5 allows one diagonal pixel step, which is about 1.41.
        EXPECT_LE(distance(tip.x, tip.y, pointX, pointY), 1.5) << "value " << value << ": tip at " << tip.x << "," << tip.y;
    }
}

TEST_F(Drawing, TurnedNeedleIsResampledSmoothlyAndKeepsItsTransparency) {
    const Image image = show(kNeedleValue, 5);
    // Value 5 turns the needle to a diagonal, where resampling leaves pixels that are neither
    // fully opaque nor fully transparent.
    const auto partial = pixelsWhere(image, {0, 0, 60, 60}, [](Rgba p) { return p.a > 0 && p.a < 255; });
    EXPECT_GE(partial.size(), 10u) << "a diagonal needle has soft edges";
    // The needle's own pure black around its bar leaves the transparent background as it was.
    EXPECT_EQ(image.at(34, 22), kTransparent);
    EXPECT_EQ(show(kNeedleValue, 0).at(34, 20), kTransparent);
}

TEST_F(Drawing, IconOutsideItsPicturesLeavesThePixelsUnderItUnchanged) {
    const std::pair<double, std::uint32_t> cases[] = {
        {0, kLampGreen}, {1, kLampBlue}, {1.9, kLampBlue}, {-1, kPanelGrey}, {2, kPanelGrey}, {7, kPanelGrey}};
    // Needle value 10 puts the tip at (48, 30), so (47, 30) lies on the needle whatever the icon
    // shows.
    host.variables().set(kNeedleValue, 10);
    // Value 1.9 still shows the blue picture, while -1, 2 and 7 fall outside the pictures and
    // leave the panel grey visible.
    for (auto [value, colour] : cases) {
        const Image image = show(kIconValue, value);
        EXPECT_TRUE(allPixels(image, kLampBox, opaque(colour))) << "icon value " << value;
        EXPECT_EQ(image.at(47, 30), opaque(kNeedleRed)) << "the needle still draws at icon value " << value;
    }
}

TEST_F(Drawing, DrumShowsTheCellOfItsDigitAndTheLastCellAtNine) {
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_TRUE(allPixels(show(kDrumValue, digit), kDrumWindow, opaque(cellColour(digit)))) << "digit " << digit;
    }
}

// Shown, hidden, then shown again, so hiding at -1 must not stick to the drum.
TEST_F(Drawing, HiddenDrumDrawsNothingAndReappearsWhenShown) {
    EXPECT_TRUE(allPixels(show(kDrumValue, 3), kDrumWindow, opaque(cellColour(3))));
    EXPECT_TRUE(allPixels(show(kDrumValue, -1), kDrumWindow, opaque(kPanelGrey))) << "hidden: the background shows";
    EXPECT_TRUE(allPixels(show(kDrumValue, 3), kDrumWindow, opaque(cellColour(3))));
}

TEST_F(Drawing, SpriteTurnsCounterclockwiseAboutItsCentreAtItsScale) {
    // The mark lies 16 texels right of the centre, 8 pixels at texture scale 2.
    const std::tuple<double, int, int> cases[] = {
        {0, 38, 65}, {90, 30, 57}, {180, 22, 65}, {270, 30, 73}, {-90, 30, 73}, {450, 30, 57}};
    for (auto [degrees, x, y] : cases) {
        const Image image = show(kRotation, degrees);
        // Every magenta pixel, not only one of them, must lie within 1.5 pixels of the expected
        // point.
        const auto marked = pixelsWhere(image, kCardMask, [](Rgba p) { return p.r > 200 && p.b > 200 && p.g < 60; });
        ASSERT_FALSE(marked.empty()) << degrees;
        for (auto point : marked) {
            EXPECT_LE(distance(point.x, point.y, x, y), 1.5) << degrees << " degrees: mark at " << point.x << "," << point.y;
        }
        EXPECT_EQ(image.at(x, y), opaque(kMarkMagenta)) << degrees << " degrees";
    }
}

TEST_F(Drawing, SpriteMaskShowsClipsAndPaintsOverTheTexture) {
    const Image image = show(kRotation, 0);
    EXPECT_EQ(image.at(16, 51), opaque(kCardBlue)) << "(1, 1, 1) shows the texture";
    EXPECT_EQ(image.at(30, 68), kTransparent) << "pure black shows neither texture nor mask";
    EXPECT_EQ(image.at(37, 55), opaque(kMaskYellow)) << "any other colour is drawn over the texture";
    EXPECT_EQ(image.at(12, 65), kTransparent) << "the texture reaches beyond its mask, which clips it";
    EXPECT_EQ(image.at(30, 47), kTransparent);
}

struct Ink {
    // The extremes start past any real pixel, so the first inked pixel replaces them; with no ink
    // at all, left stays greater than right.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int runs = 0;  // separate groups of columns with ink
};

// Columns are scanned left to right, and a pixel is ink whenever it differs from the background
// exactly; runs grows each time an inked column follows one without ink, so three digits with
// clear columns between them give 3.
Ink inkIn(const Image& image, Box box, Rgba background) {
    Ink ink;
    bool previousColumnInked = false;
    for (int x = box.x; x < box.x + box.width; ++x) {
        bool inked = false;
        for (int y = box.y; y < box.y + box.height; ++y) {
            if (image.at(x, y) == background) continue;
            inked = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
        if (inked && !previousColumnInked) ++ink.runs;
        previousColumnInked = inked;
    }
    return ink;
}

// A blank readout is a display switched off: the dial under it shows as if the readout were not
// there at all, while a lit readout keeps its background box.
TEST_F(Drawing, BlankReadoutLeavesWhatLiesUnderItUnchanged) {
    // Value -1 blanks the readout.
    const Image blank = show(kTextValue, -1);
    EXPECT_TRUE(pixelsWhere(blank, kReadoutBox, [](Rgba p) { return p == kReadoutGrey; }).empty()) << "no background box";

    constexpr std::size_t kReadoutIndex = 6;  // background, needle, black patch, lamp, drum, card, readout, slider
    // The readout's hidden flag is set directly to draw the same scene without it, then cleared
    // before the lit readout is drawn on the last line of the test.
    auto& flags = host.instances().front()->elements().at(kReadoutIndex).element->imageFlags;
    flags |= gauge::image_flag::kHidden;
    const Image without = show(kTextValue, 123);
    flags &= ~gauge::image_flag::kHidden;
    // Equal pixels prove that the blank readout adds nothing, not even its background box.
    EXPECT_EQ(blank.pixels(), without.pixels()) << "the blank readout draws nothing";
    EXPECT_EQ(show(kTextValue, 5).at(kReadoutBox.x, kReadoutBox.y), kReadoutGrey) << "a lit readout keeps its box";
}

TEST_F(Drawing, TextIsCentredInItsBoxAndShowsEveryCharacter) {
    const std::pair<double, int> cases[] = {{888, 3}, {88, 2}, {8, 1}};
    for (auto [value, characters] : cases) {
        const Image image = show(kTextValue, value);
        const Ink ink = inkIn(image, kReadoutBox, kReadoutGrey);
        ASSERT_EQ(ink.runs, characters) << value;
        // (width - 1) / 2 is the middle of the column indices: for a box 4 pixels wide, columns 0
        // to 3, the middle is 1.5.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, kReadoutBox.x + (kReadoutBox.width - 1) / 2.0, 1.0) << value;
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kReadoutBox.y + (kReadoutBox.height - 1) / 2.0, 1.0) << value;
        EXPECT_GE(ink.bottom - ink.top + 1, kReadoutBox.height / 2) << "the digits fill most of the box's height";
        EXPECT_FALSE(pixelsWhere(image, kReadoutBox, [](Rgba p) { return p == Rgba{0xD0, 0x60, 0x00, 255}; }).empty())
            << "text colour 0x0060D0 is red 0xD0, green 0x60";
        // Both corners keep the box colour, so the text leaves a margin on every side.
        EXPECT_EQ(image.at(kReadoutBox.x, kReadoutBox.y), kReadoutGrey);
        EXPECT_EQ(image.at(kReadoutBox.x + kReadoutBox.width - 1, kReadoutBox.y + kReadoutBox.height - 1), kReadoutGrey);
    }
}

TEST_F(Drawing, HighlightRangeTakesTheHighlightColourOnlyWhileItsSelectionIsActive) {
    const auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_TRUE(pixelsWhere(show(kTextValue, 888), kReadoutBox, white).empty()) << "no selection";
    // Selection 0x6 is not the readout's own selection, so nothing may turn white.
    EXPECT_TRUE(pixelsWhere(show(kTextValue, 888, 0x6), kReadoutBox, white).empty()) << "another selection";

    const Image selected = show(kTextValue, 888, kMiddleDigitSelection);
    const Ink ink = inkIn(selected, kReadoutBox, kReadoutGrey);
    const auto highlighted = pixelsWhere(selected, kReadoutBox, white);
    ASSERT_FALSE(highlighted.empty());
    // The ink is split into thirds, and every white pixel must lie in the middle third, with a
    // pixel's slack at each end.
    const double third = (ink.right - ink.left + 1) / 3.0;
    for (auto point : highlighted) {
        EXPECT_GT(point.x, ink.left + third - 1) << "only the middle character is highlighted";
        EXPECT_LT(point.x, ink.right - third + 1);
    }
    const auto orange = [](Rgba p) { return p.r > 150 && p.g < 120 && p.b < 40; };
    // The leftmost third of the ink must still hold orange, the text colour of the first
    // character.
    EXPECT_FALSE(pixelsWhere(selected, {ink.left, kReadoutBox.y, static_cast<int>(third), kReadoutBox.height}, orange).empty());
}

TEST_F(Drawing, SliderPictureMovesByItsValuesTimesItsScales) {
    EXPECT_TRUE(allPixels(show(kSliderValue, 0), kSliderBox, opaque(kSliderWhite)));
    const Image moved = show(kSliderValue, 1);
    EXPECT_TRUE(allPixels(moved, {114, 63, 4, 4}, opaque(kSliderWhite))) << "2 pixels right, 3 up";
    // The slider's picture has moved away from this pixel, so the panel grey under it shows again.
    EXPECT_EQ(moved.at(112, 68), opaque(kPanelGrey));
}

TEST_F(Drawing, BlackIsTransparentOnlyUnderImageFlagBitZero) {
    const Image image = show(kNeedleValue, 10);
    // The same pure black is drawn opaque when only flag 0x2 applies, as kBlackPatch checks below,
    // so transparency depends on bit zero alone.
    EXPECT_EQ(image.at(10, 20), kTransparent) << "the background's pure black, flag 0x1";
    EXPECT_EQ(image.at(101, 71), opaque(kNearBlack)) << "(1, 1, 1) stays opaque";
    EXPECT_TRUE(allPixels(image, kBlackPatch, opaque(0x000000))) << "pure black under flags 0x2 is drawn";
}

TEST_F(Drawing, PngKeepsEveryPixelAndItsTransparency) {
    const Image image = show(kRotation, 30);
    const auto file = std::filesystem::path(testing::TempDir()) / "render_test_drawing.png";
    writePng(image, file);
    const Image read = readPng(file);
    EXPECT_EQ(read.width(), image.width());
    EXPECT_EQ(read.height(), image.height());
    EXPECT_TRUE(read.pixels() == image.pixels());
    // Writing into a folder that does not exist throws HostError instead of failing silently.
    EXPECT_THROW(writePng(image, "/nonexistent-folder/drawing.png"), HostError);
}

}  // namespace
