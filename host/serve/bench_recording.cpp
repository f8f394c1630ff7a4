// The live bench's record button. What is recorded is a scenario: the session saved as one, or the
// timeline's own with the lines of the chosen steps. It runs through `gaugehost record`'s recorder
// on a host of its own, for which the session's host stands down meanwhile (one host runs at a
// time); the frames are kept as what changed from one to the next, the session runs again from
// where it stood, and only then, with the session free for the clock and the page, are the frames
// encoded.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <sstream>

#include "base/host_error.h"
#include "panel/panel_drawing.h"
#include "render/scenario_recorder.h"
#include "render/webp_animation.h"
#include "scenario/scenario_writing.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
#ifndef _WIN32
namespace {

// The frames kept until they are encoded, each as the rectangle where it differs from the one
// before: a session of a few moving needles keeps little. At most kMostHeldBytes of pixels.
constexpr std::size_t kMostHeldBytes = std::size_t{512} << 20;

constexpr const char* kSavedSession = "bench-session.scn";

class HeldFrames {
public:
    void add(const Image& frame, int timestampMs) {
        Change change{.left = 0, .top = 0, .width = 0, .height = 0, .timestampMs = timestampMs, .pixels = {}};
        if (last_.pixels().empty()) {
            last_ = frame;
            change.width = frame.width();
            change.height = frame.height();
        } else {
            int left = frame.width(), right = -1, top = frame.height(), bottom = -1;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    const Rgba a = frame.at(x, y), b = last_.at(x, y);
                    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (right >= 0) change = {.left = left, .top = top, .width = right - left + 1, .height = bottom - top + 1,
                                      .timestampMs = timestampMs, .pixels = {}};
        }
        held_ += static_cast<std::size_t>(change.width) * static_cast<std::size_t>(change.height) * sizeof(Rgba);
        if (held_ > kMostHeldBytes) {
            throw HostError("the recording changes more than " + std::to_string(kMostHeldBytes >> 20) +
                            " MB of pixels: record fewer steps, a smaller window or at a smaller scale");
        }
        change.pixels.reserve(static_cast<std::size_t>(change.width) * static_cast<std::size_t>(change.height));
        for (int y = change.top; y < change.top + change.height; ++y) {
            for (int x = change.left; x < change.left + change.width; ++x) {
                change.pixels.push_back(frame.at(x, y));
                last_.at(x, y) = frame.at(x, y);
            }
        }
        changes_.push_back(std::move(change));
    }

    bool empty() const { return changes_.empty(); }

    // Every frame again, whole, into the one encoder `gaugehost record` writes with.
    std::vector<std::uint8_t> encode(int endMs) const {
        Image frame(last_.width(), last_.height());
        WebpAnimation animation(frame.width(), frame.height());
        for (const Change& change : changes_) {
            auto pixel = change.pixels.begin();
            for (int y = change.top; y < change.top + change.height; ++y) {
                for (int x = change.left; x < change.left + change.width; ++x) frame.at(x, y) = *pixel++;
            }
            animation.add(frame, change.timestampMs);
        }
        return animation.finish(endMs);
    }

private:
    struct Change {
        int left, top, width, height;
        int timestampMs;
        std::vector<Rgba> pixels;
    };
    Image last_;
    std::vector<Change> changes_;
    std::size_t held_ = 0;
};

// "Main Panel" → "main-panel": letters, digits and single dashes.
std::string fileNamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!part.empty() && part.back() != '-') {
            part += '-';
        }
    }
    while (!part.empty() && part.back() == '-') part.pop_back();
    return part.substr(0, 40);
}

std::string timeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

int cyclesOf(const std::vector<RecordedStep>& steps) {
    std::int64_t cycles = 0;
    for (const RecordedStep& step : steps) {
        if (const auto* run = std::get_if<recorded::Cycles>(&step)) cycles += run->count;
    }
    return static_cast<int>(std::min<std::int64_t>(cycles, std::numeric_limits<int>::max()));
}

}  // namespace
#endif

BenchSession::Recording BenchSession::recordAnimation(const RecordRequest& request) {
#ifdef _WIN32
    (void)request;
    throw RequestError("the Windows build's bench records no animated pictures: record with the build machine's gaugehost");
#else
    if (request.scale < kLeastRecordingScale || request.scale > kMostRecordingScale) {
        throw RequestError("scale: expected a number from " + exactNumber(kLeastRecordingScale) + " to " + exactNumber(kMostRecordingScale));
    }
    if (!request.window.empty() && !request.gauge.empty()) throw RequestError("record a window or a gauge, not both");
    if (recordingNow_.exchange(true)) throw BusyError("a recording is being made: ask again once its file has come");
    struct Done {
        std::atomic<bool>& recording;
        ~Done() { recording = false; }
    } done{recordingNow_};

    HeldFrames held;
    RecordingChoice choice{.from = 1, .to = 0, .scale = request.scale, .speed = 1, .captions = request.captions,
                           .mostFrames = kMostRecordedCycles};
    std::optional<ScenarioRecorder> recorder;
    Recording recording;
    std::string failure, shown;
    const auto start = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (held_) throw BusyError("the mouse button is held: record once it is let go");
        if (stepping_) throw BusyError("a step is running: record once it has ended");

        // What is recorded: the timeline's steps, or the session.
        std::string text, name;
        if (timeline_ && (request.fromStep || request.toStep || timelineAt_ > 0)) {
            const auto& lines = timeline_->lines();
            const std::size_t from = request.fromStep.value_or(1);
            const std::size_t to = request.toStep.value_or(std::max<std::size_t>(timelineAt_, from));
            if (from < 1 || to < from || to > lines.size()) {
                throw RequestError("steps " + std::to_string(from) + " to " + std::to_string(to) + ": the timeline has steps 1 to " +
                                   std::to_string(lines.size()));
            }
            choice.from = lines[from - 1].number;
            choice.to = lines[to - 1].number;
            text = timelineText_;
            name = timeline_->fileName();
        } else {
            if (request.fromStep || request.toStep) throw RequestError("the steps to record are the timeline's, and no scenario is on it");
            const int cycles = cyclesOf(recording_.steps());
            if (cycles == 0) throw RequestError("the session has run no update cycle yet: nothing to record");
            if (cycles > kMostRecordedCycles) {
                throw RequestError("the session has run " + std::to_string(cycles) + " cycles, and a recording holds at most " +
                                   std::to_string(kMostRecordedCycles) + " (ten minutes): load this session on the timeline and record a part of it");
            }
            text = sessionScenario();
            name = kSavedSession;
        }

        // What is shown, taken from the session's own layout.
        // What is shown, taken from the session's own layout. A saved session calls a gauge the
        // panel shows more than once by its name and window ("GearPos.Window01"): each place shows
        // its own copy where the session has one.
        const bool saved = name == kSavedSession;
        const auto savedName = [&](const panel::PlacedGauge& placed, const panel::PanelWindow& window) {
            return saved ? std::string(placed.gauge->header().gaugeName) + "." + window.section : placed.gauge->alias();
        };
        recorder.emplace(choice, [&held](const Image& frame, int timestampMs) { held.add(frame, timestampMs); });
        std::string shownName;
        if (!request.gauge.empty()) {
            const panel::PlacedGauge& placed = placedGauge(request.gauge);
            for (const auto& layout : bench_->windows) {
                for (const auto& each : layout.gauges) {
                    if (&each == &placed) recorder->showGauge(savedName(placed, *layout.window), placed.name);
                }
            }
            shownName = std::string(placed.gauge->header().gaugeName);
        } else {
            if (config_.windows.empty()) throw RequestError("the panel has no window to record");
            const std::string section = request.window.empty() ? config_.windows.front().section : request.window;
            const panel::WindowLayout& layout = layoutOf(section);
            RecordedWindow window;
            try {
                window = panel::recordedWindow(layout, request.scale);
            } catch (const HostError& error) {
                throw RequestError(error.what());
            }
            auto place = window.places.begin();
            for (const panel::PlacedGauge& placed : layout.gauges) {
                if (placed.gauge != nullptr) (place++)->alias = savedName(placed, *layout.window);
            }
            recorder->showWindow(std::move(window));
            shownName = layout.window->title.empty() ? layout.window->section : layout.window->title;
        }
        recording.fileName = "veskar-" + fileNamePart(shownName) + "-" + timeNow() + ".webp";

        // The recording's run, on a host of its own while the session's stands down.
        const auto steps = recording_.steps();
        ScenarioOptions options = scenarioOptions(name);
        options.moduleFolders = {copies_.running()};
        options.beforeStep = [&recorder](int line, std::string_view lineText) { recorder->beforeStep(line, lineText); };
        options.afterCycle = [&recorder](PanelHost& host) { recorder->afterCycle(host); };
        bench_.reset();
        std::ostringstream report;
        try {
            const ScenarioResult result = runScenario(text, name, options, report);
            for (const ScenarioCheck& check : result.checks) {
                if (check.error && failure.empty()) failure = check.where + ": " + check.expected;
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }

        // The session as it stood.
        std::string why;
        if (!loadAndReplay(copies_.running(), steps, why)) {
            bench_ = std::make_unique<Bench>();
            reloadFailure_ = "the modules could not be loaded again (" + why + "): no panel runs until the next change loads";
            log("bench", reloadFailure_, true);
        }
        changed();
        shown = shownName;
    }
    const auto ran = std::chrono::steady_clock::now();

    // Encoded with the session free: the clock and the page go on meanwhile.
    if (!failure.empty()) throw RequestError("the recording failed: " + failure);
    if (held.empty()) throw RequestError("the steps recorded run no update cycle: nothing to record");
    try {
        const auto bytes = held.encode(recorder->endTimestamp());
        recording.bytes.assign(bytes.begin(), bytes.end());
    } catch (const std::exception& error) {
        throw RequestError(std::string("the recording could not be encoded: ") + error.what());
    }
    recording.frames = recorder->frames();
    const auto seconds = [](auto from, auto to) { return std::to_string(std::chrono::duration<double>(to - from).count()).substr(0, 4); };
    std::lock_guard lock(mutex_);
    log("bench", "recorded " + std::to_string(recording.frames) + " cycles of " + shown + " as " + recording.fileName + " (run in " +
                     seconds(start, ran) + " s with the panel held, encoded in " + seconds(ran, std::chrono::steady_clock::now()) +
                     " s with it running, " + std::to_string(recording.bytes.size() / 1024) + " KB)");
    return recording;
#endif
}

}  // namespace gaugehost::serve
