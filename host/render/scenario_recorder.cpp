/*
 * Turns a scenario run into frames. beforeStep, called for each line, decides whether the coming
 * cycles are recorded, keeps the line as the caption and notes where a click lands. afterCycle
 * builds the canvas on the first recorded cycle, brings it up to date, and passes a frame to the
 * sink on the first frame and whenever the picture, the ring or the caption changed. shown_ maps a
 * gauge's own pixels onto the picture so the ring lands where the click does. showWindow or
 * showGauge must come before the first recorded cycle, since setUp reads them only once.
 */
#include "render/scenario_recorder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "base/host_error.h"
#include "base/text.h"
#include "render/text_face.h"
#include "render/webp_animation.h"  // kRecordedFramesPerSecond
#include "scenario/scenario_reading.h"

namespace gaugehost::inline render {
namespace {

// A click's ring shows this many frames (a third of a second), and as long as the button is held.
constexpr int kMarkFrames = 6;
// The ring's radius at scale 1; afterCycle scales it and never lets it fall under 6 pixels.
constexpr double kMarkRadius = 9;
constexpr Rgba kMarkColour{255, 60, 40, 255};
constexpr Rgba kMarkEdge{255, 255, 255, 255};
constexpr int kCaptionSize = 13;
// Room for the caption's baseline, set 16 pixels below the picture by drawCaption, with a few rows
// under it.
constexpr int kCaptionBand = kCaptionSize + 9;
constexpr Rgba kCaptionBackground{24, 24, 28, 255};
constexpr Rgba kCaptionText{235, 235, 235, 255};

// The line without its comment and the spaces around it.
std::string captionOf(std::string_view line) {
    // A '#' inside double quotes is text, and a backslash inside quotes skips the next character
    // so an escaped quote does not end them: `say "a#b" # note` becomes `say "a#b"`.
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
    // The scan box reaches the white band's outer edge (radius + 2.2 + half a pixel of fading),
    // rounded up: a radius of 9 scans 12 pixels each way.
    const int reach = static_cast<int>(std::ceil(radius + 3));
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            // How far the pixel's centre lies from the circle's line.
            const double distance = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
            const auto coverage = [&](double halfWidth) {
                // Full coverage up to halfWidth - 0.5 from the line, fading to none over one
                // pixel: at distance 2.0 the white band gives (2.7 - 2.0) * 255 = 178.
                return static_cast<std::uint8_t>(std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0) * 255);
            };
            // The wider white band goes down first and the red over it, leaving about a pixel of
            // white on each side of the red.
            image.blend(x, y, kMarkEdge, coverage(2.2));
            image.blend(x, y, kMarkColour, coverage(1.2));
        }
    }
}

// The scenario's gauge by its name, or else its first of that Module!Gauge.
const GaugeInstance* instanceNamed(PanelHost& host, std::string_view alias, std::string_view moduleGauge) {
    // Every alias is tried before any Module!Gauge, so a name match wins even over an earlier
    // gauge of the same module.
    for (const auto& instance : host.instances()) {
        if (sameIgnoringCase(instance->alias(), alias)) return instance.get();
    }
    for (const auto& instance : host.instances()) {
        // The joined name holds at least the '!', so an empty moduleGauge never matches here.
        if (sameIgnoringCase(instance->module().name() + "!" + instance->header().gaugeName, moduleGauge)) return instance.get();
    }
    return nullptr;
}

}  // namespace

ScenarioRecorder::ScenarioRecorder(RecordingChoice choice, FrameSink sink) : choice_(choice), sink_(std::move(sink)) {}

void ScenarioRecorder::showWindow(RecordedWindow window) { window_ = std::move(window); }
void ScenarioRecorder::showGauge(std::string alias, std::string moduleGauge) {
    gaugeAlias_ = std::move(alias);
    gaugeModuleGauge_ = std::move(moduleGauge);
}

int ScenarioRecorder::timestamp(int frame) const {
    // Milliseconds from the frame count, the recording rate and the playing speed: speed 2 halves
    // every timestamp.
    return static_cast<int>(std::lround(frame * 1000.0 / (kRecordedFramesPerSecond * choice_.speed)));
}

void ScenarioRecorder::beforeStep(int line, std::string_view text) {
    // Set again on every step; `to` 0 leaves no upper bound. Cycles outside the range are neither
    // drawn nor counted.
    recording_ = line >= choice_.from && (choice_.to == 0 || line <= choice_.to);
    const std::string shown = captionOf(text);
    // The first word, up to a space or tab, or the whole line when it has neither.
    const std::string word = shown.substr(0, shown.find_first_of(" \t"));
    // Lines starting with cycle, hold or expect, and blank or comment-only lines, leave the last
    // caption standing.
    if (word != "cycle" && word != "hold" && word != "expect" && !shown.empty()) caption_ = shown;
    // Taken even outside the recorded range, so the last clicked alias stays current; the click
    // waits for the next recorded cycle.
    if (word == "click" || word == "press" || word == "drag" || word == "move") takeClick(word, shown, line);
}

void ScenarioRecorder::afterCycle(PanelHost& host) {
    if (!recording_) return;
    // Checked before the frame is drawn, so exactly mostFrames cycles pass. The minutes are an
    // integer division and round down.
    if (choice_.mostFrames > 0 && frames_ == choice_.mostFrames) {
        throw HostError("the part recorded runs longer than " + std::to_string(choice_.mostFrames) + " cycles (" +
                        std::to_string(choice_.mostFrames / kRecordedFramesPerSecond / 60) + " minutes of the simulator's time)");
    }
    // Put off to the first recorded cycle, by which point the scenario has made its gauges.
    if (!canvas_) setUp(host);
    // Before the update, so the ring shows on this very frame.
    if (click_) markClick(host);
    const bool changed = !canvas_->update(host.activeSelection()).empty();
    // The ring shows while its frames last or while the button is held.
    const bool marked = markFrames_ > 0 || host.buttonHeld();
    // While marked, every cycle sends a frame. The cycle the ring goes away sends one too, and so
    // does a new caption.
    const bool overlayChanged = marked != wasMarked_ || marked || caption_ != shownCaption_;
    if (frames_ == 0 || changed || overlayChanged) {
        Image frame = framed(canvas_->image());
        // At scale 0.5 the radius would be 4.5; it is raised to 6.
        if (marked && mark_) drawMark(frame, mark_->first, mark_->second, std::max(6.0, kMarkRadius * choice_.scale));
        if (choice_.captions) drawCaption(frame);
        sink_(frame, timestamp(frames_));
    }
    wasMarked_ = marked;
    shownCaption_ = caption_;
    // Counted down after drawing: a click marked on cycle n shows on cycles n to n + 5.
    if (markFrames_ > 0) --markFrames_;
    ++frames_;
}

void ScenarioRecorder::setUp(PanelHost& host) {
    if (!window_) {
        const GaugeInstance* gauge = instanceNamed(host, gaugeAlias_, gaugeModuleGauge_);
        if (gauge == nullptr) {
            std::string aliases;
            for (const auto& instance : host.instances()) aliases += (aliases.empty() ? "" : ", ") + instance->alias();
            throw HostError("--gauge " + gaugeAlias_ + ": the scenario makes no such gauge before its first cycle" +
                            (aliases.empty() ? std::string() : " (it makes " + aliases + ")"));
        }
        // The gauge's size scaled and rounded, at least one pixel each way.
        width_ = std::max(1, static_cast<int>(std::lround(gauge->width() * choice_.scale)));
        height_ = std::max(1, static_cast<int>(std::lround(gauge->height() * choice_.scale)));
        shown_.push_back({gauge, 0, 0, static_cast<double>(width_), static_cast<double>(height_)});
        // Refused before the canvas's image of that size is made.
        checkFrameSize();
        canvas_.emplace(renderer_, pictures_, Image(width_, height_),
                        std::vector<GaugePlace>{{gauge, 0, 0, static_cast<double>(width_), static_cast<double>(height_)}});
        return;
    }
    // Each place shows the scenario's gauge of the layout's own name ("Window00.gauge39"), or else
    // its first gauge of that Module!Gauge (a session the live bench saves names its gauges
    // "GearPos", "GearPos.Window01", in the panel's order).
    std::vector<GaugePlace> places;
    for (const RecordedPlace& place : window_->places) {
        const GaugeInstance* gauge = instanceNamed(host, place.alias, place.name);
        // A place whose gauge the scenario has not made is skipped. Only gauges missing from every
        // place go into leftOut_.
        if (gauge == nullptr) continue;
        const Shown shown{gauge, place.x, place.y, static_cast<double>(place.width), static_cast<double>(place.height)};
        shown_.push_back(shown);
        places.push_back({.gauge = gauge, .x = shown.x, .y = shown.y, .width = shown.width, .height = shown.height});
    }
    for (const auto& instance : host.instances()) {
        const bool isShown = std::ranges::any_of(shown_, [&](const Shown& each) { return each.gauge == instance.get(); });
        if (!isShown) leftOut_ += (leftOut_.empty() ? "" : ", ") + instance->alias();
    }
    if (places.empty()) {
        throw HostError("none of the scenario's gauges is placed on window " + window_->ident +
                        " by its first cycle; record one with --gauge ALIAS, or name the window that holds it with --window");
    }
    // The base is already at the recording's scale, so its size is the frame's.
    width_ = window_->base.width();
    height_ = window_->base.height();
    checkFrameSize();
    canvas_.emplace(renderer_, pictures_, std::move(window_->base), std::move(places));
}

// Refused before anything of that size is made.
void ScenarioRecorder::checkFrameSize() const {
    // With captions the band counts toward the height; the sum is taken in 64 bits so it cannot
    // overflow an int.
    checkDrawable(width_, std::int64_t{height_} + (choice_.captions ? kCaptionBand : 0), "the recording");
}

// Where the click, press or drag of the line lands: marked at the next frame, when the gauge has
// its place on the picture.
void ScenarioRecorder::takeClick(const std::string& word, const std::string& line, int lineNumber) {
    std::vector<scenario::Token> tokens;
    try {
        tokens = scenario::tokenize(line, {"", lineNumber, 1});
    } catch (const scenario::ScenarioFault&) {
        return;  // the step's own reading has refused it already
    }
    // A move names no gauge, so its numbers start right after the word. For click, press and drag
    // the alias comes first.
    const std::size_t first = word == "move" ? 1 : 2;
    // Kept, so a later move lands on the gauge last clicked.
    if (word != "move" && tokens.size() > 1) clickedAlias_ = tokens[1].text;
    std::vector<double> numbers;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        // Commas are skipped; a token that is not a number reads as 0.
        if (tokens[i].text != ",") numbers.push_back(std::strtod(tokens[i].text.c_str(), nullptr));
    }
    // The last two numbers win: tokens 10 , 20 , 30 , 40 put the mark at (30, 40).
    if (numbers.size() >= 2) click_ = {clickedAlias_, numbers[numbers.size() - 2], numbers.back()};
}

void ScenarioRecorder::markClick(PanelHost& host) {
    // Only by alias. An unknown alias gives null, which no shown place holds, so no ring is set.
    const GaugeInstance* gauge = instanceNamed(host, click_->alias, {});
    // Cleared first, so a click on a gauge that is not shown leaves no stale ring.
    mark_.reset();
    for (const Shown& shown : shown_) {
        if (shown.gauge != gauge) continue;
        // The centre of the clicked gauge pixel, scaled to the place: for a gauge 100 wide in a
        // place 200 wide at x 50, click x 10 lands at 50 + 10.5 * 2 = 71.
        mark_ = {shown.x + (click_->x + 0.5) * shown.width / gauge->width(), shown.y + (click_->y + 0.5) * shown.height / gauge->height()};
        markFrames_ = kMarkFrames;
        break;
    }
    // Consumed, so each click is marked once.
    click_.reset();
}

Image ScenarioRecorder::framed(const Image& picture) const {
    if (!choice_.captions) return picture;
    // Taller by the caption band, which keeps the background colour wherever the picture's pixels
    // do not reach.
    Image frame(picture.width(), picture.height() + kCaptionBand, kCaptionBackground);
    std::copy(picture.pixels().begin(), picture.pixels().end(), frame.pixels().begin());
    return frame;
}

void ScenarioRecorder::drawCaption(Image& frame) {
    TextFace& face = renderer_.labels();
    face.setPixelSize(kCaptionSize);
    // The pen starts 6 pixels in, with the baseline 16 below the picture; every character takes
    // the same colour.
    drawText(frame, face, caption_, 6, height_ + kCaptionSize + 3, [](std::size_t) { return kCaptionText; });
}

}  // namespace gaugehost::render
