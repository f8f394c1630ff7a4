#include "scenario/scenario_writing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/text.h"
#include "runtime/failure_actions.h"
#include "runtime/frame_names.h"
#include "runtime/value_text.h"

namespace gaugehost::inline scenario {

std::string elementExpectations(const GaugeInstance& gauge) {
    std::string lines;
    for (const ElementState& state : gauge.elements()) {
        const std::string at = gauge.alias() + " " + std::to_string(state.index);
        // Each kind's expectation line, for the kinds a scenario reads back.
        lines += std::visit(Overloaded{
                                [&](const StringState& text) { return "expect text " + at + " = " + quotedText(text.text) + "\n"; },
                                [&](const IconState& icon) {
                                    return "expect picture " + at + " = " + (icon.picture ? std::to_string(*icon.picture) : "none") + "\n";
                                },
                                [&](const NeedleState& needle) {
                                    return std::isfinite(needle.angle) ? "expect angle " + at + " = " + exactNumber(needle.angle) + " ~ 1e-6\n"
                                                                       : std::string();
                                },
                                [](const auto&) { return std::string(); },
                            },
                            state.shows);
    }
    return lines;
}


std::string exactNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string keyEventText(const KeyEvent& event) { return keyEventName(event.id) + "(" + std::to_string(event.parameter) + ")"; }

std::string keyEventRunText(const KeyEventRun& run) {
    return keyEventText(run.event) + (run.count > 1 ? " x " + std::to_string(run.count) : "");
}

std::string keyEventsText(const std::vector<KeyEventRun>& runs, std::string_view separator) {
    std::string text;
    for (const KeyEventRun& run : runs) {
        for (std::uint64_t left = run.count; left > 0;) {
            const std::uint64_t items = std::min(left, static_cast<std::uint64_t>(kMostRepeatedKeys));
            if (!text.empty()) text += separator;
            text += keyEventRunText({run.event, items});
            left -= items;
        }
    }
    return text;
}

std::string scenarioLine(const RecordedStep& step) {
    const auto point = [](const std::string& alias, int x, int y) { return alias + " " + std::to_string(x) + " " + std::to_string(y); };
    return std::visit(
        [&](const auto& each) -> std::string {
            using Step = std::decay_t<decltype(each)>;
            if constexpr (std::is_same_v<Step, recorded::SetVariable>) return "set " + each.name + " " + each.value;
            else if constexpr (std::is_same_v<Step, recorded::Named>) return "named " + each.name + " = " + exactNumber(each.value);
            else if constexpr (std::is_same_v<Step, recorded::Gps>) {
                return std::string(each.real ? "gps f64 " : "gps u32 ") + std::to_string(each.offset) + " " +
                       (each.real ? exactNumber(each.value) : std::to_string(static_cast<std::uint32_t>(each.value)));
            } else if constexpr (std::is_same_v<Step, recorded::Window>) {
                const char* call = each.call == WindowCall::Open ? "open" : each.call == WindowCall::Close ? "close" : "toggle";
                return std::string("window ") + call + " " + std::to_string(each.id);
            } else if constexpr (std::is_same_v<Step, recorded::Model>) return each.on ? "model on" : "model off";
            else if constexpr (std::is_same_v<Step, recorded::Failure>) return (each.failed ? "fail " : "repair ") + failureKeyText(each.key);
            else if constexpr (std::is_same_v<Step, recorded::Click>) return "click " + point(each.alias, each.x, each.y);
            else if constexpr (std::is_same_v<Step, recorded::Press>) return "press " + point(each.alias, each.x, each.y);
            else if constexpr (std::is_same_v<Step, recorded::Move>) return "move " + std::to_string(each.x) + " " + std::to_string(each.y);
            else if constexpr (std::is_same_v<Step, recorded::Release>) return "release";
            else return (each.held ? "hold " : "cycle ") + std::to_string(each.count);
        },
        step);
}

bool ScenarioRecording::add(RecordedStep step) {
    if (steps_.size() >= kMostSteps) return false;
    flushCycles();
    steps_.push_back(std::move(step));
    return steps_.size() == kMostSteps;
}

void ScenarioRecording::addCycle(bool held) {
    if (pending_.count == kMostCycles || (pending_.count > 0 && held != pending_.held)) flushCycles();  // the most one line runs
    pending_.held = held;
    ++pending_.count;
}

void ScenarioRecording::flushCycles() {
    if (pending_.count > 0 && steps_.size() < kMostSteps) steps_.emplace_back(std::in_place_type<recorded::Cycles>, pending_);
    pending_.count = 0;
}

std::vector<RecordedStep> ScenarioRecording::steps() const {
    std::vector<RecordedStep> all = steps_;
    if (pending_.count > 0) all.push_back(pending_);
    return all;
}

std::string ScenarioRecording::lines() const {
    std::string text;
    for (const auto& step : steps()) text += scenarioLine(step) + "\n";
    return text;
}

std::string writeScenario(const RecordedStart& start, const ModuleFolders& moduleFolders,
                          const std::vector<const GaugeInstance*>& gauges, const ScenarioRecording& steps,
                          const PanelHost& host) {
    std::string text = "# Recorded by " + start.recordedBy + ": the steps since the panel was loaded,\n"
                       "# then what the gauges showed at tick " + std::to_string(host.tick()) + ".\n";
    text += std::string("model ") + (start.model ? "on" : "off") + "\n";
    text += "gps provide " + std::to_string(start.gpsRecordSize) + "\ngps u32 0 " + std::to_string(start.gpsRecordSize) + "\n";
    for (std::uint32_t id : start.openWindows) text += "window open " + std::to_string(id) + "\n";
    std::vector<std::string> loaded;
    std::string created;
    for (const GaugeInstance* gauge : gauges) {
        const Module& module = gauge->module();
        if (std::ranges::find(loaded, module.name()) == loaded.end()) {
            loaded.push_back(module.name());
            // By name where the module folders find this very file; by its file otherwise (beside the configuration).
            const auto found = findModuleFile(moduleFolders, module.name());
            std::error_code error;
            const bool byName = found && std::filesystem::equivalent(*found, module.file(), error);
            text += "load " + (byName ? module.name() : module.file().string()) + "\n";
        }
        created += "gauge " + gauge->alias() + " = " + module.name() + "!" + gauge->header().gaugeName + "\n";
    }
    text += created;
    text += steps.lines();

    text += "\n# What the gauges show now.\n";
    for (const GaugeInstance* gauge : gauges) text += elementExpectations(*gauge);
    const KeyEventsSince sent = host.keyEvents().since(0);
    if (sent.missed > 0) {
        text += "# expect keys left out: the first " + std::to_string(sent.missed) + " key events are no longer kept (at most " +
                std::to_string(KeyEventLog::kMostRuns) + " runs of them are)\n";
    } else {
        const std::string keys = keyEventsText(sent.runs, " ");
        text += "expect keys " + std::string(keys.empty() ? "= none" : "= " + keys) + "\n";
    }
    std::string open;
    for (std::uint32_t id : host.openWindows()) open += " " + std::to_string(id);
    text += "expect open-windows =" + (open.empty() ? std::string(" none") : open) + "\n";
    std::string failed;
    for (std::uint32_t key : host.failedKeys()) failed += " " + failureKeyText(key);
    text += "expect failed =" + (failed.empty() ? std::string(" none") : failed) + "\n";
    for (const auto& name : host.namedVariableNames()) text += "expect named " + name + " = " + exactNumber(*host.namedVariable(name)) + "\n";
    return text;
}

}  // namespace gaugehost::scenario
