/*
 * Turns a bench session into scenario text that a scenario reads back: each recorded step becomes
 * one command line, and what the gauges, key events, windows, failures and named variables show at
 * the end becomes `expect` lines. ScenarioRecording keeps the steps in order and folds the update
 * cycles between two steps into one `cycle` or `hold` step. writeScenario puts the parts together
 * in a fixed order: the start, `load` and `gauge` lines, the recorded lines, then the
 * expectations. Expectations can be limited to what changed since a baseline taken by
 * expectationBaseline, and copies of one gauge are written only where they differ from the first
 * copy.
 */
#include "scenario/scenario_writing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "base/text.h"
#include "runtime/failure_actions.h"
#include "runtime/frame_names.h"
#include "runtime/value_text.h"

namespace gaugehost::inline scenario {

namespace {

// A needle is drawn a tenth of a degree apart at the most a person can tell: its angle is written
// to that, and held within it.
constexpr double kAngleStep = 0.1;

// Rounds to the nearest tenth before printing, so 12.34 becomes 123.4, rounds to 123 and prints as
// "12.3 ~ 0.1"; a small negative such as -0.04 rounds to negative zero and would print "-0.0", so
// that case is written as "0.0".
std::string roundedAngle(double angle) {
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", std::round(angle / kAngleStep) * kAngleStep);
    return std::string(std::string_view(text) == "-0.0" ? "0.0" : text) + " ~ 0.1";
}

}  // namespace

void checkGpsSizeField(const recorded::Gps& step, const std::uint8_t* record, std::size_t size) {
    std::uint8_t bytes[sizeof(double)];
    // A real value fills eight bytes and an integer four; both are overlaid on the record's
    // four-byte leading field below to find what the field would say.
    const std::size_t width = step.real ? sizeof(double) : sizeof(std::uint32_t);
    if (step.real) {
        std::memcpy(bytes, &step.value, width);
    } else {
        const auto bits = static_cast<std::uint32_t>(step.value);
        std::memcpy(bytes, &bits, width);
    }
    // The field as it stands (a record shorter than the field reads zeros there), with the step's
    // bytes that fall on it.
    std::uint8_t field[sizeof(std::uint32_t)];
    std::memcpy(field, record, sizeof field);
    for (std::size_t i = 0; i < width; ++i) {
        // Only the step's bytes that land inside the field's first four bytes count: a u32 at
        // offset 2 puts its first two bytes on field[2] and field[3], and the other two fall past
        // the field; a step at offset 4 or more leaves the field as it is.
        if (step.offset + i < sizeof field) field[step.offset + i] = bytes[i];
    }
    std::uint32_t says = 0;
    std::memcpy(&says, field, sizeof says);
    // For example, a u32 step of 2000 at offset 0 on a 1024-byte record would make the field say
    // 2000, so it throws; a size equal to `size` is allowed.
    if (says > size) {
        throw HostError("the GPS data record's size field would say " + std::to_string(says) + " bytes, more than the " +
                        std::to_string(size) + " it holds; the gauges read as far as it says");
    }
}

std::string elementExpectation(const ElementState& state, const std::string& name) {
    const std::string at = name + " " + std::to_string(state.index);
    return std::visit(Overloaded{
                          [&](const StringState& text) { return "expect text " + at + " = " + quotedText(text.text) + "\n"; },
                          [&](const IconState& icon) {
                              return "expect picture " + at + " = " + (icon.picture ? std::to_string(*icon.picture) : "none") + "\n";
                          },
                          [&](const NeedleState& needle) {
                              // A needle whose angle is NaN or infinite gets no line; slider,
                              // moving-image, sprite and static-image kinds fall to the last case
                              // and also give "".
                              return std::isfinite(needle.angle) ? "expect angle " + at + " = " + roundedAngle(needle.angle) + "\n" : std::string();
                          },
                          [](const auto&) { return std::string(); },
                      },
                      state.shows);
}

namespace {

// Each gauge by its own name ("GearPos"), and by its name and window ("GearPos.Window01") where the
// panel shows that gauge more than once.
std::map<std::string, std::string> readableNames(const std::vector<const GaugeInstance*>& gauges) {
    // Counts each gauge name first so that the second loop can tell a name used once, which stays
    // bare, from one shared by copies.
    std::map<std::string, int> count;
    for (const GaugeInstance* gauge : gauges) ++count[gauge->header().gaugeName];
    std::map<std::string, std::string> names;
    for (const GaugeInstance* gauge : gauges) {
        const std::string& gaugeName = gauge->header().gaugeName;
        const std::string& alias = gauge->alias();
        const auto dot = alias.find('.');
        // A shared name gets the part of the alias before its first dot appended, so two GearPos
        // gauges become "GearPos.<prefix>"; an alias without a dot keeps the bare name even when
        // the name is shared.
        names[alias] = count[gaugeName] == 1 || dot == std::string::npos ? gaugeName : gaugeName + "." + alias.substr(0, dot);
    }
    return names;
}

}  // namespace

std::string exactNumber(double value) {
    char text[40];
    // Seventeen significant digits are enough to give back the same double when read, so 0.1 is
    // written "0.10000000000000001" rather than "0.1".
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
        // Splits a run longer than kMostRepeatedKeys into several items: a run of 25,000,000
        // becomes "x 10000000", "x 10000000" and "x 5000000", with the separator placed only
        // between items.
        for (std::uint64_t left = run.count; left > 0;) {
            const std::uint64_t items = std::min(left, static_cast<std::uint64_t>(kMostRepeatedKeys));
            if (!text.empty()) text += separator;
            text += keyEventRunText({run.event, items});
            left -= items;
        }
    }
    return text;
}

std::string scenarioLine(const RecordedStep& step, const std::map<std::string, std::string>& names) {
    // Writes a gauge by its readable name when `names` has one for the alias, and by the alias
    // itself otherwise.
    const auto point = [&](const std::string& alias, int x, int y) {
        const auto name = names.find(alias);
        return (name == names.end() ? alias : name->second) + " " + std::to_string(x) + " " + std::to_string(y);
    };
    return std::visit(
        [&](const auto& each) -> std::string {
            using Step = std::decay_t<decltype(each)>;
            // The if-constexpr chain picks each alternative of RecordedStep; the final else is
            // reached only by recorded::Cycles, which writes "hold N" when held and "cycle N"
            // otherwise.
            if constexpr (std::is_same_v<Step, recorded::SetVariable>) return "set " + each.name + " " + each.value;
            else if constexpr (std::is_same_v<Step, recorded::Named>) return "named " + each.name + " = " + exactNumber(each.value);
            else if constexpr (std::is_same_v<Step, recorded::Gps>) {
                return std::string(each.real ? "gps f64 " : "gps u32 ") + std::to_string(each.offset) + " " +
                       (each.real ? exactNumber(each.value) : std::to_string(static_cast<std::uint32_t>(each.value)));
            } else if constexpr (std::is_same_v<Step, recorded::Window>) {
                // Any call that is neither Open nor Close is written as "toggle".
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
    // When the recording is already full, the step is dropped and false is returned.
    if (steps_.size() >= kMostSteps) return false;
    // Pending cycles are flushed first so that they come before this step, as they ran before it.
    flushCycles();
    steps_.push_back(std::move(step));
    return steps_.size() == kMostSteps;
}

void ScenarioRecording::addCycle(bool held) {
    // Starts a new cycles step when the pending one has reached kMostCycles or when held changes:
    // cycle, cycle, hold leaves "cycle 2" flushed and a pending hold of 1.
    if (pending_.count == kMostCycles || (pending_.count > 0 && held != pending_.held)) flushCycles();  // the most one line runs
    pending_.held = held;
    ++pending_.count;
}

void ScenarioRecording::flushCycles() {
    // Pending cycles are dropped when the recording is full, and the count is reset either way, so
    // a flush never writes the same cycles twice.
    if (pending_.count > 0 && steps_.size() < kMostSteps) steps_.emplace_back(std::in_place_type<recorded::Cycles>, pending_);
    pending_.count = 0;
}

std::vector<RecordedStep> ScenarioRecording::steps() const {
    std::vector<RecordedStep> all = steps_;
    // Appends the pending cycles to a copy without flushing them, so the recording stays unchanged
    // and later cycles can still join that pending step.
    if (pending_.count > 0) all.push_back(pending_);
    return all;
}

std::string ScenarioRecording::lines(const std::map<std::string, std::string>& names) const {
    std::string text;
    for (const auto& step : steps()) text += scenarioLine(step, names) + "\n";
    return text;
}

ExpectationBaseline expectationBaseline(const std::vector<const GaugeInstance*>& gauges) {
    ExpectationBaseline baseline;
    for (const GaugeInstance* gauge : gauges) {
        // Every element gets an entry keyed by alias and index, including "" for kinds that give
        // no line; writeScenario compares against the alias-named line it computes.
        for (const ElementState& state : gauge->elements()) baseline[{gauge->alias(), state.index}] = elementExpectation(state, gauge->alias());
    }
    return baseline;
}

std::string writeScenario(const RecordedStart& start, const ModuleFolders& moduleFolders,
                          const std::vector<const GaugeInstance*>& gauges, const ScenarioRecording& steps,
                          const PanelHost& host, const ExpectationBaseline* baseline) {
    const auto names = readableNames(gauges);
    std::string text = "# Recorded by " + start.recordedBy + ": the steps since the panel was loaded,\n"
                       "# then what the gauges showed at tick " + std::to_string(host.tick()) + ".\n";
    text += std::string("model ") + (start.model ? "on" : "off") + "\n";
    // Provides a GPS record and writes its size into the u32 at offset 0, which is the size field
    // the gauges read.
    text += "gps provide " + std::to_string(start.gpsRecordSize) + "\ngps u32 0 " + std::to_string(start.gpsRecordSize) + "\n";
    for (std::uint32_t id : start.openWindows) text += "window open " + std::to_string(id) + "\n";
    // What the gauges show: copies of one gauge share its module's data and show the same as a
    // rule, so a copy is expected only where it shows other than its first copy.
    std::string expected;
    std::set<std::string> used;  // aliases of the gauges the steps or the expectations name
    std::map<std::string, const GaugeInstance*> firstCopies;  // by Module!Gauge
    for (const GaugeInstance* gauge : gauges) {
        // try_emplace keeps the first gauge seen for each Module!Gauge, so each later copy maps to
        // that earlier gauge and the first maps to itself.
        const GaugeInstance* first = firstCopies.try_emplace(gauge->module().name() + "!" + gauge->header().gaugeName, gauge).first->second;
        for (const ElementState& state : gauge->elements()) {
            const std::string line = elementExpectation(state, gauge->alias());
            if (line.empty()) continue;
            // Both sides use the first copy's name, so the lines differ only in what the elements
            // show; a copy whose element shows the same as the first copy's is skipped.
            if (first != gauge && static_cast<std::size_t>(state.index) < first->elements().size() &&
                elementExpectation(first->elements()[static_cast<std::size_t>(state.index)], first->alias()) ==
                    elementExpectation(state, first->alias())) {
                continue;
            }
            // The comparison uses the alias-named line, which is what expectationBaseline stored,
            // so an element that is unchanged since the baseline is left out.
            if (baseline != nullptr) {
                const auto before = baseline->find({gauge->alias(), state.index});
                if (before != baseline->end() && before->second == line) continue;
            }
            // Written with the readable name, unlike the comparison lines; the gauge is marked
            // used so that its `gauge` line is written even when it is a copy.
            expected += elementExpectation(state, names.at(gauge->alias()));
            used.insert(gauge->alias());
        }
    }
    // Gauges that a click or press names need their `gauge` line so that the step can find them.
    for (const RecordedStep& step : steps.steps()) {
        if (const auto* click = std::get_if<recorded::Click>(&step)) used.insert(click->alias);
        if (const auto* press = std::get_if<recorded::Press>(&step)) used.insert(press->alias);
    }

    // Each gauge once (one copy: what the gauges do as they are made and as they run is the
    // panel's), and every copy the steps or expectations name.
    std::vector<std::string> loaded;
    std::string created;
    for (const GaugeInstance* gauge : gauges) {
        const bool first = firstCopies.at(gauge->module().name() + "!" + gauge->header().gaugeName) == gauge;
        if (!first && !used.contains(gauge->alias())) continue;
        const Module& module = gauge->module();
        // Each module is loaded once, where its first written gauge needs it, so `load` lines
        // follow the order of the gauges.
        if (std::ranges::find(loaded, module.name()) == loaded.end()) {
            loaded.push_back(module.name());
            // By name where the module folders find this very file; by its file otherwise (beside the configuration).
            const auto found = findModuleFile(moduleFolders, module.name());
            std::error_code error;
            // The error_code overload does not throw; when the check fails, equivalent gives false
            // and the module is loaded by its file path.
            const bool byName = found && std::filesystem::equivalent(*found, module.file(), error);
            text += "load " + (byName ? module.name() : module.file().string()) + "\n";
        }
        created += "gauge " + names.at(gauge->alias()) + " = " + module.name() + "!" + gauge->header().gaugeName + "\n";
    }
    text += created;
    text += steps.lines(names);
    text += baseline != nullptr ? "\n# What the gauges show now that they did not show after the first cycle.\n" : "\n# What the gauges show now.\n";
    text += expected;
    // Reads every key event from the start; when the oldest are no longer kept, a full `expect
    // keys` line cannot be written, so that line is written as a comment instead.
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
    // Uses each named variable's exact value, so the line holds when the written scenario is run
    // again.
    for (const auto& name : host.namedVariableNames()) text += "expect named " + name + " = " + exactNumber(*host.namedVariable(name)) + "\n";
    return text;
}

}  // namespace gaugehost::scenario
