// How fast the gauges run and draw, measured in one run and set against goals as ratios:
// one update cycle of every gauge of every module, a one-hour flight at 18 cycles a second, the main
// panel window drawn (again whole, after one needle moved, after nothing changed, and the first
// time) against a memcpy of the same framebuffer from memory, and against pixman composing the same
// pictures at the same places, the contact sheet and every window to PNG files
// against loading every module, a click, frames of the live bench and its memory with every
// window open. Run by `make bench`; no test depends on a time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "bench/pixman_compositor.h"
#include "panel/panel_drawing.h"
#include "render/canvas.h"
#include "render/contact_sheet.h"
#include "render/png_file.h"
#include "runtime/value_text.h"
#include "serve/bench_session.h"
#include "support/build_paths.h"
#include "support/every_gauge.h"

namespace {

constexpr int kCyclesPerHour = 18 * 3600;

std::unique_ptr<gaugehost::PanelHost> hostWithEveryGauge() {
    auto host = std::make_unique<gaugehost::PanelHost>();
    host->addModuleFolder(benchtest::kModuleFolder);
    benchtest::createEveryGauge(*host, benchtest::moduleNames(benchtest::kModuleList));
    return host;
}

void CycleOfEveryGauge(benchmark::State& state) {
    const auto host = hostWithEveryGauge();
    for (auto _ : state) host->runCycles(1);
    state.counters["gauges"] = static_cast<double>(host->instances().size());
}
BENCHMARK(CycleOfEveryGauge)->Unit(benchmark::kMicrosecond);

void OneHourFlight(benchmark::State& state) {
    const auto host = hostWithEveryGauge();
    for (auto _ : state) host->runCycles(kCyclesPerHour);
}
BENCHMARK(OneHourFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

// The aircraft's main panel, laid out as `gaugehost panel` lays it out, after one cycle, on a
// canvas that has drawn it once.
struct MainPanel {
    gaugehost::PanelHost host;
    gaugehost::panel::PanelConfig config = gaugehost::panel::readPanelConfig(benchtest::kPanelConfig);
    gaugehost::panel::PanelLayout layout{host, {benchtest::kModuleFolder}, config};
    gaugehost::panel::WindowLayout window = layout.layOut(config.windows.front());
    gaugehost::render::GaugeRenderer renderer;
    gaugehost::render::PictureStore pictures;
    gaugehost::render::Canvas canvas = gaugehost::panel::windowCanvas(window, renderer, pictures);

    explicit MainPanel(const gaugehost::render::Compositor& compositor = gaugehost::render::ownCompositor()) {
        canvas.useCompositor(compositor);
        host.runCycles(1);
        canvas.update(std::nullopt);
    }
};

// The peer: pixman composing the same prepared pictures at the same places.
const benchtest::PixmanCompositor& pixman() {
    static const benchtest::PixmanCompositor peer;
    return peer;
}

std::int64_t areaOf(const std::vector<gaugehost::render::Rect>& rects) {
    std::int64_t area = 0;
    for (const auto& rect : rects) area += rect.area();
    return area;
}

// Every element drawn again from the prepared pictures.
void FullRedrawOfMainPanel(benchmark::State& state, const gaugehost::render::Compositor& compositor) {
    MainPanel panel(compositor);
    for (auto _ : state) {
        panel.canvas.redrawAll(std::nullopt);
        benchmark::DoNotOptimize(panel.canvas.image().pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(panel.window.width) * panel.window.height;
}
BENCHMARK_CAPTURE(FullRedrawOfMainPanel, ours, gaugehost::render::ownCompositor())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullRedrawOfMainPanel, pixman, pixman())->Unit(benchmark::kMicrosecond);

// A cycle in which only the airspeed changes, and the canvas brought up to date.
void MainPanelOneNeedleMoved(benchmark::State& state, const gaugehost::render::Compositor& compositor) {
    MainPanel panel(compositor);
    int frame = 0;
    std::int64_t redrawn = 0;
    for (auto _ : state) {
        panel.host.variables().set(gauge::var::INDICATED_AIRSPEED, 60 + frame++ % 2 * 40);
        panel.host.runCycles(1);
        redrawn += areaOf(panel.canvas.update(std::nullopt));
    }
    state.counters["pixels redrawn"] = benchmark::Counter(static_cast<double>(redrawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(MainPanelOneNeedleMoved, ours, gaugehost::render::ownCompositor())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MainPanelOneNeedleMoved, pixman, pixman())->Unit(benchmark::kMicrosecond);

// A cycle in which nothing any gauge of the main panel shows changes.
void MainPanelNothingChanged(benchmark::State& state) {
    MainPanel panel;
    panel.host.runCycles(1);
    panel.canvas.update(std::nullopt);
    std::int64_t redrawn = 0;
    for (auto _ : state) {
        panel.host.runCycles(1);
        redrawn += areaOf(panel.canvas.update(std::nullopt));
    }
    state.counters["pixels redrawn"] = benchmark::Counter(static_cast<double>(redrawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK(MainPanelNothingChanged)->Unit(benchmark::kMicrosecond);

// After loading: the faces opened, every picture of the main panel decoded and placed, then drawn.
void FirstDrawingOfMainPanel(benchmark::State& state) {
    MainPanel panel;
    std::size_t prepared = 0;
    for (auto _ : state) {
        gaugehost::render::GaugeRenderer renderer;
        gaugehost::render::PictureStore pictures;
        auto canvas = gaugehost::panel::windowCanvas(panel.window, renderer, pictures);
        canvas.update(std::nullopt);
        benchmark::DoNotOptimize(canvas.image().pixels().data());
        prepared = pictures.bytes() + canvas.preparedBytes() + renderer.readoutBytes();
    }
    state.counters["cached MiB"] = static_cast<double>(prepared) / (1 << 20);
}
BENCHMARK(FirstDrawingOfMainPanel)->Unit(benchmark::kMillisecond);

std::size_t framebufferBytes() {
    const MainPanel panel;
    return static_cast<std::size_t>(panel.window.width) * panel.window.height * sizeof(gaugehost::render::Rgba);
}

// The last-level cache's size, as the kernel reports it (index3 where there is one); 32 MiB when it
// does not, more than any desktop processor's.
std::size_t lastLevelCacheBytes() {
    std::size_t largest = 0;
    for (int index = 0; index < 8; ++index) {
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/size");
        std::size_t size = 0;
        char unit = 0;
        if (!(file >> size)) continue;
        file >> unit;
        largest = std::max(largest, size * (unit == 'K' ? 1024 : unit == 'M' ? 1024 * 1024 : 1));
    }
    return largest > 0 ? largest : std::size_t{32} << 20;
}

// A memcpy of `bytes`, which stay in the caches when they fit.
void copyBuffer(benchmark::State& state, std::size_t bytes) {
    std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}

// The framebuffer's memcpy, from the caches it fits in: how fast this machine's caches copy.
void MemcpyOfMainPanelFramebuffer(benchmark::State& state) { copyBuffer(state, framebufferBytes()); }
BENCHMARK(MemcpyOfMainPanelFramebuffer)->Unit(benchmark::kMicrosecond);

// A memcpy whose source and destination together span four times the last-level cache, from memory
// on every machine: the reference the drawing goals use, scaled to the framebuffer's size, which does
// not move with the cache's size.
std::size_t memoryBufferBytes() { return std::max(2 * lastLevelCacheBytes(), std::size_t{64} << 20); }
void MemcpyFromMemory(benchmark::State& state) { copyBuffer(state, memoryBufferBytes()); }
BENCHMARK(MemcpyFromMemory)->Unit(benchmark::kMillisecond);

// `gaugehost sheet`: every gauge of every module loaded, a cycle, the contact sheet to a PNG file.
void ContactSheetToPng(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "gauge_bench_sheet.png";
    for (auto _ : state) {
        const auto host = hostWithEveryGauge();
        host->runCycles(1);
        std::vector<const gaugehost::GaugeInstance*> gauges;
        for (const auto& gauge : host->instances()) gauges.push_back(gauge.get());
        gaugehost::render::GaugeRenderer renderer;
        gaugehost::render::writePng(gaugehost::render::drawContactSheet(gauges, renderer), file);
    }
    state.counters["PNG KiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
    std::filesystem::remove(file);
}
BENCHMARK(ContactSheetToPng)->Unit(benchmark::kMillisecond);

// `gaugehost panel modules/panel.cfg --out-dir`: the panel laid out, a cycle, every window to a PNG file.
void EveryWindowToPng(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "gauge_bench_window.png";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        gaugehost::PanelHost host;
        const auto config = gaugehost::panel::readPanelConfig(benchtest::kPanelConfig);
        gaugehost::panel::PanelLayout layout{host, {benchtest::kModuleFolder}, config};
        std::vector<gaugehost::panel::WindowLayout> windows;
        for (const auto& window : config.windows) windows.push_back(layout.layOut(window));
        host.runCycles(1);
        gaugehost::render::GaugeRenderer renderer;
        gaugehost::render::PictureStore pictures;
        bytes = 0;
        for (const auto& window : windows) {
            gaugehost::render::writePng(gaugehost::panel::drawWindow(window, renderer, pictures, std::nullopt), file);
            bytes += std::filesystem::file_size(file);
        }
    }
    state.counters["PNG KiB"] = static_cast<double>(bytes) / 1024;
    std::filesystem::remove(file);
}
BENCHMARK(EveryWindowToPng)->Unit(benchmark::kMillisecond);

// The gear lever pressed and released: the mouse callback, its key event, the host's bookkeeping.
void Click(benchmark::State& state) {
    gaugehost::PanelHost host;
    host.addModuleFolder(benchtest::kModuleFolder);
    host.loadModule("VeskarZ3V5");
    auto& gauge = host.createGauge("VeskarZ3V5", "GearPos");
    const gaugehost::ResolvedArea* lever = nullptr;
    for (const auto& area : gauge.mouseMap().areas()) {
        if (area.kind != gauge::kParent && !area.box.wholeGauge) lever = &area;
    }
    if (lever == nullptr) {
        state.SkipWithError("GearPos has no mouse area");
        return;
    }
    for (auto _ : state) {
        host.press(gauge, lever->box.x + lever->box.width / 2, lever->box.y + lever->box.height / 2);
        host.release();
    }
}
BENCHMARK(Click)->Unit(benchmark::kMicrosecond);

// One frame of the live bench on the aircraft's panel: a cycle run, the windows whose gauges changed
// drawn, and what a page's stream sends for it composed (the changed rectangles and the state). With
// the airspeed changing every frame the main window is drawn anew each time; with nothing changing
// it is not drawn at all.
void LiveBenchFrame(benchmark::State& state, bool mainWindowChanges) {
    gaugehost::serve::BenchSession session({benchtest::kModuleFolder}, benchtest::kPanelConfig, true);
    session.pause(true);
    gaugehost::serve::PageView page;
    session.drawChanges(std::chrono::milliseconds(0));
    session.pageUpdate(page, std::chrono::milliseconds(0));  // the page's first picture, whole
    int frame = 0;
    for (auto _ : state) {
        if (mainWindowChanges) session.setVariable("INDICATED_AIRSPEED", std::to_string(60 + frame++ % 2 * 40));
        session.step(1);
        session.drawChanges(std::chrono::milliseconds(0));
        benchmark::DoNotOptimize(session.pageUpdate(page, std::chrono::milliseconds(0)));
    }
}
BENCHMARK_CAPTURE(LiveBenchFrame, main_window_changes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LiveBenchFrame, nothing_changes, false)->Unit(benchmark::kMillisecond);

// The process's resident memory, in MiB.
double residentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The live bench with every window of the aircraft's panel open and drawn, cycling: what its
// caches hold stays bounded.
void LiveBenchEveryWindowOpen(benchmark::State& state) {
    gaugehost::serve::BenchSession session({benchtest::kModuleFolder}, benchtest::kPanelConfig, true);
    session.pause(true);
    const auto config = gaugehost::panel::readPanelConfig(benchtest::kPanelConfig);
    for (const auto& window : config.windows) {
        if (const auto id = gaugehost::readWholeNumber(window.ident); id && *id > 0) session.window("open", static_cast<std::uint32_t>(*id));
    }
    int frame = 0;
    for (auto _ : state) {
        session.setVariable("INDICATED_AIRSPEED", std::to_string(60 + frame++ % 2 * 40));
        session.step(1);
        for (const auto& window : config.windows) benchmark::DoNotOptimize(session.pixels(window.section));
    }
    state.counters["resident MiB"] = residentMiB();
}
BENCHMARK(LiveBenchEveryWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void LoadEveryModule(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hostWithEveryGauge());
}
BENCHMARK(LoadEveryModule)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's processor time per iteration, in nanoseconds, for the goals: what one core
// spends, which a machine busy with other work does not inflate as it does the wall-clock time.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) nanoseconds_[run.run_name.function_name] = run.GetAdjustedCPUTime() / unitsPerNanosecond(run.time_unit);
        }
    }
    double nanoseconds(const std::string& name) const {
        const auto found = nanoseconds_.find(name);
        return found != nanoseconds_.end() ? found->second : 0;
    }

private:
    static double unitsPerNanosecond(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1e-6;
            case benchmark::kSecond: return 1e-9;
        }
        return 1;
    }
    std::map<std::string, double> nanoseconds_;
};

void printGoal(const char* what, double measured, double goal, const char* unit) {
    std::printf("%-46s %12.2f %-8s goal %10.2f %-8s %s (%.2f of the goal)\n", what, measured, unit, goal, unit,
                measured <= goal ? "met" : "MISSED", measured / goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGoals, in processor time as measured in this run:\n");
    const double cycle = reporter.nanoseconds("CycleOfEveryGauge");
    const double hour = reporter.nanoseconds("OneHourFlight");
    const double cachedCopy = reporter.nanoseconds("MemcpyOfMainPanelFramebuffer");
    const double copy = reporter.nanoseconds("MemcpyFromMemory") * static_cast<double>(framebufferBytes()) /
                        static_cast<double>(memoryBufferBytes());
    const double load = reporter.nanoseconds("LoadEveryModule");
    if (cycle > 0) printGoal("one cycle of every gauge", cycle / 1e3, 20, "us");
    if (hour > 0) printGoal("one-hour flight (64,800 cycles), headless", hour / 1e9, 2, "s");
    // Drawing against a memcpy of the main panel's framebuffer from memory, the floor of any drawing
    // of it that does not stay in the caches.
    std::printf("%-46s %12.2f us       from memory (%.0f MiB copied, scaled to the framebuffer's %.1f MiB)\n",
                "memcpy of the main panel's framebuffer", copy / 1e3, static_cast<double>(memoryBufferBytes()) / (1 << 20),
                static_cast<double>(framebufferBytes()) / (1 << 20));
    std::printf("%-46s %12.2f us       in the caches (not a goal's reference)\n", "memcpy of the main panel's framebuffer",
                cachedCopy / 1e3);
    const std::pair<const char*, const char*> drawings[] = {{"full redraw of the main panel", "FullRedrawOfMainPanel/ours"},
                                                            {"main panel, one needle moved", "MainPanelOneNeedleMoved/ours"},
                                                            {"main panel, nothing changed", "MainPanelNothingChanged"},
                                                            {"first drawing of the main panel", "FirstDrawingOfMainPanel"}};
    const double drawingGoals[] = {15, 0.5, 0.05, 100};
    for (std::size_t i = 0; i < std::size(drawings); ++i) {
        const double nanoseconds = reporter.nanoseconds(drawings[i].second);
        if (nanoseconds > 0 && copy > 0) printGoal(drawings[i].first, nanoseconds / copy, drawingGoals[i], "memcpys");
    }
    // Against the peer composing the same pictures at the same places.
    const std::pair<const char*, const char*> peers[] = {{"full redraw of the main panel, against pixman", "FullRedrawOfMainPanel"},
                                                         {"main panel, one needle moved, against pixman", "MainPanelOneNeedleMoved"}};
    for (const auto& [what, benchmark] : peers) {
        const double ours = reporter.nanoseconds(std::string(benchmark) + "/ours");
        const double peer = reporter.nanoseconds(std::string(benchmark) + "/pixman");
        if (ours > 0 && peer > 0) printGoal(what, ours / peer, 1.0, "pixmans");
    }
    // What a person waits for at the command line, against loading every module.
    const double sheet = reporter.nanoseconds("ContactSheetToPng"), windows = reporter.nanoseconds("EveryWindowToPng");
    if (sheet > 0 && load > 0) printGoal("contact sheet to PNG", sheet / load, 8, "loadings");
    if (windows > 0 && load > 0) printGoal("all windows of the panel to PNG", windows / load, 10, "loadings");
    // The page holds as many frames a second as the server can make; the simulator updates 18 times.
    for (const char* frame : {"LiveBenchFrame/main_window_changes", "LiveBenchFrame/nothing_changes"}) {
        const double nanoseconds = reporter.nanoseconds(frame);
        if (nanoseconds > 0) {
            std::printf("%-46s %12.2f ms     %.1f frames a second (the simulator's 18)\n", frame, nanoseconds / 1e6,
                        1e9 / nanoseconds);
        }
    }
    benchmark::Shutdown();
    return 0;
}
