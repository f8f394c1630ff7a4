// Picture tests held to small made-up pictures: what counts as a differing pixel, the tolerance in
// levels and in pixels, sizes that differ, pictures that are missing or no PNG, the diff picture,
// updating in place, and the smallest-PNG writer giving back exactly what it was handed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "picture_check/image_compare.h"
#include "render/png_file.h"

namespace {

using gaugehost::ImageExpectation;
using gaugehost::ImageTolerance;
using gaugehost::ImageVerdict;
using gaugehost::render::Image;
using gaugehost::render::Rgba;

constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kYellow{255, 220, 0, 255};

// A folder of the test's own, emptied first.
std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("image_compare_test." + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The picture file `picture.png` in the folder, and its .actual and .diff beside it.
ImageExpectation expectationIn(const std::filesystem::path& folder, ImageTolerance tolerance = {}) {
    return {.picture = folder / "picture.png", .actual = folder / "picture.actual.png", .diff = folder / "picture.diff.png",
            .tolerance = tolerance, .update = false};
}

Image greySquare() { return Image(8, 6, kGrey); }

// The grey picture with one pixel's red channel moved by `levels`.
Image oneOff(int levels) {
    Image image = greySquare();
    image.at(5, 2).r = static_cast<std::uint8_t>(128 + levels);
    return image;
}

TEST(ImageCompare, TheSamePictureHoldsAndWritesNothing) {
    const auto folder = freshFolder("same");
    gaugehost::render::writeSmallestPng(greySquare(), folder / "picture.png");
    const ImageVerdict verdict = gaugehost::picture_check::checkPicture(greySquare(), expectationIn(folder));
    EXPECT_TRUE(verdict.held) << verdict.got;
    EXPECT_FALSE(verdict.actualWritten);
    EXPECT_FALSE(std::filesystem::exists(folder / "picture.actual.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "picture.diff.png"));
}

// A pixel differs when one channel, as it shows over black, moves by more than the levels; the
// pixel tolerance lets that many through. Fully transparent pixels never differ, whatever colour
// they carry; alpha is a channel of its own.
TEST(ImageCompare, LevelsAndPixelsBoundWhatDiffers) {
    struct Case {
        Image actual;
        ImageTolerance tolerance;
        bool holds;
    };
    Image clearRed(8, 6, {255, 0, 0, 0});
    Image clearGrey(8, 6, {128, 128, 128, 0});
    Image halfAlpha = greySquare();
    halfAlpha.at(1, 1).a = 120;
    const Case cases[] = {
        {oneOff(ImageTolerance::kDefaultLevels), {}, true},
        {oneOff(ImageTolerance::kDefaultLevels + 1), {}, false},
        {oneOff(10), {.levels = 10, .pixels = 0}, true},
        {oneOff(11), {.levels = 10, .pixels = 0}, false},
        {oneOff(100), {.levels = 0, .pixels = 1}, true},
        {halfAlpha, {}, false},
    };
    for (const Case& each : cases) {
        const auto difference = gaugehost::picture_check::compareImages(greySquare(), each.actual, each.tolerance.levels);
        EXPECT_EQ(difference.within(each.tolerance), each.holds) << difference.text();
    }
    EXPECT_TRUE(gaugehost::picture_check::compareImages(clearGrey, clearRed, 0).within({.levels = 0, .pixels = 0}));
}

// Areas a build does not draw as the pictures do are left out: what differs there neither counts
// nor shows in the diff, and what differs beside them still does.
TEST(ImageCompare, UncheckedAreasAreLeftOut) {
    const std::vector<gaugehost::render::Rect> unchecked{{.left = 4, .top = 1, .right = 7, .bottom = 3}};
    Image drawn = oneOff(100);  // (5, 2): inside
    EXPECT_EQ(gaugehost::picture_check::compareImages(greySquare(), drawn, 0, unchecked).count, 0);
    EXPECT_EQ(gaugehost::picture_check::diffImage(greySquare(), drawn, 0, unchecked).at(5, 2).g,
              gaugehost::picture_check::diffImage(greySquare(), greySquare(), 0).at(5, 2).g) << "dimmed like any pixel that holds";
    drawn.at(7, 2) = kRed;  // just right of it
    const auto difference = gaugehost::picture_check::compareImages(greySquare(), drawn, 0, unchecked);
    EXPECT_EQ(difference.count, 1);
    EXPECT_EQ(difference.left, 7);
}

// Inside looser areas an edge a pixel away from where the picture has it holds, and a pixel
// differs by more than the area's levels only from every pixel around it; a pixel lit in either
// picture alone still counts.
TEST(ImageCompare, LooserAreasHoldEdgesAPixelAway) {
    const gaugehost::picture_check::LooserAreas looser({{.left = 2, .top = 0, .right = 8, .bottom = 6}}, 60);
    Image expected = greySquare(), moved = greySquare();
    expected.at(4, 2) = kRed;
    moved.at(5, 2) = kRed;
    EXPECT_EQ(gaugehost::picture_check::compareImages(expected, moved, 0).count, 2) << "two pixels apart where it is strict";
    EXPECT_EQ(gaugehost::picture_check::compareImages(expected, moved, 0, looser).count, 0) << "a pixel away holds";
    EXPECT_EQ(gaugehost::picture_check::compareImages(greySquare(), oneOff(60), 0, looser).count, 0);
    EXPECT_EQ(gaugehost::picture_check::compareImages(greySquare(), expected, 0, looser).count, 1) << "lit in the drawing alone";
    EXPECT_EQ(gaugehost::picture_check::compareImages(expected, greySquare(), 0, looser).count, 1) << "lit in the picture alone";
    EXPECT_EQ(gaugehost::picture_check::diffImage(expected, greySquare(), 0, looser).at(4, 2), kRed);
}

TEST(ImageCompare, AFailureNamesThePixelsAndWritesTheDrawingAndTheDiff) {
    const auto folder = freshFolder("differs");
    gaugehost::render::writeSmallestPng(greySquare(), folder / "picture.png");
    Image drawn = oneOff(100);
    drawn.at(6, 4) = kRed;
    const ImageVerdict verdict = gaugehost::picture_check::checkPicture(drawn, expectationIn(folder));
    EXPECT_FALSE(verdict.held);
    const std::string actual = (folder / "picture.actual.png").string(), diff = (folder / "picture.diff.png").string();
    EXPECT_EQ(verdict.got, "2 pixels differ by up to 128 levels, within x 5 to 6, y 2 to 4 (2x3); wrote " + actual + " and " + diff);
    EXPECT_EQ(verdict.actualWritten, folder / "picture.actual.png");
    EXPECT_EQ(verdict.diffWritten, folder / "picture.diff.png");
    EXPECT_EQ(gaugehost::render::readPng(actual).pixels(), drawn.pixels());

    // The diff: the two pixels red, the box two pixels out outlined in yellow, the rest dim grey.
    const Image marked = gaugehost::render::readPng(diff);
    ASSERT_EQ(marked.width(), 8);
    ASSERT_EQ(marked.height(), 6);
    EXPECT_EQ(marked.at(5, 2), kRed);
    EXPECT_EQ(marked.at(6, 4), kRed);
    EXPECT_EQ(marked.at(3, 0), kYellow);
    EXPECT_EQ(marked.at(3, 5), kYellow);
    const Rgba dim = marked.at(5, 3);
    EXPECT_EQ(dim.r, dim.g);
    EXPECT_EQ(dim.g, dim.b);
    EXPECT_LT(dim.r, kGrey.r) << "the expected picture is dimmed";
    EXPECT_EQ(dim.a, 255);
}

TEST(ImageCompare, ADifferentSizeFailsNamingBothSizes) {
    const auto folder = freshFolder("size");
    gaugehost::render::writeSmallestPng(greySquare(), folder / "picture.png");
    const ImageVerdict verdict = gaugehost::picture_check::checkPicture(Image(10, 6, kGrey), expectationIn(folder));
    EXPECT_FALSE(verdict.held);
    EXPECT_EQ(verdict.got.substr(0, verdict.got.find(';')), "a drawing of 10x6 pixels, the picture 8x6");
    // Where only the drawing reaches, the diff is magenta.
    const Image marked = gaugehost::render::readPng(folder / "picture.diff.png");
    EXPECT_EQ(marked.width(), 10);
    EXPECT_EQ(marked.at(9, 0), kMagenta);
    EXPECT_NE(marked.at(2, 2), kMagenta);
}

// A picture that is missing, is no PNG or is a folder fails with a message naming it; the drawing is
// written so that it can be looked at and accepted, and nothing is thrown.
TEST(ImageCompare, APictureThatCannotBeReadFailsNamingTheFile) {
    const auto folder = freshFolder("unreadable");
    const auto picture = folder / "picture.png";
    EXPECT_EQ(gaugehost::picture_check::checkPicture(greySquare(), expectationIn(folder)).got,
              "no picture " + picture.string() + "; wrote " + (folder / "picture.actual.png").string());

    std::ofstream(picture, std::ios::binary) << "GIF89a, not a PNG";
    ImageVerdict verdict = gaugehost::picture_check::checkPicture(greySquare(), expectationIn(folder));
    EXPECT_FALSE(verdict.held);
    EXPECT_EQ(verdict.got.rfind("cannot read " + picture.string() + ": ", 0), 0u) << verdict.got;
    EXPECT_FALSE(verdict.diffWritten);
    EXPECT_TRUE(std::filesystem::exists(folder / "picture.actual.png"));

    std::filesystem::remove(picture);
    std::filesystem::create_directory(picture);
    verdict = gaugehost::picture_check::checkPicture(greySquare(), expectationIn(folder));
    EXPECT_EQ(verdict.got.substr(0, verdict.got.find(';')), "cannot read " + picture.string() + ": not a file");
}

TEST(ImageCompare, UpdateWritesAMissingOrDifferingPictureAndHolds) {
    const auto folder = freshFolder("update");
    auto expectation = expectationIn(folder);
    expectation.update = true;
    ImageVerdict verdict = gaugehost::picture_check::checkPicture(oneOff(50), expectation);
    EXPECT_TRUE(verdict.held);
    EXPECT_EQ(verdict.updated, expectation.picture);
    EXPECT_EQ(verdict.got, "there was none");
    verdict = gaugehost::picture_check::checkPicture(greySquare(), expectation);
    EXPECT_EQ(verdict.got, "1 pixel differs by up to 50 levels, within x 5 to 5, y 2 to 2 (1x1)");
    // A picture that holds is left as it is.
    EXPECT_FALSE(gaugehost::picture_check::checkPicture(greySquare(), expectation).updated);
    EXPECT_TRUE(gaugehost::picture_check::checkPicture(greySquare(), expectationIn(folder)).held);
    EXPECT_FALSE(std::filesystem::exists(folder / "picture.actual.png"));
}

// Palettes of each bit depth with and without transparency, opaque and translucent pictures of many
// colours: every one reads back exactly, fully transparent pixels as transparent black.
TEST(ImageCompare, TheSmallestPngReadsBackExactly) {
    const auto folder = freshFolder("smallest");
    const auto pictureOf = [](int colours, std::uint8_t alpha) {
        Image image(37, 11);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int i = (x + y * image.width()) % colours;
                image.at(x, y) = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 3), static_cast<std::uint8_t>(255 - i),
                                  static_cast<std::uint8_t>(i % 2 == 0 ? alpha : 255)};
            }
        }
        return image;
    };
    for (const int colours : {1, 2, 3, 4, 9, 16, 17, 256, 257, 400}) {
        for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{90}, std::uint8_t{0}}) {
            Image image = pictureOf(colours, alpha);
            const auto file = folder / ("p" + std::to_string(colours) + "-" + std::to_string(alpha) + ".png");
            gaugehost::render::writeSmallestPng(image, file);
            for (Rgba& pixel : image.pixels()) {
                if (pixel.a == 0) pixel = {};
            }
            EXPECT_EQ(gaugehost::render::readPng(file).pixels(), image.pixels()) << colours << " colours, alpha " << int{alpha};
        }
    }
    EXPECT_THROW(gaugehost::render::writeSmallestPng(Image(), folder / "empty.png"), gaugehost::HostError);
}

}  // namespace
