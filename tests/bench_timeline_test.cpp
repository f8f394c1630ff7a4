// The live bench's timeline and its saved sessions, on a bench session of the test's own:
// - determinism: a long session of the aircraft model flying, played a step at a time and then run
//   again from the start to every step, shows the same pictures and state at every step;
// - the saved session: written with readable gauge names and rounded values, as few lines as its
//   steps and changed expectations need, and run again by the scenario runner, every expectation holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "scenario/scenario.h"
#include "serve/bench_session.h"
#include "support/bench.h"
#include "support/window_point.h"

namespace {

using gaugehost::serve::BenchSession;
using json = nlohmann::json;

std::filesystem::path panelConfig() { return benchtest::sourceFile("modules/panel.cfg"); }

// A copy of the modules of the test's own, so that no other bench's reload sees it change.
class ModuleCopy {
public:
    ModuleCopy() : folder_(std::filesystem::temp_directory_path() / ("bench_timeline_test_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(benchtest::requiredEnvironment("GAUGE_MODULE_PATH"), folder_, std::filesystem::copy_options::recursive);
    }
    ~ModuleCopy() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Every open window's pixels and every variable, as one text to compare.
std::string moment(BenchSession& session) {
    const json state = session.state(0);
    std::string seen = "tick " + std::to_string(state["tick"].get<std::uint64_t>()) + "\n" + session.variables().dump() + "\n";
    for (const auto& window : state["windows"]) {
        if (!window["open"].get<bool>()) continue;
        const auto pixels = session.pixels(window["section"]);
        if (!pixels) continue;
        seen += window["section"].get<std::string>() + " " + std::to_string(std::hash<std::string>{}(*pixels->rgba)) + "\n";
    }
    return seen;
}

// The aircraft model flying for a few minutes of its time: the engine started, the throttle and
// mixture worked, the flaps and the autopilot used, the radios tuned, a window opened on the way.
constexpr const char* kFlight = R"(model on
load VeskarZ3V2
load VeskarZ3V4
load VeskarZ3VRadios
gauge key = VeskarZ3V2!start
gauge quad = VeskarZ3V4!PanelC
gauge flap = VeskarZ3V4!Flap
gauge ap = VeskarZ3VRadios!RadioAP2
gauge com = VeskarZ3VRadios!RadioCom1Nav1Z3V
cycle 20
click key 150 70
click key 150 70
click key 150 70
press key 150 70
hold 40
release
cycle 200
drag quad 80,300 80,200 80,120
cycle 400
drag quad 350,300 350,250
click flap 60 100
cycle 300
click com 175 69
click com 175 69
click ap 110 45
cycle 500
window toggle 200
cycle 300
drag quad 80,120 80,200
click ap 110 45
cycle 600
expect open-windows = 0 65 200
)";

// The flight's steps are reached again from the start in kFlightParts parts, each the steps whose
// number leaves that remainder: every step is checked by one part, and the parts run side by side
// (tests/CMakeLists.txt runs the program as shards). Replaying to every step from the start is the
// costly half; a part's own first play-through is cheap beside it.
constexpr std::size_t kFlightParts = 4;

class BenchTimelineFlight : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BenchTimelineFlight, ALongFlightReplayedFromTheStartShowsTheSamePicturesAndStateAtEveryStep) {
    const std::size_t part = GetParam();
    ModuleCopy modules;
    BenchSession session({modules.folder()}, panelConfig(), true);
    session.openTimeline("flight.scn", kFlight);
    const std::size_t steps = session.timeline()["steps"].size();
    ASSERT_GT(steps, 25u);

    // Forward a step at a time, as the play button goes.
    std::vector<std::string> forward{moment(session)};
    for (std::size_t step = 1; step <= steps; ++step) {
        session.seekTimeline(step);
        forward.push_back(moment(session));
    }
    const json played = session.timeline();
    ASSERT_EQ(played["at"], steps);
    ASSERT_FALSE(played["ended"].get<bool>()) << played.dump(1);
    EXPECT_NE(forward.front(), forward.back()) << "the flight changed what the panel shows";
    EXPECT_GT(played["tick"].get<std::uint64_t>(), 2000u) << "minutes of the simulator's time";

    // This part's steps again, each reached from the start on the modules made anew (going back),
    // from the end backwards.
    for (std::size_t step = steps + 1; step-- > 0;) {
        if (step % kFlightParts != part) continue;
        session.seekTimeline(step);
        ASSERT_EQ(session.timeline()["at"], step);
        EXPECT_EQ(moment(session), forward[step]) << "step " << step << " is not the moment it was the first time";
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, BenchTimelineFlight, ::testing::Range<std::size_t>(0, kFlightParts));

TEST(BenchTimeline, AStepFromTheTimelineIsClickedFromAndAnExpectationShowsHeldOrFailed) {
    ModuleCopy modules;
    BenchSession session({modules.folder()}, panelConfig(), false);
    session.openTimeline("gear.scn", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\nset GEAR_EXTENSION 0\ncycle\n"
                                     "expect picture gear 2 = none\nexpect picture gear 2 = 0\nset GEAR_EXTENSION 16383\ncycle\n"
                                     "expect picture gear 2 = 0\n");
    session.seekTimeline(100);
    const json timeline = session.timeline();
    ASSERT_EQ(timeline["at"], 9);
    const auto outcome = [&](int step) { return timeline["steps"][step]["outcome"].get<std::string>(); };
    EXPECT_EQ(outcome(0), "done");
    EXPECT_EQ(outcome(4), "held");
    EXPECT_EQ(outcome(5), "failed");
    EXPECT_NE(timeline["steps"][5]["message"].get<std::string>().find("got none"), std::string::npos) << timeline["steps"][5];
    EXPECT_EQ(outcome(8), "held");
    // A line the panel cannot follow is refused with where it stands.
    try {
        session.openTimeline("bad.scn", "cycle\nclick\n");
        ADD_FAILURE() << "a line that cannot be read is refused";
    } catch (const gaugehost::serve::RequestError& error) {
        EXPECT_NE(std::string(error.what()).find("bad.scn:2:"), std::string::npos) << error.what();
    }
}

TEST(BenchSavedSession, IsShortReadableAndHoldsWhenRunAgain) {
    ModuleCopy modules;
    std::string saved;
    {
        BenchSession session({modules.folder()}, panelConfig(), true);
        session.pause(true);
        session.step(1);
        // The session: six clicks on four gauges, a variable set, a window opened, 300 cycles.
        const auto click = [&](const char* gauge, int x, int y) {
            const WindowPoint at = windowPointOf(session.state(0), "Window00", gauge, x, y);
            session.mouse(at.window, "press", at.x, at.y);
            session.mouse(at.window, "release", at.x, at.y);
            session.step(10);
        };
        click("VeskarZ3VRadios!RadioCom1Nav1Z3V", 175, 69);
        click("VeskarZ3VRadios!RadioCom1Nav1Z3V", 175, 69);
        click("VeskarZ3V5!GearPos", 367, 100);
        click("VeskarZ3V2!Carbheat", 22, 27);
        click("VeskarZ3VRadios!RadioAP2", 110, 45);
        click("VeskarZ3VRadios!RadioAP2", 145, 45);
        session.setVariable("INDICATED_AIRSPEED", "120");
        session.window("open", 200);
        session.step(240);
        saved = session.scenario();
    }
    // Gauges by their names, values as the gauge shows them.
    // (the panel shows the COM radio and the gear panel on several windows: each copy says which)
    EXPECT_NE(saved.find("gauge RadioCom1Nav1Z3V.Window00 = VeskarZ3VRadios!RadioCom1Nav1Z3V\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("gauge OpenPanel = VeskarZ3V2!OpenPanel\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("press GearPos.Window00 367 100\nrelease\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Window00.gauge"), std::string::npos) << saved;
    EXPECT_NE(saved.find(" ~ 0.1\n"), std::string::npos) << "the airspeed needle moved: " << saved;
    for (std::size_t at = saved.find("expect angle"); at != std::string::npos; at = saved.find("expect angle", at + 1)) {
        const std::string line = saved.substr(at, saved.find('\n', at) - at);
        const std::string value = line.substr(line.find("= ") + 2, line.find(" ~") - line.find("= ") - 2);
        EXPECT_EQ(value.size() - value.find('.'), 2u) << "a tenth of a degree: " << line;
    }
    // The stated session on the aircraft's panel (150 gauges placed, 77 of them different) in at
    // most 150 lines: a gauge line for each different gauge, the steps, and only the expectations
    // the session changed (every element of every copy came to 600 lines and more).
    const auto lines = std::count(saved.begin(), saved.end(), '\n');
    EXPECT_LE(lines, 150) << saved;
    EXPECT_LE(saved.size(), 6000u) << saved;

    // Run again by the scenario runner, in a host of its own: every expectation holds.
    std::ostringstream report;
    gaugehost::ScenarioOptions options;
    options.moduleFolders = {benchtest::requiredEnvironment("GAUGE_MODULE_PATH")};
    const gaugehost::ScenarioResult result = gaugehost::runScenario(saved, "saved.scn", options, report);
    EXPECT_EQ(result.failed, 0) << report.str() << "\n" << saved;
    EXPECT_GT(result.passed, 10) << saved;
}

}  // namespace
