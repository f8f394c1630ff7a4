// `gaugehost record`: the scenario runs as `gaugehost run` runs it, and after every update cycle
// its steps run, the chosen window or gauge is brought up to date on a canvas (which redraws only
// what changed) and added to an animated WebP, each frame 1/18 s of the simulator's time. Clicks
// show as a ring where they land; captions, when asked for, show the scenario's last line that did
// something other than run cycles or state an expectation. The file appears only whole: it is
// written beside its name and renamed at the end, and a scenario that ends in an error leaves none.
#include "cli/record_command.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "panel/panel_drawing.h"
#include "render/canvas.h"
#include "render/gauge_renderer.h"
#include "render/png_file.h"
#include "render/webp_animation.h"
#include "picture_check/image_compare.h"
#include "scenario/scenario.h"
#include "scenario/scenario_reading.h"

namespace gaugehost::inline cli {
namespace {

// A click's ring shows this many frames (a third of a second), and as long as the button is held.
constexpr int kMarkFrames = 6;
constexpr double kMarkRadius = 9;
constexpr Rgba kMarkColour{255, 60, 40, 255};
constexpr Rgba kMarkEdge{255, 255, 255, 255};
constexpr int kCaptionSize = 13;
constexpr int kCaptionBand = kCaptionSize + 9;
constexpr Rgba kCaptionBackground{24, 24, 28, 255};
constexpr Rgba kCaptionText{235, 235, 235, 255};

// The line without its comment and the spaces around it.
std::string captionOf(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    return std::string(line);
}

// A ring around the point, anti-aliased, white-edged so that it shows on any art.
void drawMark(Image& image, double cx, double cy, double radius) {
    const int reach = static_cast<int>(std::ceil(radius + 3));
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const double distance = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
            const auto coverage = [&](double halfWidth) {
                return static_cast<std::uint8_t>(std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0) * 255);
            };
            image.blend(x, y, kMarkEdge, coverage(2.2));
            image.blend(x, y, kMarkColour, coverage(1.2));
        }
    }
}

// Where on the frame a gauge pixel lies: the gauge's places on it.
struct Shown {
    const GaugeInstance* gauge;
    int x, y;
    double width, height;
};

class Recorder {
public:
    Recorder(int from, int to, double scale, double speed, bool captions)
        : from_(from), to_(to), scale_(scale), speed_(speed), captions_(captions) {}

    // The window's layout, taken before the scenario's host exists (one host runs at a time).
    void takeWindow(const PanelConfig& config, const PanelWindow& window, const ModuleFolders& folders) {
        PanelHost layoutHost;
        for (const auto& folder : folders) layoutHost.addModuleFolder(folder);
        PanelLayout layout(layoutHost, folders, config);
        WindowLayout laidOut = layout.layOut(window);
        window_ = WindowLayout{.window = &window, .width = scaled(laidOut.width), .height = scaled(laidOut.height),
                               .background = std::move(laidOut.background), .gauges = {}};
        for (const PlacedGauge& placed : laidOut.gauges) {
            if (placed.gauge == nullptr) continue;
            places_.push_back({.gauge = nullptr, .name = placed.name, .x = scaledPlace(placed.x), .y = scaledPlace(placed.y),
                               .width = scaled(placed.width), .height = scaled(placed.height)});
            placeAliases_.push_back(placed.gauge->alias());
        }
        windowName_ = window.ident;
    }
    void takeGauge(std::string alias) { gaugeAlias_ = std::move(alias); }

    void beforeStep(int line, std::string_view text) {
        recording_ = line >= from_ && (to_ == 0 || line <= to_);
        const std::string shown = captionOf(text);
        const std::string word = shown.substr(0, shown.find_first_of(" \t"));
        if (word != "cycle" && word != "hold" && word != "expect" && !shown.empty()) caption_ = shown;
        if (word == "click" || word == "press" || word == "drag" || word == "move") takeClick(word, shown, line);
    }

    void afterCycle(PanelHost& host) {
        if (!recording_) return;
        if (!canvas_) setUp(host);
        if (click_) markClick(host);
        const bool changed = !canvas_->update(host.activeSelection()).empty();
        const bool marked = markFrames_ > 0 || host.buttonHeld();
        const bool overlayChanged = marked != wasMarked_ || marked || caption_ != shownCaption_;
        if (frames_ == 0 || changed || overlayChanged) {
            Image frame = framed(canvas_->image());
            if (marked && mark_) drawMark(frame, mark_->first, mark_->second, std::max(6.0, kMarkRadius * scale_));
            if (captions_) drawCaption(frame);
            animation_->add(frame, timestamp(frames_));
        }
        wasMarked_ = marked;
        shownCaption_ = caption_;
        if (markFrames_ > 0) --markFrames_;
        ++frames_;
    }

    int frames() const { return frames_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int timestamp(int frame) const { return static_cast<int>(std::lround(frame * 1000.0 / (kRecordedFramesPerSecond * speed_))); }
    std::vector<std::uint8_t> finish() { return animation_->finish(timestamp(frames_)); }

private:
    // A size stays at least a pixel; a place may be 0.
    int scaled(int value) const { return std::max(1, scaledPlace(value)); }
    int scaledPlace(int value) const { return static_cast<int>(std::lround(value * scale_)); }

    static const GaugeInstance* instanceNamed(PanelHost& host, std::string_view alias) {
        for (const auto& instance : host.instances()) {
            if (sameIgnoringCase(instance->alias(), alias)) return instance.get();
        }
        return nullptr;
    }

    void setUp(PanelHost& host) {
        if (!gaugeAlias_.empty()) {
            const GaugeInstance* gauge = instanceNamed(host, gaugeAlias_);
            if (gauge == nullptr) {
                std::string aliases;
                for (const auto& instance : host.instances()) aliases += (aliases.empty() ? "" : ", ") + instance->alias();
                throw HostError("--gauge " + gaugeAlias_ + ": the scenario makes no such gauge before its first cycle" +
                                (aliases.empty() ? std::string() : " (it makes " + aliases + ")"));
            }
            width_ = scaled(gauge->width());
            height_ = scaled(gauge->height());
            shown_.push_back({gauge, 0, 0, static_cast<double>(width_), static_cast<double>(height_)});
            checkFrameSize();
            canvas_.emplace(renderer_, pictures_, Image(width_, height_),
                            std::vector<GaugePlace>{{gauge, 0, 0, static_cast<double>(width_), static_cast<double>(height_)}});
        } else {
            // Each place shows the scenario's gauge of the layout's own name ("Window00.gauge39"), or
            // else its first gauge of that Module!Gauge (a session the live bench saves names its
            // gauges "GearPos", "GearPos.Window01", in the panel's order).
            for (std::size_t i = 0; i < places_.size(); ++i) {
                const GaugeInstance* gauge = instanceNamed(host, placeAliases_[i]);
                for (const auto& instance : host.instances()) {
                    if (gauge != nullptr) break;
                    if (sameIgnoringCase(instance->module().name() + "!" + instance->header().gaugeName, places_[i].name)) {
                        gauge = instance.get();
                    }
                }
                if (gauge == nullptr) continue;
                PlacedGauge placed = places_[i];
                placed.gauge = gauge;
                window_.gauges.push_back(placed);
                shown_.push_back({gauge, placed.x, placed.y, static_cast<double>(placed.width), static_cast<double>(placed.height)});
            }
            std::string leftOut;
            for (const auto& instance : host.instances()) {
                const bool shown = std::ranges::any_of(shown_, [&](const Shown& each) { return each.gauge == instance.get(); });
                if (!shown) leftOut += (leftOut.empty() ? "" : ", ") + instance->alias();
            }
            if (!leftOut.empty()) std::cerr << "gaugehost record: not on window " << windowName_ << ", not recorded: " << leftOut << '\n';
            if (window_.gauges.empty()) {
                throw HostError("none of the scenario's gauges is placed on window " + windowName_ +
                                " by its first cycle; record one with --gauge ALIAS, or name the window that holds it with --window");
            }
            width_ = window_.width;
            height_ = window_.height;
            checkFrameSize();
            canvas_.emplace(windowCanvas(window_, renderer_, pictures_));
        }
        animation_.emplace(width_, height_ + (captions_ ? kCaptionBand : 0));
    }

    // Refused before anything of that size is made.
    void checkFrameSize() const {
        checkDrawable(width_, std::int64_t{height_} + (captions_ ? kCaptionBand : 0), "the recording");
    }

    // Where the click, press or drag of the line lands: marked at the next frame, when the gauge
    // has its place on the picture.
    void takeClick(const std::string& word, const std::string& line, int lineNumber) {
        std::vector<scenario::Token> tokens;
        try {
            tokens = scenario::tokenize(line, {"", lineNumber, 1});
        } catch (const scenario::ScenarioFault&) {
            return;  // the step's own reading has refused it already
        }
        const std::size_t first = word == "move" ? 1 : 2;
        if (word != "move" && tokens.size() > 1) clickedAlias_ = tokens[1].text;
        std::vector<double> numbers;
        for (std::size_t i = first; i < tokens.size(); ++i) {
            if (tokens[i].text != ",") numbers.push_back(std::strtod(tokens[i].text.c_str(), nullptr));
        }
        if (numbers.size() >= 2) click_ = {clickedAlias_, numbers[numbers.size() - 2], numbers.back()};
    }

    void markClick(PanelHost& host) {
        const GaugeInstance* gauge = instanceNamed(host, click_->alias);
        mark_.reset();
        for (const Shown& shown : shown_) {
            if (shown.gauge != gauge) continue;
            mark_ = {shown.x + (click_->x + 0.5) * shown.width / gauge->width(), shown.y + (click_->y + 0.5) * shown.height / gauge->height()};
            markFrames_ = kMarkFrames;
            break;
        }
        click_.reset();
    }

    Image framed(const Image& picture) const {
        if (!captions_) return picture;
        Image frame(picture.width(), picture.height() + kCaptionBand, kCaptionBackground);
        std::copy(picture.pixels().begin(), picture.pixels().end(), frame.pixels().begin());
        return frame;
    }

    void drawCaption(Image& frame) {
        TextFace& face = renderer_.labels();
        face.setPixelSize(kCaptionSize);
        drawText(frame, face, caption_, 6, height_ + kCaptionSize + 3, [](std::size_t) { return kCaptionText; });
    }

    int from_, to_;
    double scale_, speed_;
    bool captions_;
    std::string gaugeAlias_;
    std::string windowName_;
    WindowLayout window_;
    std::vector<PlacedGauge> places_;
    std::vector<std::string> placeAliases_;
    std::vector<Shown> shown_;
    GaugeRenderer renderer_;
    PictureStore pictures_;
    std::optional<Canvas> canvas_;
    std::optional<WebpAnimation> animation_;
    int width_ = 0, height_ = 0;
    bool recording_ = false;
    std::string caption_, shownCaption_;
    std::string clickedAlias_;
    struct Click {
        std::string alias;
        double x, y;  // gauge pixels
    };
    std::optional<Click> click_;
    std::optional<std::pair<double, double>> mark_;
    int markFrames_ = 0;
    bool wasMarked_ = false;
    int frames_ = 0;
};

// The file is written whole beside its name, then renamed over it.
class WholeFile {
public:
    explicit WholeFile(std::filesystem::path file) : file_(std::move(file)) {
        temporary_ = file_;
        temporary_ += ".partial-" + std::to_string(getpid());
        // Asked at once, so that a run does not end in a file that cannot be written.
        std::ofstream probe(temporary_, std::ios::binary);
        if (!probe) throw HostError("cannot write " + file_.string() + ": " + std::strerror(errno));
    }
    ~WholeFile() {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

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

RecordCommand::RecordCommand(CLI::App& app, std::filesystem::path defaultConfig) : defaultConfig_(std::move(defaultConfig)) {
    record_ = app.add_subcommand("record", "run a scenario and write a window or gauge as an animated WebP, a frame each update "
                                           "cycle at the simulator's 18 pictures a second, clicks marked where they land");
    record_->add_option("scenario", scenario_, "scenario file")->required()->check(CLI::ExistingFile);
    auto* shown = record_->add_option_group("shown", "at most one of");
    shown->add_option("--window", window_, "the window by ident or section name; the configuration's first (the main panel) when neither is given");
    shown->add_option("--gauge", gauge_, "a gauge of the scenario by its name (the NAME of its `gauge NAME = …` line)");
    shown->require_option(0, 1);
    record_->add_option("--config", config_, "panel configuration the window comes from")->default_str(defaultConfig_.string());
    record_->add_option("-o,--output", output_, "the animated WebP to write")->required();
    record_->add_option("--from", from_, "record the cycles run from this line of the scenario on")->check(CLI::PositiveNumber);
    record_->add_option("--to", to_, "and up to this line")->check(CLI::PositiveNumber);
    record_->add_option("--scale", scale_, "size of the picture, 1 as the bench draws it")->check(CLI::Range(0.1, 8.0))->capture_default_str();
    // Browsers show a frame of 10 ms or less for 100 ms: at 5 times the speed a frame lasts 11 ms.
    record_->add_option("--speed", speed_, "playing speed, 1 the simulator's")->check(CLI::Range(0.05, 5.0))->capture_default_str();
    record_->add_flag("--captions", captions_, "show the scenario's last line under the picture");
    record_->footer("Example: gaugehost record tests/scenarios/landing_gear_model.scn --gauge gear -o gear.webp --captions\n");
}

std::optional<int> RecordCommand::run(const ModuleFolders& moduleFolders) const {
    if (!*record_) return std::nullopt;
    if (to_ != 0 && to_ < from_) throw HostError("--to " + std::to_string(to_) + " stands before --from " + std::to_string(from_));
    WholeFile file(output_);
    Recorder recorder(from_, to_, scale_, speed_, captions_);
    std::optional<PanelConfig> config;
    if (gauge_.empty()) {
        const std::filesystem::path configFile = config_.empty() ? defaultConfig_ : std::filesystem::path(config_);
        config = readPanelConfig(configFile);
        const PanelWindow* window = window_.empty() ? &config->windows.front() : config->findWindow(window_);
        if (window == nullptr) {
            std::vector<std::string> names;
            for (const PanelWindow& each : config->windows) names.insert(names.end(), {each.ident, each.section});
            throw HostError(configFile.string() + " has no window " + window_ + didYouMean(window_, names));
        }
        recorder.takeWindow(*config, *window, moduleFolders);
    } else {
        recorder.takeGauge(gauge_);
    }

    ScenarioOptions options;
    options.moduleFolders = moduleFolders;
    options.snapshot = [](PanelHost& host, GaugeInstance& gauge, const std::filesystem::path& png) {
        writePng(GaugeRenderer().draw(gauge, host.activeSelection()), png);
    };
    options.checkImage = gaugeImageChecker();
    options.beforeStep = [&](int line, std::string_view text) { recorder.beforeStep(line, text); };
    options.afterCycle = [&](PanelHost& host) { recorder.afterCycle(host); };
    const ScenarioResult result = runScenarioFile(scenario_, options, std::cerr);
    if (std::ranges::any_of(result.checks, [](const ScenarioCheck& check) { return check.error; })) {
        throw HostError(scenario_ + " ended in an error; nothing was written");
    }
    if (recorder.frames() == 0) {
        throw HostError(scenario_ + ": no update cycle ran" + (from_ > 1 || to_ != 0 ? " in the lines recorded" : std::string()) +
                        "; there is nothing to record");
    }
    const std::vector<std::uint8_t> bytes = recorder.finish();
    file.write(bytes);
    std::printf("wrote %s (%dx%d, %d frames in %.2f s, %zu bytes)\n", output_.c_str(), recorder.width(), recorder.height(),
                recorder.frames(), recorder.timestamp(recorder.frames()) / 1000.0, bytes.size());
    if (result.failed > 0) {
        std::fprintf(stderr, "gaugehost record: %d expectation%s failed; the recording shows the run as it went\n", result.failed,
                     result.failed == 1 ? "" : "s");
    }
    return 0;
}

}  // namespace gaugehost::cli
