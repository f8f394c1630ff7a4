// A scenario's run drawn as frames: after every update cycle the chosen window or gauge is brought
// up to date on a canvas (which redraws only what changed), clicks show as a ring where they land
// and, when asked for, the scenario's last line stands as a caption under the picture. The frames
// go to a sink: `gaugehost record` encodes them as they come, the live bench keeps them until its
// session is running again. One recorder, so that both draw every frame alike.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/gauge_renderer.h"
#include "render/image.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline render {

// What is recorded and how.
// The scales a recording is made at: from a tenth of the bench's size to eight times it.
constexpr double kLeastRecordingScale = 0.1;
constexpr double kMostRecordingScale = 8.0;

struct RecordingChoice {
    int from = 1, to = 0;  // the scenario lines whose cycles are recorded; `to` 0: to the end
    double scale = 1;      // of the picture, 1 as the bench draws it
    double speed = 1;      // of playing, 1 the simulator's
    bool captions = false;
    // Recorded cycles at most (0: no bound); a longer recording is refused with a HostError.
    int mostFrames = 0;
};

// A gauge's place on a recorded window, already scaled: the scenario's gauge of the place's own
// alias shows there, or else its first gauge of that Module!Gauge.
struct RecordedPlace {
    std::string alias;  // the layout's ("Window00.gauge39")
    std::string name;   // Module!Gauge
    int x = 0, y = 0, width = 1, height = 1;
};

// A window as a recording shows it: what lies under its gauges, at the recording's scale.
struct RecordedWindow {
    std::string ident;
    Image base;
    std::vector<RecordedPlace> places;
};

class ScenarioRecorder {
public:
    // A frame as it shows from `timestampMs` until the next one's; only frames that differ from
    // the one before are passed, and the last shows until `endTimestamp()`.
    using FrameSink = std::function<void(const Image& frame, int timestampMs)>;

    ScenarioRecorder(RecordingChoice choice, FrameSink sink);
    ScenarioRecorder(const ScenarioRecorder&) = delete;
    ScenarioRecorder& operator=(const ScenarioRecorder&) = delete;

    // What is shown: a window, or one gauge by the scenario's name for it, or else the scenario's
    // first gauge of `moduleGauge` (Module!Gauge).
    void showWindow(RecordedWindow window);
    void showGauge(std::string alias, std::string moduleGauge = {});

    // The scenario run's two hooks (ScenarioOptions::beforeStep, afterCycle).
    void beforeStep(int line, std::string_view text);
    void afterCycle(PanelHost& host);

    // Cycles recorded.
    int frames() const { return frames_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int timestamp(int frame) const;
    int endTimestamp() const { return timestamp(frames_); }
    // The scenario's gauges that the window does not place, and so are not recorded; empty when
    // recording a gauge.
    const std::string& leftOut() const { return leftOut_; }

private:
    struct Shown {
        const GaugeInstance* gauge;
        int x, y;
        double width, height;
    };
    struct Click {
        std::string alias;
        double x, y;  // gauge pixels
    };

    void setUp(PanelHost& host);
    void checkFrameSize() const;
    void takeClick(const std::string& word, const std::string& line, int lineNumber);
    void markClick(PanelHost& host);
    Image framed(const Image& picture) const;
    void drawCaption(Image& frame);

    RecordingChoice choice_;
    FrameSink sink_;
    std::string gaugeAlias_, gaugeModuleGauge_;
    std::optional<RecordedWindow> window_;
    std::vector<Shown> shown_;
    GaugeRenderer renderer_;
    PictureStore pictures_;
    std::optional<Canvas> canvas_;
    int width_ = 0, height_ = 0;
    bool recording_ = false;
    std::string caption_, shownCaption_;
    std::string clickedAlias_;
    std::optional<Click> click_;
    std::optional<std::pair<double, double>> mark_;
    int markFrames_ = 0;
    bool wasMarked_ = false;
    int frames_ = 0;
    std::string leftOut_;
};

}  // namespace gaugehost::render
