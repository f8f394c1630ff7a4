// What a scenario's lines become: steps run against a bench host of the scenario's own. Each command
// and each expectation is one entry of a table that reads its line into a step; the tables give
// the help text and the "expected one of …" lists too.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "aircraft/aircraft_model.h"
#include "base/host_error.h"
#include "base/text.h"
#include "runtime/frame_names.h"
#include "runtime/panel_host.h"
#include "scenario/scenario.h"
#include "scenario/scenario_reading.h"

namespace gaugehost::inline scenario {

struct Runner {
    // A host of the scenario's own.
    Runner(const ScenarioOptions& options, std::ostream& report)
        : options(options), report(report), own_(std::make_unique<Own>()), host(own_->host), model(own_->model) {
        for (const auto& folder : options.moduleFolders) host.addModuleFolder(folder);
    }
    // A host that shows a panel already: a `gauge` line takes the panel's next gauge of that
    // Module!Gauge, in the order given, and makes one only when none is left; `expect keys` and
    // `expect window-calls` count from what the host has done so far.
    Runner(const ScenarioOptions& options, std::ostream& report, PanelHost& panelHost, AircraftModel& panelModel,
           std::vector<GaugeInstance*> panelGauges)
        : options(options), report(report), host(panelHost), model(panelModel), panelGauges(std::move(panelGauges)),
          onPanel(true), keyEventsChecked(panelHost.keyEvents().sent()), windowCallsChecked(panelHost.windowCalls().size()) {}

    // Errors of a running step are HostErrors, reported at the step's first column.
    GaugeInstance& gauge(const std::string& alias) {
        auto it = gauges.find(alias);
        if (it == gauges.end()) throw HostError("no gauge " + quotedText(alias));
        return *it->second;
    }

    // The element at that index, of any kind.
    const ElementState& element(const std::string& alias, int index) {
        const auto& elements = gauge(alias).elements();
        if (static_cast<std::size_t>(index) >= elements.size()) {
            throw HostError("gauge " + alias + " has no element " + std::to_string(index) + "; its elements are 0 to " +
                            std::to_string(elements.size() - 1));
        }
        return elements[static_cast<std::size_t>(index)];
    }
    // The state of the element at that index, which must be of the kind an expectation reads.
    template <class State>
    const State& element(const std::string& alias, int index) {
        const ElementState& state = element(alias, index);
        if (const auto* shows = std::get_if<State>(&state.shows)) return *shows;
        const auto named = [](gauge::ElementKind kind) {
            const std::string name = elementKindName(kind);
            return (std::string("aeiou").find(name[0]) == std::string::npos ? "a " : "an ") + name;
        };
        throw HostError(alias + " element " + std::to_string(index) + " is " + named(state.kind()) + ", not " +
                        named(FrameKind<typename State::Element>::kKind));
    }

    // The update cycles of `cycle` and `hold`, one at a time when a recording follows them.
    void runCycles(int count) {
        if (!options.afterCycle) return host.runCycles(count);
        for (int cycle = 0; cycle < count; ++cycle) {
            host.runCycles(1);
            options.afterCycle(host);
        }
    }

    void check(bool held, const Location& at, const std::string& expected, const std::string& actual) {
        result.checks.push_back({.where = at.text(), .expected = expected, .got = held ? "" : actual, .error = false, .image = {}});
        if (held) {
            ++result.passed;
            if (options.verbose) report << at.text() << ": holds: " << expected << '\n';
            return;
        }
        ++result.failed;
        report << at.text() << ": expected " << expected << ", got " << actual << '\n';
    }

private:
    struct Own {
        PanelHost host;
        AircraftModel model{host};  // answers the gauges' key events once a scenario turns it on
    };

public:
    const ScenarioOptions& options;
    std::ostream& report;
    std::unique_ptr<Own> own_;
    PanelHost& host;
    AircraftModel& model;
    // On a panel: its gauges not yet taken by a `gauge` line.
    std::vector<GaugeInstance*> panelGauges;
    bool onPanel = false;
    std::map<std::string, GaugeInstance*> gauges;
    std::uint64_t keyEventsChecked = 0;  // key events sent before the last `expect keys`
    std::size_t windowCallsChecked = 0;
    ScenarioResult result;
};

using Step = std::function<void(Runner&)>;

// A line read: where its step starts, the step, and the line as written (for captions and timelines).
struct ReadStep {
    Location at;
    Step step;
    std::string line;
    bool expectation = false;
};

// Every command line of the text read into its step; the first that cannot be read throws ScenarioFault.
std::vector<ReadStep> readSteps(std::string_view text, const std::string& fileName);

// One command or expectation: the word its lines start with, how a line is written and what it
// does (for the help text), and the reader that makes the rest of the line into a step. `at` is
// where the word stands.
struct StepReader {
    const char* word;
    const char* syntax;
    const char* meaning;
    Step (*read)(LineReader& in, const Location& at, const std::string& word);
};

std::span<const StepReader> commands();
std::span<const StepReader> expectations();

// A failure key by its name in framework/failures.h or as a number (scenario_commands.cpp).
std::uint32_t readFailureKey(LineReader& in);

// The words of a table in its order, "load, gauge, …".
std::string wordsOf(std::span<const StepReader> table);
const StepReader* readerFor(std::span<const StepReader> table, const std::string& word);

// A whole line: its command and the rest of it.
Step readCommand(LineReader& in);
// The rest of an `expect` line.
Step readExpectation(LineReader& in, const Location& at, const std::string& word);
// The rest of an `expect image` line (scenario_image.cpp).
Step readImageExpectation(LineReader& in, const Location& at, const std::string& word);

}  // namespace gaugehost::scenario
