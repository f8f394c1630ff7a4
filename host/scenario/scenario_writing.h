// A session at the bench written out as a scenario: the steps the user took, kept as the lines a
// scenario reads back, then what the gauges showed at the end as its expectations. Running the
// written scenario repeats the session and holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "loader/module_files.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline scenario {

// A number as a scenario reads it back exactly.
std::string exactNumber(double value);
// The most times one key event may be repeated in a row in one item of `expect keys`: a longer run
// is written as several items.
inline constexpr std::int64_t kMostRepeatedKeys = 10'000'000;
// What the element shows, as the line that expects it of the gauge called `name`, for the kinds a
// scenario reads back (texts, pictures, needles' angles to the tenth of a degree); "" for the others.
std::string elementExpectation(const ElementState& state, const std::string& name);

// A key event as a scenario's `expect keys` writes it: NAME(parameter).
std::string keyEventText(const KeyEvent& event);
// A run as one item of `expect keys`: NAME(parameter), with " x N" for more than one.
std::string keyEventRunText(const KeyEventRun& run);
// Key events as `expect keys` writes them, each run (as a held button sends it) once with " x N",
// each after `separator`'s first; "" for none.
std::string keyEventsText(const std::vector<KeyEventRun>& runs, std::string_view separator);

// The steps a session takes, typed: the recorder keeps them as they happened, the session replays
// them on modules reloaded, and the writer below gives each its scenario line.
namespace recorded {
struct SetVariable {
    std::uint32_t token;
    std::string name, value;  // the variable's name and the value as the user wrote it
};
struct Named {
    std::string name;
    double value;
};
struct Gps {
    bool real;  // f64, else u32
    std::size_t offset;
    double value;
};
struct Window {
    WindowCall call;
    std::uint32_t id;
};
struct Model {
    bool on;
};
struct Failure {
    std::uint32_t key;
    bool failed;
};
// A press and release with nothing between; a press held, its moves and its release.
struct Click {
    std::string alias;
    int x, y;
};
struct Press {
    std::string alias;
    int x, y;
};
struct Move {
    int x, y;
};
struct Release {};
// Update cycles in a row; `held` while the mouse button was down on an area (a `hold`).
struct Cycles {
    int count;
    bool held;
};
}  // namespace recorded

using RecordedStep = std::variant<recorded::SetVariable, recorded::Named, recorded::Gps, recorded::Window, recorded::Model,
                                  recorded::Failure, recorded::Click, recorded::Press, recorded::Move, recorded::Release,
                                  recorded::Cycles>;

// The GPS data record's leading field is its size as the simulator fills it, and the gauges read
// as far as it says. Throws HostError when writing the step into the record (`size` bytes at
// `record`) would make that field say more than `size`: the simulator never claims more than it holds.
void checkGpsSizeField(const recorded::Gps& step, const std::uint8_t* record, std::size_t size);

// A step as the scenario line that repeats it, a gauge called by its name in `names` (by alias)
// where it has one.
std::string scenarioLine(const RecordedStep& step, const std::map<std::string, std::string>& names = {});

// The steps of a session, in order, the update cycles between two steps folded into one: a hold
// while the mouse button is held (however long a knob is held, one step), cycles otherwise. It
// keeps at most kMostSteps steps, so that a long session of drags stays within a few megabytes;
// later steps are not kept.
class ScenarioRecording {
public:
    static constexpr std::size_t kMostSteps = 100000;

    // Keeps the step after the cycles run before it; true when this step filled the recording.
    bool add(RecordedStep step);
    // One update cycle run; `held` while the mouse button is down on a gauge's area.
    void addCycle(bool held);
    // Every step kept, the cycles run since the last as one more.
    std::vector<RecordedStep> steps() const;
    // The steps as scenario lines, a line each, the gauges called by `names`.
    std::string lines(const std::map<std::string, std::string>& names = {}) const;

private:
    void flushCycles();

    std::vector<RecordedStep> steps_;
    recorded::Cycles pending_{0, false};
};

// How the session began, before the first step.
struct RecordedStart {
    std::string recordedBy;  // e.g. "gaugehost serve on panel.cfg"
    bool model = true;       // the aircraft model answered the key events
    std::size_t gpsRecordSize = 0;  // the GPS data record provided, its size field filled in
    std::vector<std::uint32_t> openWindows;  // opened before the first step
};

// What each element of the gauges shows, by gauge alias and element index, as the line that
// expects it: taken after a session's first cycle, so that only what the session changed is written.
using ExpectationBaseline = std::map<std::pair<std::string, int>, std::string>;
ExpectationBaseline expectationBaseline(const std::vector<const GaugeInstance*>& gauges);

// The scenario: the start, a `load` for each module of the gauges (by name where the module
// folders find that very file, by its file otherwise), a `gauge` line for each gauge named by its
// gauge name (with its window where the panel shows it more than once: a copy only where a step
// or an expectation names it), the steps, then what the
// gauges, key events, windows, failures and named variables show on the host now. An element is
// expected as far as a person can tell it (a needle's angle to a tenth of a degree, and within
// that), and, given a `baseline`, only where it shows other than it did then; a copy of a gauge
// only where it shows other than its first copy.
std::string writeScenario(const RecordedStart& start, const ModuleFolders& moduleFolders,
                          const std::vector<const GaugeInstance*>& gauges, const ScenarioRecording& steps,
                          const PanelHost& host, const ExpectationBaseline* baseline = nullptr);

}  // namespace gaugehost::scenario
