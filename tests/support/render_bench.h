// What the drawing tests share: the render fixture module's pictures written where the bench reads
// them, a bench with its Drawing gauge, and ways to find pixels and write bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/render_fixture.h"
#include "render/gauge_renderer.h"
#include "render/image.h"
#include "support/bench.h"
#include "art/bitmap_writer.h"

namespace rendertest {

using benchtest::BenchTest;
using benchtest::requiredEnvironment;
using gaugehost::HostError;
using namespace gaugehost;
using namespace render_fixture;

// The colours of the fixture's pictures.
constexpr std::uint32_t kPanelGrey = 0x404040;  // the background's right half; its left half is pure black
constexpr std::uint32_t kNearBlack = 0x010101;
constexpr std::uint32_t kNeedleRed = 0xFF0000;
constexpr std::uint32_t kLampGreen = 0x00C000;
constexpr std::uint32_t kLampBlue = 0x0000C0;
constexpr std::uint32_t kCardBlue = 0x000050;
constexpr std::uint32_t kMarkMagenta = 0xFF00FF;
constexpr std::uint32_t kMaskYellow = 0xFFFF00;
constexpr std::uint32_t kSliderWhite = 0xFFFFFF;
constexpr Rgba kTransparent{0, 0, 0, 0};
constexpr Rgba kReadoutGrey{100, 100, 100, 255};  // COLORREF 0x646464

// Drum cell d of the strip, never pure black.
constexpr std::uint32_t cellColour(int digit) { return static_cast<std::uint32_t>(20 + 20 * digit) << 16 | 0x6080; }

constexpr gauge::Point kNeedlePivot{kNeedlePivotX, kNeedlePivotY};

inline void fill(art::PixelImage& image, Box box, std::uint32_t rgb) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) image.pixels[static_cast<std::size_t>(y) * image.width + x] = rgb;
    }
}

inline art::PixelImage plain(int width, int height, std::uint32_t rgb) {
    return {.width = width, .height = height, .pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb)};
}

inline void writeFixturePictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto background = plain(120, 80, 0x000000);
    fill(background, {60, 0, 60, 80}, kPanelGrey);
    fill(background, {100, 70, 4, 4}, kNearBlack);
    // A bar along +x from the pivot (2, 2) to its tip 18 pixels further, on pure black.
    auto needle = plain(21, 5, 0x000000);
    fill(needle, {0, 1, 21, 3}, kNeedleRed);
    auto strip = plain(10, 100, 0);
    for (int digit = 0; digit <= 9; ++digit) fill(strip, {0, 10 * digit, 10, 10}, cellColour(digit));
    // 81 texels a side at texture scale 2: 40 pixels, larger than its 30-pixel mask. The mark lies
    // 16 texels right of the centre texel (40, 40).
    auto texture = plain(81, 81, kCardBlue);
    fill(texture, {55, 39, 3, 3}, kMarkMagenta);
    auto cardMask = plain(30, 30, kNearBlack);
    fill(cardMask, {0, 17, 30, 3}, 0x000000);  // gauge rows 67 … 69 show nothing
    fill(cardMask, {22, 0, 1, 9}, kMaskYellow);  // gauge column 37, rows 50 … 58, drawn over the card

    const std::pair<std::uint32_t, art::PixelImage> pictures[] = {
        {kBackgroundPicture, background},
        {kNeedlePicture, needle},
        {kBlackPatchPicture, plain(kBlackPatch.width, kBlackPatch.height, 0x000000)},
        {kLampPictures, plain(kLampBox.width, kLampBox.height, kLampGreen)},
        {kLampPictures + 1, plain(kLampBox.width, kLampBox.height, kLampBlue)},
        {kDrumStrip, strip},
        {kDrumStrip + 1, plain(kDrumWindow.width, kDrumWindow.height, kNearBlack)},
        {kCardTexture, texture},
        {kCardTexture + 1, cardMask},
        {kSliderPicture, plain(kSliderBox.width, kSliderBox.height, kSliderWhite)},
    };
    for (const auto& [id, image] : pictures) {
        const auto bytes = art::encodeBmp(image, 24);
        std::ofstream(folder / art::bitmapFileName(id), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

inline std::vector<gauge::Point> pixelsWhere(const Image& image, Box box, const std::function<bool(Rgba)>& wanted) {
    std::vector<gauge::Point> found;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (wanted(image.at(x, y))) found.push_back({x, y});
        }
    }
    return found;
}

inline bool allPixels(const Image& image, Box box, Rgba colour) {
    return pixelsWhere(image, box, [&](Rgba pixel) { return !(pixel == colour); }).empty();
}

inline double distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

class Drawing : public BenchTest {
protected:
    Drawing() {
        const std::filesystem::path folder = requiredEnvironment("GAUGE_FIXTURE_PATH");
        writeFixturePictures(folder / "RenderFixture.bitmaps");
        host.addModuleFolder(folder);
        gauge_ = &create("RenderFixture", "Drawing");
    }

    Image show(std::uint32_t token, double value, std::optional<std::uint32_t> selection = std::nullopt) {
        host.variables().set(token, value);
        host.setActiveSelection(selection);
        host.runCycles(1);
        return renderer_.draw(*gauge_, host.activeSelection());
    }

    gaugehost::GaugeInstance* gauge_;
    GaugeRenderer renderer_;
};

// Panel windows and their files.
constexpr Rgba kPanelBlue{0, 128, 255, 255};
constexpr Rgba kMissingGaugeOrange{255, 140, 0, 255};
constexpr Rgba kGaugeBoxCyan{0, 220, 255, 255};
constexpr Rgba kChildAreaYellow{255, 230, 0, 255};
constexpr std::uint32_t kBackgroundRed = 0xC02020;

inline void writeBmp(const std::filesystem::path& file, const art::PixelImage& image) {
    const auto bytes = art::encodeBmp(image, 24);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own for each test's configuration and bitmaps.
inline std::filesystem::path freshFolder(const std::string& name) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("render_test_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline bool containsText(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

}  // namespace rendertest
