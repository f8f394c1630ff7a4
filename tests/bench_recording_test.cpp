// The live bench's record button, through its route on a bench session of the test's own: the
// session (or the timeline's chosen steps) recorded is, frame for frame, what `gaugehost record`
// writes of the same scenario, the click marked where it landed; the session runs on from where it
// stood; what cannot be recorded is refused with a message and no picture.
#include <gtest/gtest.h>

#include <boost/beast/http/verb.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <unistd.h>

#include "serve/bench_routes.h"
#include "serve/bench_session.h"

#include "support/decoded_webp.h"
#include "support/run_gaugehost.h"

namespace {

using gaugehost::render::Image;
using gaugehost::render::Rgba;
using gaugehost::serve::Answer;
using gaugehost::serve::BenchSession;
using gaugehost::testing_support::decodeWebp;
using gaugehost::testing_support::DecodedWebp;
using gaugehost::testing_support::frameOfCycle;
using gaugehost::testing_support::runGaugehost;
using json = nlohmann::json;

// A folder per test name and process id under the test temp directory, emptied first so that files
// left from an earlier run cannot satisfy the checks; e.g. name "session" in process 4242 gives
// bench_recording_session_4242.
std::filesystem::path folderFor(const std::string& name) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("bench_recording_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The value of the first field with exactly that name, or empty when there is none, which the
// refusal test relies on.
std::string header(const Answer& answer, const std::string& name) {
    for (const auto& [field, value] : answer.fields) {
        if (field == name) return value;
    }
    return {};
}

// Every frame alike, pixel for pixel, and shown for as long.
void expectSameFrames(const DecodedWebp& bench, const DecodedWebp& command) {
    // Fails at once on an empty command recording, so two empty recordings cannot pass as equal.
    ASSERT_FALSE(command.frames.empty());
    ASSERT_EQ(bench.frames.size(), command.frames.size());
    for (std::size_t i = 0; i < bench.frames.size(); ++i) {
        // endMs is when each frame stops showing, so the timing must match as well as the pixels.
        EXPECT_EQ(bench.frames[i].endMs, command.frames[i].endMs) << "frame " << i;
        const Image& a = bench.frames[i].image;
        const Image& b = command.frames[i].image;
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        // All four channels must match exactly; no tolerance is allowed.
        EXPECT_TRUE(std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin(),
                               [](Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }))
            << "frame " << i;
    }
}

// A pixel counts as part of the click mark when its red is above 200 and its green below 140.
bool isMark(Rgba pixel) { return pixel.r > 200 && pixel.g < 140; }

class BenchRecording : public testing::Test {
protected:
    BenchSession session{{benchtest::requiredEnvironment("GAUGE_MODULE_PATH")}, benchtest::sourceFile("modules/panel.cfg"), true};
    // The routes bound to this test's own session, with a callback that does nothing.
    std::map<std::string, gaugehost::serve::Route> routes = gaugehost::serve::benchRoutes(session, [] {});

    // Dispatches a POST straight through the route table and returns the Answer, with no server
    // involved.
    Answer post(const std::string& target, std::string body = {}) {
        return gaugehost::serve::answered(routes, boost::beast::http::verb::post, target, std::move(body));
    }
    // The place of the main panel's gear: alias, x, y, width, height, and the gauge's width and height.
    json gear() {
        // Searches state 0's windows for Window00 and returns the gear gauge's entry. When it is
        // absent the result is null, which the test asserts against.
        const json state = session.state(0);
        for (const auto& window : state["windows"]) {
            if (window["section"] != "Window00") continue;
            for (const auto& gauge : window["gauges"]) {
                if (gauge["name"] == "VeskarZ3V5!GearPos") return gauge;
            }
        }
        return {};
    }
    // Window00's current pixel bytes, for comparing before and after recording.
    std::string pixelsOfMainPanel() { return *session.pixels("Window00")->rgba; }
};

TEST_F(BenchRecording, TheSessionIsRecordedAsGaugehostRecordRecordsItsSavedScenario) {
    const json place = gear();
    ASSERT_FALSE(place.is_null());
    // The gear lever, clicked as a person clicks it, between 3 cycles and 20.
    const auto onWindow = [](const json& place, double at, const char* size, const char* gaugeSize) {
        return place[size == std::string("width") ? "x" : "y"].get<int>() +
               static_cast<int>((at + 0.5) * place[size].get<double>() / place[gaugeSize].get<double>());
    };
    const int x = onWindow(place, 367, "width", "gaugeWidth"), y = onWindow(place, 100, "height", "gaugeHeight");
    // 3 cycles, the click, then 20 cycles: 23 cycles in all, which the route reports as 23 frames
    // with the tick left at 23.
    session.step(3);
    session.mouse("Window00", "press", x, y);
    session.mouse("Window00", "release", x, y);
    session.step(20);
    const std::string before = pixelsOfMainPanel();

    const Answer answer = post("/api/record?captions=1");
    ASSERT_EQ(answer.status, 200u) << answer.body;
    EXPECT_EQ(answer.type, "image/webp");
    EXPECT_TRUE(std::regex_match(header(answer, "X-File-Name"), std::regex(R"(veskar-main-panel-\d{8}-\d{6}\.webp)")))
        << header(answer, "X-File-Name");
    EXPECT_EQ(header(answer, "X-Frames"), "23");
    // The session runs on from where it stood.
    EXPECT_EQ(session.state(0)["tick"], 23);
    // Recording leaves the live picture as it was.
    EXPECT_EQ(pixelsOfMainPanel(), before);

    const auto folder = folderFor("session");
    // The session's own scenario text, written out and recorded by the command with captions, must
    // give the same frames.
    std::ofstream(folder / "session.scn") << session.scenario();
    const auto file = folder / "session.webp";
    const auto outcome = runGaugehost("record '" + (folder / "session.scn").string() + "' --captions -o '" + file.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const DecodedWebp bench = decodeWebp(std::string_view(answer.body));
    EXPECT_GT(bench.frames.size(), 2u) << "the lever moves";
    expectSameFrames(bench, decodeWebp(file));

    // The click's ring stands where it landed in the cycle after it, and is gone by the end.
    EXPECT_TRUE(isMark(frameOfCycle(bench, 3).at(x + 9, y)));
    EXPECT_FALSE(isMark(frameOfCycle(bench, 22).at(x + 9, y)));
    EXPECT_FALSE(isMark(frameOfCycle(bench, 1).at(x + 9, y)));
}

// The lever clicked by the timeline's scenario; the steps from the click to the end recorded of
// the gear alone at half its size.
constexpr const char* kGearScenario = R"(model on
load VeskarZ3V5
gauge gear = VeskarZ3V5!GearPos
cycle 3
click gear 367 100
cycle 20
)";

TEST_F(BenchRecording, TheTimelinesChosenStepsOfOneGaugeAreTheCommandsLines) {
    const auto folder = folderFor("timeline");
    ASSERT_EQ(post("/api/timeline?action=open&name=gear.scn", kGearScenario).status, 200u);
    const json steps = session.timeline()["steps"];
    // click becomes the 1-based number of the last step whose text starts with "click", or stays 0
    // when there is none; last is the final step's number.
    std::size_t click = 0, last = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i]["text"].get<std::string>().starts_with("click")) click = i + 1;
    }
    ASSERT_GT(click, 0u);
    const std::string alias = gear()["alias"];

    // The route takes step numbers and the gauge's alias at half scale. From the click step
    // through the final step it reports 20 frames.
    const Answer answer = post("/api/record?gauge=" + alias + "&scale=0.5&from=" + std::to_string(click) + "&to=" + std::to_string(last));
    ASSERT_EQ(answer.status, 200u) << answer.body;
    EXPECT_TRUE(std::regex_match(header(answer, "X-File-Name"), std::regex(R"(veskar-gearpos-\d{8}-\d{6}\.webp)")));
    EXPECT_EQ(header(answer, "X-Frames"), "20");

    std::ofstream(folder / "gear.scn") << kGearScenario;
    const auto file = folder / "gear.webp";
    // The command takes the scenario's line numbers, read from the chosen steps' line fields,
    // where the route took step numbers.
    const auto outcome = runGaugehost("record '" + (folder / "gear.scn").string() + "' --gauge gear --scale 0.5 --from " +
                                      steps[click - 1]["line"].dump() + " --to " + steps[last - 1]["line"].dump() + " -o '" +
                                      file.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const DecodedWebp bench = decodeWebp(std::string_view(answer.body));
    expectSameFrames(bench, decodeWebp(file));
    // The gear's coordinates halved by the 0.5 scale, checked 6 pixels right of the click in the
    // first frame.
    EXPECT_TRUE(isMark(bench.frames.front().image.at(367 / 2 + 6, 100 / 2)));
}

// One refused request: the cycles run before asking, the query, the expected status and a part of
// the expected message.
struct Refusal {
    const char* name;
    int cycles;  // run before asking
    const char* query;
    unsigned status;
    const char* says;
};

class RecordRefusal : public BenchRecording, public testing::WithParamInterface<Refusal> {};

TEST_P(RecordRefusal, SaysWhyAndSendsNoPicture) {
    // Steps only when asked, so nothing_run meets a session that has run no cycle.
    if (GetParam().cycles > 0) session.step(GetParam().cycles);
    const Answer answer = post(std::string("/api/record?") + GetParam().query);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_NE(answer.body.find(GetParam().says), std::string::npos) << answer.body;
    // The body is an error text, so decoding it as a picture gives no frames.
    EXPECT_TRUE(decodeWebp(std::string_view(answer.body)).frames.empty());
    EXPECT_EQ(header(answer, "X-File-Name"), "");
}

// too_long runs 10 × 60 × 18 + 1 = 10801 cycles before asking, one more than the 10800 its message
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRefusal,
    testing::Values(Refusal{"nothing_run", 0, "", 400, "the session has run no update cycle yet"},
                    Refusal{"unknown_window", 3, "window=Window99", 400, "no window Window99"},
                    Refusal{"unknown_gauge", 3, "gauge=Window00.gauge999", 400, "the panel places no gauge Window00.gauge999"},
                    Refusal{"window_and_gauge", 3, "window=Window00&gauge=Window00.gauge39", 400, "not both"},
                    Refusal{"scale", 3, "scale=0", 400, "scale: expected a number from 0.1 to 8"},
                    Refusal{"steps_without_timeline", 3, "from=1&to=2", 400, "the steps to record are the timeline's"},
                    Refusal{"too_long", 10 * 60 * 18 + 1, "", 400, "a recording holds at most 10800"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
