/*
 * The session behind the live bench loads the panel's modules from a copy into a fresh host, lays
 * out the configured windows, and keeps a recording of each step the user takes, so that a reload
 * of changed modules can replay it on the new copy. The request methods lock mutex_, change the
 * host, record the step, and call changed() so that waiting streams learn of a new drawing.
 * clockTick runs speed_ cycles per tick, and step runs long counts in slices with the lock let go
 * between them. Key events and window calls reach the log through collectLog, whose counters make
 * sure each one is logged only once.
 */
#include "serve/bench_session.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>

#include "runtime/frame_names.h"
#include "runtime/value_text.h"

namespace gaugehost::serve {
namespace {

// Caps how much of a name taken from a request is echoed back in an error message.
constexpr std::size_t kLongestName = 64;

// A window opens at load only when its configuration carries the key "visible" with exactly the
// text "1"; any other value, or no such key, leaves it closed.
bool visibleAtStart(const panel::PanelWindow& window) {
    return std::ranges::any_of(window.otherKeys, [](const auto& key) { return key.first == "visible" && key.second == "1"; });
}

// A window point to the gauge's background pixels.
int toGauge(int at, int place, int placeSize, int gaugeSize) {
    // Scales the offset inside the placement to the gauge's own size, for example at 150, place
    // 100, placeSize 200, gaugeSize 400 gives floor(50 * 400 / 200) = 100; floor makes a point
    // just left of the placement -1 rather than 0, and the max guards a zero-sized placement
    // against dividing by zero.
    return static_cast<int>(std::floor(static_cast<double>(at - place) * gaugeSize / std::max(placeSize, 1)));
}

// True when the mouse area under the gauge point carries the repeat flag; pressOn then treats the
// press as a click until the page says the button is held.
bool repeats(const GaugeInstance& gauge, int x, int y) {
    const ResolvedArea* child = gauge.mouseMap().childAt(x, y);
    return child != nullptr && (child->area->mouseFlags & gauge::mouse_flag::kRepeat) != 0;
}

}  // namespace

PanelHost& BenchSession::host() { return bench_->host; }

// Gathers the gauges of every laid-out window in window order, skipping placements with no gauge;
// replay's alias map, the baseline and the scenario all read this list.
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
      config_(panel::readPanelConfig(configFile_)),
      copies_(moduleFolders_),
      model_(model) {
    renderer_.emplace();
    watch_ = watchModules(moduleFolders_);  // before the copies are made: a change while they are is seen
    // Seeds the last file times so that the first look in reloadChangedModules has something to
    // compare against.
    lastSeenTimes_ = moduleFileTimes();
    // The first load has no steps to replay; if it fails, the user text becomes a HostError, and
    // the copy is marked as running only once it has loaded.
    const auto copy = copies_.make();
    std::string why;
    if (!loadAndReplay(copy, {}, why)) throw HostError(why);
    copies_.runs(copy);
}

// Resetting bench_ in the body makes the host and its gauges go before any member is destroyed.
BenchSession::~BenchSession() { bench_.reset(); }

void BenchSession::setLoadCheck(std::function<void(const std::filesystem::path&)> check) {
    std::lock_guard lock(mutex_);
    loadCheck_ = std::move(check);
}

// Maps each module file found to its write time and size; a module whose file cannot be found is
// skipped, and a size that cannot be read is stored as 0.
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

// Bumps the change count and wakes every thread waiting on changedSignal_.
void BenchSession::changed() {
    ++changes_;
    changedSignal_.notify_all();
}

// Tears down the running bench first, then clears the hold, the baseline, the log counters and the
// frames, and bumps layoutVersion_. If anything below throws, bench_ stays empty, and
// loadAndReplay catches the error.
void BenchSession::load(const std::filesystem::path& modules) {
    bench_.reset();  // one host is active at a time: the old one goes first
    held_.reset();
    baseline_.reset();
    keysLogged_ = windowCallsLogged_ = 0;
    pageNamedVariables_ = 0;
    ++layoutVersion_;
    frames_.clear();
    changed();
    auto bench = std::make_unique<Bench>();
    PanelHost& host = bench->host;
    // The load check runs before the module folder is added, so a check that throws stops the load
    // before the host reads any module.
    if (loadCheck_) loadCheck_(modules);
    host.addModuleFolder(modules);
    host.provideGpsRecord(kGpsRecordSize);
    applyGps(host, recorded::Gps{false, 0, static_cast<double>(kGpsRecordSize)});
    // Named-variable writes are logged only outside a replay, because replayed writes are the
    // session's past.
    host.setNamedVariableWriteReaction([this](const std::string& name, double value) {
        if (!replaying_) log("named", name + " = " + exactNumber(value));
    });
    bench->model.setRunning(model_);
    // The model's state at load is what sessionScenario writes as the scenario's start.
    modelAtLoad_ = model_;
    for (const auto& window : config_.windows) {
        if (window.id && visibleAtStart(window)) host.openWindow(*window.id);
    }
    windowCallsLogged_ = host.windowCalls().size();  // the bench's own, not the gauges'

    // The layout is built after the visible windows are opened, on the same host and
    // configuration.
    bench->layout = std::make_unique<panel::PanelLayout>(host, ModuleFolders{modules}, config_);
    for (const auto& window : config_.windows) bench->windows.push_back(bench->layout->layOut(window));
    // bench_ is set only once every window is laid out; the warnings are logged after it, so log()
    // stamps them with this host's tick.
    bench_ = std::move(bench);
    for (const auto& warning : bench_->layout->warnings()) log("bench", "warning: " + warning, true);
}

// Gauges are looked up by alias; a recorded alias that this panel lacks throws a HostError, which
// loadAndReplay turns into a fresh start.
void BenchSession::replay(const std::vector<RecordedStep>& steps) {
    PanelHost& host = bench_->host;
    std::map<std::string, GaugeInstance*> gauges;
    for (const GaugeInstance* gauge : panelGauges()) gauges[gauge->alias()] = const_cast<GaugeInstance*>(gauge);
    const auto gauge = [&](const std::string& alias) -> GaugeInstance& {
        const auto found = gauges.find(alias);
        if (found == gauges.end()) throw HostError("the panel has no gauge " + alias + " now");
        return *found->second;
    };
    // While replaying_ is set, named-variable writes from the replayed steps stay out of the log.
    replaying_ = true;
    try {
        for (const RecordedStep& step : steps) {
            std::visit(
                [&](const auto& each) {
                    using Step = std::decay_t<decltype(each)>;
                    if constexpr (std::is_same_v<Step, recorded::SetVariable>) readVariableValue(each.token, each.value).applyTo(host.variables());
                    else if constexpr (std::is_same_v<Step, recorded::Named>) host.setNamedVariable(each.name, each.value);
                    else if constexpr (std::is_same_v<Step, recorded::Gps>) applyGps(host, each);
                    else if constexpr (std::is_same_v<Step, recorded::Window>) {
                        if (each.call == WindowCall::Open) host.openWindow(each.id);
                        else if (each.call == WindowCall::Close) host.closeWindow(each.id);
                        else host.toggleWindow(each.id);
                    } else if constexpr (std::is_same_v<Step, recorded::Model>) bench_->model.setRunning(each.on);
                    else if constexpr (std::is_same_v<Step, recorded::Failure>) each.failed ? host.fail(each.key) : host.repair(each.key);
                    else if constexpr (std::is_same_v<Step, recorded::Click>) {
                        host.press(gauge(each.alias), each.x, each.y);
                        host.release();
                    } else if constexpr (std::is_same_v<Step, recorded::Press>) host.press(gauge(each.alias), each.x, each.y);
                    else if constexpr (std::is_same_v<Step, recorded::Move>) host.moveTo(each.x, each.y);
                    else if constexpr (std::is_same_v<Step, recorded::Release>) host.release();
                    else {
                        // Until a baseline exists, cycles run one at a time with takeBaseline
                        // after each; after that the rest run at once. For example, a count of 5
                        // with no baseline runs 1, takes the baseline, then runs the remaining 4.
                        for (int cycle = 0; cycle < each.count; ++cycle) {
                            // One at a time while the baseline needs them so.
                            if (baseline_) {
                                host.runCycles(each.count - cycle);
                                break;
                            }
                            host.runCycles(1);
                            takeBaseline();
                        }
                    }
                },
                step);
            // A step is added back to the recording only after it has run, so the rebuilt
            // recording holds exactly what was replayed; a step that throws is left out.
            recording_.add(step);
        }
    } catch (...) {
        // Clears the flag before rethrowing, so the log works again after a failed replay.
        replaying_ = false;
        throw;
    }
    replaying_ = false;
    if (host.buttonHeld()) {  // a hold in the recording ends with it
        host.release();
        // Recorded as well, so the recording also ends with the button released.
        recording_.add(recorded::Release{});
    }
    // What the replay sent is the session's past, not news for the log.
    keysLogged_ = host.keyEvents().sent();
    windowCallsLogged_ = host.windowCalls().size();
}

bool BenchSession::loadAndReplay(const std::filesystem::path& copy, const std::vector<RecordedStep>& steps, std::string& why) {
    // The recording is cleared here; replay rebuilds it step by step.
    recording_ = {};
    // A session about to be replayed resumes: what its gauges write as they are made again is its
    // past, as the replay's own steps are, not news for the log.
    replaying_ = !steps.empty();
    try {
        load(copy);
    } catch (const std::exception& error) {
        replaying_ = false;
        // why is filled in only when the load itself fails.
        why = copies_.userText(copy, error.what());
        return false;
    }
    replaying_ = false;
    // A timeline that is open is played on each fresh load, before any replay.
    if (timeline_) playTimeline();
    if (steps.empty()) {
        collectLog();  // what the gauges sent as they were made
        return true;
    }
    try {
        replay(steps);
        return true;
    } catch (const std::exception& error) {
        // The modules load, but the session cannot be replayed on them (a gauge it clicked is gone):
        // they start afresh, and the user is told.
        const std::string replayed = copies_.userText(copy, error.what());
        // This call passes no steps, so it never reaches replay again and recurses at most once;
        // it returns false only when the load itself fails a second time.
        if (!loadAndReplay(copy, {}, why)) return false;
        log("bench", "the session could not be replayed on the modules (" + replayed + "): they started afresh", true);
        return true;
    }
}

// watchMutex_ guards the watcher and the pending set; mutex_ is taken only once a reload is due.
// For example: a look with events returns false; a later look with no events but a new size
// returns false; a look with neither reloads.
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
    // The pending file names are joined with ", " for the log messages.
    for (const auto& file : pendingChanges_) names += (names.empty() ? "" : ", ") + changeName(file);
    pendingChanges_.clear();
    std::lock_guard lock(mutex_);
    reload(names);
    return true;
}

// The reload as one transaction: the new copy is made whole before anything is switched, the
// session is replayed on it, and the copy that ran before is removed only once the new one runs.
// What fails leaves the modules that ran running, the session replayed on them, and says why.
void BenchSession::reload(const std::string& names) {
    // A failure is stored in reloadFailure_, printed to the terminal, and announced to the
    // streams.
    const auto fail = [&](const std::string& what) {
        reloadFailure_ = what;
        log("bench", what, true);
        changed();
    };
    std::filesystem::path copy;
    try {
        // If the copy cannot be made, nothing has been switched yet, so the running bench goes on
        // untouched.
        copy = copies_.make();
    } catch (const std::exception& error) {
        return fail(names + " changed and could not be loaded: " + error.what() + "; the modules loaded last run on as they were; the next change is tried");
    }
    // The steps are copied out before loadAndReplay, because it clears recording_.
    const auto steps = recording_.steps();
    std::string why;
    if (loadAndReplay(copy, steps, why)) {
        copies_.runs(copy);
        reloadFailure_.clear();
        log("bench", names + " changed: the panel was reloaded and the session replayed on the new modules", true);
        changed();
        return;
    }
    // The new copy is discarded, and the session is replayed on the copy that ran before.
    copies_.discard(copy);
    std::string again;
    if (loadAndReplay(copies_.running(), steps, again)) {
        return fail(names + " changed and could not be loaded: " + why + "; the modules loaded last run again, the session replayed on them; the next change is tried");
    }
    // Not even the modules that ran load again: the bench runs on with no panel until a change loads.
    recording_ = {};
    // bench_ becomes an empty Bench with no windows, so later requests still find a host.
    bench_ = std::make_unique<Bench>();
    fail(names + " changed and could not be loaded: " + why + "; the modules loaded last could not be loaded again either (" + again +
         "): no panel runs until the next change loads");
}

// Reloads the running copy with no steps, so every gauge is made anew and the recording is
// cleared; if that load fails, the bench runs with no panel.
void BenchSession::startAfresh() {
    std::lock_guard lock(mutex_);
    std::string why;
    if (!loadAndReplay(copies_.running(), {}, why)) {
        bench_ = std::make_unique<Bench>();
        reloadFailure_ = "the modules could not be loaded again (" + why + "): no panel runs until the next change loads";
        log("bench", reloadFailure_, true);
    } else {
        log("bench", "started afresh: every gauge made anew, the modules' data and the recording started afresh");
    }
    changed();
}

void BenchSession::log(std::string kind, std::string text, bool terminal) {
    if (terminal) std::cerr << "gaugehost serve: " << text << std::endl;
    // Entries outside a bench get tick 0; ids keep rising, and only the newest kMostLogEntries are
    // kept, the oldest being dropped first.
    log_.push_back({.id = nextLogId_++, .tick = bench_ ? bench_->host.tick() : 0, .kind = std::move(kind), .text = std::move(text)});
    if (log_.size() > kMostLogEntries) log_.pop_front();
}

void BenchSession::collectLog() {
    const PanelHost& host = bench_->host;
    // Takes only the key events sent since the last collection; events the host no longer keeps
    // are reported as a count.
    const KeyEventsSince keys = host.keyEvents().since(keysLogged_);
    keysLogged_ = host.keyEvents().sent();
    if (keys.missed > 0) log("key", std::to_string(keys.missed) + " key events no longer kept");
    for (const KeyEventRun& run : keys.runs) log("key", keyEventRunText(run));
    // Window calls are logged from the first one not yet logged, each exactly once, with the
    // refused ones marked.
    for (; windowCallsLogged_ < host.windowCalls().size(); ++windowCallsLogged_) {
        const auto& call = host.windowCalls()[windowCallsLogged_];
        const char* name = call.call == WindowCall::Toggle ? "toggle" : call.call == WindowCall::Open ? "open" : "close";
        log("window", std::string(name) + " " + std::to_string(call.window) + (call.result ? "" : " (refused)"));
    }
}

void BenchSession::record(RecordedStep step) {
    // When recording_.add reports the recording full, the log says so.
    if (recording_.add(std::move(step))) log("bench", "the recording is full: later steps are not saved as scenario");
}

void BenchSession::runCycle() {
    PanelHost& host = bench_->host;
    // Before the cycle: the button held now is held through it.
    const bool held = held_.has_value() && host.buttonHeld();
    host.runCycles(1);
    takeBaseline();
    // The first cycle after a press stamps when the click reached the panel.
    if (clickTimes_ && !clickTimes_->cycled) clickTimes_->cycled = std::chrono::steady_clock::now();
    recording_.addCycle(held);
    collectLog();
}

void BenchSession::clockTick() {
    std::lock_guard lock(mutex_);
    // A hold whose page has not been heard from for longer than kPageSilence is released, even
    // while paused.
    if (held_ && held_->page && std::chrono::steady_clock::now() - pages_.at(*held_->page) > kPageSilence) {
        releaseHold("the page that held the mouse button stopped answering: released");
    }
    // A paused tick runs no cycle and announces no change.
    if (paused_) return;
    for (int i = 0; i < speed_; ++i) runCycle();
    changed();
}

void BenchSession::step(int cycles) {
    // The count must be from 1 to kMostCycles, and only one step may run at a time; exchange sets
    // the flag and reports whether it was already set.
    if (cycles < 1 || cycles > kMostCycles) throw RequestError("expected a number of cycles from 1 to " + std::to_string(kMostCycles));
    if (stepping_.exchange(true)) throw BusyError("a step is running: steps run one at a time; ask again once it has ended");
    // The guard clears stepping_ on every exit, whether by return or by a throw.
    struct Done {
        std::atomic<bool>& stepping;
        ~Done() { stepping = false; }
    } done{stepping_};
    while (cycles > 0) {
        {
            std::lock_guard lock(mutex_);
            // Each slice runs up to kCyclesPerSlice cycles under the lock; with a slice of 100,
            // for example, 250 cycles run as 100, 100 and 50.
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
    // The speed must be from 1 to kMostSpeed cycles per tick.
    if (cyclesPerTick < 1 || cyclesPerTick > kMostSpeed) throw RequestError("expected a speed from 1 to " + std::to_string(kMostSpeed));
    std::lock_guard lock(mutex_);
    speed_ = cyclesPerTick;
    changed();
}

void BenchSession::setModel(bool on) {
    std::lock_guard lock(mutex_);
    // model_ is kept so that the next load starts the model in the same state.
    model_ = on;
    bench_->model.setRunning(on);
    record(recorded::Model{on});
    log("bench", on ? "the aircraft model answers the key events" : "the aircraft model is off");
    changed();
}

void BenchSession::window(const std::string& action, std::uint32_t id) {
    std::lock_guard lock(mutex_);
    PanelHost& host = bench_->host;
    // The action is checked before any window call is made.
    if (action != "open" && action != "close" && action != "toggle") {
        throw RequestError("expected open, close or toggle, found \"" + action.substr(0, kLongestName) + "\"");
    }
    const WindowCall call = action == "open" ? WindowCall::Open : action == "close" ? WindowCall::Close : WindowCall::Toggle;
    if (call == WindowCall::Open) host.openWindow(id);
    else if (call == WindowCall::Close) host.closeWindow(id);
    else host.toggleWindow(id);
    // The counter is moved past this call so that collectLog does not log it again; the line below
    // logs it as the user's.
    windowCallsLogged_ = host.windowCalls().size();
    record(recorded::Window{call, id});
    log("bench", "window " + action + " " + std::to_string(id) + " by the user");
    changed();
}

// Returns the first layout whose section matches; otherwise it throws, naming at most kLongestName
// characters of the section.
const panel::WindowLayout& BenchSession::layoutOf(const std::string& section) const {
    for (const auto& layout : bench_->windows) {
        if (layout.window->section == section) return layout;
    }
    throw RequestError("there is no window " + section.substr(0, kLongestName));
}

// A window with no id counts as open.
bool BenchSession::isOpen(const panel::PanelWindow& window) const { return !window.id || bench_->host.openWindows().contains(*window.id); }

// The point is scaled into the gauge under it; that gauge is hit only if a mouse area or a tooltip
// lies at the scaled point.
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

// A branch with nothing to do returns before mouseDone, so no change is announced; a press is
// refused on a closed window.
void BenchSession::mouse(const std::string& section, const std::string& action, int x, int y, std::optional<std::uint64_t> page) {
    std::lock_guard lock(mutex_);
    if (action == "press") {
        if (!isOpen(*layoutOf(section).window)) throw RequestError("the window " + section + " is closed");
        if (!pressOn(gaugeAt(section, x, y), page)) return;
    } else if (action == "move") {
        if (!held_) return;
        const auto& placed = *held_->at.placed;
        if (!moveHeldTo(toGauge(x, placed.x, placed.width, placed.gauge->width()), toGauge(y, placed.y, placed.height, placed.gauge->height()))) {
            return;
        }
    } else if (action == "hold") {
        if (!holdOn(page)) return;
    } else if (action == "release") {
        if (!held_) return;
        releaseHold("");
    } else {
        throw RequestError("expected press, hold, move or release, found \"" + action.substr(0, kLongestName) + "\"");
    }
    mouseDone(action == "press");
}

bool BenchSession::pressOn(const std::optional<PlacedAt>& at, std::optional<std::uint64_t> page) {
    // A press from a page needs that page's stream to be live, and it refreshes the page's last
    // sign of life.
    if (page && !pages_.contains(*page)) throw RequestError("that page's stream has ended");
    if (page) pages_[*page] = std::chrono::steady_clock::now();
    // An earlier hold is released first; a press on no gauge stops there and returns false.
    if (held_) releaseHold("");
    if (!at) return false;
    PanelHost& host = bench_->host;
    auto& gauge = const_cast<GaugeInstance&>(*at->placed->gauge);
    // held_ is set before the press, so the state stays known whichever way the press goes.
    held_ = Held{*at, page, false};
    host.press(gauge, at->x, at->y);
    if (repeats(gauge, at->x, at->y)) {
        // One click until whoever holds the button says it is held: the button is let go at once,
        // so that no cycle repeats it meanwhile.
        host.release();
        held_->stillAClick = true;
        record(recorded::Click{gauge.alias(), at->x, at->y});
    } else {
        record(recorded::Press{gauge.alias(), at->x, at->y});
    }
    return true;
}

bool BenchSession::holdOn(std::optional<std::uint64_t> page) {
    // Only a press that is still a click, and only from the same page that made it, can become a
    // hold.
    if (!held_ || !held_->stillAClick || held_->page != page) return false;
    // Pressed again now, and repeated once a cycle from the next on while held.
    held_->stillAClick = false;
    auto& gauge = const_cast<GaugeInstance&>(*held_->at.placed->gauge);
    bench_->host.press(gauge, held_->at.x, held_->at.y);
    record(recorded::Press{gauge.alias(), held_->at.x, held_->at.y});
    return true;
}

bool BenchSession::moveHeldTo(int x, int y) {
    // A move that does not change the gauge point, or that comes with no button held, is ignored
    // and not recorded.
    if (!held_ || !bench_->host.buttonHeld() || (x == held_->at.x && y == held_->at.y)) return false;
    held_->at.x = x;
    held_->at.y = y;
    bench_->host.moveTo(x, y);
    record(recorded::Move{x, y});
    return true;
}

void BenchSession::mouseDone(bool pressed) {
    // Each press restarts the click timing; its later stamps stay empty until they happen.
    if (pressed) clickTimes_ = ClickTimes{std::chrono::steady_clock::now(), std::nullopt, std::nullopt};
    collectLog();
    changed();
}

nlohmann::json BenchSession::hover(const std::string& section, int x, int y) {
    std::lock_guard lock(mutex_);
    const auto at = gaugeAt(section, x, y);
    // When no gauge answers at the point, the reply carries "gauge" as null.
    if (!at) return {{"gauge", nullptr}};
    const GaugeInstance& gauge = *at->placed->gauge;
    nlohmann::json answer{{"gauge", at->placed->name}, {"alias", gauge.alias()}, {"x", at->x}, {"y", at->y},
                          {"cursor", gauge.mouseMap().cursorAt(at->x, at->y)}, {"cursorName", cursorName(gauge.mouseMap().cursorAt(at->x, at->y))}};
    if (const auto tooltip = gauge.mouseMap().tooltipAt(at->x, at->y)) {
        answer["tooltip"] = {{"id", tooltip->id}, {"name", tooltipName(tooltip->id)}, {"text", tooltip->text}};
    }
    return answer;
}

// A press still a click was recorded as one and its button let go already.
void BenchSession::releaseHold(const std::string& why) {
    PanelHost& host = bench_->host;
    // Read before the reset: a click already recorded its release, so no Release step is added for
    // it.
    const bool clicked = held_ && held_->stillAClick;
    held_.reset();
    if (host.buttonHeld()) host.release();
    if (!clicked) record(recorded::Release{});
    if (!why.empty()) log("bench", why);
    collectLog();
    changed();
}

void BenchSession::takeBaseline() {
    // Only the first call takes the baseline; later calls keep it.
    if (!baseline_) baseline_ = expectationBaseline(panelGauges());
}

std::string BenchSession::scenario() {
    std::lock_guard lock(mutex_);
    return sessionScenario();
}

std::string BenchSession::sessionScenario() const {
    // A session that started partway through the timeline cannot be saved, because the scenario
    // would not repeat the steps before it.
    if (timeline_ && timelineAt_ > 0) {
        throw RequestError("the session runs on from step " + std::to_string(timelineAt_) + " of " + timeline_->fileName() +
                           ", which a saved session does not repeat: go to its start or close the timeline to save the session");
    }
    // The start lists the windows visible at load and the model's state at load, matching what
    // load did.
    RecordedStart start{.recordedBy = "gaugehost serve on " + configFile_.filename().string(), .model = modelAtLoad_,
                        .gpsRecordSize = kGpsRecordSize, .openWindows = {}};
    for (const auto& window : config_.windows) {
        if (window.id && visibleAtStart(window)) start.openWindows.push_back(*window.id);
    }
    // The baseline is passed only if one was taken, otherwise null.
    return writeScenario(start, ModuleFolders{copies_.running()}, panelGauges(), recording_, bench_->host,
                         baseline_ ? &*baseline_ : nullptr);
}

}  // namespace gaugehost::serve
