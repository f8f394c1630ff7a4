// serve/: the live bench, `gaugehost serve`: the session (here), its HTTP server and page, the
// private copies of the modules it runs (module_copies) and the watch on the module folders that
// its reload looks through (module_watch). Uses every folder but cli/.
//
// The live bench behind `gaugehost serve`: one panel configuration's windows on a host of their
// own, the aircraft model answering, update cycles run by a clock, the user's mouse and settings
// applied between cycles, everything the gauges produce logged with its tick, and the session's
// steps recorded, so that they can be written out as a scenario and replayed on rebuilt modules.
// Its parts, a file each: the running bench and its reload (bench_session.cpp), the pages'
// pictures and streams (bench_pages.cpp), the inspector's values as JSON (bench_inspector.cpp),
// the failures (bench_failures.cpp) and one gauge looked at alone (bench_gauge.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "aircraft/aircraft_model.h"
#include "loader/module_files.h"
#include "panel/panel_config.h"
#include "panel/panel_drawing.h"
#include "render/gauge_renderer.h"
#include "render/webp_animation.h"  // kRecordedFramesPerSecond
#include "runtime/panel_host.h"
#include "scenario/scenario_player.h"
#include "scenario/scenario_writing.h"
#include "serve/module_copies.h"
#include "serve/module_watch.h"
#include "serve/window_frames.h"

namespace gaugehost::serve {

// What the page sends that the bench cannot follow: answered with 400 and the message.
class RequestError : public HostError {
public:
    using HostError::HostError;
};
// What the bench cannot do now but may later: answered with 409 and the message.
class BusyError : public HostError {
public:
    using HostError::HostError;
};

// The GPS data record the bench provides from the start, with its size field filled, so the
// gauges that read it find a record without a destination.
inline constexpr std::size_t kGpsRecordSize = 512;
inline constexpr int kMostSpeed = 64;     // cycles per clock tick at the highest speed
inline constexpr std::size_t kMostLogEntries = 10000;
// Named variables the page may make beside the modules' own.
inline constexpr std::size_t kMostPageNamedVariables = 64;
// Pages watching at once, each with a stream of its own.
inline constexpr std::size_t kMostPages = 4;
// A long step runs in slices of this many cycles, and every other request is answered between two.
inline constexpr int kCyclesPerSlice = 256;
inline constexpr auto kPageSilence = std::chrono::seconds(2);
// A press on an area that repeats is one click until the page says it has been held this long, by
// its own clock, and repeats once a cycle from then on: a person's ordinary click lasts about 0.1 s,
// a quick one rarely under 0.05 s or a slow one over 0.3 s, so a knob turns one step a click and
// runs only when held on purpose. The page tells, not the bench: a busy machine delays the page's
// messages unevenly, and the bench's own clock would take a slow click's late release for a hold.
inline constexpr auto kRepeatDelay = std::chrono::milliseconds(400);
// A recording holds at most ten minutes of the simulator's time: a longer session is recorded in
// parts from the timeline.
inline constexpr int kMostRecordedCycles = 10 * 60 * render::kRecordedFramesPerSecond;

struct LogEntry {
    std::uint64_t id = 0;
    std::uint32_t tick = 0;
    std::string kind;  // "key", "window", "named", "failure", "bench"
    std::string text;
};

// What one page was sent last: its stream sends it only what changed since.
struct PageView {
    std::uint64_t page = 0;
    std::uint64_t layout = 0;
    std::uint64_t logAfter = 0;
    std::string state;
    std::map<std::string, std::uint64_t> versions;
};

class BenchSession {
public:
    // Lays out every window of the configuration; the aircraft model runs unless `model` is false.
    // Throws HostError when the configuration or a module cannot be read.
    BenchSession(ModuleFolders moduleFolders, std::filesystem::path config, bool model);
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    // One tick of the 18 Hz clock: the speed's cycles unless paused; a hold whose page has gone
    // silent ends first, paused or not.
    void clockTick();
    // A look at the module folders, which the clock takes every tick: reloads the panel once a
    // module file or picture changed and a look finds nothing new since the last (a linker writes
    // in several steps, and a file is loaded only once it holds still); true when it tried. A file
    // that cannot be loaded leaves the modules last loaded running, and the next change is tried.
    bool reloadChangedModules();
    // The running modules loaded again, every gauge made anew, without the session's steps.
    void startAfresh();
    // A check each loading of the modules passes first: a test makes loads fail through it.
    void setLoadCheck(std::function<void(const std::filesystem::path& copy)> check);
    // The folder of the bench's private copies of the modules.
    std::filesystem::path copiesFolder() const { return copies_.folder(); }

    // Waits up to `timeout` for a change, then draws the open windows whose gauges changed.
    void drawChanges(std::chrono::milliseconds timeout);
    // Waits up to `timeout` for the next drawing, then what the page has not been sent: the
    // panel's layout when it changed, the state and log, the changed rectangles of the open windows.
    std::vector<StreamMessage> pageUpdate(PageView& view, std::chrono::milliseconds timeout);
    // Called after each drawing, on the thread that drew, with the session held: it only passes the
    // news on (to each page's stream), so that no thread waits for drawings.
    void setDrawnReaction(std::function<void()> reaction);
    // A page's stream opens and ends; nullopt when kMostPages are watching. A hold the page
    // started ends with its stream.
    std::optional<std::uint64_t> openPage();
    void closePage(std::uint64_t page);
    // The page is there: a page holding the mouse button says so twice a second, and a hold whose
    // page has been silent for kPageSilence ends. Throws RequestError for a page whose stream ended.
    void pageAlive(std::uint64_t page);

    // The page's view: tick, pause and speed, windows with their versions, the log after `logAfter`.
    nlohmann::json state(std::uint64_t logAfter);
    // The id of the log's newest entry, 0 before the first: a page that has seen it asks for the log after it.
    std::uint64_t newestLogId() {
        std::lock_guard lock(mutex_);
        return nextLogId_ - 1;
    }
    // The window's pixels as they stand; nullopt for a window the configuration does not have.
    std::optional<WindowPixels> pixels(const std::string& section);
    // The cursor and tooltip at a window point.
    nlohmann::json hover(const std::string& section, int x, int y);
    // "press", "hold", "move" or "release" at a window point of an open window; `page` is the page
    // whose stream the press lasts no longer than. A press on an area that repeats is one click,
    // recorded as such, until the one who pressed it (the same `page`) says "hold": it is pressed
    // again then and repeats once a cycle until released. "hold" on anything else does nothing.
    void mouse(const std::string& section, const std::string& action, int x, int y, std::optional<std::uint64_t> page = {});
    void pause(bool paused);
    void setSpeed(int cyclesPerTick);
    // Steps run one at a time: another asked for meanwhile is refused with a BusyError.
    void step(int cycles);
    void setModel(bool on);
    void window(const std::string& action, std::uint32_t id);
    // A host variable by name or token, its value in its own form, as a scenario's `set`.
    void setVariable(const std::string& variable, const std::string& value);
    void setNamed(const std::string& name, const std::string& value);
    // A field of the GPS data record: "u32" or "f64" at a byte offset.
    void setGpsField(const std::string& type, const std::string& offset, const std::string& value);
    // Every host variable with its live value (its text, what it holds as shown, and whether it
    // lies outside its range, named values or BCD digits), the named variables and the GPS
    // record's fields.
    nlohmann::json variables();
    // What the page asks once: every host variable's token, form, unit and role, an enumeration's
    // named values, a real value's range.
    static nlohmann::json variableDescriptions();
    // The steps since the panel was (re)loaded as a scenario, with what the gauges show now.
    std::string scenario();

    // The gauge bench (bench_gauge.cpp): one gauge of the panel, by its alias, in any window.
    // Its elements as they stand (kind, picture, look, hidden or failed), its mouse areas with what
    // each sends, what its code was seen to read with each value's default, and the failure keys it
    // carries. Throws RequestError for an alias the panel does not place.
    nlohmann::json gauge(const std::string& alias);
    // The gauge drawn alone at its background size, with the count of changes it was drawn at;
    // nullopt when nothing changed since `since`.
    std::optional<WindowPixels> gaugePixels(const std::string& alias, std::optional<std::uint64_t> since);
    // "press", "hold", "move" or "release" at a background point of the gauge, as on its window, but open or not.
    void gaugeMouse(const std::string& alias, const std::string& action, int x, int y, std::optional<std::uint64_t> page = {});

    // The timeline (bench_timeline.cpp): a scenario played on the panel a step at a time, its
    // `gauge` lines taking the panel's gauges. Moving to a step before the last run starts the
    // modules afresh and runs the steps again from the first: the bench is deterministic, so that
    // moment is the one the steps first came to. Opening or moving pauses the clock; what the user
    // does from that moment on is the session's, until the timeline moves again.
    // Scenarios offered by name, "folder/file.scn": the .scn files of these folders.
    void setScenarioFolders(std::vector<std::filesystem::path> folders);
    nlohmann::json scenarioFiles() const;
    // A scenario by its text (`name` says where it came from), or one of the folder's by file name;
    // throws RequestError with the file, line and column of a line that cannot be read.
    void openTimeline(const std::string& name, std::string_view text);
    void openScenarioFile(const std::string& fileName);
    // The steps run: 0 is before the first; beyond the last, or past an error, it stops there.
    void seekTimeline(std::size_t steps);
    void closeTimeline();
    // The steps with what each came to (for those run), where the timeline stands.
    nlohmann::json timeline();
    // A failed `expect image` of a step run: its "expected" picture, "actual" drawing or "diff", PNG.
    std::string timelinePicture(std::size_t step, const std::string& which);
    // The step's drawing written over its expected picture, which is named; in the build
    // machine's bench only, and only while `setPicturesWritable` (listening on the loopback).
    std::string acceptPicture(std::size_t step);
    void setPicturesWritable(bool writable);

    // The record button (bench_recording.cpp): the session since the panel was loaded, or the
    // timeline's steps `fromStep` to `toStep` (from 1; by default up to where it stands), run as a
    // scenario through the recorder `gaugehost record` uses, so the frames are that command's. A
    // window by its section (the main panel when neither is given) or a gauge by its alias.
    // The run takes the session's place for as long as it lasts, at most kMostRecordedCycles;
    // the session then runs again from where it stood, while the frames are encoded. Throws
    // RequestError for what cannot be recorded and BusyError while a recording is made; the
    // Windows build records nothing.
    struct RecordRequest {
        std::string window, gauge;
        bool captions = false;
        double scale = 1;
        std::optional<std::size_t> fromStep, toStep;
    };
    struct Recording {
        std::string bytes;     // animated WebP
        std::string fileName;  // veskar-<window or gauge>-<date>-<time>.webp
        int frames = 0;
    };
    Recording recordAnimation(const RecordRequest& request);

    // Failures (bench_failures.cpp): every key the panel's gauges list, with its name, what fails,
    // the gauges that carry it and whether it is failed; and failing or repairing one, by name or number.
    nlohmann::json failures();
    void setFailure(const std::string& key, bool failed);

private:
    struct Bench;
    struct PlacedAt {
        const panel::PlacedGauge* placed;
        int x, y;  // background pixels of the gauge
    };
    // The mouse button held on a gauge, by the page that pressed it, if a page did.
    struct Held {
        PlacedAt at;
        std::optional<std::uint64_t> page;
        // On an area that repeats, until "hold": the press is still a click, its button let go.
        bool stillAClick = false;
    };

    void load(const std::filesystem::path& modules);
    // The timeline's steps up to where it stands, on the modules just loaded.
    void playTimeline();
    std::map<std::string, std::filesystem::path> offeredScenarios() const;
    // What a scenario of the timeline (or a recording) runs with, `name` saying where it came from.
    ScenarioOptions scenarioOptions(const std::string& name) const;
    const ImageFailure& failedPicture(std::size_t step) const;
    // `fresh`: the modules start afresh even when the steps could run on from where they stand.
    void runTimelineTo(std::size_t steps, bool fresh);
    // Loads the copy and replays the steps on it; false, with the reason, when it would not.
    bool loadAndReplay(const std::filesystem::path& copy, const std::vector<RecordedStep>& steps, std::string& why);
    void replay(const std::vector<RecordedStep>& steps);
    void reload(const std::string& names);
    static void applyGps(PanelHost& host, const recorded::Gps& step);
    std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>> moduleFileTimes() const;
    void changed();
    nlohmann::json layoutJson() const;
    nlohmann::json logJson(std::uint64_t after) const;
    PanelHost& host();
    // Every gauge the panel's windows place, window by window.
    std::vector<const GaugeInstance*> panelGauges() const;
    const panel::WindowLayout& layoutOf(const std::string& section) const;
    std::optional<PlacedAt> gaugeAt(const std::string& section, int x, int y) const;
    const panel::PlacedGauge& placedGauge(const std::string& alias) const;
    // The mouse's steps, a window's or the gauge bench's: a press on the gauge point (false when
    // there is no gauge there), the held button moved (false when it did not move), and after
    // either, what the gauges did collected.
    bool pressOn(const std::optional<PlacedAt>& at, std::optional<std::uint64_t> page);
    // The click held on a repeating area, by `page`, starts to repeat; false if there is none.
    bool holdOn(std::optional<std::uint64_t> page);
    bool moveHeldTo(int x, int y);
    void mouseDone(bool pressed);
    void runCycle();
    void record(RecordedStep step);
    void collectLog();
    // `terminal`: said on the terminal too, for what the user must see without the page.
    void log(std::string kind, std::string text, bool terminal = false);
    void redraw();
    void releaseHold(const std::string& why);
    bool isOpen(const panel::PanelWindow& window) const;

    ModuleFolders moduleFolders_;
    std::filesystem::path configFile_;
    panel::PanelConfig config_;
    ModuleCopies copies_;
    std::function<void(const std::filesystem::path&)> loadCheck_;
    std::unique_ptr<Bench> bench_;
    std::mutex mutex_;

    bool paused_ = false;
    int speed_ = 1;
    bool model_ = true;
    bool modelAtLoad_ = true;
    bool replaying_ = false;
    std::atomic<bool> stepping_{false};
    // The last reload's failure, shown until a reload loads.
    std::string reloadFailure_;
    std::mutex watchMutex_;  // before mutex_, never after
    std::unique_ptr<ModuleWatch> watch_;
    std::set<std::filesystem::path> pendingChanges_;  // seen, not yet loaded
    std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>> lastSeenTimes_;

    std::deque<LogEntry> log_;
    std::uint64_t nextLogId_ = 1;
    std::uint64_t keysLogged_ = 0;  // key events sent before the last collected
    std::size_t windowCallsLogged_ = 0;

    ScenarioRecording recording_;
    std::vector<std::filesystem::path> scenarioFolders_;
    std::unique_ptr<ScenarioPlayer> timeline_;
    std::vector<PlayedStep> played_;  // what each step run came to
    std::size_t timelineAt_ = 0;      // the steps a reload runs again
    bool picturesWritable_ = false;
    std::string timelineText_;  // the timeline's scenario as written
    std::atomic<bool> recordingNow_{false};
    // What the gauges showed after the first cycle since the load: a saved session expects only
    // what differs from it.
    std::optional<ExpectationBaseline> baseline_;
    void takeBaseline();
    // scenario(), with the session held.
    std::string sessionScenario() const;
    std::optional<Held> held_;
    // Where the last mouse press's time went, for the page's first picture after it:
    // when the session heard it, when the next cycle ran, when the windows were drawn.
    struct ClickTimes {
        std::chrono::steady_clock::time_point heard;
        std::optional<std::chrono::steady_clock::time_point> cycled, drawn;
    };
    std::optional<ClickTimes> clickTimes_;
    std::size_t pageNamedVariables_ = 0;
    std::map<std::uint64_t, std::chrono::steady_clock::time_point> pages_;  // when each page was last heard
    std::uint64_t nextPage_ = 1;
    std::uint64_t layoutVersion_ = 0;

    std::condition_variable changedSignal_;
    std::uint64_t changes_ = 0, drawnChanges_ = ~std::uint64_t{0};
    std::condition_variable framesSignal_;
    std::uint64_t framesPublished_ = 0;
    WindowFrames frames_;
    std::optional<render::GaugeRenderer> renderer_;
    std::function<void()> drawnReaction_;
};

// A host variable's value as the inspector writes it and a `set` reads it: BCD as hexadecimal bits,
// a real value exactly, other forms as whole numbers.
std::string variableValueText(const HostVariableInfo& info, double value);

// The running bench: the host of the modules loaded, the aircraft model, the panel laid out.
struct BenchSession::Bench {
    PanelHost host;
    AircraftModel model{host};
    std::unique_ptr<panel::PanelLayout> layout;
    std::vector<panel::WindowLayout> windows;
    // Each window's canvas, made when the window is first drawn: it redraws only what changed.
    render::PictureStore pictures;
    std::map<std::string, render::Canvas> canvases;
};

}  // namespace gaugehost::serve
