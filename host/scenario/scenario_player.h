// A scenario played a step at a time on a host that shows a panel: the live bench's timeline. Its
// `gauge` lines take the panel's own gauges, so what the steps do shows on the panel's windows,
// and each step's expectations are checked as `gaugehost run` checks them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "aircraft/aircraft_model.h"
#include "runtime/panel_host.h"
#include "scenario/scenario.h"

namespace gaugehost::inline scenario {
struct Runner;
struct ReadStep;
// What a step came to: "done" for a command, "held" or "failed" for an expectation, "error" for a
// step that ended the scenario (as an error ends `gaugehost run`); `message` says what failed.
struct PlayedStep {
    std::string outcome;
    std::string message;
    std::optional<ImageFailure> image;  // a failed `expect image`: its picture, drawing and diff
};

class ScenarioPlayer {
public:
    struct Line {
        int number;
        std::string text;
        bool expectation;
    };

    // Reads every line; a line that cannot be read throws HostError with `file:line:column: message`.
    ScenarioPlayer(std::string_view text, std::string fileName, ScenarioOptions options);
    ~ScenarioPlayer();
    ScenarioPlayer(const ScenarioPlayer&) = delete;
    ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

    const std::string& fileName() const { return fileName_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Starts again before the first step, on a host that shows `gauges` (in the panel's order).
    void start(PanelHost& host, AircraftModel& model, std::vector<GaugeInstance*> gauges);
    // The steps run since the start.
    std::size_t position() const { return position_; }
    // True when the last step ended the scenario in an error: no step follows.
    bool ended() const { return ended_; }
    // Runs the next step; only between start() and the last step, and not once ended().
    PlayedStep next();
    // Update cycles the steps run call this after each.
    void setAfterCycle(std::function<void(PanelHost&)> afterCycle);

private:
    std::string fileName_;
    ScenarioOptions options_;
    std::vector<scenario::ReadStep> steps_;
    std::vector<Line> lines_;
    std::ostringstream report_;
    std::unique_ptr<scenario::Runner> runner_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

}  // namespace gaugehost::scenario
