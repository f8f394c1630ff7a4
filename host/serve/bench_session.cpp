#include "serve/bench_session.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include "base/hex_text.h"
#include "base/text.h"
#include "key_events.h"
#include "loader/module_library.h"
#include "runtime/frame_names.h"
#include "runtime/host_variables.h"
#include "runtime/value_text.h"
#include "scenario/scenario_writing.h"

namespace gaugehost::serve {
namespace {

constexpr std::size_t kLongestName = 64;

// This process's number, which names its private copies of the modules.
long processId() {
#if defined(_WIN32)
    return _getpid();
#else
    return ::getpid();
#endif
}

// The PanelWindowId the gauges address the window by: its numeric ident, 0 for the main panel.
// Windows without one (the virtual cockpit's surfaces) are always shown.
std::optional<std::uint32_t> windowId(const render::PanelWindow& window) {
    if (upperCase(window.ident) == "MAIN_PANEL") return 0;
    const auto number = readWholeNumber(window.ident);
    if (!number || *number < 0) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

bool visibleAtStart(const render::PanelWindow& window) {
    return std::ranges::any_of(window.otherKeys, [](const auto& key) { return key.first == "visible" && key.second == "1"; });
}

const char* callName(WindowCall call) {
    switch (call) {
        case WindowCall::Toggle: return "toggle";
        case WindowCall::Open: return "open";
        case WindowCall::Close: return "close";
    }
    return "";
}

// Whether each of the four digits is one: a digit past 9 makes no frequency or code.
bool isBcd(std::uint32_t bits) {
    for (int shift = 0; shift < 16; shift += 4) {
        if (((bits >> shift) & 0xF) > 9) return false;
    }
    return true;
}

// A BCD value as what it holds: a COM or NAV frequency in MHz (0x2250 is 122.50), an ADF
// frequency in kHz, the transponder's four-digit code. A digit past 9 makes no frequency or code:
// such a value is shown as the bits it is, and said to be none.
std::string bcdText(const HostVariableInfo& info, std::uint32_t bits) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", bits & 0xFFFF);
    const std::string_view name = info.name();
    const bool frequency = name.starts_with("COM") || name.starts_with("NAV") || name.starts_with("ADF");
    if (!isBcd(bits)) {
        return hex(bits) + (frequency ? " — not a BCD frequency" : " — not a BCD code");
    }
    if (name.starts_with("COM") || name.starts_with("NAV")) {
        return "1" + std::string(digits, 2) + "." + std::string(digits + 2, 2) + " MHz";
    }
    if (name.starts_with("ADF")) {
        const std::string_view kilohertz(digits);
        return std::string(kilohertz.substr(std::min(kilohertz.find_first_not_of('0'), kilohertz.size() - 1))) + " kHz";
    }
    return digits;
}

// A window point to the gauge's background pixels.
int toGauge(int at, int place, int placeSize, int gaugeSize) {
    return static_cast<int>(std::floor(static_cast<double>(at - place) * gaugeSize / std::max(placeSize, 1)));
}

}  // namespace

struct BenchSession::Bench {
    PanelHost host;
    AircraftModel model{host};
    std::unique_ptr<render::PanelLayout> layout;
    std::vector<render::WindowLayout> windows;
    // Each window's canvas, made when the window is first drawn: it redraws only what changed.
    render::PictureStore pictures;
    std::map<std::string, render::Canvas> canvases;
};

PanelHost& BenchSession::host() { return bench_->host; }

std::vector<const GaugeInstance*> BenchSession::panelGauges() const {
    std::vector<const GaugeInstance*> gauges;
    for (const auto& layout : bench_->windows) {
        for (const auto& placed : layout.gauges) {
            if (placed.gauge != nullptr) gauges.push_back(placed.gauge);
        }
    }
    return gauges;
}

BenchSession::BenchSession(ModuleFolders moduleFolders, std::filesystem::path config, bool model)
    : moduleFolders_(std::move(moduleFolders)),
      configFile_(std::move(config)),
      config_(render::readPanelConfig(configFile_)),
      model_(model) {
    renderer_.emplace();
    snapshots_ = std::filesystem::temp_directory_path() / ("gaugehost-serve-" + std::to_string(processId()) + "-" +
                                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(snapshots_);
    std::filesystem::create_directories(snapshots_);
    watch_ = watchModules(moduleFolders_);  // before the copies are made: a change while they are is seen
    lastSeenTimes_ = moduleFileTimes();
    try {
        load(snapshotModules());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(snapshots_, ignored);
        throw;
    }
    lastGood_ = running_;
}

BenchSession::~BenchSession() {
    bench_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(snapshots_, ignored);
}

std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>> BenchSession::moduleFileTimes() const {
    std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>> times;
    for (const auto& name : modulesIn(moduleFolders_)) {
        const auto file = findModuleFile(moduleFolders_, name);
        if (!file) continue;
        std::error_code error;
        const auto time = std::filesystem::last_write_time(*file, error);
        const auto size = std::filesystem::file_size(*file, error);
        times[*file] = {time, error ? 0 : size};
    }
    return times;
}

std::filesystem::path BenchSession::snapshotModules() {
    const auto folder = snapshots_ / std::to_string(++snapshotsMade_);
    std::filesystem::create_directories(folder);
    for (const auto& name : modulesIn(moduleFolders_)) {
        const auto file = findModuleFile(moduleFolders_, name);
        if (!file) continue;
        std::filesystem::copy_file(*file, folder / file->filename());
        // The native build's pictures, beside the module in a folder of their own.
        auto pictures = *file;
        pictures.replace_extension(ModuleLibrary::kPictureFolderExtension);
        if (std::filesystem::is_directory(pictures)) std::filesystem::copy(pictures, folder / pictures.filename(), std::filesystem::copy_options::recursive);
    }
    return folder;
}

void BenchSession::changed() {
    ++changes_;
    changedSignal_.notify_all();
}

void BenchSession::load(const std::filesystem::path& modules) {
    bench_.reset();  // one host is active at a time: the old one goes first
    running_ = modules;
    bench_ = std::make_unique<Bench>();
    PanelHost& host = bench_->host;
    host.addModuleFolder(modules);
    keysLogged_ = windowCallsLogged_ = 0;
    recording_ = {};
    pressed_.reset();
    pressedBy_.reset();
    pageNamedVariables_ = 0;
    ++layoutVersion_;
    {
        std::lock_guard frames(framesMutex_);
        frames_.clear();
    }

    host.provideGpsRecord(kGpsRecordSize);
    const auto size = static_cast<std::uint32_t>(kGpsRecordSize);
    std::memcpy(host.gpsRecord(), &size, sizeof size);
    host.setNamedVariableWriteReaction([this](const std::string& name, double value) { log("named", name + " = " + exactNumber(value)); });
    bench_->model.setRunning(model_);
    modelAtLoad_ = model_;
    for (const auto& window : config_.windows) {
        const auto id = windowId(window);
        if (id && visibleAtStart(window)) host.openWindow(*id);
    }
    windowCallsLogged_ = host.windowCalls().size();  // the bench's own, not the gauges'

    bench_->layout = std::make_unique<render::PanelLayout>(host, ModuleFolders{modules}, config_);
    for (const auto& window : config_.windows) bench_->windows.push_back(bench_->layout->layOut(window));
    for (const auto& warning : bench_->layout->warnings()) log("bench", "warning: " + warning, true);
    collectLog();
    changed();
}

bool BenchSession::reloadChangedModules() {
    std::lock_guard watching(watchMutex_);
    const auto changes = watch_->changes();
    if (changes.empty() && pendingChanges_.empty()) return false;
    pendingChanges_.insert(changes.begin(), changes.end());
    // A file still being written changes from one look to the next, by a new event or, between
    // two, in its time or size: it is loaded once a look finds neither.
    const auto now = moduleFileTimes();
    const bool settled = changes.empty() && now == lastSeenTimes_;
    lastSeenTimes_ = now;
    if (!settled) return false;
    std::string names;
    for (const auto& file : pendingChanges_) names += (names.empty() ? "" : ", ") + changeName(file);
    pendingChanges_.clear();
    std::lock_guard lock(mutex_);
    const auto previous = running_;
    try {
        load(snapshotModules());
        log("bench", names + " changed: the panel was reloaded, every gauge made anew, and the modules' data started afresh", true);
        if (previous != lastGood_) std::filesystem::remove_all(previous);
        std::filesystem::remove_all(lastGood_);
        lastGood_ = running_;
    } catch (const std::exception& error) {
        const std::string why = error.what();
        std::error_code ignored;
        std::filesystem::remove_all(running_, ignored);
        load(lastGood_);
        log("bench", names + " changed and could not be loaded (" + why +
                         "): the modules loaded last run again, started afresh; the next change is tried", true);
    }
    return true;
}

void BenchSession::log(std::string kind, std::string text, bool terminal) {
    if (terminal) std::cerr << "gaugehost serve: " << text << std::endl;
    log_.push_back({.id = nextLogId_++, .tick = bench_ ? bench_->host.tick() : 0, .kind = std::move(kind), .text = std::move(text)});
    if (log_.size() > kMostLogEntries) log_.pop_front();
}

void BenchSession::collectLog() {
    const PanelHost& host = bench_->host;
    const KeyEventsSince keys = host.keyEvents().since(keysLogged_);
    keysLogged_ = host.keyEvents().sent();
    if (keys.missed > 0) log("key", std::to_string(keys.missed) + " key events no longer kept");
    for (const KeyEventRun& run : keys.runs) log("key", keyEventRunText(run));
    for (; windowCallsLogged_ < host.windowCalls().size(); ++windowCallsLogged_) {
        const auto& call = host.windowCalls()[windowCallsLogged_];
        log("window", std::string(callName(call.call)) + " " + std::to_string(call.window) + (call.result ? "" : " (refused)"));
    }
}

void BenchSession::record(std::string step) {
    if (recording_.add(std::move(step))) log("bench", "the recording is full: later steps are not saved as scenario");
}

void BenchSession::runCycle() {
    // Before the cycle: the button held now is held through it.
    const bool held = pressed_.has_value() && bench_->host.buttonHeld();
    bench_->host.runCycles(1);
    recording_.addCycle(held);
    collectLog();
}

void BenchSession::clockTick() {
    std::lock_guard lock(mutex_);
    if (pressed_ && pressedBy_ && std::chrono::steady_clock::now() - pages_.at(*pressedBy_) > kPageSilence) {
        releaseHold("the page that held the mouse button stopped answering: released");
    }
    if (paused_) return;
    for (int i = 0; i < speed_; ++i) runCycle();
    changed();
}

void BenchSession::step(int cycles) {
    if (cycles < 1 || cycles > kMostCycles) throw RequestError("expected a number of cycles from 1 to " + std::to_string(kMostCycles));
    while (cycles > 0) {
        {
            std::lock_guard lock(mutex_);
            for (const int end = std::max(cycles - kCyclesPerSlice, 0); cycles > end; --cycles) runCycle();
            changed();
        }
        // A pause between two slices, in which the clock and the other requests take their turn.
        if (cycles > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void BenchSession::pause(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    changed();
}

void BenchSession::setSpeed(int cyclesPerTick) {
    if (cyclesPerTick < 1 || cyclesPerTick > kMostSpeed) throw RequestError("expected a speed from 1 to " + std::to_string(kMostSpeed));
    std::lock_guard lock(mutex_);
    speed_ = cyclesPerTick;
    changed();
}

void BenchSession::setModel(bool on) {
    std::lock_guard lock(mutex_);
    model_ = on;
    bench_->model.setRunning(on);
    record(on ? "model on" : "model off");
    log("bench", on ? "the aircraft model answers the key events" : "the aircraft model is off");
    changed();
}

void BenchSession::window(const std::string& action, std::uint32_t id) {
    std::lock_guard lock(mutex_);
    PanelHost& host = bench_->host;
    if (action == "open") host.openWindow(id);
    else if (action == "close") host.closeWindow(id);
    else if (action == "toggle") host.toggleWindow(id);
    else throw RequestError("expected open, close or toggle, found \"" + action + "\"");
    windowCallsLogged_ = host.windowCalls().size();
    record("window " + action + " " + std::to_string(id));
    log("bench", "window " + action + " " + std::to_string(id) + " by the user");
    changed();
}

void BenchSession::setVariable(const std::string& variable, const std::string& value) {
    if (variable.size() > kLongestName || value.size() > kLongestName) throw RequestError("the variable or value is too long");
    const std::uint32_t token = readHostVariable(variable);
    const VariableValue parsed = readVariableValue(token, value);
    std::lock_guard lock(mutex_);
    parsed.applyTo(bench_->host.variables());
    const auto* info = findHostVariable(token);
    const std::string name = info != nullptr ? std::string(info->name()) : hex(token);
    record("set " + name + " " + value);
    log("bench", "set " + name + " " + value);
    changed();
}

void BenchSession::setNamed(const std::string& name, const std::string& value) {
    const bool wellFormed = !name.empty() && name.size() <= kLongestName && !std::strchr("=~,()", name[0]) &&
                            std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == ':'; });
    if (!wellFormed) throw RequestError("a named variable's name is letters, digits, '_', '.' and ':', at most 64");
    const auto number = readReal(value);
    if (!number) throw RequestError("expected a number, found \"" + value.substr(0, kLongestName) + "\"");
    std::lock_guard lock(mutex_);
    if (bench_->host.namedVariableId(name) < 0) {
        if (pageNamedVariables_ == kMostPageNamedVariables) {
            throw RequestError("the page has made " + std::to_string(kMostPageNamedVariables) + " named variables, the most it may");
        }
        ++pageNamedVariables_;
    }
    bench_->host.setNamedVariable(name, *number);
    record("named " + name + " = " + exactNumber(*number));
    log("bench", "named " + name + " = " + exactNumber(*number));
    changed();
}

void BenchSession::setGpsField(const std::string& type, const std::string& offsetText, const std::string& value) {
    const std::size_t width = type == "u32" ? 4 : type == "f64" ? 8 : 0;
    if (width == 0) throw RequestError("expected u32 or f64, found \"" + type.substr(0, kLongestName) + "\"");
    const auto offset = readWholeNumber(offsetText);
    if (!offset || *offset < 0 || static_cast<std::size_t>(*offset) + width > kGpsRecordSize) {
        throw RequestError("expected an offset inside the " + std::to_string(kGpsRecordSize) + "-byte GPS data record");
    }
    unsigned char bytes[8];
    std::string written;  // as the scenario's gps command reads it back
    if (width == 4) {
        const auto number = readWholeNumber(value);
        if (!number || *number < 0) throw RequestError("expected a whole number from 0 to 0xFFFFFFFF");
        const auto bits = static_cast<std::uint32_t>(*number);
        std::memcpy(bytes, &bits, width);
        written = std::to_string(bits);
    } else {
        const auto number = readReal(value);
        if (!number) throw RequestError("expected a number");
        std::memcpy(bytes, &*number, width);
        written = exactNumber(*number);
    }
    std::lock_guard lock(mutex_);
    std::memcpy(bench_->host.gpsRecord() + *offset, bytes, width);
    record("gps " + type + " " + std::to_string(*offset) + " " + written);
    log("bench", "gps " + type + " " + std::to_string(*offset) + " = " + written);
    changed();
}

const render::WindowLayout& BenchSession::layoutOf(const std::string& section) const {
    for (const auto& layout : bench_->windows) {
        if (layout.window->section == section) return layout;
    }
    throw RequestError("there is no window " + section.substr(0, kLongestName));
}

bool BenchSession::isOpen(const render::PanelWindow& window) const {
    const auto id = windowId(window);
    return !id || bench_->host.openWindows().contains(*id);
}

std::optional<BenchSession::PlacedAt> BenchSession::gaugeAt(const std::string& section, int x, int y) const {
    const auto& gauges = layoutOf(section).gauges;
    // The gauge drawn last lies on top; the mouse passes through a gauge with no area there, as
    // through the window sequences' invisible gauges.
    for (auto placed = gauges.rbegin(); placed != gauges.rend(); ++placed) {
        if (placed->gauge == nullptr || x < placed->x || y < placed->y || x >= placed->x + placed->width ||
            y >= placed->y + placed->height) {
            continue;
        }
        const PlacedAt at{&*placed, toGauge(x, placed->x, placed->width, placed->gauge->width()),
                          toGauge(y, placed->y, placed->height, placed->gauge->height())};
        const MouseMap& areas = placed->gauge->mouseMap();
        if (areas.childAt(at.x, at.y) != nullptr || areas.tooltipAt(at.x, at.y)) return at;
    }
    return std::nullopt;
}

void BenchSession::mouse(const std::string& section, const std::string& action, int x, int y, std::optional<std::uint64_t> page) {
    std::lock_guard lock(mutex_);
    PanelHost& host = bench_->host;
    if (action == "press") {
        if (!isOpen(*layoutOf(section).window)) throw RequestError("the window " + section + " is closed");
        if (page && !pages_.contains(*page)) throw RequestError("that page's stream has ended");
        if (page) pages_[*page] = std::chrono::steady_clock::now();
        if (pressed_) {
            host.release();
            record("release");
        }
        pressed_ = gaugeAt(section, x, y);
        pressedBy_ = page;
        if (!pressed_) return;
        auto& gauge = const_cast<GaugeInstance&>(*pressed_->placed->gauge);
        host.press(gauge, pressed_->x, pressed_->y);
        record("press " + gauge.alias() + " " + std::to_string(pressed_->x) + " " + std::to_string(pressed_->y));
    } else if (action == "move") {
        if (!pressed_ || !host.buttonHeld()) return;
        const auto& placed = *pressed_->placed;
        const int gx = toGauge(x, placed.x, placed.width, placed.gauge->width());
        const int gy = toGauge(y, placed.y, placed.height, placed.gauge->height());
        if (gx == pressed_->x && gy == pressed_->y) return;
        pressed_->x = gx;
        pressed_->y = gy;
        host.moveTo(gx, gy);
        record("move " + std::to_string(gx) + " " + std::to_string(gy));
    } else if (action == "release") {
        if (!pressed_) return;
        releaseHold("");
    } else {
        throw RequestError("expected press, move or release, found \"" + action.substr(0, kLongestName) + "\"");
    }
    collectLog();
    changed();
}

nlohmann::json BenchSession::hover(const std::string& section, int x, int y) {
    std::lock_guard lock(mutex_);
    const auto at = gaugeAt(section, x, y);
    if (!at) return {{"gauge", nullptr}};
    const GaugeInstance& gauge = *at->placed->gauge;
    nlohmann::json answer{{"gauge", at->placed->name}, {"alias", gauge.alias()}, {"x", at->x}, {"y", at->y},
                          {"cursor", gauge.mouseMap().cursorAt(at->x, at->y)}, {"cursorName", cursorName(gauge.mouseMap().cursorAt(at->x, at->y))}};
    if (const auto tooltip = gauge.mouseMap().tooltipAt(at->x, at->y)) {
        answer["tooltip"] = {{"id", tooltip->id}, {"name", tooltipName(tooltip->id)}, {"text", tooltip->text}};
    }
    return answer;
}

void BenchSession::redraw() {
    if (drawnChanges_ == changes_) return;
    drawnChanges_ = changes_;
    for (const auto& layout : bench_->windows) {
        if (!isOpen(*layout.window)) continue;
        const std::string& section = layout.window->section;
        auto canvas = bench_->canvases.find(section);
        if (canvas == bench_->canvases.end()) {
            canvas = bench_->canvases.emplace(section, render::windowCanvas(layout, *renderer_, bench_->pictures)).first;
        }
        const bool redrawn = !canvas->second.update(bench_->host.activeSelection()).empty();
        const render::Image& image = canvas->second.image();
        std::lock_guard frames(framesMutex_);
        if (!redrawn && frames_.find(section) != nullptr) continue;
        std::string rgba(reinterpret_cast<const char*>(image.pixels().data()), image.pixels().size() * sizeof(render::Rgba));
        frames_.update(section, image.width(), image.height(), std::move(rgba));
    }
    {
        std::lock_guard frames(framesMutex_);
        ++framesPublished_;
    }
    framesSignal_.notify_all();
}

void BenchSession::drawChanges(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (changedSignal_.wait_for(lock, timeout, [this] { return changes_ != drawnChanges_; })) redraw();
}

void BenchSession::releaseHold(const std::string& why) {
    PanelHost& host = bench_->host;
    pressed_.reset();
    pressedBy_.reset();
    if (host.buttonHeld()) host.release();
    record("release");
    if (!why.empty()) log("bench", why);
    collectLog();
    changed();
}

std::optional<std::uint64_t> BenchSession::openPage() {
    std::lock_guard lock(mutex_);
    if (pages_.size() == kMostPages) return std::nullopt;
    pages_[nextPage_] = std::chrono::steady_clock::now();
    return nextPage_++;
}

void BenchSession::pageAlive(std::uint64_t page) {
    std::lock_guard lock(mutex_);
    const auto heard = pages_.find(page);
    if (heard == pages_.end()) throw RequestError("that page's stream has ended");
    heard->second = std::chrono::steady_clock::now();
}

void BenchSession::closePage(std::uint64_t page) {
    std::lock_guard lock(mutex_);
    pages_.erase(page);
    if (pressed_ && pressedBy_ == page) releaseHold("the page that held the mouse button went away: released");
}

nlohmann::json BenchSession::layoutJson() const {
    nlohmann::json windows = nlohmann::json::array();
    for (const auto& layout : bench_->windows) {
        const auto id = windowId(*layout.window);
        nlohmann::json gauges = nlohmann::json::array();
        for (const auto& placed : layout.gauges) {
            if (placed.gauge == nullptr) continue;
            gauges.push_back({{"name", placed.name}, {"alias", placed.gauge->alias()}, {"x", placed.x}, {"y", placed.y},
                              {"width", placed.width}, {"height", placed.height}, {"gaugeWidth", placed.gauge->width()},
                              {"gaugeHeight", placed.gauge->height()}});
        }
        windows.push_back({{"section", layout.window->section},
                           {"ident", layout.window->ident},
                           {"title", layout.window->title},
                           {"id", id ? nlohmann::json(*id) : nlohmann::json(nullptr)},
                           {"open", isOpen(*layout.window)},
                           {"position", layout.window->position ? nlohmann::json(*layout.window->position) : nlohmann::json(nullptr)},
                           {"width", layout.width},
                           {"height", layout.height},
                           {"gauges", gauges}});
    }
    return windows;
}

nlohmann::json BenchSession::state(std::uint64_t logAfter) {
    std::lock_guard lock(mutex_);
    redraw();
    nlohmann::json windows = layoutJson();
    {
        std::lock_guard frames(framesMutex_);
        for (auto& window : windows) {
            const WindowPixels* pixels = frames_.find(window["section"]);
            window["version"] = pixels != nullptr ? pixels->version : 0;
        }
    }
    nlohmann::json log = nlohmann::json::array();
    for (const auto& entry : log_) {
        if (entry.id > logAfter) log.push_back({{"id", entry.id}, {"tick", entry.tick}, {"kind", entry.kind}, {"text", entry.text}});
    }
    return {{"tick", bench_->host.tick()}, {"paused", paused_}, {"speed", speed_}, {"model", model_},
            {"held", bench_->host.buttonHeld()}, {"config", configFile_.filename().string()}, {"windows", windows}, {"log", log}};
}

std::string BenchSession::pageUpdate(PageView& view, std::chrono::milliseconds timeout) {
    {
        std::unique_lock frames(framesMutex_);
        const auto seen = framesPublished_;
        framesSignal_.wait_for(frames, timeout, [&] { return framesPublished_ != seen; });
    }
    std::string messages;
    std::vector<std::string> open;
    {
        std::lock_guard lock(mutex_);
        if (view.layout != layoutVersion_) {
            view.layout = layoutVersion_;
            view.versions.clear();
            messages += streamMessage(nlohmann::json{{"kind", "layout"}, {"config", configFile_.filename().string()}, {"windows", layoutJson()}}.dump(), "");
        }
        nlohmann::json log = nlohmann::json::array();
        for (const auto& entry : log_) {
            if (entry.id > view.logAfter) log.push_back({{"id", entry.id}, {"tick", entry.tick}, {"kind", entry.kind}, {"text", entry.text}});
        }
        if (!log_.empty()) view.logAfter = log_.back().id;
        nlohmann::json openWindows = nlohmann::json::object();
        for (const auto& layout : bench_->windows) {
            const bool isShown = isOpen(*layout.window);
            openWindows[layout.window->section] = isShown;
            if (isShown) open.push_back(layout.window->section);
        }
        std::string state = nlohmann::json{{"kind", "state"}, {"tick", bench_->host.tick()}, {"paused", paused_}, {"speed", speed_},
                                           {"model", model_}, {"held", pressed_.has_value() && bench_->host.buttonHeld()},
                                           {"heldBy", pressedBy_ ? nlohmann::json(*pressedBy_) : nlohmann::json(nullptr)},
                                           {"heldGauge", pressed_ ? nlohmann::json(pressed_->placed->name) : nlohmann::json(nullptr)},
                                           {"open", openWindows}}.dump();
        if (state != view.state || !log.empty()) {
            view.state = state;
            auto message = nlohmann::json::parse(state);
            message["log"] = std::move(log);
            messages += streamMessage(message.dump(), "");
        }
    }
    std::lock_guard frames(framesMutex_);
    for (const auto& section : open) {
        const WindowPixels* pixels = frames_.find(section);
        std::uint64_t& sent = view.versions[section];
        if (pixels == nullptr || pixels->version == sent) continue;
        const auto damage = frames_.damageSince(section, sent);
        nlohmann::json rectangles = nlohmann::json::array();
        for (const Damage& each : damage) rectangles.push_back({each.x, each.y, each.width, each.height});
        messages += streamMessage(nlohmann::json{{"kind", "pixels"}, {"window", section}, {"version", pixels->version},
                                                 {"width", pixels->width}, {"height", pixels->height}, {"rectangles", rectangles}}.dump(),
                                  rectanglePixels(*pixels, damage));
        sent = pixels->version;
    }
    return messages;
}

std::optional<WindowPixels> BenchSession::pixels(const std::string& section) {
    std::lock_guard lock(mutex_);
    redraw();
    std::lock_guard frames(framesMutex_);
    const WindowPixels* pixels = frames_.find(section);
    if (pixels == nullptr) return std::nullopt;
    return *pixels;
}

nlohmann::json BenchSession::variables() {
    std::lock_guard lock(mutex_);
    PanelHost& host = bench_->host;
    nlohmann::json hostVariables = nlohmann::json::array();
    for (const auto& info : gaugehost::hostVariables()) {
        const double value = host.variables().value(info.token);
        std::string text, shown, outside;
        if (info.form == VariableForm::Bcd) {
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
            text = hex(bits);
            shown = bcdText(info, bits);
            if (!isBcd(bits)) outside = "not BCD";
        } else {
            text = info.form == VariableForm::Real ? exactNumber(value) : std::to_string(static_cast<std::int64_t>(value));
            outside = valueOutside(info, value);
            shown = text;
            if (!outside.empty()) shown += " — " + outside;
            else if (const auto named = std::ranges::find(info.names, static_cast<std::int32_t>(value), &NamedValue::value); named != info.names.end()) {
                shown += " — " + std::string(named->name);
            }
        }
        hostVariables.push_back({{"name", info.name()}, {"value", text}, {"shown", shown}, {"outside", !outside.empty()}});
    }
    nlohmann::json named = nlohmann::json::array();
    for (const auto& name : host.namedVariableNames()) named.push_back({{"name", name}, {"value", exactNumber(*host.namedVariable(name))}});
    // The fields of the GPS data record the gauges read.
    struct GpsField {
        const char* name;
        const char* type;
        std::size_t offset;
    };
    constexpr GpsField kGpsFields[] = {{"record size", "u32", 0},          {"first approach indication", "u32", 0x40},
                                       {"destination active, second approach indication", "u32", 0x44},
                                       {"third approach indication", "u32", 0x48}, {"distance to destination (m)", "f64", 0x80}};
    nlohmann::json gps = nlohmann::json::array();
    for (const auto& field : kGpsFields) {
        std::string value;
        if (std::strcmp(field.type, "u32") == 0) {
            std::uint32_t bits;
            std::memcpy(&bits, host.gpsRecord() + field.offset, sizeof bits);
            value = std::to_string(bits);
        } else {
            double number;
            std::memcpy(&number, host.gpsRecord() + field.offset, sizeof number);
            value = exactNumber(number);
        }
        gps.push_back({{"name", field.name}, {"type", field.type}, {"offset", field.offset}, {"value", value}});
    }
    return {{"host", hostVariables}, {"named", named}, {"gps", gps}};
}

nlohmann::json BenchSession::variableDescriptions() {
    nlohmann::json hostVariables = nlohmann::json::array();
    for (const auto& info : gaugehost::hostVariables()) {
        nlohmann::json described{{"name", info.name()}, {"token", hex(info.token)}, {"form", formName(info.form)},
                                 {"unit", info.unit}, {"role", info.role}};
        if (!info.names.empty()) {
            described["names"] = nlohmann::json::array();
            for (const NamedValue& named : info.names) described["names"].push_back({{"value", named.value}, {"name", named.name}});
        }
        if (info.range) described["range"] = {{"lowest", info.range->lowest}, {"highest", info.range->highest}};
        hostVariables.push_back(std::move(described));
    }
    return {{"host", hostVariables}};
}

std::string BenchSession::scenario() {
    std::lock_guard lock(mutex_);
    RecordedStart start{.recordedBy = "gaugehost serve on " + configFile_.filename().string(), .model = modelAtLoad_,
                        .gpsRecordSize = kGpsRecordSize, .openWindows = {}};
    for (const auto& window : config_.windows) {
        const auto id = windowId(window);
        if (id && visibleAtStart(window)) start.openWindows.push_back(*id);
    }
    return writeScenario(start, ModuleFolders{running_}, panelGauges(), recording_, bench_->host);
}

}  // namespace gaugehost::serve
