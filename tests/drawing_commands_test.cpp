// The drawing subcommands (render, panel, sheet) run as gaugehost runs them, and the host variable
// settings they take.
#include <CLI/CLI.hpp>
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

#include "cli/drawing_commands.h"
#include "render/png_file.h"
#include "support/render_bench.h"
#include "variables.h"

namespace {

using namespace rendertest;

// A setting names its variable by name in any case or by hex token, and the value text must fit
// that variable: any finite real for most, hexadecimal bits for a BCD code, a whole number for a
// selector position. The token 0x14D reaches the same variable as the name GEAR_EXTENSION.
TEST(HostSetting, ByTokenOrNameInTheVariablesOwnForm) {
    gaugehost::VariableStore variables;
    // Each setting is parsed and applied at once, so every expectation reads the store after
    // exactly one more setting.
    const auto set = [&](const char* setting) { readSetting(setting).applyTo(variables); };
    set("GEAR_EXTENSION=8000");
    EXPECT_EQ(variables.value(gauge::var::GEAR_EXTENSION), 8000);
    set("gear_extension=12.5");
    EXPECT_EQ(variables.value(gauge::var::GEAR_EXTENSION), 12.5);
    set("0x14D=-3");
    EXPECT_EQ(variables.value(gauge::var::GEAR_EXTENSION), -3);
    set("0x26=0x7700");
    EXPECT_EQ(variables.value(gauge::var::TRANSPONDER_CODE), 0x7700) << "a BCD code as its bits";
    set("FUEL_TANK_SELECTOR_POSITION=3");
    EXPECT_EQ(variables.value(gauge::var::FUEL_TANK_SELECTOR_POSITION), 3);
    set("0xF101=0x10");
    // For a token with no table entry the hex value text 0x10 is read as the real number 16.
    EXPECT_EQ(variables.value(kNeedleValue), 16) << "a token outside the table holds a real";
}

// Every case must throw HostError, and its message must both begin with the setting as written
// followed by ": " and contain the expected complaint, including a spelling suggestion for
// near-miss names.
TEST(HostSetting, MalformedSettingsAreRefusedByName) {
    gaugehost::VariableStore variables;
    const std::pair<const char*, const char*> cases[] = {
        {"GEAR_EXTENSON=1", "unknown host variable \"GEAR_EXTENSON\"; did you mean GEAR_EXTENSION?"},
        {"0x14D", "expected TOKEN=VALUE"},
        {"0x14D=abc", "expected a finite number, found \"abc\""},
        {"GEAR_EXTENSION=", "expected a finite number"},
        {"=5", "unknown host variable \"\""},
        {"0x0=1", "unknown host variable \"0x0\""},
        {"0x14D=nan", "expected a finite number"},
        {"0x14D=1e999", "expected a finite number"},
        {"0xZZ=1", "unknown host variable"},
        {"COM1_ACTIVE_FREQUENCY=2250", "expected a BCD value in hexadecimal such as 0x2250, found \"2250\""},
        {"FUEL_TANK_SELECTOR_POSITION=3.9", "expected a whole number, found \"3.9\""},
        {"FUEL_TANK_SELECTOR_POSITION=0x100000000", "expected a whole number"},
    };
    // Cases run against one store, so a refused setting that partly applied would show in the
    // final check.
    for (const auto& [setting, complaint] : cases) {
        try {
            readSetting(setting).applyTo(variables);
            // Reached only when readSetting and applyTo both returned without throwing.
            ADD_FAILURE() << setting << " was accepted";
        } catch (const HostError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(std::string(setting) + ": ")) << error.what();
            EXPECT_NE(std::string(error.what()).find(complaint), std::string::npos) << error.what();
        }
    }
    // 16383 is the store's starting value here; it survives because every case, even those naming
    // GEAR_EXTENSION correctly, throws before applyTo changes anything.
    EXPECT_EQ(variables.value(gauge::var::GEAR_EXTENSION), 16383) << "nothing was set";
}

// ---------------------------------------------------------------------------------------------
// The drawing commands, run as gaugehost runs them

class DrawingCommand : public testing::Test {
protected:
    // Module folders come from the GAUGE_FIXTURE_PATH environment variable, and pictures are
    // written into gtest's temporary folder.
    DrawingCommand() : fixtures_(requiredEnvironment("GAUGE_FIXTURE_PATH")), output_(testing::TempDir()) {
        // The fixture's bitmaps are rewritten before each test, so every command finds
        // RenderFixture's pictures in place.
        writeFixturePictures(fixtures_ / "RenderFixture.bitmaps");
    }

    // Each call builds a fresh CLI app with the drawing commands registered, so options from an
    // earlier run never carry over. Parse errors surface as CLI exceptions, and a HostError from
    // run propagates to the caller; a nonzero return fails the test.
    void run(std::vector<std::string> arguments) {
        CLI::App app;
        DrawingCommands commands(app);
        // The program name takes argv[0], as CLI11 expects the first argument to be the
        // executable.
        arguments.insert(arguments.begin(), "gaugehost");
        std::vector<const char*> argv;
        // The c_str pointers stay valid because arguments is not changed again while argv is in
        // use.
        for (const auto& argument : arguments) argv.push_back(argument.c_str());
        app.parse(static_cast<int>(argv.size()), argv.data());
        const auto result = commands.run({fixtures_});
        ASSERT_EQ(result, 0);
    }

    // Writes a two-window panel: one window with ident 1011, 130 by 90 mm, holding the gauge at
    // 5,5; and one with no ident, 60 by 40 mm, holding the gauge at 0,0 with a width of 60. The
    // tests read these sizes back as pixel sizes.
    std::filesystem::path twoWindows() const {
        const auto config = output_ / "render_test_windows.cfg";
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before the path is returned.
        std::ofstream(config) << "[Window00]\nident=1011\nsize_mm=130,90\ngauge00=RenderFixture!Drawing, 5, 5\n"
                                 "[Window01]\nsize_mm=60,40\ngauge00=RenderFixture!Drawing, 0, 0, 60\n";
        return config;
    }

    std::filesystem::path fixtures_, output_;
};

// Settings are applied before the cycles run. The drum takes cell 9 from 0xF102, the lamp turns
// blue from 0xF106, and the image comes out at the gauge's 120 by 80 size.
TEST_F(DrawingCommand, RenderDrawsTheGaugeAfterItsSettingsAndCycles) {
    const auto file = output_ / "render_test_command.png";
    run({"render", "RenderFixture!Drawing", "--set", "0xF102=9", "--set", "0xF106=1", "--cycles", "2", "-o", file.string()});
    const Image image = readPng(file);
    EXPECT_EQ(image.width(), 120);
    EXPECT_EQ(image.height(), 80);
    EXPECT_TRUE(allPixels(image, kDrumWindow, opaque(cellColour(9))));
    EXPECT_TRUE(allPixels(image, kLampBox, opaque(kLampBlue)));
}

// With zero cycles, no gauge callback has run, so the readout and lamp areas show only the panel
// grey beneath them.
TEST_F(DrawingCommand, RenderWithoutCyclesShowsNoCallbackResults) {
    const auto file = output_ / "render_test_no_cycles.png";
    run({"render", "RenderFixture!Drawing", "--set", "0xF105=888", "--cycles", "0", "-o", file.string()});
    const Image image = readPng(file);
    EXPECT_TRUE(allPixels(image, kReadoutBox, opaque(kPanelGrey))) << "no cycle has written the text yet: the blank readout draws nothing";
    EXPECT_TRUE(allPixels(image, kLampBox, opaque(kPanelGrey))) << "no cycle has chosen a picture yet";
}

// BenchFixture's Instruments lists its blank key (0xD3) on every element, the background too:
// failed, nothing of the gauge is drawn.
TEST_F(DrawingCommand, FailedKeysTakeTheirActionInTheDrawing) {
    const auto working = output_ / "render_test_working.png", failed = output_ / "render_test_failed.png";
    run({"render", "BenchFixture!Instruments", "-o", working.string()});
    // 211 is decimal for 0xD3, so --fail takes keys in either base; failing 0xD3 blanks every
    // element.
    run({"render", "BenchFixture!Instruments", "--fail", "0xD1", "--fail", "211", "-o", failed.string()});
    const Image shown = readPng(working), blank = readPng(failed);
    const Box whole{0, 0, shown.width(), shown.height()};
    EXPECT_FALSE(pixelsWhere(shown, whole, [](Rgba pixel) { return pixel.a != 0; }).empty());
    // Rgba{} has zero alpha, so every pixel of the failed drawing must be fully transparent.
    EXPECT_TRUE(allPixels(blank, whole, Rgba{})) << "blank over frozen: nothing drawn";

    // A separate app is parsed without run, because an unknown key name is refused at parse time
    // as a CLI::ValidationError carrying a spelling suggestion.
    CLI::App app;
    DrawingCommands commands(app);
    const char* argv[] = {"gaugehost", "render", "BenchFixture!Instruments", "--fail", "ELECTRCAL", "-o", "x.png"};
    try {
        app.parse(static_cast<int>(std::size(argv)), argv);
        ADD_FAILURE() << "--fail ELECTRCAL was accepted";
    } catch (const CLI::ValidationError& error) {
        EXPECT_NE(std::string(error.what()).find("did you mean ELECTRICAL"), std::string::npos) << error.what();
    }
}

// In --out-dir mode each window gets its own panel-<name>.png, using its ident if it has one and
// otherwise its section name.
TEST_F(DrawingCommand, PanelWritesEveryWindowUnderItsIdent) {
    const auto folder = output_ / "render_test_windows";
    // The folder is cleared first, so files left by an earlier run cannot satisfy the reads.
    std::filesystem::remove_all(folder);
    run({"panel", twoWindows().string(), "--set", "0xF102=4", "--out-dir", folder.string()});
    const Image gearPanel = readPng(folder / "panel-1011.png");
    EXPECT_EQ(gearPanel.width(), 130);
    EXPECT_EQ(gearPanel.height(), 90);
    // The gauge sits at 5,5 in the window, so the drum's window is offset by that much within the
    // panel image.
    EXPECT_TRUE(allPixels(gearPanel, {5 + kDrumWindow.x, 5 + kDrumWindow.y, 10, 10}, opaque(cellColour(4))));
    EXPECT_EQ(readPng(folder / "panel-Window01.png").width(), 60) << "a window without an ident goes by its section";
}

// Window names match without regard to case. An unknown name lists the panel's windows, and a near
// miss suggests the closest sections.
TEST_F(DrawingCommand, PanelDrawsTheChosenWindowOrNamesTheWindowsItHas) {
    const auto file = output_ / "render_test_window.png";
    run({"panel", twoWindows().string(), "--window", "window01", "-o", file.string()});
    EXPECT_EQ(readPng(file).height(), 40);
    try {
        run({"panel", twoWindows().string(), "--window", "77", "-o", file.string()});
        FAIL() << "an unknown window was drawn";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("has no window 77 (its windows: 1011 Window01)"), std::string::npos) << error.what();
    }
    try {
        run({"panel", twoWindows().string(), "--window", "Windw01", "-o", file.string()});
        FAIL() << "a mistyped window was drawn";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("has no window Windw01; did you mean Window01 or Window00?"), std::string::npos) << error.what();
    }
}

// The trailing comma after the gauge's position draws a warning. Without --strict the panel is
// still drawn; with --strict the warning counts as an error and no file is written.
TEST_F(DrawingCommand, StrictMakesTheWarningsErrorsAndDrawsNothing) {
    const auto config = output_ / "render_test_strict.cfg";
    const auto file = output_ / "render_test_strict.png";
    std::ofstream(config) << "[Window00]\nsize_mm=130,90\ngauge00=RenderFixture!Drawing, 5, 5,\n";
    // Removing the file first makes the existence checks prove what this run wrote.
    std::filesystem::remove(file);
    run({"panel", config.string(), "-o", file.string()});
    EXPECT_TRUE(std::filesystem::exists(file)) << "drawn with a warning";
    std::filesystem::remove(file);
    try {
        run({"panel", config.string(), "--strict", "-o", file.string()});
        FAIL() << "a warning passed --strict";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "1 error in the configuration under --strict; nothing was drawn");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The simulator's own modules are never among the bench's: declared, they pass --strict, and the
// errors that remain say what is wrong, not how it would have been drawn.
TEST_F(DrawingCommand, KnownModulesPassStrictAndErrorsSpeakOfWhatIsWrong) {
    const auto config = output_ / "render_test_known.cfg";
    const auto file = output_ / "render_test_known.png";
    std::ofstream(config) << "[Window00]\nsize_mm=130,90\ngauge00=SimIcons!Clock, 5, 5\ngauge01=simicons!Compass, 50, 5\n"
                             "gauge02=RenderFixture!Drawing, 60, 40\n";
    std::filesystem::remove(file);
    // stderr is captured because the per-line errors are printed there, while the exception
    // carries only the count.
    testing::internal::CaptureStderr();
    try {
        run({"panel", config.string(), "--strict", "-o", file.string()});
        FAIL() << "a module the bench lacks passed --strict";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "1 error in the configuration under --strict; nothing was drawn");
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("error: " + config.string() + ":3: module SimIcons is not among the bench's modules (lines 3, 4)\n"),
              std::string::npos)
        << errors;
    // The printed errors must not describe drawing, only what is wrong with the configuration.
    EXPECT_EQ(errors.find("drawn"), std::string::npos) << errors;
    // Declaring SIMICONS as known, in any case, clears the only error, so the same configuration
    // now draws under --strict.
    run({"panel", config.string(), "--strict", "--known-module", "SIMICONS", "-o", file.string()});
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Idents are made file-safe, so "A B" becomes A_B. Names are compared without regard to case, and
// the first window keeps the plain name; each later window whose name meets one already taken gets
// its section appended. Window02 is renamed as well, since a_b meets A_B.
TEST_F(DrawingCommand, WindowsWhoseFileNamesWouldMeetGetFilesOfTheirOwn) {
    const auto config = output_ / "render_test_same_names.cfg";
    const auto folder = output_ / "render_test_same_names";
    std::filesystem::remove_all(folder);
    std::ofstream(config) << "[Window00]\nident=A B\nsize_mm=11,11\n[Window01]\nident=A_B\nsize_mm=12,12\n"
                             "[Window02]\nident=a_b\nsize_mm=13,13\n[Window03]\nident=a_b\nsize_mm=14,14\n";
    run({"panel", config.string(), "--out-dir", folder.string()});
    EXPECT_EQ(readPng(folder / "panel-A_B.png").width(), 11);
    EXPECT_EQ(readPng(folder / "panel-A_B-Window01.png").width(), 12);
    EXPECT_EQ(readPng(folder / "panel-a_b-Window02.png").width(), 13);
    EXPECT_EQ(readPng(folder / "panel-a_b-Window03.png").width(), 14);
    // Exactly four files show that no window overwrote another and nothing extra was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 4);
}

// --select 5 passes because a drawn gauge highlights 0x5. 0x15 fails after drawing, and the error
// lists the selections the gauges do highlight.
TEST_F(DrawingCommand, SelectionTheGaugesDoNotHighlightIsAnError) {
    const auto file = output_ / "render_test_selection.png";
    run({"render", "RenderFixture!Drawing", "--select", "5", "-o", file.string()});
    try {
        run({"render", "RenderFixture!Drawing", "--select", "0x15", "-o", file.string()});
        FAIL() << "a selection no gauge has was drawn";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "--select 0x15: no gauge drawn highlights that selection (they highlight 0x5)");
    }
}

// The sheet lays out every gauge of the named module. With 0xF106=0 the lamp shows picture 0, so
// counting its green pixels shows the gauge drawn exactly once at its own size.
TEST_F(DrawingCommand, SheetShowsEveryGaugeOfTheModules) {
    const auto file = output_ / "render_test_sheet.png";
    run({"sheet", "RenderFixture", "--set", "0xF106=0", "-o", file.string()});
    const Image sheet = readPng(file);
    EXPECT_GT(sheet.width(), 120);
    EXPECT_GT(sheet.height(), 80);
    EXPECT_EQ(pixelsWhere(sheet, {0, 0, sheet.width(), sheet.height()}, [](Rgba p) { return p == opaque(kLampGreen); }).size(),
              100u)
        << "the fixture's one gauge at its own size, its lamp showing picture 0";
}

}  // namespace
