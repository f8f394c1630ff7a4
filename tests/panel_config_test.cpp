// Panel configurations as the bench reads them: windows, gauges and what is passed over with a
// warning, and the aircraft's own configuration placing every gauge.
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

#include "loader/module_files.h"
#include "panel/panel_config.h"
#include "panel/panel_drawing.h"
#include "panel_windows.h"
#include "support/render_bench.h"

namespace {

using namespace rendertest;

constexpr const char* kSamplePanel =
    "// a comment line\r\n"
    "[Window Titles]\r\n"
    "Window00=Main Panel\r\n"
    "\r\n"
    "[Window00]\r\n"
    "file=panel.bmp\r\n"
    "size_mm=1024,768\r\n"
    "position=7\r\n"
    "ident=MAIN_PANEL\r\n"
    "background_color=10,20,30\r\n"
    "gauge00=VeskarZ3V3!Avionics, 500, 600   // a trailing comment\r\n"
    "gauge01=VeskarZ3V5!GearPos, 10, 20, 222\r\n"
    "Gauge02 = VeskarZ3V5!GearPosVC , -5 , 7 , 100 , 50\r\n"
    "gauge03=fs9gps!gps_500, 1, 2, , , GPS_PANEL\r\n"
    "window_size_ratio=1.000\r\n"
    "\r\n"
    "[Window01]\r\n"
    "size_mm=300\r\n"
    "file_1024=radios_1024.bmp\r\n"
    "file=radios.bmp\r\n"
    "; another comment\r\n"
    "[Vcockpit01]\r\n"
    "size_mm=512,512\r\n"
    "texture=$VC01\r\n"
    "gauge00=VeskarZ3V5!GearPosVC, 0, 0, 256, 256\r\n";

// No warnings are expected, so a whole-line ';' comment and a "//" after a gauge are both dropped
// silently.
TEST(PanelConfig, ReadsWindowsGaugesAndKeepsTheRest) {
    const PanelConfig config = parsePanelConfig(kSamplePanel, "panel.cfg");
    EXPECT_TRUE(config.warnings.empty()) << testing::PrintToString(config.warnings);
    ASSERT_EQ(config.windows.size(), 3u);
    const PanelWindow& main = config.windows[0];
    EXPECT_EQ(main.section, "Window00");
    EXPECT_EQ(main.ident, "MAIN_PANEL");
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.width, 1024);
    EXPECT_EQ(main.height, 768);
    EXPECT_EQ(main.position, 7);
    // Three colour components give an opaque colour with alpha 255.
    EXPECT_EQ(main.backgroundColour, (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(main.line, 5);
    EXPECT_EQ(main.backgrounds(), std::vector<std::string>{"panel.bmp"});
    // Keys the parser does not read, such as window_size_ratio here and texture in the virtual
    // cockpit, are kept in otherKeys in the order they appear.
    EXPECT_EQ(main.otherKeys, (KeyValues{{"window_size_ratio", "1.000"}}));
    ASSERT_EQ(main.gauges.size(), 4u);
    const GaugePlacement& avionics = main.gauges[0];
    EXPECT_EQ(avionics.module, "VeskarZ3V3");
    EXPECT_EQ(avionics.gauge, "Avionics");
    EXPECT_EQ(avionics.x, 500);
    EXPECT_EQ(avionics.y, 600);
    // With only x and y given, width and height stay unset rather than becoming zero.
    EXPECT_FALSE(avionics.width.has_value());
    EXPECT_FALSE(avionics.height.has_value());
    EXPECT_EQ(avionics.line, 11);
    EXPECT_EQ(main.gauges[1].width, 222);
    EXPECT_FALSE(main.gauges[1].height.has_value());
    // The key keeps its spelling, "Gauge02", and the spaces around each field are trimmed.
    EXPECT_EQ(main.gauges[2].key, "Gauge02");
    EXPECT_EQ(main.gauges[2].gauge, "GearPosVC");
    EXPECT_EQ(main.gauges[2].x, -5);
    EXPECT_EQ(main.gauges[2].height, 50);
    // The empty fifth and fourth fields leave the sizes unset while the sixth still fills
    // parameter.
    EXPECT_EQ(main.gauges[3].parameter, "GPS_PANEL") << "the sixth field, after empty sizes";
    EXPECT_FALSE(main.gauges[3].width.has_value());

    const PanelWindow& radios = config.windows[1];
    EXPECT_EQ(radios.ident, "Window01") << "a window without an ident goes by its section";
    EXPECT_EQ(radios.width, 300);
    EXPECT_FALSE(radios.height.has_value()) << "size_mm with the width only";
    // The expected order puts the file_1024 bitmap ahead of the plain file bitmap.
    EXPECT_EQ(radios.backgrounds(), (std::vector<std::string>{"radios_1024.bmp", "radios.bmp"})) << "the finer bitmap first";
    EXPECT_FALSE(radios.backgroundColour.has_value());
    EXPECT_EQ(config.windows[2].otherKeys, (KeyValues{{"texture", "$VC01"}}));
    // [Window Titles] is not a window, so it is the single section kept in otherSections.
    ASSERT_EQ(config.otherSections.size(), 1u);
    EXPECT_EQ(config.otherSections[0].name, "Window Titles");

    // findWindow matches either an ident or a section name regardless of case. Vcockpit01 has no
    // ident and is found by its section, and "1011" matches nothing in this sample.
    EXPECT_EQ(config.findWindow("main_panel"), &config.windows[0]);
    EXPECT_EQ(config.findWindow("WINDOW01"), &config.windows[1]);
    EXPECT_EQ(config.findWindow("vcockpit01"), &config.windows[2]);
    EXPECT_EQ(config.findWindow("1011"), nullptr);
}

// One case per bad line: the line to append, and a fragment that the single warning must contain.
struct PassedOverCase {
    const char* line;
    const char* warning;
};

class PassedOverPanelLine : public testing::TestWithParam<PassedOverCase> {};

// The line always stands on line 4, after a good window header; it is passed over (or read, the
// later line winning) with one warning, and the window is kept.
TEST_P(PassedOverPanelLine, IsAWarningNamingFileAndLine) {
    const std::string text = std::string("[Window00]\nident=1011\nsize_mm=444,452\n") + GetParam().line + "\n";
    const PanelConfig config = parsePanelConfig(text, "modules/panel.cfg");
    ASSERT_FALSE(config.windows.empty());
    EXPECT_EQ(config.windows[0].section, "Window00");
    // Exactly one warning, so even a line that is read anyway, such as a repeated size_mm, reports
    // only once.
    ASSERT_EQ(config.warnings.size(), 1u) << GetParam().line << ": " << testing::PrintToString(config.warnings);
    EXPECT_TRUE(config.warnings[0].starts_with("modules/panel.cfg:4: ")) << config.warnings[0];
    EXPECT_NE(config.warnings[0].find(GetParam().warning), std::string::npos) << config.warnings[0];
}

// In order, the cases are: a gauge name without '!', with an empty module, or with two '!'. Then
// fewer than three or more than six fields (the 1..6 case has seven). Then a non-integer x or y, a
// zero width, and a y above the int range of 2147483647. Then a trailing comma and a ';' comment
// inside a gauge line (only "//" is stripped there). Then a repeated size_mm or ident, a malformed
// or non-numeric size, colours with two parts or a part over 255, position 9, lines with no '=' or
// an empty key, and broken or repeated section headers compared without case.
INSTANTIATE_TEST_SUITE_P(
    Lines, PassedOverPanelLine,
    testing::Values(PassedOverCase{"gauge00=VeskarZ3V5GearPos, 1, 2", "is not Module!Gauge"},
                    PassedOverCase{"gauge00=!GearPos, 1, 2", "is not Module!Gauge"},
                    PassedOverCase{"gauge00=A!B!C, 1, 2", "is not Module!Gauge"},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1", "expected Module!Gauge, x, y"},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 2, 3, 4, 5, 6", "expected Module!Gauge, x, y"},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, one, 2", "x \"one\""},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 2.5", "y \"2.5\""},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 2, 0", "width \"0\""},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 99999999999", "y \"99999999999\""},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 2, 3,", "a trailing comma"},
                    PassedOverCase{"gauge00=VeskarZ3V5!GearPos, 1, 2 ; the gear", "a ';' comment"},
                    PassedOverCase{"size_mm=444,452", "size_mm is given again in [Window00] (first on line 3); this line wins"},
                    PassedOverCase{"size_mm=wide", "expected width[,height]"},
                    PassedOverCase{"ident=40", "given again"},
                    PassedOverCase{"background_color=1,2", "red,green,blue"},
                    PassedOverCase{"background_color=1,2,300", "red,green,blue"},
                    PassedOverCase{"position=9", "screen position"},
                    PassedOverCase{"just some words", "is neither a [section] nor key=value"},
                    PassedOverCase{"=5", "without a key"},
                    PassedOverCase{"[Window01", "not closed"},
                    PassedOverCase{"[]", "without a name"},
                    PassedOverCase{"[window00]", "[window00] appears again (first on line 1)"}));

TEST(PanelConfig, RepeatedLinesAndSectionsLetTheLaterLineWin) {
    const PanelConfig config = parsePanelConfig("[Window00]\nsize_mm=100,100\ngauge03=A!B, 1, 2\ngauge04=A!D, 0, 0\n"
                                                "[Window01]\nsize_mm=5,5\n"
                                                "[WINDOW00]\nsize_mm=200\ngauge3=A!C, 3, 4\n",
                                                "panel.cfg");
    ASSERT_EQ(config.windows.size(), 2u);
    const PanelWindow& window = config.windows[0];
    EXPECT_EQ(window.width, 200);
    EXPECT_FALSE(window.height.has_value());
    ASSERT_EQ(window.gauges.size(), 2u);
    EXPECT_EQ(window.gauges[0].gauge, "C") << "gauge number 3 again: the later line, in the earlier one's place";
    EXPECT_EQ(window.gauges[0].x, 3);
    EXPECT_EQ(window.gauges[1].gauge, "D");
    EXPECT_EQ(config.warnings,
              (std::vector<std::string>{
                  "panel.cfg:7: [WINDOW00] appears again (first on line 1); its lines are read into the first, later lines winning",
                  "panel.cfg:8: size_mm is given again in [Window00] (first on line 2); this line wins",
                  "panel.cfg:9: gauge3: gauge number 3 is given again in [Window00] (first on line 3); this line wins"}));
}

// Only a file with no window section is fatal; [Views] does not count, and the stray size_mm
// inside it raises no error of its own.
TEST(PanelConfig, OnlyAnUnreadableFileOrOneWithoutAWindowIsAnError) {
    try {
        parsePanelConfig("[Views]\nvariable=1\nsize_mm=1,1\n", "panel.cfg");
        FAIL() << "a configuration without a window was read";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "panel.cfg: has no [WindowNN] or [VcockpitNN] section");
    }
    // An empty [Vcockpit01] is enough to count as a window, and a key before any section only
    // warns.
    const PanelConfig loose = parsePanelConfig("size_mm=1,1\n[Vcockpit01]\n", "panel.cfg");
    EXPECT_EQ(loose.warnings, std::vector<std::string>{"panel.cfg:1: size_mm stands before any [section]; passed over"});

    // Reading from disk prefixes warnings with the file's own path and makes folder() its parent.
    // A missing path, a device and a directory each throw HostError.
    const auto file = std::filesystem::path(testing::TempDir()) / "render_test_panel.cfg";
    std::ofstream(file) << "[Window00]\nsize_mm=10,10\ngauge00=broken\n";
    const PanelConfig read = readPanelConfig(file);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_TRUE(read.warnings[0].starts_with(file.string() + ":3: gauge00: ")) << read.warnings[0];
    EXPECT_EQ(read.folder(), file.parent_path());
    EXPECT_THROW(readPanelConfig(std::filesystem::path(testing::TempDir()) / "no-such-panel.cfg"), HostError);
    EXPECT_THROW(readPanelConfig("/dev/zero"), HostError) << "a device is refused without reading it";
    EXPECT_THROW(readPanelConfig(testing::TempDir()), HostError) << "a folder";
}

// The gauges that draw nothing: click spots over the panel's art, and gauges that only act.
bool invisible(const PlacedGauge& gauge) {
    const std::string_view name = gauge.name;
    constexpr std::string_view toggle = "VeskarZ3V2!Toggle";
    // A name counts as a window click spot when "VeskarZ3V2!Toggle" is followed by a digit, as in
    // "VeskarZ3V2!Toggle1010", or when it is one of the three named ToggleOpen and ToggleClose
    // gauges. The size check keeps the index inside the name, so "VeskarZ3V2!Toggle" alone does
    // not qualify.
    const bool windowSpot = name.starts_with(toggle) && name.size() > toggle.size() &&
                            (std::isdigit(static_cast<unsigned char>(name[toggle.size()])) != 0 ||
                             name == "VeskarZ3V2!ToggleOpen" || name == "VeskarZ3V2!ToggleOpen1012" ||
                             name == "VeskarZ3V2!ToggleClose");
    return windowSpot || name == "VeskarZ3V2!OpenPanel" || name == "VeskarZ3VVFR!AutoClose";
}

// The aircraft's own configuration: every window the gauges open, close or toggle, once each;
// every gauge of every module placed; each gauge inside its window and clear of the others, but for
// the invisible gauges that lie over art or in a corner.
TEST(PanelConfig, ShippedAircraftPlacesEveryGaugeOfEveryModuleOnItsWindows) {
    // The aircraft's own panel.cfg from the source tree is checked against the modules found under
    // GAUGE_MODULE_PATH.
    const PanelConfig config = readPanelConfig(benchtest::sourceFile("modules/panel.cfg"));
    const gaugehost::ModuleFolders folders{requiredEnvironment("GAUGE_MODULE_PATH")};
    gaugehost::PanelHost host;
    PanelLayout layout(host, folders, config);

    // idents collects the idents of [WindowNN] sections only; placed collects every laid-out gauge
    // name, from virtual cockpits too.
    std::set<std::string> idents, placed;
    for (const PanelWindow& window : config.windows) {
        if (window.section.starts_with("Window")) {
            // insert returns false in .second when the ident is already in the set, which flags a
            // duplicate.
            EXPECT_TRUE(idents.insert(window.ident).second) << window.ident << " twice";
        }
        const WindowLayout laidOut = layout.layOut(window);
        const auto& gauges = laidOut.gauges;
        for (std::size_t i = 0; i < gauges.size(); ++i) {
            const PlacedGauge& gauge = gauges[i];
            placed.insert(gauge.name);
            // The bounds are half-open: a gauge at x 0 with width 100 fits a window 100 wide.
            EXPECT_TRUE(gauge.x >= 0 && gauge.y >= 0 && gauge.x + gauge.width <= laidOut.width &&
                        gauge.y + gauge.height <= laidOut.height)
                << gauge.name << " reaches beyond " << window.section;
            for (std::size_t j = i + 1; j < gauges.size(); ++j) {
                const PlacedGauge& other = gauges[j];
                // The comparisons are strict, so boxes that only share an edge do not meet. For
                // example, one box at x 0 with width 10 and another at x 10 do not overlap. Each
                // pair is tested once because j starts after i.
                const bool meet = gauge.x < other.x + other.width && other.x < gauge.x + gauge.width &&
                                  gauge.y < other.y + other.height && other.y < gauge.y + gauge.height;
                // An overlap is tolerated only when at least one of the two gauges is invisible.
                EXPECT_FALSE(meet && !invisible(gauge) && !invisible(other))
                    << gauge.name << " and " << other.name << " overlap on " << window.section;
            }
        }
    }
    // Laying out every window must produce no layout warning, such as a missing module or
    // background.
    EXPECT_TRUE(layout.warnings().empty()) << testing::PrintToString(layout.warnings());
    const std::set<std::string> windowIds{"0",    "10",   "20",   "25",   "30",   "40",   "45",   "50",
                                          "55",   "65",   "75",   "85",   "200",  "225",  "1001", "1002",
                                          "1003", "1004", "1005", "1006", "1007", "1008", "1009", "1010",
                                          "1011", "1012", "1040", "1100", "1110"};
    // Comparing whole sets fails on an ident that is missing as well as on one that is not listed.
    EXPECT_EQ(idents, windowIds);
    EXPECT_NE(config.findWindow("Vcockpit01"), nullptr);

    // Exactly eight modules are expected in the folders.
    const std::vector<std::string> modules = gaugehost::modulesIn(folders);
    EXPECT_EQ(modules.size(), 8u) << testing::PrintToString(modules);
    for (const std::string& module : modules) {
        for (const gauge::GaugeHeader* header : gaugehost::loadModuleNamed(host, folders, module).gauges()) {
            // The names are compared as stored in placed; the drawing tests show a layout storing
            // the module's own spelling even when the configuration uses another case.
            EXPECT_TRUE(placed.contains(module + "!" + header->gaugeName)) << module << "!" << header->gaugeName << " is placed nowhere";
        }
    }
}

// Each window the gauges address is named after its title in the aircraft's configuration: the
// title in capitals, with '_' for each run of other characters ("COM1/NAV1" is COM1_NAV1).
TEST(PanelConfig, WindowNamesAreTheShippedWindowsTitles) {
    const PanelConfig config = readPanelConfig(benchtest::sourceFile("modules/panel.cfg"));
    // Alphanumerics are upper-cased, and each run of other characters becomes one '_', except at
    // the start. For example, " Gear  Pos" becomes "GEAR_POS", while a trailing space would leave
    // a trailing '_'.
    const auto nameOfTitle = [](const std::string& title) {
        std::string name;
        for (char c : title) {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            } else if (!name.empty() && name.back() != '_') {
                name += '_';
            }
        }
        return name;
    };
    int named = 0;
// For each (name, id) pair, the window must exist by that numeric ident and its title must convert
// to the pair's stringised name.
#define WINDOW_NAME_CASE(name, id)                                                        \
    {                                                                                     \
        const PanelWindow* window = config.findWindow(std::to_string(id));               \
        ASSERT_NE(window, nullptr) << #name " (" << (id) << ") is in no window";         \
        EXPECT_EQ(nameOfTitle(window->title), #name) << "window " << (id);               \
        ++named;                                                                          \
    }
    // GAUGE_PANEL_WINDOWS applies WINDOW_NAME_CASE to its entries, and each one increments named.
    GAUGE_PANEL_WINDOWS(WINDOW_NAME_CASE)
#undef WINDOW_NAME_CASE
    const auto windows = std::count_if(config.windows.begin(), config.windows.end(),
                                       [](const PanelWindow& window) { return window.section.starts_with("Window"); });
    // The number of named entries must equal the number of [WindowNN] sections; virtual cockpits
    // are not counted.
    EXPECT_EQ(named, windows) << "every window of the panel has its name";
}

}  // namespace
