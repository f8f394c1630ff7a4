// How the bench host finds an icon's pictures: its resource id and the ids after it, passing over
// one id the module lacks inside the series, as the trim wheels' pictures need; a series that lacks
// its first or last picture, or two, is refused by the id it lacks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "art/bitmap_writer.h"
#include "base/host_error.h"
#include "loader/module_library.h"
#include "render/gauge_renderer.h"
#include "support/bench.h"

namespace {

using benchtest::BenchTest;
using benchtest::requiredEnvironment;

constexpr std::uint32_t kIconValue = 0xF201;

// Each picture a colour of its own: the id's low byte in red.
constexpr std::uint32_t colourOf(std::uint32_t id) { return (id & 0xFF) << 16 | 0x4040; }

class IconSeries : public BenchTest {
protected:
    IconSeries() {
        const std::filesystem::path folder = requiredEnvironment("GAUGE_FIXTURE_PATH");
        std::filesystem::create_directories(folder / "IconSeries.bitmaps");
        // Missing: 0x111 inside GapInside's series, 0x121 at the end of GapAtTheEnd's, 0x131 and 0x133 in
        // TwoGaps's, 0x140 at the start of FirstMissing's.
        for (std::uint32_t id : {0x100u, 0x110u, 0x112u, 0x113u, 0x114u, 0x115u, 0x120u, 0x122u, 0x130u, 0x132u, 0x134u,
                                 0x135u, 0x136u, 0x141u, 0x142u}) {
            const art::PixelImage image{.width = 4, .height = 4, .pixels = std::vector<std::uint32_t>(16, colourOf(id))};
            const auto bytes = art::encodeBmp(image, 24);
            std::ofstream(folder / "IconSeries.bitmaps" / art::bitmapFileName(id), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        host.addModuleFolder(folder);
        host.loadModule("IconSeries");
    }

    std::string refusal(const std::string& gauge) {
        try {
            host.createGauge("IconSeries", gauge);
        } catch (const gaugehost::HostError& error) {
            return error.what();
        }
        return "created";
    }
};

TEST_F(IconSeries, PassesOverOneMissingIdInsideTheSeries) {
    auto& gauge = host.createGauge("IconSeries", "GapInside");
    const auto& icon = *reinterpret_cast<const gauge::IconElement*>(gauge.elements().at(1).element);
    EXPECT_EQ(gauge.module().iconPictureIds(icon), (std::vector<std::uint32_t>{0x110, 0x112, 0x113, 0x114}));
    gaugehost::render::GaugeRenderer renderer;
    for (auto [index, id] : {std::pair{0, 0x110u}, {1, 0x112u}, {3, 0x114u}}) {
        host.variables().set(kIconValue, index);
        host.runCycles(1);
        EXPECT_EQ(renderer.draw(gauge, std::nullopt).at(1, 1), gaugehost::render::opaque(colourOf(id))) << index;
    }
    host.variables().set(kIconValue, 4);
    host.runCycles(1);
    EXPECT_EQ(renderer.draw(gauge, std::nullopt).at(1, 1), gaugehost::render::opaque(colourOf(0x100)))
        << "the picture after the series is not the icon's";
}

TEST_F(IconSeries, RefusesASeriesLackingItsFirstOrLastPictureOrTwo) {
    EXPECT_NE(refusal("GapAtTheEnd").find("GapAtTheEnd: picture 0x121 is missing"), std::string::npos);
    EXPECT_NE(refusal("TwoGaps").find("TwoGaps: picture 0x133 is missing"), std::string::npos);
    EXPECT_NE(refusal("FirstMissing").find("FirstMissing: picture 0x140 is missing"), std::string::npos);
    EXPECT_TRUE(host.instances().empty());
}

// The module loaded again while the process still holds it (as a fuzzer holds the modules between
// inputs) takes its pictures as the files now stand: one rewritten meanwhile is read anew.
TEST_F(IconSeries, AModuleLoadedAgainWhileHeldReadsItsPicturesAsTheyNowStand) {
    const std::filesystem::path file = host.loadModule("IconSeries").file();
    EXPECT_EQ(host.loadModule("IconSeries").picture(0x100).at(0, 0), colourOf(0x100));
    EXPECT_EQ(host.loadModule("IconSeries").picture(0x110).at(0, 0), colourOf(0x110));
    const gaugehost::ModuleLibrary held(file);
    host.unloadModule("IconSeries");

    constexpr std::uint32_t kRepainted = 0x00FF00;
    const auto picture = file.parent_path() / "IconSeries.bitmaps" / art::bitmapFileName(0x100);
    const auto before = std::filesystem::last_write_time(picture);
    const art::PixelImage image{.width = 4, .height = 4, .pixels = std::vector<std::uint32_t>(16, kRepainted)};
    const auto bytes = art::encodeBmp(image, 24);
    std::ofstream(picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::filesystem::last_write_time(picture, before + std::chrono::seconds(2));

    gaugehost::Module& again = host.loadModule("IconSeries");
    EXPECT_EQ(again.picture(0x100).at(0, 0), kRepainted);
    EXPECT_EQ(again.picture(0x110).at(0, 0), colourOf(0x110));
}

}  // namespace
