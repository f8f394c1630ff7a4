/*
 * Implements the render, panel and sheet subcommands, which share one setup: a PanelHost gets the
 * module folders, the --set values and the --fail keys, an AircraftModel is made and set running
 * per --model, then gauges are made, pressed or selected, cycles run and the result is drawn. The
 * option readers here also serve as CLI11 validators through checkedBy, so a bad value is refused
 * while parsing with the same message the command would give later. panel can compare its drawings
 * with stored pictures instead of writing them.
 */
#include "cli/drawing_commands.h"

#include "aircraft/aircraft_model.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <set>

#include "base/nearest_names.h"
#include "base/text.h"
#include "panel/panel_drawing.h"
#include "render/contact_sheet.h"
#include "render/gauge_renderer.h"
#include "render/png_file.h"
#include "picture_check/image_compare.h"
#include "runtime/failure_actions.h"
#include "runtime/host_variables.h"

namespace gaugehost::inline cli {
namespace {

// "-" as the output: the PNG goes to standard output, and what is said about it to standard error.
constexpr const char* kStandardOutput = "-";

// A CLI11 check made of one of our readers: its HostError becomes the usage error.
template <class Read>
CLI::Validator checkedBy(const char* description, Read read) {
    // CLI11 takes an empty returned string as a pass and any other as the error message; what the
    // reader returns is dropped, only whether it reads matters.
    return CLI::Validator(
        [read](std::string& text) -> std::string {
            try {
                read(text);
                return {};
            } catch (const HostError& error) {
                return error.what();
            }
        },
        description);
}

// "Module!Gauge" as its two names.
std::pair<std::string, std::string> splitGaugeName(const std::string& text) {
    const std::size_t bang = text.find('!');
    // A '!' first or last would leave a name empty, so each side needs a character; only the first
    // '!' splits, so "A!B!C" gives module A and gauge "B!C".
    if (bang == std::string::npos || bang == 0 || bang + 1 == text.size()) throw HostError(text + " is not Module!Gauge");
    return {text.substr(0, bang), text.substr(bang + 1)};
}

std::optional<std::uint32_t> selectionId(const std::string& text) {
    // An empty text means no --select was given: no selection rather than an error.
    if (text.empty()) return std::nullopt;
    const auto value = readWholeNumber(text);
    // Zero is refused because a zero selectionId ends a string element's highlight list, as
    // selectionsOf reads it, so no gauge could highlight it.
    if (!value || *value < 1) throw HostError(text + ": expected a selection id from 1 to 0xFFFFFFFF");
    return static_cast<std::uint32_t>(*value);
}

struct Press {
    int x, y;
};

Press readPress(const std::string& text) {
    const auto coordinate = [&](std::string_view part) {
        const auto value = readWholeNumber(part);
        // The range check keeps the cast to int from wrapping a number readWholeNumber accepted
        // but an int cannot hold.
        if (!value || *value < INT32_MIN || *value > INT32_MAX) throw HostError(text + ": expected X,Y in whole gauge pixels");
        return static_cast<int>(*value);
    };
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return {coordinate({}), 0};
    return {coordinate(std::string_view(text).substr(0, comma)), coordinate(std::string_view(text).substr(comma + 1))};
}

// The selection ids the gauge's text readouts highlight.
std::set<std::uint32_t> selectionsOf(const GaugeInstance& gauge) {
    std::set<std::uint32_t> selections;
    for (const TreeEntry& entry : drawingOrder(gauge.header())) {
        if (entry.element->kind != gauge::kString) continue;
        // The kind tag marks the element as a StringElement, so it is read as one; its highlights
        // end at an entry whose selectionId is 0, or are absent when the pointer is null.
        const auto& text = reinterpret_cast<const gauge::StringElement&>(*entry.element);
        for (const auto* range = text.highlights; range != nullptr && range->selectionId != 0; ++range) {
            selections.insert(range->selectionId);
        }
    }
    return selections;
}

// The active selection, which one of the drawn gauges must highlight.
void selectFor(PanelHost& host, const std::string& text, const std::vector<const GaugeInstance*>& gauges) {
    const auto selection = selectionId(text);
    if (!selection) return;
    std::set<std::uint32_t> known;
    // merge gathers the ids into one set, so each appears once in the message below, in ascending
    // order.
    for (const GaugeInstance* gauge : gauges) known.merge(selectionsOf(*gauge));
    if (!known.contains(*selection)) {
        std::string ids;
        for (std::uint32_t id : known) {
            char hex[16];
            // Written as the host writes ids: "0x" and upper-case digits, so 26 shows as 0x1A.
            std::snprintf(hex, sizeof hex, "0x%X", id);
            ids += (ids.empty() ? "" : ", ") + std::string(hex);
        }
        throw HostError("--select " + text + ": no gauge drawn highlights that selection (" +
                        (ids.empty() ? std::string("none highlights any") : "they highlight " + ids) + ")");
    }
    // Only a selection some drawn gauge can show is set, so a mistyped id fails with the ids on
    // offer instead of drawing nothing highlighted.
    host.setActiveSelection(selection);
}

void prepareHost(PanelHost& host, const ModuleFolders& folders, const std::vector<std::string>& settings,
                 const std::vector<std::string>& failures) {
    // Folders, settings and failures all go in before the aircraft model and any gauge are made,
    // so gauges are created with these values already in place.
    for (const auto& folder : folders) host.addModuleFolder(folder);
    for (const auto& setting : settings) readSetting(setting).applyTo(host.variables());
    for (const auto& key : failures) host.fail(readFailureKey(key));
}

void write(const Image& image, const std::string& file, const std::string& title = {}) {
    const std::string size = std::to_string(image.width()) + "x" + std::to_string(image.height());
    // With "-" the PNG bytes fill standard output, so the report goes to standard error and does
    // not mix into the image.
    if (file == kStandardOutput) {
        writePng(image, stdout, "standard output");
        std::cerr << "wrote the PNG to standard output (" << size << ")\n";
        return;
    }
    writePng(image, file);
    // For a 320 by 200 image titled Main this prints "wrote a.png (Main, 320x200)"; without a
    // title only the size is shown.
    std::cout << "wrote " << file << " (" << (title.empty() ? "" : title + ", ") << size << ")\n";
}

// Each window's file name: its ident with anything but letters, digits, '-' and '_' made '_'.
// Names that would meet, as they do on a file system that ignores case, take the section name too,
// then a number: no window overwrites another.
std::vector<std::string> windowFileNames(const std::vector<const PanelWindow*>& windows) {
    const auto safe = [](std::string name) {
        // The cast to unsigned char keeps std::isalnum's argument in range for bytes above 0x7F.
        std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; }, '_');
        return name;
    };
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const PanelWindow* window : windows) {
        std::string stem = "panel-" + safe(window->ident);
        // Idents "Main" and "MAIN" in sections Window00 and Window01: the first takes panel-Main;
        // the second meets it ignoring case and becomes panel-MAIN-Window01; only if that is taken
        // too does a number follow, starting at -2.
        if (taken.contains(lowerCase(stem))) stem += "-" + safe(window->section);
        std::string name = stem;
        for (int copy = 2; taken.contains(lowerCase(name)); ++copy) name = stem + "-" + std::to_string(copy);
        taken.insert(lowerCase(name));
        names.push_back(name + ".png");
    }
    return names;
}

}  // namespace

VariableValue readSetting(std::string_view setting) {
    const std::string where = std::string(setting) + ": ";
    const std::size_t equals = setting.find('=');
    try {
        // A missing '=' is thrown inside the try so that it gets the same prefix as the readers'
        // own errors.
        if (equals == std::string_view::npos) throw HostError("expected TOKEN=VALUE");
        return readVariableValue(readHostVariable(setting.substr(0, equals)), setting.substr(equals + 1));
    } catch (const HostError& error) {
        // Any error is rethrown with the whole setting in front, so "FOO=1: " precedes the
        // reader's message and the user sees which --set failed.
        throw HostError(where + error.what());
    }
}

DrawingCommands::DrawingCommands(CLI::App& app) {
    // The three subcommands bind these options to the same members; run acts only for one of them,
    // in the order render, panel, sheet.
    const auto addHostOptions = [this](CLI::App* command) {
        command->add_option("--set", settings_, "TOKEN=VALUE: a host variable by name or hex token, its value in its own form (repeatable)")
            ->check(checkedBy("TOKEN=VALUE", [](const std::string& text) { readSetting(text); }));
        command->add_option("--cycles", cycles_, "update cycles to run before drawing")
            ->check(CLI::Range(0, kMostCycles))
            ->capture_default_str();
        command->add_option("--fail", failures_,
                            "KEY: fail a failure key, by name (ELECTRICAL, …) or number, before the cycles (repeatable)")
            ->check(checkedBy("KEY", [](const std::string& text) { readFailureKey(text); }));
        command->add_flag("--model", model_, "the aircraft model answers the gauges' key events during the presses and cycles");
    };
    const auto addSelection = [this](CLI::App* command) {
        command->add_option("--select", selection_, "selection id whose highlight ranges are drawn highlighted")
            ->check(checkedBy("ID", [](const std::string& text) { selectionId(text); }));
    };

    render_ = app.add_subcommand("render", "draw one gauge as it stands after its cycles to a PNG file");
    render_->add_option("gauge", gauge_, "Module!Gauge")->required()->check(checkedBy("Module!Gauge", [](const std::string& text) {
        splitGaugeName(text);
    }));
    addHostOptions(render_);
    render_->add_option("--press", presses_, "X,Y: a click at gauge pixel X,Y before the cycles (repeatable)")
        ->check(checkedBy("X,Y", [](const std::string& text) { readPress(text); }));
    addSelection(render_);
    render_->add_option("-o,--output", output_, "PNG file to write, - for standard output")->required();
    render_->footer("Example: gaugehost render 'VeskarZ3V5!GearPos' --set GEAR_EXTENSION=8000 -o gear.png\n");

    panel_ = app.add_subcommand("panel", "draw windows of a panel configuration to PNG files");
    panel_->add_option("config", panelFile_, "panel configuration (panel.cfg)")->required()->check(CLI::ExistingFile);
    panel_->add_option("--window", window_, "the window by ident or section name; the first window when not given");
    addHostOptions(panel_);
    addSelection(panel_);
    panel_->add_flag("--overlay", overlay_, "mark each gauge's box and name, and its mouse areas with tooltips and cursors");
    panel_->add_flag("--strict", strict_, "treat the configuration's warnings as errors and draw nothing");
    panel_->add_option("--known-module", knownModules_,
                       "a module the simulator provides, not the bench (repeatable): its gauges are outlined without a warning");
    auto* destination = panel_->add_option_group("destination", "exactly one of");
    auto* output = destination->add_option("-o,--output", output_, "PNG file for the one window, - for standard output");
    destination->add_option("--out-dir", outputFolder_, "folder for panel-<ident>.png of every window (or of --window only)");
    // Exactly one of -o and --out-dir is required unless --compare is given, whose each callback
    // relaxes that to at most one.
    destination->require_option(1);
    // Comparing needs no destination: the drawings that differ go beside the pictures, or to --out-dir.
    auto* compare = panel_->add_option("--compare", compareFolder_,
                                       "hold every window (or --window) against DIR/panel-<ident>.png; those that differ write "
                                       ".actual.png and .diff.png to --out-dir, or beside the pictures; exit 1 when any differs")
                        ->each([destination](const std::string&) { destination->require_option(0, 1); })
                        ->excludes(output);
    // --update only makes sense while comparing, so CLI11 refuses it without --compare.
    panel_->add_flag("--update", update_, "with --compare: write the drawing over every picture that is missing or differs")
        ->needs(compare);
    panel_->footer("Example: gaugehost panel modules/panel.cfg --out-dir dist --overlay\n"
                   "         gaugehost panel modules/panel.cfg --compare tests/pictures/panel --out-dir build/panel-diff\n");

    sheet_ = app.add_subcommand("sheet", "draw every gauge of the modules, labelled, to one PNG file");
    sheet_->add_option("modules", modules_, "module names or module files; every module in the folders when none");
    addHostOptions(sheet_);
    sheet_->add_option("-o,--output", output_, "PNG file to write, - for standard output")->required();
    sheet_->footer("Example: gaugehost sheet -o dist/sheet.png\n");
}

std::optional<int> DrawingCommands::run(const ModuleFolders& moduleFolders) const {
    // The first subcommand named wins, in this order; nullopt lets the caller hand the line to
    // another command.
    if (*render_) return renderGauge(moduleFolders);
    if (*panel_) return renderPanel(moduleFolders);
    if (*sheet_) return renderSheet(moduleFolders);
    return std::nullopt;
}

int DrawingCommands::renderGauge(const ModuleFolders& moduleFolders) const {
    const auto [moduleName, gaugeName] = splitGaugeName(gauge_);
    PanelHost host;
    prepareHost(host, moduleFolders, settings_, failures_);
    AircraftModel model{host};  // before the gauges are made, so that their start-up events are answered
    // Without --model the model is made but not running, so the gauges' key events and the cycles
    // get no aircraft answer.
    model.setRunning(model_);
    Module& module = loadModuleNamed(host, moduleFolders, moduleName);
    GaugeInstance& gauge = host.createGauge(module.name(), gaugeNamed(module, gaugeName).gaugeName);
    // The name in a refusal uses the module's and gauge's own spelling, not what was typed.
    checkDrawable(gauge.width(), gauge.height(), module.name() + "!" + gauge.header().gaugeName);
    // Presses run in command-line order, each released at once, all before the selection and the
    // cycles; each text already passed readPress as a validator.
    for (const auto& text : presses_) {
        const Press press = readPress(text);
        host.press(gauge, press.x, press.y);
        host.release();
    }
    selectFor(host, selection_, {&gauge});
    // The selection is set first, so the cycles run with it active.
    host.runCycles(cycles_);
    GaugeRenderer renderer;
    write(renderer.draw(gauge, host.activeSelection()), output_);
    return 0;
}

int DrawingCommands::renderPanel(const ModuleFolders& moduleFolders) const {
    const PanelConfig config = readPanelConfig(panelFile_);
    std::vector<const PanelWindow*> windows;
    // The window choice: --window names one; with neither --out-dir nor --compare the single -o
    // file takes only the first window; otherwise every window is drawn.
    if (!window_.empty()) {
        const PanelWindow* window = config.findWindow(window_);
        if (window == nullptr) {
            std::vector<std::string> names;
            std::string known;
            for (const auto& each : config.windows) {
                known += " " + each.ident;
                names.push_back(each.ident);
                names.push_back(each.section);
            }
            // Suggestions come from idents and section names alike, since --window accepts either;
            // the listing shows idents only.
            throw HostError(panelFile_ + " has no window " + window_ + didYouMean(window_, names) + " (its windows:" + known + ")");
        }
        windows.push_back(window);
    } else if (outputFolder_.empty() && compareFolder_.empty()) {
        windows.push_back(&config.windows.front());
    } else {
        for (const auto& window : config.windows) windows.push_back(&window);
    }

    PanelHost host;
    prepareHost(host, moduleFolders, settings_, failures_);
    AircraftModel model{host};  // before the gauges are made, so that their start-up events are answered
    model.setRunning(model_);
    PanelLayout layout(host, moduleFolders, config, knownModules_);
    std::vector<WindowLayout> laidOut;
    std::vector<const GaugeInstance*> gauges;
    for (const PanelWindow* window : windows) {
        // Every chosen window is laid out before the warnings are read, so the warnings cover them
        // all and the gauges of all of them can carry the selection.
        laidOut.push_back(layout.layOut(*window));
        for (const PlacedGauge& placed : laidOut.back().gauges) {
            if (placed.gauge != nullptr) gauges.push_back(placed.gauge);
        }
    }
    // Under --strict the layout is read for errors and each is printed as one; any of them stops
    // the command before the cycles run or anything is drawn.
    const auto warnings = layout.warnings(strict_ ? PanelLayout::Reading::kErrors : PanelLayout::Reading::kWarnings);
    for (const auto& warning : warnings) std::cerr << (strict_ ? "error: " : "warning: ") << warning << '\n';
    if (strict_ && !warnings.empty()) {
        throw HostError(std::to_string(warnings.size()) + (warnings.size() == 1 ? " error" : " errors") +
                        " in the configuration under --strict; nothing was drawn");
    }
    selectFor(host, selection_, gauges);
    host.runCycles(cycles_);

    GaugeRenderer renderer;
    PictureStore pictures;
    // The folder is created only when the drawings themselves go there, not when comparing.
    if (!outputFolder_.empty() && compareFolder_.empty()) std::filesystem::create_directories(outputFolder_);
    // The file names are worked out over all chosen windows together, so no two windows share a
    // file.
    const auto fileNames = windowFileNames(windows);
    int differing = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Image image = drawWindow(laidOut[i], renderer, pictures, host.activeSelection(), overlay_);
        if (!compareFolder_.empty()) {
            // A compared window is never written by this loop; differing counts the windows whose
            // picture did not hold.
            differing += compareWindow(image, laidOut[i], fileNames[i]) ? 0 : 1;
            continue;
        }
        // With --out-dir each window goes to its own panel-<ident>.png; otherwise the one -o file
        // or standard output.
        write(image, outputFolder_.empty() ? output_ : (std::filesystem::path(outputFolder_) / fileNames[i]).string(),
              windows[i]->title);
    }
    if (compareFolder_.empty()) return 0;
    // Five windows with one differing print "4 of 5 windows match DIR" and exit with 1.
    std::cout << windows.size() - static_cast<std::size_t>(differing) << " of " << windows.size() << " windows match "
              << compareFolder_ << '\n';
    return differing == 0 ? 0 : 1;
}

bool DrawingCommands::compareWindow(const Image& drawn, const WindowLayout& layout, const std::string& fileName) const {
    const std::filesystem::path picture = std::filesystem::path(compareFolder_) / fileName;
    // The .actual and .diff files go to --out-dir when given, else beside the picture;
    // panel-Main.png gives panel-Main.actual.png and panel-Main.diff.png.
    const std::filesystem::path folder = outputFolder_.empty() ? std::filesystem::path(compareFolder_) : std::filesystem::path(outputFolder_);
    const std::string stem = std::filesystem::path(fileName).stem().string();
    // The readout areas of the window's placed gauges go to checkPicture along with the default
    // tolerance and the --update choice.
    const ImageVerdict verdict = checkPicture(drawn, {.picture = picture,
                                                      .actual = folder / (stem + ".actual.png"),
                                                      .diff = folder / (stem + ".diff.png"),
                                                      .tolerance = {},
                                                      .update = update_},
                                          readoutAreas(gaugePlaces(layout)));
    // An updated picture and a differing one are each reported with checkPicture's description of
    // what it found.
    if (verdict.updated) std::cout << "wrote " << picture.string() << " (" << verdict.got << ")\n";
    if (!verdict.held) std::cout << picture.string() << ": " << verdict.got << '\n';
    return verdict.held;
}

int DrawingCommands::renderSheet(const ModuleFolders& moduleFolders) const {
    PanelHost host;
    prepareHost(host, moduleFolders, settings_, failures_);
    AircraftModel model{host};  // before the gauges are made, so that their start-up events are answered
    model.setRunning(model_);
    std::vector<const GaugeInstance*> gauges;
    // With no module names given, every module modulesIn finds in the folders is drawn.
    for (const auto& name : modules_.empty() ? modulesIn(moduleFolders) : modules_) {
        Module& module = loadModuleNamed(host, moduleFolders, name);
        for (const auto* header : module.gauges()) {
            const std::string name = module.name() + "!" + header->gaugeName;
            // Each gauge is created under the name Module!Gauge, and its size is checked before
            // any cycle runs.
            gauges.push_back(&host.createGauge(module.name(), header->gaugeName, name));
            checkDrawable(gauges.back()->width(), gauges.back()->height(), name);
        }
    }
    // Checked after loading, so an empty folder set, or modules that hold no gauges, end in this
    // error rather than an empty sheet.
    if (gauges.empty()) throw HostError("no module found in the module folders");
    host.runCycles(cycles_);
    GaugeRenderer renderer;
    write(drawContactSheet(gauges, renderer), output_);
    return 0;
}

}  // namespace gaugehost::cli
