/*
 * Reads the scenario text into steps once, when the player is built, then runs them one at a time
 * on a Runner that start() builds over the given host, model and gauges. A read fault is rethrown
 * as HostError led by its file:line:column. next() judges a step only by the checks that step
 * added to the runner's result. start() must come before next(), and after an error no step runs
 * until start() is called again.
 */
#include "scenario/scenario_player.h"

#include "scenario/scenario_steps.h"

namespace gaugehost::inline scenario {

ScenarioPlayer::ScenarioPlayer(std::string_view text, std::string fileName, ScenarioOptions options)
    : fileName_(std::move(fileName)), options_(std::move(options)) {
    try {
        steps_ = scenario::readSteps(text, fileName_);
    } catch (const scenario::ScenarioFault& fault) {
        throw HostError(fault.at.text() + ": " + fault.what());
    }
    if (steps_.empty()) throw HostError(fileName_ + ":1:1: the scenario holds no command");
    for (const auto& step : steps_) lines_.push_back({step.at.line, step.line, step.expectation});
}

ScenarioPlayer::~ScenarioPlayer() = default;

void ScenarioPlayer::setAfterCycle(std::function<void(PanelHost&)> afterCycle) { options_.afterCycle = std::move(afterCycle); }

void ScenarioPlayer::start(PanelHost& host, AircraftModel& model, std::vector<GaugeInstance*> gauges) {
    // Empties the stream the runner writes into, so a restart does not carry the output of an
    // earlier run.
    report_.str({});
    runner_ = std::make_unique<scenario::Runner>(options_, report_, host, model, std::move(gauges));
    position_ = 0;
    ended_ = false;
}

PlayedStep ScenarioPlayer::next() {
    if (!runner_ || ended_ || position_ >= steps_.size()) throw HostError("the scenario has no step left to run");
    const scenario::ReadStep& step = steps_[position_++];
    // The checks recorded before this step; only those added from here on belong to it, so an
    // earlier failure is not reported again.
    const std::size_t checked = runner_->result.checks.size();
    try {
        step.step(*runner_);
    } catch (const std::exception& error) {
        ended_ = true;
        return {"error", error.what(), {}};
    }
    for (std::size_t i = checked; i < runner_->result.checks.size(); ++i) {
        const ScenarioCheck& check = runner_->result.checks[i];
        // The first check with a non-empty `got` makes the step "failed"; any later failure of the
        // same step is not reported.
        if (!check.got.empty()) return {"failed", "expected " + check.expected + ", got " + check.got, check.image};
    }
    return {step.expectation ? "held" : "done", {}, {}};
}

}  // namespace gaugehost::scenario
