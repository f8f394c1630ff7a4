// The scenario commands: what each line does to the bench host, one reader per command.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/text.h"
#include "loader/module_files.h"
#include "runtime/failure_actions.h"
#include "runtime/value_text.h"
#include "scenario/scenario_steps.h"
#include "scenario/scenario_writing.h"
#include "gps_data.h"

namespace gaugehost::inline scenario {
namespace {

// Off a panel the module is loaded from the module folders; on a panel it is only checked, by its
// name or by the stem of a file name: "gauges/Attitude.gau" is looked for as "Attitude".
Step load(LineReader& in, const Location&, const std::string&) {
    const std::string module = in.word("a module name or file");
    in.end();
    return [=](Runner& run) {
        if (!run.onPanel) return static_cast<void>(loadModuleNamed(run.host, run.options.moduleFolders, module));
        // A panel's modules are loaded with it: the line names one of them, by name or by its file.
        const std::string name = module.find_first_of("./\\") != std::string::npos
                                     ? std::filesystem::path(module).stem().string()
                                     : module;
        if (run.host.findModule(name) == nullptr) throw HostError("the panel has no module " + name);
    };
}

// The Module!Gauge text and the alias are checked while reading, and the alias is defined at once
// so later lines can name the gauge; the gauge itself is made only when the step runs.
Step createGauge(LineReader& in, const Location&, const std::string&) {
    const std::string alias = in.word("a name for the gauge");
    in.mark("=");
    const Location nameAt = in.here();
    const std::string full = in.word("Module!Gauge");
    const auto bang = full.find('!');
    // Rejects text with no '!' and those with an empty side, such as "!Gauge" or "Module!".
    if (bang == std::string::npos || bang == 0 || bang + 1 == full.size()) {
        throw ScenarioFault(nameAt, "expected Module!Gauge, found \"" + full + "\"");
    }
    in.end();
    in.defineAlias(alias);
    return [=](Runner& run) {
        for (const auto& [name, gauge] : run.gauges) {
            // Aliases clash ignoring case, so "ADI" cannot be defined after "adi".
            if (sameIgnoringCase(name, alias)) throw HostError("a gauge is already called " + name);
        }
        const std::string module = full.substr(0, bang);
        if (run.onPanel) {
            // A panel gauge of the same Module!Gauge, ignoring case, is adopted under the alias
            // and taken off the list, so a second such line gets the next one or a new gauge.
            const auto taken = std::ranges::find_if(run.panelGauges, [&](const GaugeInstance* gauge) {
                return sameIgnoringCase(gauge->module().name() + "!" + gauge->header().gaugeName, full);
            });
            if (taken != run.panelGauges.end()) {
                run.gauges[alias] = *taken;
                run.panelGauges.erase(taken);
                return;
            }
            // One the panel does not show (or shows fewer of) is made beside it, as a scenario makes it.
        }
        const Module* loaded = run.host.findModule(module);
        // Off a panel the module must have been loaded by an earlier step.
        if (loaded == nullptr) throw HostError("module " + module + " is not loaded; add `load " + module + "` before this line");
        run.gauges[alias] = &run.host.createGauge(loaded->name(), gaugeNamed(*loaded, full.substr(bang + 1)).gaugeName, alias);
    };
}

// A value for a host variable, in the variable's own form, read as `--set` reads it.
Step setVariable(LineReader& in, const Location&, const std::string&) {
    // The value is read for the token's form while reading, so a malformed value fails the file
    // before anything runs, reported at the value's token.
    const std::uint32_t token = in.hostVariable();
    const Token& raw = in.take("a value");
    VariableValue value;
    try {
        if (raw.quoted) throw HostError("expected a value, found " + quotedText(raw.text));
        value = readVariableValue(token, raw.text);
    } catch (const HostError& error) {
        in.failAt(raw, error.what());
    }
    in.end();
    return [value](Runner& run) { value.applyTo(run.host.variables()); };
}

Step tick(LineReader& in, const Location&, const std::string&) {
    const double tick = in.real("a tick count");
    in.end();
    return [=](Runner& run) { run.host.setTick(tick); };
}

Step cycle(LineReader& in, const Location&, const std::string&) {
    // Without a count one cycle runs.
    const int cycles = in.atEnd() ? 1 : in.count("a number of cycles");
    in.end();
    return [=](Runner& run) { run.runCycles(cycles); };
}

Step code(LineReader& in, const Location&, const std::string&) {
    const auto alias = in.alias();
    const auto code = static_cast<gauge::ServiceCode>(in.bits("a service code"));
    // The extra value is 0 when the line ends after the code.
    const auto extra = in.atEnd() ? 0 : in.bits("an extra value");
    in.end();
    return [=](Runner& run) { run.host.sendServiceCode(run.gauge(alias), code, extra); };
}

// `press` keeps the button down; `click` lets it go again.
Step press(LineReader& in, const Location&, const std::string& word) {
    const auto alias = in.alias();
    const Point p = in.point();
    in.end();
    // The same reader serves press and click; only click lets the button go in the same step.
    const bool release = word == "click";
    return [=](Runner& run) {
        run.host.press(run.gauge(alias), p.x, p.y);
        if (release) run.host.release();
    };
}

// Held-button steps fail at run time rather than reading time, since whether a button is held
// depends on earlier steps.
void requireHeldButton(Runner& run) {
    if (!run.host.buttonHeld()) throw HostError("no button is held; press on a mouse area first");
}

Step hold(LineReader& in, const Location&, const std::string&) {
    const int cycles = in.count("a number of cycles");
    in.end();
    return [=](Runner& run) {
        requireHeldButton(run);
        run.runCycles(cycles);
    };
}

Step move(LineReader& in, const Location&, const std::string&) {
    const Point p = in.point();
    in.end();
    return [=](Runner& run) {
        requireHeldButton(run);
        run.host.moveTo(p.x, p.y);
    };
}

Step release(LineReader& in, const Location&, const std::string&) {
    in.end();
    return [](Runner& run) { run.host.release(); };
}

Step drag(LineReader& in, const Location&, const std::string&) {
    const auto alias = in.alias();
    std::vector<Point> points{in.point()};
    while (!in.atEnd()) points.push_back(in.point());
    if (points.size() < 2) in.fail("expected at least two points: where the press starts and where it moves");
    return [=](Runner& run) {
        run.host.press(run.gauge(alias), points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) run.host.moveTo(points[i].x, points[i].y);
        run.host.release();
    };
}

// The fields of the GPS data record that the gauges read, by the frame's names.
struct GpsFieldRow {
    const char* name;
    std::size_t offset;
    std::size_t width;
};
// One row for each field the GPS field list names, giving its name, byte offset and the size of
// its type.
constexpr GpsFieldRow kGpsFields[] = {
#define GPS_FIELD_ROW(name, offset, type) {#name, offset, sizeof(gauge::type)},
    GAUGE_GPS_FIELDS(GPS_FIELD_ROW)
#undef GPS_FIELD_ROW
};

// A byte offset, or the name of a field of the width written.
int gpsOffset(LineReader& in, std::size_t width) {
    // A field name is matched first; only a token that names no field is read as a number.
    for (const GpsFieldRow& field : kGpsFields) {
        if (!in.peek(field.name)) continue;
        const Token& token = in.take("a field of the GPS data record");
        // The field must be as wide as the write: a 4-byte field given to f64 fails with "holds 4
        // bytes, not 8".
        if (field.width != width) {
            in.failAt(token, std::string(field.name) + " holds " + std::to_string(field.width) + " bytes, not " +
                                 std::to_string(width));
        }
        return static_cast<int>(field.offset);
    }
    return in.count("a byte offset or a field's name");
}

Step gps(LineReader& in, const Location&, const std::string&) {
    const Token& action = in.take("provide, resize, withhold, u32 or f64");
    // provide makes a fresh record of the given size; resize also carries the old bytes over, cut
    // to the new size.
    if (action.text == "provide" || action.text == "resize") {
        const int size = in.count("a record size in bytes");
        in.end();
        const bool keep = action.text == "resize";
        return [=](Runner& run) {
            std::vector<std::uint8_t> old;
            if (keep && run.host.gpsRecord() != nullptr) {
                old.assign(run.host.gpsRecord(), run.host.gpsRecord() + run.host.gpsRecordSize());
                // The size field it keeps, in a record of the new size.
                std::uint32_t field = 0;
                std::memcpy(&field, run.host.gpsRecord(), sizeof field);
                checkGpsSizeField(recorded::Gps{false, 0, static_cast<double>(field)}, run.host.gpsRecord(), static_cast<std::size_t>(size));
            }
            run.host.provideGpsRecord(static_cast<std::size_t>(size));
            if (!old.empty()) {
                std::memcpy(run.host.gpsRecord(), old.data(), std::min(old.size(), static_cast<std::size_t>(size)));
            }
        };
    }
    if (action.text == "withhold") {
        in.end();
        return [](Runner& run) { run.host.withholdGpsRecord(); };
    }
    if (action.text == "u32" || action.text == "f64") {
        const bool real = action.text == "f64";
        const int offset = gpsOffset(in, real ? sizeof(double) : sizeof(std::uint32_t));
        // Only one value is read: a number for f64 or whole-number bits for u32; the other is left
        // at 0.
        const double value = real ? in.real("a number") : 0;
        const std::uint32_t bits = real ? 0 : in.bits("a whole number");
        in.end();
        return [=](Runner& run) {
            const std::size_t width = real ? 8 : 4;
            if (run.host.gpsRecord() == nullptr) throw HostError("no GPS data record is provided; use \"gps provide SIZE\"");
            // The whole field must lie inside the record: a u32 at offset 12 needs at least 16
            // bytes.
            if (static_cast<std::size_t>(offset) + width > run.host.gpsRecordSize()) {
                throw HostError("the field at offset " + std::to_string(offset) + " lies beyond the " +
                                std::to_string(run.host.gpsRecordSize()) + "-byte GPS data record");
            }
            // Every write is passed to checkGpsSizeField with the record before the bytes are
            // copied in.
            checkGpsSizeField(recorded::Gps{real, static_cast<std::size_t>(offset), real ? value : static_cast<double>(bits)},
                              run.host.gpsRecord(), run.host.gpsRecordSize());
            std::memcpy(run.host.gpsRecord() + offset, real ? static_cast<const void*>(&value) : &bits, width);
        };
    }
    in.failAt(action, "expected provide, resize, withhold, u32 or f64, found \"" + action.text + "\"");
}

Step named(LineReader& in, const Location&, const std::string&) {
    const std::string name = in.word("a named variable");
    in.mark("=");
    // The value is read with anyReal, unlike the host variables that set reads in their own form.
    const double value = in.anyReal("a number");
    in.end();
    return [=](Runner& run) { run.host.setNamedVariable(name, value); };
}

Step window(LineReader& in, const Location&, const std::string&) {
    const Token& action = in.take("open, close or toggle");
    // A quoted word is refused even when its text is one of the three actions.
    if (action.quoted || (action.text != "open" && action.text != "close" && action.text != "toggle")) {
        in.failAt(action, "expected open, close or toggle, found \"" + action.text + "\"");
    }
    const std::uint32_t window = in.windowId();
    in.end();
    const std::string what = action.text;
    // Changes made from outside are not the gauges' calls: the call log is left as it was.
    return [=](Runner& run) {
        if (what == "open") run.host.openWindow(window);
        else if (what == "close") run.host.closeWindow(window);
        else run.host.toggleWindow(window);
        // Moving the checked count past the current log means the calls these changes add are not
        // taken for calls the gauges made.
        run.windowCallsChecked = run.host.windowCalls().size();
    };
}

Step model(LineReader& in, const Location&, const std::string&) {
    const Token& state = in.take("on or off");
    // As for window, a quoted "on" or "off" is refused.
    if (state.quoted || (state.text != "on" && state.text != "off")) {
        in.failAt(state, "expected on or off, found \"" + state.text + "\"");
    }
    in.end();
    const bool running = state.text == "on";
    return [=](Runner& run) { run.model.setRunning(running); };
}

// `fail KEY ...` and `repair KEY ...|all`: keys by name or number, each read before anything runs.
Step failOrRepair(LineReader& in, const Location&, const std::string& word) {
    const bool fail = word == "fail";
    // The word "all" is accepted only by repair; for fail it is read as a failure key.
    if (!fail && in.accept("all")) {
        in.end();
        return [](Runner& run) { run.host.repairAll(); };
    }
    std::vector<std::uint32_t> keys{readFailureKey(in)};
    while (!in.atEnd()) {
        // A comma between keys is optional: "fail ELECTRICAL, 3" and "fail ELECTRICAL 3" read the
        // same.
        in.accept(",");
        keys.push_back(readFailureKey(in));
    }
    return [=](Runner& run) {
        // Keys are applied in the order written, duplicates included.
        for (const std::uint32_t key : keys) fail ? run.host.fail(key) : run.host.repair(key);
    };
}

Step snapshot(LineReader& in, const Location&, const std::string&) {
    const auto alias = in.alias();
    const std::string file = in.text("a PNG file name");
    in.end();
    return [=](Runner& run) {
        // A runner without a drawing function fails here at run time, not when the line is read.
        if (!run.options.snapshot) throw HostError("this scenario runner cannot draw; snapshot needs gaugehost's run");
        // A relative file lies in the snapshot folder; an absolute one stays as it is.
        const std::filesystem::path target = run.options.snapshotFolder / std::filesystem::path(file);
        // This overload of create_directories throws on failure, which ends the scenario as an
        // error.
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
        run.options.snapshot(run.host, run.gauge(alias), target);
    };
}

}  // namespace

// Quoted text is refused, and any HostError from reading the key is reported at the key's own
// token.
std::uint32_t readFailureKey(LineReader& in) {
    const Token& token = in.take("a failure key");
    if (token.quoted) in.failAt(token, "expected a failure key, found " + quotedText(token.text));
    try {
        return gaugehost::readFailureKey(token.text);
    } catch (const HostError& error) {
        in.failAt(token, error.what());
    }
}

namespace {

// Each entry is a command word, its syntax, its meaning and its reader; this order is the order of
// the help text and of the list an unknown command reports. press and click share one reader, as
// do fail and repair.
const StepReader kCommands[] = {
    {"load", "load MODULE", "loads a module by name or file (loading it again does nothing)", load},
    {"model", "model on|off", "the aircraft model answers the gauges' key events as the simulator would", model},
    {"gauge", "gauge NAME = MODULE!GAUGE", "creates a gauge (codes 2 and 4 are sent) and names it", createGauge},
    {"set", "set VARIABLE VALUE", "sets a host variable, by name or hexadecimal token, in its own form (as --set)",
     setVariable},
    {"tick", "tick VALUE", "sets the tick counter; each cycle then advances it by one", tick},
    {"cycle", "cycle [N]", "runs N update cycles (1 without N)", cycle},
    {"code", "code NAME CODE [EXTRA]", "sends a service code to the gauge's callback", code},
    {"press", "press NAME X Y", "presses the left button at a point", press},
    {"hold", "hold N", "keeps the button down for N cycles", hold},
    {"move", "move X Y", "moves the held button", move},
    {"release", "release", "lets the button go", release},
    {"click", "click NAME X Y", "press and release", press},
    {"drag", "drag NAME X,Y X,Y ...", "press at the first point, move through the others, release", drag},
    {"gps", "gps provide|resize SIZE, gps withhold, gps u32|f64 OFFSET|FIELD VALUE",
     "provides, withholds or writes the GPS data record that the gauges bind; a field by its byte offset or its name "
     "(DESTINATION_ACTIVE, DESTINATION_DISTANCE, …)", gps},
    {"named", "named NAME = VALUE", "sets a named variable, creating it when needed", named},
    {"window", "window open|close|toggle ID", "changes a panel window from outside", window},
    {"fail", "fail KEY ...", "fails these keys (a name such as ELECTRICAL, or a number) from the next cycle on",
     failOrRepair},
    {"repair", "repair KEY ...|all", "repairs these failed keys, or all of them, from the next cycle on", failOrRepair},
    {"expect", "expect WHAT ...", "states what must come out (the expectations below)", readExpectation},
    {"snapshot", "snapshot NAME \"FILE.png\"", "draws the gauge as it is now into a PNG file beside the scenario, or in --out-dir", snapshot},
};

}  // namespace

std::span<const StepReader> commands() { return kCommands; }

// The first word picks the reader by exact match; the reader gets the command's location and the
// word, so shared readers can tell their commands apart.
Step readCommand(LineReader& in) {
    const Location at = in.here();
    const std::string verb = in.word("a command");
    if (const StepReader* reader = readerFor(commands(), verb)) return reader->read(in, at, verb);
    throw ScenarioFault(at, "unknown command \"" + verb + "\"; expected one of " + wordsOf(commands()));
}

}  // namespace gaugehost::scenario
