// `gaugehost record`: the scenario runs as `gaugehost run` runs it, drawn by the scenario recorder
// (render/scenario_recorder.h) a frame each update cycle of 1/18 s of the simulator's time, each
// frame encoded as it comes. The file appears only whole: it is written beside its name and
// renamed at the end, and a scenario that ends in an error leaves none.
#include "cli/record_command.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "panel/panel_drawing.h"
#include "render/gauge_renderer.h"
#include "render/png_file.h"
#include "render/webp_animation.h"
#include "picture_check/image_compare.h"
#include "scenario/scenario.h"

namespace gaugehost::inline cli {
namespace {

// The file is written whole beside its name, then renamed over it.
class WholeFile {
public:
    // The temporary is the output path with ".partial-" and the process id appended: gear.webp
    // from process 4321 is written as gear.webp.partial-4321, so two runs writing the same output
    // do not share one temporary.
    explicit WholeFile(std::filesystem::path file) : file_(std::move(file)) {
        temporary_ = file_;
        temporary_ += ".partial-" + std::to_string(getpid());
        // Asked at once, so that a run does not end in a file that cannot be written.
        std::ofstream probe(temporary_, std::ios::binary);
        if (!probe) throw HostError("cannot write " + file_.string() + ": " + std::strerror(errno));
    }
    // Once the rename has moved the temporary, the removal finds nothing and the error is ignored.
    // When an exception leaves run early, the removal takes the partial file away, so the output
    // name is never left holding part of a recording.
    ~WholeFile() {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // The inner block closes the stream before the rename, so the bytes are all flushed to the
    // temporary when it takes the output's name. Each call rewrites the temporary from its start.
    void write(const std::vector<std::uint8_t>& bytes) {
        {
            std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) throw HostError("cannot write " + file_.string() + ": " + std::strerror(errno));
        }
        std::error_code error;
        std::filesystem::rename(temporary_, file_, error);
        if (error) throw HostError("cannot write " + file_.string() + ": " + error.message());
    }

private:
    std::filesystem::path file_, temporary_;
};

}  // namespace

// Only registers the options. The members are filled when the command line is parsed, before run
// reads them.
RecordCommand::RecordCommand(CLI::App& app, std::filesystem::path defaultConfig) : defaultConfig_(std::move(defaultConfig)) {
    record_ = app.add_subcommand("record", "run a scenario and write a window or gauge as an animated WebP, a frame each update "
                                           "cycle at the simulator's 18 pictures a second, clicks marked where they land");
    record_->add_option("scenario", scenario_, "scenario file")->required()->check(CLI::ExistingFile);
    auto* shown = record_->add_option_group("shown", "at most one of");
    shown->add_option("--window", window_, "the window by ident or section name; the configuration's first (the main panel) when neither is given");
    shown->add_option("--gauge", gauge_, "a gauge of the scenario by its name (the NAME of its `gauge NAME = …` line)");
    // Zero or one of --window and --gauge, never both. With neither, the configuration's first
    // window is shown.
    shown->require_option(0, 1);
    record_->add_option("--config", config_, "panel configuration the window comes from")->default_str(defaultConfig_.string());
    record_->add_option("-o,--output", output_, "the animated WebP to write")->required();
    record_->add_option("--from", from_, "record the cycles run from this line of the scenario on")->check(CLI::PositiveNumber);
    record_->add_option("--to", to_, "and up to this line")->check(CLI::PositiveNumber);
    record_->add_option("--scale", scale_, "size of the picture, 1 as the bench draws it")->check(CLI::Range(kLeastRecordingScale, kMostRecordingScale))->capture_default_str();
    // Browsers show a frame of 10 ms or less for 100 ms: at 5 times the speed a frame lasts 11 ms.
    record_->add_option("--speed", speed_, "playing speed, 1 the simulator's")->check(CLI::Range(0.05, 5.0))->capture_default_str();
    record_->add_flag("--captions", captions_, "show the scenario's last line under the picture");
    record_->footer("Example: gaugehost record tests/scenarios/landing_gear_model.scn --gauge gear -o gear.webp --captions\n");
}

std::optional<int> RecordCommand::run(const ModuleFolders& moduleFolders) const {
    if (!*record_) return std::nullopt;
    // With --from 20 --to 10 this throws before anything runs. A --to of 0 means to the end, so it
    // is not compared.
    if (to_ != 0 && to_ < from_) throw HostError("--to " + std::to_string(to_) + " stands before --from " + std::to_string(from_));
    // Made before the scenario runs, so an output that cannot be written stops the command before
    // any work is spent on it.
    WholeFile file(output_);
    RecordingChoice choice{.from = from_, .to = to_, .scale = scale_, .speed = speed_, .captions = captions_, .mostFrames = 0};
    std::optional<WebpAnimation> animation;
    // The animation takes its size from the first frame the recorder hands over; every later frame
    // is added to it with its timestamp in milliseconds.
    ScenarioRecorder recorder(choice, [&](const Image& frame, int timestampMs) {
        if (!animation) animation.emplace(frame.width(), frame.height());
        animation->add(frame, timestampMs);
    });
    std::string shownWindow;
    if (gauge_.empty()) {
        // An empty --config falls back to the default configuration given to the constructor.
        const std::filesystem::path configFile = config_.empty() ? defaultConfig_ : std::filesystem::path(config_);
        const PanelConfig config = readPanelConfig(configFile);
        const PanelWindow* window = window_.empty() ? &config.windows.front() : config.findWindow(window_);
        if (window == nullptr) {
            std::vector<std::string> names;
            // Both ident and section name are offered to didYouMean, as a window may be named by
            // either.
            for (const PanelWindow& each : config.windows) names.insert(names.end(), {each.ident, each.section});
            throw HostError(configFile.string() + " has no window " + window_ + didYouMean(window_, names));
        }
        // Laid out before the scenario's host exists: one host runs at a time.
        PanelHost layoutHost;
        for (const auto& folder : moduleFolders) layoutHost.addModuleFolder(folder);
        PanelLayout layout(layoutHost, moduleFolders, config);
        recorder.showWindow(recordedWindow(layout.layOut(*window), scale_));
        shownWindow = window->ident;
    } else {
        recorder.showGauge(gauge_);
    }

    ScenarioOptions options;
    options.moduleFolders = moduleFolders;
    // A scenario's PNG snapshot is the gauge drawn alone by the renderer with the host's active
    // selection.
    options.snapshot = [](PanelHost& host, GaugeInstance& gauge, const std::filesystem::path& png) {
        writePng(GaugeRenderer().draw(gauge, host.activeSelection()), png);
    };
    options.checkImage = gaugeImageChecker();
    // The recorder learns each scenario line before it runs, which it needs for --from, --to and
    // the captions, and is called after each update cycle to draw that cycle's frame.
    options.beforeStep = [&](int line, std::string_view text) { recorder.beforeStep(line, text); };
    options.afterCycle = [&](PanelHost& host) { recorder.afterCycle(host); };
    const ScenarioResult result = runScenarioFile(scenario_, options, std::cerr);
    // A check that ended in an error throws here, before file.write. WholeFile's destructor then
    // removes the temporary, so nothing is written.
    if (std::ranges::any_of(result.checks, [](const ScenarioCheck& check) { return check.error; })) {
        throw HostError(scenario_ + " ended in an error; nothing was written");
    }
    // With no frame the callback never ran and animation is still empty. This check keeps the
    // finish call below from being reached without one.
    if (recorder.frames() == 0) {
        throw HostError(scenario_ + ": no update cycle ran" + (from_ > 1 || to_ != 0 ? " in the lines recorded" : std::string()) +
                        "; there is nothing to record");
    }
    // Whatever the recorder could not place on the shown window is reported, but it does not stop
    // the recording.
    if (!recorder.leftOut().empty()) std::cerr << "gaugehost record: not on window " << shownWindow << ", not recorded: " << recorder.leftOut() << '\n';
    const std::vector<std::uint8_t> bytes = animation->finish(recorder.endTimestamp());
    file.write(bytes);
    // An end timestamp of 2500 ms prints as 2.50 s.
    std::printf("wrote %s (%dx%d, %d frames in %.2f s, %zu bytes)\n", output_.c_str(), recorder.width(), recorder.height(),
                recorder.frames(), recorder.endTimestamp() / 1000.0, bytes.size());
    // Failed expectations do not withhold the file or the 0 result; they are only reported.
    if (result.failed > 0) {
        std::fprintf(stderr, "gaugehost record: %d expectation%s failed; the recording shows the run as it went\n", result.failed,
                     result.failed == 1 ? "" : "s");
    }
    return 0;
}

}  // namespace gaugehost::cli
