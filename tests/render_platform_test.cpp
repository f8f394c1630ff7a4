// What each build's platform brings to the renderer, checked in both builds: the readout faces
// (FreeType's segment faces natively, GDI on Windows) and the PNG files (libpng natively, stb on
// Windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/host_error.h"
#include "render/gauge_renderer.h"
#include "render/png_file.h"
#if defined(_WIN32)
#include "render/gdi_text.h"
#endif

namespace {

using gaugehost::HostError;
using gaugehost::render::GaugeRenderer;
using gaugehost::render::Image;
using gaugehost::render::Picture;
using gaugehost::render::Rgba;

constexpr gauge::Colour kOrange = 0x0060D0, kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr gauge::UINT32 kCentredOnOneLine = 0x25;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE

// A radio readout as the modules fill one.
gauge::StringElement readoutElement(int width, int height, int maxCharacters, gauge::UINT32 flags = kCentredOnOneLine) {
    gauge::StringElement element{};
    element.common.kind = gauge::kString;
    element.boxWidth = width;
    element.boxHeight = height;
    element.textColour = kOrange;
    element.backgroundColour = kBlack;
    element.highlightColour = kWhite;
    std::strcpy(element.fontName, "Quartz");
    element.fontWeight = 400;
    element.characterSet = 1;
    element.textFormatFlags = flags;
    element.maxCharacters = maxCharacters;
    return element;
}

// The box of the text's ink and the runs of inked columns, one a character where characters stand apart.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int runs = 0;
};

bool inked(const gaugehost::render::Texel& texel) { return texel.r + texel.g + texel.b > 96; }

Ink inkOf(const Picture& box) {
    Ink ink;
    bool previous = false;
    for (int x = 0; x < box.width; ++x) {
        bool column = false;
        for (int y = 0; y < box.height; ++y) {
            if (!inked(box.at(x, y))) continue;
            column = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
        if (column && !previous) ++ink.runs;
        previous = column;
    }
    return ink;
}

TEST(ReadoutFace, TextIsCentredInItsBoxAndShowsEveryCharacter) {
    GaugeRenderer renderer;
    const gauge::StringElement element = readoutElement(90, 30, 3);
    for (const std::string text : {"888", "88", "8"}) {
        const Picture& box = renderer.readout(element, text, "");
        ASSERT_EQ(box.width, 90);
        ASSERT_EQ(box.height, 30);
        const Ink ink = inkOf(box);
        EXPECT_EQ(ink.runs, static_cast<int>(text.size())) << text;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (box.width - 1) / 2.0, 2.0) << text;
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (box.height - 1) / 2.0, 2.5) << text;
        EXPECT_GE(ink.bottom - ink.top + 1, box.height / 2) << text << ": the digits fill most of the box's height";
        EXPECT_EQ(box.at(0, 0), (gaugehost::render::Texel{0, 0, 0, 255})) << "the background colour, opaque";
    }
}

TEST(ReadoutFace, OnlyTheHighlightedCharacterTakesTheHighlightColour) {
    GaugeRenderer renderer;
    const gauge::StringElement element = readoutElement(90, 30, 3);
    const Picture& box = renderer.readout(element, "888", "010");
    const Ink ink = inkOf(box);
    const double third = (ink.right - ink.left + 1) / 3.0;
    int white = 0, orange = 0;
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const auto texel = box.at(x, y);
            if (texel.r > 200 && texel.g > 200 && texel.b > 200) {
                ++white;
                EXPECT_GT(x, ink.left + third - 2) << "only the middle character is white";
                EXPECT_LT(x, ink.right - third + 2);
            }
            if (texel.r > 150 && texel.g < 120 && texel.b < 40 && x < ink.left + third) ++orange;
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(orange, 0) << "the first character keeps the text colour";
}

// Both builds lay a segment readout out alike: a '1' takes no more room than its segments and the
// decimal point is a square dot of its own at the digits' foot, every character one gap from the
// next.
TEST(ReadoutFace, SegmentCharactersStandOneGapApartAndThePointIsADot) {
    GaugeRenderer renderer;
    const gauge::StringElement element = readoutElement(120, 30, 6);
    const Picture& box = renderer.readout(element, "121.81", "");
    std::vector<std::pair<int, int>> runs;  // inked columns, first and last
    for (int x = 0; x < box.width; ++x) {
        bool column = false;
        for (int y = 0; y < box.height; ++y) column = column || inked(box.at(x, y));
        if (column && (runs.empty() || runs.back().second != x - 1)) runs.emplace_back(x, x);
        if (column) runs.back().second = x;
    }
    ASSERT_EQ(runs.size(), 6u) << "six characters, each apart";
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].first - runs[i - 1].second, runs[1].first - runs[0].second, 1) << "the gap before character " << i;
    }
    EXPECT_LT(runs[0].second - runs[0].first, (runs[1].second - runs[1].first) / 2) << "a '1' is narrower than a '2'";
    const auto [dotLeft, dotRight] = runs[3];
    EXPECT_GE(dotRight - dotLeft + 1, 2) << "the point is a clear dot";
    int dotTop = box.height, dotBottom = -1, digitBottom = -1;
    for (int y = 0; y < box.height; ++y) {
        if (inked(box.at(dotLeft, y))) dotTop = std::min(dotTop, y), dotBottom = y;
        if (inked(box.at(runs[4].first + 1, y))) digitBottom = y;
    }
    EXPECT_EQ(dotBottom - dotTop, dotRight - dotLeft) << "square";
    EXPECT_NEAR(dotBottom, digitBottom, 1) << "at the digits' foot";
}

// The text stands where the element's text format flags say: DT_LEFT (0), DT_CENTER (0x1) or
// DT_RIGHT (0x2), each with DT_VCENTER | DT_SINGLELINE.
TEST(ReadoutFace, TheTextStandsWhereTheElementsFlagsSay) {
    GaugeRenderer renderer;
    const Ink left = inkOf(renderer.readout(readoutElement(120, 30, 2, 0x24), "88", ""));
    const Ink right = inkOf(renderer.readout(readoutElement(120, 30, 2, 0x26), "88", ""));
    EXPECT_LT(left.left, 6);
    EXPECT_GT(right.right, 120 - 7);
    EXPECT_NEAR(left.right - left.left, right.right - right.left, 1) << "the same text, moved (by a fraction of a pixel)";
}

#if defined(_WIN32)
// On a system that has the readouts' own face GDI draws it, placed by DrawText: here in whatever
// face Windows gives for "Quartz".
GaugeRenderer ownFontRenderer() {
    return GaugeRenderer(std::make_unique<gaugehost::render::GdiReadouts>(),
                         [] { return std::make_unique<gaugehost::render::GdiFace>(gaugehost::render::GdiFace::kLabels); });
}

TEST(ReadoutFace, GdiPlacesTheTextByTheElementsFlags) {
    GaugeRenderer renderer = ownFontRenderer();
    const Ink left = inkOf(renderer.readout(readoutElement(120, 30, 2, 0x24), "88", ""));
    const Ink right = inkOf(renderer.readout(readoutElement(120, 30, 2, 0x26), "88", ""));
    EXPECT_LT(left.left, 6);
    EXPECT_GT(right.right, 120 - 7);
    EXPECT_EQ(left.right - left.left, right.right - right.left) << "the same text, moved";
}

// Flags and sizes no module of the set uses are drawn all the same, in bounded work: a measuring
// flag (DT_CALCRECT) and one that would write into the text (DT_MODIFYSTRING with DT_END_ELLIPSIS)
// draw the text, and an absurd maximum of characters measures no more than the box holds.
TEST(ReadoutFace, GdiDrawsWhateverTheElementAsks) {
    GaugeRenderer renderer = ownFontRenderer();
    EXPECT_EQ(inkOf(renderer.readout(readoutElement(120, 30, 2, 0x25 | 0x400), "88", "")).runs, 2) << "DT_CALCRECT";
    EXPECT_GT(inkOf(renderer.readout(readoutElement(20, 30, 6, 0x25 | 0x10000 | 0x8000), "888888", "")).runs, 0)
        << "DT_MODIFYSTRING | DT_END_ELLIPSIS";
    EXPECT_GT(inkOf(renderer.readout(readoutElement(120, 30, 0x7FFFFFFF), "88", "")).runs, 0);
}
#endif

// Every kind of pixel a drawing holds: opaque colours, half-covered ones and fully transparent ones.
Image sampleDrawing(bool opaque) {
    Image image(37, 23);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto alpha = static_cast<std::uint8_t>(opaque ? 255 : (x * 7 + y * 11) % 3 == 0 ? 0 : (x * 29 + y) % 256);
            image.at(x, y) = alpha == 0 ? Rgba{} : Rgba{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                                                        static_cast<std::uint8_t>(x * y), alpha};
        }
    }
    return image;
}

// The smallest writer is held to its pictures in image_compare_test.
TEST(PngFile, TheDrawingWriterKeepsEveryPixelAndItsTransparency) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "render_platform_test";
    std::filesystem::create_directories(folder);
    for (const bool opaque : {true, false}) {
        const Image image = sampleDrawing(opaque);
        const auto file = folder / "drawing.png";
        gaugehost::render::writePng(image, file);
        const Image read = gaugehost::render::readPng(file);
        EXPECT_EQ(read.width(), image.width());
        EXPECT_EQ(read.height(), image.height());
        EXPECT_TRUE(read.pixels() == image.pixels()) << (opaque ? "opaque" : "with transparency");
    }
}

TEST(PngFile, FaultsNameTheFile) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "render_platform_test";
    std::filesystem::create_directories(folder);
    const auto notPng = folder / "not-a-picture.png";
    std::ofstream(notPng) << "GIF89a, not a PNG";
    const auto expectNamed = [](const auto& action, const std::filesystem::path& file) {
        try {
            action();
            ADD_FAILURE() << "no error for " << file;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    };
    expectNamed([&] { gaugehost::render::readPng(notPng); }, notPng);
    expectNamed([&] { gaugehost::render::readPng(folder / "missing.png"); }, folder / "missing.png");
    const auto unwritable = folder / "no-such-folder" / "drawing.png";
    expectNamed([&] { gaugehost::render::writePng(sampleDrawing(true), unwritable); }, unwritable);
}

}  // namespace
