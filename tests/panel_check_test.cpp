// gaugehost check as people run it: a small configuration with one mistake planted at a time, each
// found alone with its line and the exit status; the aircraft's own configuration clean; the
// command lines and files it cannot follow.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "art/bitmap_writer.h"

#include "support/run_gaugehost.h"

namespace {

using gaugehost::testing_support::contains;
using gaugehost::testing_support::Outcome;
using gaugehost::testing_support::runGaugehost;


// A clean configuration: the gear panel's window area toggles window 1011, which the second
// window is, and every window has a title. Each case replaces whole lines, so the lines keep their
// numbers.
const std::vector<std::string> kCleanLines = {
    "[Window Titles]",                                 // 1
    "Window00=Main Panel",                             // 2
    "Window01=Gear",                                   // 3
    "",                                                // 4
    "[Window00]",                                      // 5
    "ident=0",                                         // 6
    "size_mm=400,300",                                 // 7
    "visible=1",                                       // 8
    "gauge00=VeskarZ3V5!GearPos, 10, 10, 150",         // 9
    "",                                                // 10
    "[Window01]",                                      // 11
    "ident=1011",                                      // 12
    "size_mm=444,452",                                 // 13
    "visible=0",                                       // 14
    "gauge00=VeskarZ3V7!LowVolt, 0, 0, 100",           // 15
};

std::filesystem::path folderFor(const std::string& name) {
    // The process id in the folder name keeps concurrent runs of this binary apart;
    // create_directories accepts a folder that already exists, so a rerun of the same name
    // overwrites its files.
    const auto folder = std::filesystem::path(testing::TempDir()) / ("panel_check_" + name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Copies the clean lines and overwrites the ones named by their 1-based number, so {9, "…"}
// replaces lines[8]; numbers must lie in 1 to 15.
std::filesystem::path writeConfig(const std::string& name, const std::vector<std::pair<int, std::string>>& replaced) {
    std::vector<std::string> lines = kCleanLines;
    // A line is replaced rather than removed, even by "", so every later line keeps the number the
    // expectations name.
    for (const auto& [line, text] : replaced) lines[static_cast<std::size_t>(line) - 1] = text;
    const auto folder = folderFor(name);
    // A background of another size than the window, for the case that names it.
    const art::PixelImage small{.width = 40, .height = 30, .pixels = std::vector<std::uint32_t>(40 * 30, 0x404040)};
    const auto bytes = art::encodeBmp(small, 24);
    std::ofstream(folder / "small.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // panel.cfg is written into the same folder as small.bmp, which the background cases rely on.
    std::ofstream out(folder / "panel.cfg");
    for (const std::string& line : lines) out << line << '\n';
    return folder / "panel.cfg";
}

// One planted mistake: name picks the folder and the test's name, replaced lists the lines it
// swaps in, and kind, line and says are what the single finding must report.
struct PlantedMistake {
    const char* name;
    std::vector<std::pair<int, std::string>> replaced;
    const char* kind;
    int line;
    const char* says;
};

class PlantedMistakes : public testing::TestWithParam<PlantedMistake> {};

// The same configuration is checked twice, once as JSON for the finding's fields and once as text
// for the compiler-style prefix; both runs must exit 1.
TEST_P(PlantedMistakes, AreFoundAloneAtTheirLineAndExitOne) {
    const PlantedMistake& mistake = GetParam();
    const auto config = writeConfig(mistake.name, mistake.replaced);
    const Outcome outcome = runGaugehost("check '" + config.string() + "' --json");
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    const auto report = nlohmann::json::parse(outcome.out);
    // Exactly one finding: a planted mistake must not set off others.
    ASSERT_EQ(report["findings"].size(), 1u) << outcome.out;
    const auto& finding = report["findings"][0];
    EXPECT_EQ(finding["kind"], mistake.kind) << outcome.out;
    EXPECT_EQ(finding["line"], mistake.line) << outcome.out;
    EXPECT_EQ(finding["severity"], "error");
    EXPECT_TRUE(contains(finding["message"].get<std::string>(), mistake.says)) << finding["message"];

    // As text: file and line first, as compilers write them.
    const Outcome text = runGaugehost("check '" + config.string() + "'");
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(contains(text.out, config.string() + ":" + std::to_string(mistake.line) + ": error: ")) << text.out;
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, PlantedMistakes,
    testing::Values(
        PlantedMistake{"undeclared", {{12, "ident=1012"}, {3, "Window01=GPS"}}, "undeclared-window", 9,
                       "toggles window 1011 when its area at"},
        PlantedMistake{"unreachable", {{3, ""}, {9, "gauge00=VeskarZ3V7!LowVolt, 10, 10, 40"}}, "unreachable-window", 11,
                       "nothing can ever show it"},
        PlantedMistake{"untitled", {{2, ""}}, "no-title", 5, "[Window00] has no title"},
        PlantedMistake{"outside", {{9, "gauge00=VeskarZ3V5!GearPos, 300, 10, 150"}}, "outside-window", 9, "right edge (400) by"},
        PlantedMistake{"overlap", {{10, "gauge01=VeskarZ3V5!GearPos, 12, 12, 150"}}, "overlapping-areas", 10,
                       "a click there reaches gauge01, drawn later, never gauge00"},
        PlantedMistake{"module", {{9, "gauge00=VeskarZ3V6!GearPos, 10, 10, 150"}, {14, "visible=1"}}, "unknown-module", 9,
                       "no module VeskarZ3V6 among the modules; did you mean"},
        PlantedMistake{"gauge", {{9, "gauge00=VeskarZ3V5!GearPoss, 10, 10, 150"}, {14, "visible=1"}}, "unknown-gauge", 9,
                       "did you mean GearPos"},
        PlantedMistake{"gauge_case", {{9, "gauge00=VeskarZ3V5!gearpos, 10, 10, 150"}}, "name-case", 9,
                       "the gauge is VeskarZ3V5!GearPos"},
        PlantedMistake{"module_case", {{9, "gauge00=veskarz3v5!GearPos, 10, 10, 150"}}, "name-case", 9, "the module is VeskarZ3V5"},
        PlantedMistake{"missing_background", {{10, "file=nowhere.bmp"}}, "background", 5, "nowhere.bmp is not beside"},
        PlantedMistake{"background_size", {{10, "file=small.bmp"}}, "background", 5, "is 40x30 but the window 400x300"},
        PlantedMistake{"empty", {{15, ""}}, "empty-window", 11,
                       "holds neither a gauge nor a background: gauge00=VeskarZ3V5!GearPos (line 9) toggles it when its area"},
        PlantedMistake{"no_height", {{13, "size_mm=444"}}, "window-size", 11, "neither size_mm with a width and a height"},
        PlantedMistake{"too_large", {{9, "gauge00=VeskarZ3V5!GearPos, 10, 10, 9000"}}, "layout", 9, "larger than the bench draws"},
        PlantedMistake{"no_size", {{13, ""}}, "window-size", 11, "neither size_mm with a width and a height nor a background"}),
    [](const testing::TestParamInfo<PlantedMistake>& info) { return std::string(info.param.name); });

TEST(GaugehostCheck, WindowsTheStartUpSequenceOpensAreHeldAgainstTheDeclaredOnes) {
    // OpenPanel opens and closes 20, 25, 1100, 1110, 50 and 200 and leaves 0 and 65 open; 1110 is not declared.
    const auto folder = folderFor("start_up");
    std::ofstream out(folder / "panel.cfg");
    out << "[Window Titles]\n";
    const int idents[] = {0, 20, 25, 1100, 50, 200, 65};
    // Writes Window00 to Window06; the single "0" prefix holds only while there are fewer than ten
    // windows.
    for (int i = 0; i < 7; ++i) out << "Window0" << i << "=Window " << idents[i] << "\n";
    // Each window holds a lamp, the main panel (line 13) the start-up sequence.
    for (int i = 0; i < 7; ++i) {
        // The bool (i == 0) streams as 1 or 0, so only the main panel starts visible.
        out << "[Window0" << i << "]\nident=" << idents[i] << "\nsize_mm=100,100\nvisible=" << (i == 0) << "\n"
            << (i == 0 ? "gauge00=VeskarZ3V2!OpenPanel, 0, 0, 10\n" : "gauge00=VeskarZ3V7!LowVolt, 0, 0, 40\n");
    }
    // Closing flushes the file before gaugehost, run as a separate command, reads it.
    out.close();
    const Outcome outcome = runGaugehost("check '" + (folder / "panel.cfg").string() + "' --json");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    const auto report = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(report["findings"].size(), 1u) << outcome.out;
    EXPECT_EQ(report["findings"][0]["kind"], "undeclared-window");
    EXPECT_EQ(report["findings"][0]["line"], 13);
    EXPECT_EQ(report["findings"][0]["message"],
              "gauge00=VeskarZ3V2!OpenPanel opens window 1110 at start-up (and calls it 1 more time), but no [WindowNN] has "
              "ident=1110: in the simulator that does nothing");
}

TEST(GaugehostCheck, TheCleanConfigurationHasNoFindings) {
    const Outcome outcome = runGaugehost("check '" + writeConfig("clean", {}).string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "no findings")) << outcome.out;
}

TEST(GaugehostCheck, WhatPanelOnlyWarnsOfCountsUnderStrict) {
    const auto config = writeConfig("warning", {{8, "visible=1 ; shown at start"}});
    const Outcome lenient = runGaugehost("check '" + config.string() + "' --json");
    EXPECT_EQ(lenient.status, 0) << lenient.out;
    const auto report = nlohmann::json::parse(lenient.out);
    ASSERT_EQ(report["findings"].size(), 1u);
    EXPECT_EQ(report["findings"][0]["line"], 8);
    EXPECT_EQ(report["findings"][0]["severity"], "warning");
    const Outcome strict = runGaugehost("check '" + config.string() + "' --strict");
    EXPECT_EQ(strict.status, 1) << strict.out;
    EXPECT_TRUE(contains(strict.out, config.string() + ":8: error: ")) << strict.out;
}

// Attitude is not among the bench's modules, so the check fails until --known-module names it,
// given here in lower case.
TEST(GaugehostCheck, AModuleTheSimulatorProvidesIsNotLookedFor) {
    const auto config = writeConfig("known", {{10, "gauge01=Attitude!Horizon, 200, 10, 100"}});
    EXPECT_EQ(runGaugehost("check '" + config.string() + "'").status, 1);
    const Outcome known = runGaugehost("check '" + config.string() + "' --known-module attitude");
    EXPECT_EQ(known.status, 0) << known.out;
}

TEST(GaugehostCheck, TheAircraftsOwnConfigurationIsClean) {
    // The aircraft's shipped panel.cfg must pass even under --strict, where warnings count as
    // errors.
    const Outcome outcome = runGaugehost("check '" + benchtest::sourceFile("modules/panel.cfg").string() + "' --strict");
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "no findings")) << outcome.out;
}

// Exit status 2 means the check could not run at all (no argument, no such file, or no window
// section), kept apart from 1, which means findings were made.
TEST(GaugehostCheck, WhatCannotBeFollowedExitsTwo) {
    EXPECT_EQ(runGaugehost("check").status, 2);
    EXPECT_EQ(runGaugehost("check /nonexistent/panel.cfg").status, 2);
    const auto folder = folderFor("no_window");
    std::ofstream(folder / "panel.cfg") << "[Views]\nx=1\n";
    const Outcome outcome = runGaugehost("check '" + (folder / "panel.cfg").string() + "'");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(contains(outcome.err, "has no [WindowNN] or [VcockpitNN] section")) << outcome.err;
}

}  // namespace
