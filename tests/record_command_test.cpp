// gaugehost record as people run it: a short scenario recorded, read back frame by frame with
// libwebp's own decoder and held against the stills `snapshot` draws of the same moments (as
// `render` draws them, within the golden pictures' tolerance); a frame a cycle at 18 a second, the
// click marked where it lands; a bad scenario or a file that cannot be written leaves no file.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/image.h"
#include "render/png_file.h"
#include "picture_check/image_compare.h"

#include "support/decoded_webp.h"
#include "support/run_gaugehost.h"

namespace {

using gaugehost::render::Image;
using gaugehost::render::Rgba;

using gaugehost::testing_support::contains;
using gaugehost::testing_support::frameOfCycle;
using Decoded = gaugehost::testing_support::DecodedWebp;
using gaugehost::testing_support::Outcome;
using gaugehost::testing_support::runGaugehost;


std::filesystem::path folderFor(const std::string& name) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("record_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The gear at rest, the lever pulled up, the gear on its way: 23 cycles, with a still of two of them.
constexpr const char* kGearScenario = R"(model on
load VeskarZ3V5
gauge gear = VeskarZ3V5!GearPos
cycle 3
snapshot gear "resting.png"
click gear 367 100
cycle 20
snapshot gear "moving.png"
)";
constexpr int kGearCycles = 23;

TEST(GaugehostRecord, EachCycleIsAFrameAtEighteenASecondMatchingTheStills) {
    const auto folder = folderFor("gear");
    std::ofstream(folder / "gear.scn") << kGearScenario;
    const auto file = folder / "gear.webp";
    const Outcome outcome = runGaugehost("record '" + (folder / "gear.scn").string() + "' --gauge gear -o '" + file.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "23 frames in 1.28 s")) << outcome.out;

    const Decoded decoded = gaugehost::testing_support::decodeWebp(file);
    ASSERT_FALSE(decoded.frames.empty());
    EXPECT_EQ(decoded.loopCount, 0u);  // plays on and on, as a picture in an issue should
    // Frames that show what the one before showed are one frame shown for longer; the time is the cycles'.
    EXPECT_LE(decoded.frames.size(), static_cast<std::size_t>(kGearCycles));
    EXPECT_EQ(decoded.frames.back().endMs, std::lround(kGearCycles * 1000.0 / 18));

    const gaugehost::ImageTolerance tolerance;
    for (const auto& [cycle, still] : {std::pair{2, "resting.png"}, std::pair{kGearCycles - 1, "moving.png"}}) {
        const Image expected = gaugehost::render::readPng(folder / still);
        const auto difference = gaugehost::picture_check::compareImages(expected, frameOfCycle(decoded, cycle), tolerance.levels);
        EXPECT_TRUE(difference.within(tolerance)) << still << ": " << difference.text();
    }
    // Past the first, each frame keeps only the rectangle that changed: the lamps and the lever,
    // never the whole gauge again.
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const WebPData data{bytes.data(), bytes.size()};
        WebPDemuxer* demuxer = WebPDemux(&data);
        ASSERT_NE(demuxer, nullptr);
        const auto canvasPixels = WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH) * WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT);
        WebPIterator frame;
        ASSERT_TRUE(WebPDemuxGetFrame(demuxer, 1, &frame));
        EXPECT_EQ(static_cast<std::uint32_t>(frame.width * frame.height), canvasPixels);
        int later = 0;
        while (WebPDemuxNextFrame(&frame)) {
            ++later;
            EXPECT_LT(static_cast<std::uint32_t>(frame.width * frame.height), canvasPixels / 4) << "frame " << frame.frame_num;
        }
        EXPECT_GT(later, 0);
        WebPDemuxReleaseIterator(&frame);
        WebPDemuxDelete(demuxer);
    }
    // The lever moves between the two stills, so the frames are not all one picture.
    const auto moved = gaugehost::picture_check::compareImages(frameOfCycle(decoded, 2), frameOfCycle(decoded, kGearCycles - 1), 2);
    EXPECT_GT(moved.count, 0);

    // The click's ring stands around the point it landed on in the cycles after it, and is gone later.
    const Image& clicked = frameOfCycle(decoded, 3);
    const Rgba onRing = clicked.at(367 + 9, 100);
    EXPECT_GT(onRing.r, 200);
    EXPECT_LT(onRing.g, 140);
    const Rgba later = frameOfCycle(decoded, kGearCycles - 1).at(367 + 9, 100);
    EXPECT_FALSE(later.r > 200 && later.g < 140);
}

TEST(GaugehostRecord, SpeedFromToAndCaptionsShapeTheFrames) {
    const auto folder = folderFor("options");
    std::ofstream(folder / "gear.scn") << kGearScenario;
    const auto file = folder / "gear.webp";
    // Lines 6 to 7: the click and its 20 cycles, played twice as fast, half the size, captioned.
    const Outcome outcome = runGaugehost("record '" + (folder / "gear.scn").string() + "' --gauge gear --from 6 --to 7 --speed 2 " +
                                      "--scale 0.5 --captions -o '" + file.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Decoded decoded = gaugehost::testing_support::decodeWebp(file);
    ASSERT_FALSE(decoded.frames.empty());
    EXPECT_EQ(decoded.frames.back().endMs, std::lround(20 * 1000.0 / 36));
    const Image still = gaugehost::render::readPng(folder / "moving.png");
    const Image& last = decoded.frames.back().image;
    EXPECT_EQ(last.width(), std::lround(still.width() * 0.5));
    // The caption's band lies under the picture.
    EXPECT_GT(last.height(), std::lround(still.height() * 0.5));
    // The click on the first line recorded is marked from the first frame, where it lands at half the size.
    const Rgba onRing = decoded.frames.front().image.at(367 / 2 + 6, 100 / 2);
    EXPECT_GT(onRing.r, 200);
    EXPECT_LT(onRing.g, 140);
}

TEST(GaugehostRecord, TheMainPanelByDefaultWithTheScenariosGaugesInTheirPlaces) {
    const auto folder = folderFor("window");
    std::ofstream(folder / "gear.scn") << kGearScenario;
    const auto file = folder / "panel.webp";
    const Outcome outcome = runGaugehost("record '" + (folder / "gear.scn").string() + "' -o '" + file.string() + "'");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Decoded decoded = gaugehost::testing_support::decodeWebp(file);
    ASSERT_FALSE(decoded.frames.empty());
    EXPECT_EQ(decoded.frames.front().image.width(), 1280);
    EXPECT_EQ(decoded.frames.front().image.height(), 800);
    // The scenario's gear stands where modules/panel.cfg places GearPos (20, 552, 150 wide): its
    // lever moves there, and nowhere else does anything change.
    const auto moved = gaugehost::picture_check::compareImages(frameOfCycle(decoded, 2), frameOfCycle(decoded, kGearCycles - 1), 2);
    ASSERT_GT(moved.count, 0);
    EXPECT_GE(moved.left, 20);
    EXPECT_GE(moved.top, 552);
    EXPECT_LT(moved.right, 20 + 150);
    EXPECT_LT(moved.bottom, 552 + 153);
}

struct Refusal {
    const char* name;
    const char* scenario;
    const char* arguments;
    const char* says;
};

class RecordRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(RecordRefusal, SaysWhyAndLeavesNoFile) {
    const auto folder = folderFor(GetParam().name);
    std::ofstream(folder / "s.scn") << GetParam().scenario;
    const auto file = folder / "out.webp";
    std::string arguments = GetParam().arguments;
    arguments.replace(arguments.find("OUT"), 3, "'" + file.string() + "'");
    const Outcome outcome = runGaugehost("record '" + (folder / "s.scn").string() + "' " + arguments);
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_TRUE(contains(outcome.err, GetParam().says)) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(file));
    // Nothing half-written is left beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "only the scenario";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRefusal,
    testing::Values(
        Refusal{"mistyped", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\ncycle 3\nclik gear 1 1\n", "--gauge gear -o OUT",
                "s.scn:4:1: unknown command \"clik\""},
        Refusal{"failing_step", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\ncycle 3\nhold 2\n", "--gauge gear -o OUT",
                "ended in an error; nothing was written"},
        Refusal{"no_gauge", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\ncycle 3\n", "--gauge lever -o OUT",
                "--gauge lever: the scenario makes no such gauge"},
        Refusal{"no_window", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\ncycle 3\n", "--window 10111 -o OUT",
                "has no window 10111; did you mean 1011"},
        Refusal{"too_large", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\ncycle 3\n", "--scale 8 -o OUT",
                "the recording: 10240x6400 pixels is larger than the bench draws"},
        Refusal{"no_cycle", "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\n", "--gauge gear -o OUT", "no update cycle ran"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(GaugehostRecord, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const auto folder = folderFor("unwritable");
    std::ofstream(folder / "gear.scn") << kGearScenario;
    const Outcome outcome = runGaugehost("record '" + (folder / "gear.scn").string() + "' --gauge gear -o '" +
                                      (folder / "missing" / "gear.webp").string() + "'");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(contains(outcome.err, "cannot write " + (folder / "missing" / "gear.webp").string())) << outcome.err;
    // The scenario did not run: its snapshots were not drawn.
    EXPECT_FALSE(std::filesystem::exists(folder / "resting.png"));
}

}  // namespace
