// A panel configuration's windows laid out on one host and drawn: sizes, backgrounds, transparency,
// gauges the bench lacks, limits and the overlay.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "panel/panel_config.h"
#include "panel/panel_drawing.h"
#include "support/render_bench.h"

namespace {

using namespace rendertest;

class PanelWindowDrawing : public Drawing {
protected:
    // The configuration's first window laid out with the fixture modules (and the shipped ones).
    WindowLayout layOut(const std::string& text, const std::string& fileName = "test.cfg",
                        std::optional<gaugehost::ModuleFolders> folders = std::nullopt) {
        // Each call replaces the configuration and re-creates the layout on the same host. By
        // default, the fixture folder is searched before the shipped modules.
        config_ = parsePanelConfig(text, fileName);
        layout_.emplace(host, folders.value_or(gaugehost::ModuleFolders{requiredEnvironment("GAUGE_FIXTURE_PATH"),
                                                                        requiredEnvironment("GAUGE_MODULE_PATH")}),
                        config_);
        // Only the first window is laid out, and it is kept in window_ for placed() and later
        // drawing.
        window_ = layout_->layOut(config_.windows.at(0));
        return window_;
    }

    Image drawOnly(const std::string& gaugeLines, bool overlay = false) {
        layOut("[Window00]\nident=TEST\nsize_mm=140,100\nbackground_color=0,128,255\n" + gaugeLines + "\n");
        // One cycle runs before drawing.
        host.runCycles(1);
        return drawWindow(window_, renderer_, pictures_, std::nullopt, overlay);
    }

    const std::vector<PlacedGauge>& placed() const { return window_.gauges; }

    PanelConfig config_;
    std::optional<PanelLayout> layout_;
    WindowLayout window_;
    PictureStore pictures_;
};

// The gauge sits at 10,10, so gauge pixel (10,20) is window pixel (20,30). The layout test below
// shows this gauge is 120x80 by default, so it covers window columns 10..129 and rows 10..89,
// which leaves (135,95) outside it.
TEST_F(PanelWindowDrawing, TransparencyKeepsThePanelBehind) {
    const Image window = drawOnly("gauge00=RenderFixture!Drawing, 10, 10");
    EXPECT_EQ(window.width(), 140);
    EXPECT_EQ(window.height(), 100);
    EXPECT_EQ(window.at(10 + 10, 10 + 20), kPanelBlue) << "the gauge's pure black under flag 0x1";
    EXPECT_EQ(window.at(10 + 101, 10 + 71), opaque(kNearBlack));
    EXPECT_EQ(window.at(10 + 3, 10 + 61), opaque(0x000000)) << "pure black drawn without flag 0x1";
    EXPECT_EQ(window.at(10 + 90, 10 + 30), opaque(kPanelGrey));
    EXPECT_EQ(window.at(135, 95), kPanelBlue) << "beyond the gauge";
    EXPECT_EQ(window.at(5, 5), kPanelBlue);
}

TEST_F(PanelWindowDrawing, WidthAloneKeepsTheAspect) {
    // With width 60 against a natural 120x80, the height keeps the 3:2 aspect: 60*80/120 = 40.
    const Image halved = drawOnly("gauge00=RenderFixture!Drawing, 0, 0, 60");
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0].width, 60);
    EXPECT_EQ(placed()[0].height, 40);
    // The gauge's right half starts at window x 30 after halving, so x 45 is grey and x 5 is
    // transparent.
    EXPECT_EQ(halved.at(45, 30), opaque(kPanelGrey)) << "the grey right half, at half size";
    EXPECT_EQ(halved.at(5, 15), kPanelBlue) << "the transparent left half";
    EXPECT_EQ(halved.at(45, 50), kPanelBlue) << "below the halved gauge";
}

TEST_F(PanelWindowDrawing, WidthAndHeightStretchTheGauge) {
    // Stretching 80 rows into 100 means window row 90 shows gauge row 90*80/100 = 72.
    const Image stretched = drawOnly("gauge00=RenderFixture!Drawing, 0, 0, 60, 100");
    EXPECT_EQ(placed()[0].height, 100);
    EXPECT_EQ(stretched.at(45, 90), opaque(kPanelGrey)) << "gauge row 72 of 80, stretched down";
    EXPECT_EQ(stretched.at(65, 50), kPanelBlue) << "right of the narrowed gauge";
}

TEST_F(PanelWindowDrawing, GaugeWithoutWidthTakesItsDefaultWidthInTheWindowsUnits) {
    // GearPos: 250 mm by default, its background 444x452.
    layOut("[Window00]\nsize_mm=600,600\ngauge00=VeskarZ3V5!GearPos, 7, 9\n");
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0].width, 250);
    EXPECT_EQ(placed()[0].height, 255);
    EXPECT_EQ(placed()[0].x, 7);
}

TEST_F(PanelWindowDrawing, GaugesTheBenchLacksAreLabelledOutlinesListedOnce) {
    // Two spellings of fs9gps, which the bench lacks, one case-varied known gauge, and one
    // misspelt gauge name.
    const Image window = drawOnly("gauge00=fs9gps!gps_500, 10, 10\n"
                                  "gauge01=renderfixture!DRAWING, 0, 0, 20\n"
                                  "gauge02=FS9GPS!gps_500, 30, 30, 40, 20\n"
                                  "gauge03=RenderFixture!Drawn, 0, 60, 10");
    ASSERT_EQ(placed().size(), 4u);
    EXPECT_EQ(placed()[0].gauge, nullptr);
    // Gauge00 has no size and no module to supply one, so it gets a 100x100 outline from 10,10.
    // Its left edge passes through (10,80).
    EXPECT_EQ(placed()[0].width, 100) << "no width given: a stand-in square";
    EXPECT_EQ(window.at(10, 80), kMissingGaugeOrange) << "the outline's left edge";
    EXPECT_EQ(window.at(60, 60), kPanelBlue) << "inside the outline nothing is drawn";
    ASSERT_NE(placed()[1].gauge, nullptr) << "module and gauge names in any case";
    EXPECT_EQ(placed()[1].name, "RenderFixture!Drawing");
    EXPECT_EQ(placed()[2].height, 20);
    EXPECT_EQ(placed()[3].gauge, nullptr);

    const auto warnings = layout_->warnings();
    // The two fs9gps lines share a single module warning that lists both lines. The misspelt Drawn
    // gets its own warning with a suggestion. The gauge warning is expected first even though its
    // line number is higher.
    ASSERT_EQ(warnings.size(), 2u) << testing::PrintToString(warnings);
    EXPECT_EQ(warnings[0], "test.cfg:8: gauge03: module RenderFixture has no gauge Drawn; did you mean Drawing?; drawn as a labelled outline");
    EXPECT_TRUE(warnings[1].starts_with("test.cfg:5: module fs9gps is not among the bench's modules")) << warnings[1];
    EXPECT_NE(warnings[1].find("(lines 5, 7)"), std::string::npos) << warnings[1];
}

TEST_F(PanelWindowDrawing, BackgroundBitmapBesideTheConfigurationIsDrawnAndSizesTheWindow) {
    const auto folder = freshFolder("background");
    // The bitmap is 40x30 red with its right half, from x 20, pure black. It is written under a
    // name in another case than the one the configuration uses.
    auto bitmap = plain(40, 30, kBackgroundRed);
    fill(bitmap, {20, 0, 20, 30}, 0x000000);
    writeBmp(folder / "Panel_Background.BMP", bitmap);
    const std::string file = (folder / "panel.cfg").string();

    // No size_mm: the bitmap's size; a name in another case and a missing finer picture.
    layOut("[Window00]\nfile=panel_background.bmp\nfile_1024=panel_1024.bmp\nbackground_color=0,128,255\n", file);
    EXPECT_EQ(window_.width, 40);
    EXPECT_EQ(window_.height, 30);
    const Image drawn = drawWindow(window_, renderer_, pictures_, std::nullopt);
    EXPECT_EQ(drawn.at(5, 5), opaque(kBackgroundRed));
    EXPECT_EQ(drawn.at(35, 5), kPanelBlue) << "the bitmap's pure black shows the window's colour";
    const auto warnings = layout_->warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The missing file_1024 bitmap is reported against the header line, while the plain file is
    // still drawn.
    EXPECT_EQ(warnings[0], file + ":1: [Window00]: background panel_1024.bmp is not beside the configuration");

    // The width alone: the height follows the bitmap, which is stretched over the window.
    layOut("[Window00]\nsize_mm=80\nfile=PANEL_BACKGROUND.bmp\n", file);
    // A width of 80 against a 40x30 bitmap gives a height of 80*30/40 = 60. Window pixel (30,50)
    // maps to bitmap (15,25), in the red half.
    EXPECT_EQ(window_.width, 80);
    EXPECT_EQ(window_.height, 60);
    EXPECT_EQ(drawWindow(window_, renderer_, pictures_, std::nullopt).at(30, 50), opaque(kBackgroundRed));
}

TEST_F(PanelWindowDrawing, WindowWithoutSizeOrBackgroundReachesAsFarAsItsGauges) {
    layOut("[Window00]\ngauge00=RenderFixture!Drawing, 10, 20\n");
    // The gauge's default 120x80 placed at 10,20 reaches 130 across and 100 down, which sets the
    // window's size.
    EXPECT_EQ(window_.width, 130);
    EXPECT_EQ(window_.height, 100);
    EXPECT_TRUE(containsText(layout_->warnings(), "test.cfg:1: [Window00]: no size_mm and no background bitmap")) << testing::PrintToString(layout_->warnings());
}

// On a host of its own, which has loaded no module yet.
TEST(PanelLayoutModules, ModulesBesideTheConfigurationAreFound) {
    const auto folder = freshFolder("aircraft");
    const std::filesystem::path fixtures = requiredEnvironment("GAUGE_FIXTURE_PATH");
    // The fixture pictures are written first so that the copied folder beside panel.cfg contains
    // them.
    writeFixturePictures(fixtures / "RenderFixture.bitmaps");
    const std::string module = std::string("RenderFixture") + gaugehost::ModuleLibrary::kFileExtension;
    std::filesystem::copy_file(fixtures / module, folder / module);
    std::filesystem::copy(fixtures / "RenderFixture.bitmaps", folder / "RenderFixture.bitmaps");
    const PanelConfig config = parsePanelConfig("[Window00]\nsize_mm=200,200\ngauge00=RenderFixture!Drawing, 0, 0\n",
                                                (folder / "panel.cfg").string());
    gaugehost::PanelHost host;
    // The folder list is empty, so the module can only come from the configuration's own folder,
    // which the canonical-path comparison confirms.
    PanelLayout layout(host, {}, config);
    const WindowLayout window = layout.layOut(config.windows[0]);
    ASSERT_NE(window.gauges.at(0).gauge, nullptr);
    EXPECT_EQ(std::filesystem::canonical(window.gauges[0].gauge->module().file()), std::filesystem::canonical(folder / module));
}

TEST_F(PanelWindowDrawing, WindowsAndGaugesLargerThanTheBenchDrawsAreRefusedUpFront) {
    struct Case {
        const char* lines;
        const char* message;
        bool refusedBeforeItsGauges;
    };
    // 8000x8000 is refused even though each side is under the first case's 20000. A gauge from an
    // unknown module is still measured against the limit. The last window has no size, so its
    // extent comes from a gauge at 2000000000, and it is refused only after its gauges.
    const Case cases[] = {
        {"size_mm=20000,100\ngauge00=RenderFixture!Drawing, 0, 0", "test.cfg:1: [Window00]: 20000x100 pixels is larger than the bench draws", true},
        {"size_mm=8000,8000\ngauge00=RenderFixture!Drawing, 0, 0", "test.cfg:1: [Window00]: 8000x8000 pixels", true},
        {"size_mm=100,100\ngauge00=RenderFixture!Drawing, 0, 0, 9000", "test.cfg:3: gauge00: RenderFixture!Drawing: 9000x", true},
        {"size_mm=100,100\ngauge00=Elsewhere!Clock, 0, 0, 100, 2000000000", "test.cfg:3: gauge00: Elsewhere!Clock: 100x2000000000", true},
        {"gauge00=RenderFixture!Drawing, 2000000000, 2000000000", "test.cfg:1: [Window00]: ", false},
    };
    for (const auto& [lines, message, refusedBeforeItsGauges] : cases) {
        // The host persists across cases, so each case records its own starting count of
        // instances. An unchanged count shows that no gauge was created before the refusal.
        const std::size_t gaugesBefore = host.instances().size();
        try {
            layOut(std::string("[Window00]\n") + lines + "\n");
            ADD_FAILURE() << lines << " was laid out";
        } catch (const HostError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(message)) << error.what();
        }
        if (refusedBeforeItsGauges) {
            EXPECT_EQ(host.instances().size(), gaugesBefore) << lines;
        }
    }
}

TEST_F(PanelWindowDrawing, OverlayMarksGaugeBoxesAndMouseAreas) {
    // GearPos at its background size: its UP area (337, 50, 60, 100) shows an up-arrow cursor.
    layOut("[Window00]\nsize_mm=500,500\ngauge00=VeskarZ3V5!GearPos, 0, 0, 444\n");
    host.runCycles(1);
    const Image plainWindow = drawWindow(window_, renderer_, pictures_, std::nullopt);
    const Image overlaid = drawWindow(window_, renderer_, pictures_, std::nullopt, true);
    EXPECT_EQ(overlaid.at(443, 300), kGaugeBoxCyan) << "the gauge box's right edge";
    EXPECT_EQ(overlaid.at(337, 120), kChildAreaYellow) << "the UP area's left edge";
    EXPECT_EQ(overlaid.at(396, 120), kChildAreaYellow) << "the UP area's right edge";
    EXPECT_NE(plainWindow.at(337, 120), kChildAreaYellow);
    EXPECT_NE(plainWindow.at(443, 300), kGaugeBoxCyan);
    // The rectangle lies one pixel inside the area's border and covers its top 14 rows, where the
    // cursor label is written.
    const auto labelled = pixelsWhere(overlaid, {338, 51, 58, 14}, [](Rgba pixel) { return pixel == kChildAreaYellow; });
    EXPECT_GT(labelled.size(), 10u) << "the cursor's name written inside the area";
}

}  // namespace
