// A panel configuration checked against what its gauges do.
//
// Sections:
//   Boxes and window requests  rectangles, the windows a gauge's areas and first cycle ask for
//   The checker                the configuration read, laid out, then each check in the order above
//
// The kinds of finding, in the order a configuration is read:
//   configuration       a line the simulator passes over or corrects (`panel`'s warnings); a warning
//   unknown-module      a module the folders do not hold, with the nearest names
//   unknown-gauge       a gauge its module does not have, with the nearest names
//   name-case           a module or gauge name that matches only in another case
//   layout              a window or gauge the bench cannot lay out (too large, a module that fails)
//   window-size         a window whose height neither size_mm nor a background gives
//   background          a background bitmap missing, unreadable or of another size than its window
//   no-title            a window [Window Titles] does not name: the simulator's menu does not list it
//   unreachable-window  a window hidden at start that no gauge opens or toggles and no title lists
//   empty-window        a window with neither a gauge nor a background: opened, it shows nothing
//   undeclared-window   a window id a gauge opens, closes or toggles that no window has as ident
//   outside-window      a gauge that reaches past its window's edges
//   overlapping-areas   two gauges' mouse areas over one another: only the upper one takes clicks
#include "panel/panel_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "panel/panel_drawing.h"
#include "runtime/frame_names.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline panel {
namespace {

// ---------------------------------------------------------------------------------------------
// Boxes and window requests

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

Box intersection(const Box& a, const Box& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return {left, top, std::min(a.right(), b.right()) - left, std::min(a.bottom(), b.bottom()) - top};
}

Box boundingBox(const Box& a, const Box& b) {
    if (a.empty()) return b;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

std::string boxText(const Box& box) {
    return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x" + std::to_string(box.height);
}

// What one gauge asks of the panel windows, and when.
struct WindowRequest {
    WindowCall call;
    std::uint32_t window;
    std::string when;  // "at start-up", "when its area at 0,0 49x49 is clicked"
};

const char* verbOf(WindowCall call) {
    switch (call) {
        case WindowCall::Toggle: return "toggles";
        case WindowCall::Open: return "opens";
        case WindowCall::Close: return "closes";
    }
    return "";
}

// A point of the gauge where the area itself takes the click, its centre when nothing lies over it.
std::optional<std::pair<int, int>> pointTaking(const MouseMap& map, const ResolvedArea& area, int gaugeWidth, int gaugeHeight) {
    const ResolvedBox& box = area.box;
    const Box whole = box.wholeGauge ? Box{0, 0, gaugeWidth, gaugeHeight} : Box{box.x, box.y, box.width, box.height};
    const int centreX = whole.x + whole.width / 2, centreY = whole.y + whole.height / 2;
    if (map.childAt(centreX, centreY) == &area) return std::pair{centreX, centreY};
    // Areas are a few dozen pixels: every pixel is looked at, within a bound for a malformed one.
    constexpr int kMostPixels = 1 << 20;
    if (static_cast<long long>(whole.width) * whole.height > kMostPixels) return std::nullopt;
    for (int y = whole.y; y < whole.bottom(); ++y) {
        for (int x = whole.x; x < whole.right(); ++x) {
            if (map.childAt(x, y) == &area) return std::pair{x, y};
        }
    }
    return std::nullopt;
}

// The gauge started and each of its areas clicked once, in a bench host of its own, so that no
// click and no one-shot start-up of module data carries over to another gauge.
std::vector<WindowRequest> windowRequestsOf(const ModuleFolders& folders, const std::filesystem::path& moduleFile,
                                            const std::string& gaugeName) {
    PanelHost host;
    for (const auto& folder : folders) host.addModuleFolder(folder);
    Module& module = host.loadModule(moduleFile.string());
    GaugeInstance& gauge = host.createGauge(module.name(), gaugeName);
    // One cycle too: some gauges act on the panel from their update (a window closed while a value holds).
    host.runCycles(1);
    std::vector<WindowRequest> requests;
    const auto collect = [&](std::size_t from, const std::string& when) {
        for (std::size_t i = from; i < host.windowCalls().size(); ++i) {
            requests.push_back({host.windowCalls()[i].call, host.windowCalls()[i].window, when});
        }
    };
    collect(0, "at start-up");
    for (const ResolvedArea& area : gauge.mouseMap().areas()) {
        if (area.kind != gauge::kChild) continue;
        const auto point = pointTaking(gauge.mouseMap(), area, gauge.width(), gauge.height());
        if (!point) continue;
        const std::size_t before = host.windowCalls().size();
        host.press(gauge, point->first, point->second);
        host.release();
        const ResolvedBox& box = area.box;
        collect(before, "when its area at " + boxText({box.x, box.y, box.width, box.height}) + " is clicked");
    }
    return requests;
}

std::optional<std::uint32_t> windowNumber(const std::string& ident) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(ident.data(), ident.data() + ident.size(), id);
    if (error != std::errc{} || end != ident.data() + ident.size() || ident.empty()) return std::nullopt;
    return id;
}

bool isPanelWindow(const PanelWindow& window) { return lowerCase(window.section).starts_with("window"); }

bool visibleAtStart(const PanelWindow& window) {
    for (const auto& [key, value] : window.otherKeys) {
        if (sameIgnoringCase(key, "visible")) return value == "1";
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The checker

// One gauge line as the layout placed it.
struct Placed {
    const PanelWindow* window = nullptr;
    const GaugePlacement* placement = nullptr;
    std::string name;  // Module!Gauge as the module spells it, or as the line does for one the bench lacks
    Box box;           // on the window
    std::vector<Box> areas;  // its child mouse areas, on the window
    std::filesystem::path moduleFile;
    std::string gaugeName;  // empty for a gauge the bench lacks
};

class Checker {
public:
    Checker(const PanelConfig& config, const ModuleFolders& folders, const std::vector<std::string>& knownModules)
        : config_(config), folders_(folders), knownModules_(knownModules) {
        // The aircraft's panel folder may carry modules of its own, as the layout finds them.
        allFolders_ = folders;
        allFolders_.push_back(config.folder().empty() ? std::filesystem::path(".") : config.folder());
    }

    std::vector<PanelFinding> run() {
        for (const std::string& warning : config_.warnings) addWarning(warning);
        layOut();
        checkWindows();
        checkWindowRequests();
        std::stable_sort(findings_.begin(), findings_.end(), [](const PanelFinding& a, const PanelFinding& b) { return a.line < b.line; });
        return std::move(findings_);
    }

private:
    void add(int line, const char* kind, std::string message) {
        findings_.push_back({.line = line, .kind = kind, .message = std::move(message), .warning = false});
    }

    // The reader's warnings and the layout's errors read "<file>:<line>: <what>".
    std::pair<int, std::string> located(std::string_view text) const {
        if (text.starts_with(config_.fileName + ":")) text.remove_prefix(config_.fileName.size() + 1);
        int line = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
        if (error != std::errc{} || !std::string_view(end, text.data() + text.size()).starts_with(": ")) return {0, std::string(text)};
        return {line, std::string(end + 2, text.data() + text.size())};
    }

    void addWarning(const std::string& warning) {
        auto [line, what] = located(warning);
        findings_.push_back({.line = line, .kind = "configuration", .message = std::move(what), .warning = true});
    }

    bool isKnownModule(const std::string& name) const {
        return std::ranges::any_of(knownModules_, [&](const std::string& known) { return sameIgnoringCase(known, name); });
    }

    // Every window laid out on one host: the places, sizes and mouse areas of its gauges.
    void layOut() {
        PanelHost host;
        for (const auto& folder : folders_) host.addModuleFolder(folder);
        PanelLayout layout(host, folders_, config_, knownModules_);
        for (const PanelWindow& window : config_.windows) {
            WindowLayout laidOut;
            try {
                laidOut = layout.layOut(window);
            } catch (const HostError& error) {
                auto [line, what] = located(error.what());
                add(line, "layout", std::move(what));
                continue;
            }
            checkSize(window, laidOut);
            for (std::size_t i = 0; i < laidOut.gauges.size(); ++i) placeGauge(host, window, window.gauges[i], laidOut.gauges[i]);
        }
    }

    void checkSize(const PanelWindow& window, const WindowLayout& laidOut) {
        const std::string where = "[" + window.section + "]: ";
        sizes_[&window] = {0, 0, laidOut.width, laidOut.height};
        const auto backgrounds = window.backgrounds();
        if (!window.height && backgrounds.empty()) {
            add(window.line, "window-size",
                where + "has neither size_mm with a width and a height nor a background bitmap to take its size from");
        }
        const std::filesystem::path folder = config_.folder().empty() ? std::filesystem::path(".") : config_.folder();
        bool found = false;
        for (const std::string& name : backgrounds) {
            if (!fileInAnyCase(folder, name)) {
                add(window.line, "background", where + "the background " + name + " is not beside the configuration");
                continue;
            }
            found = true;
        }
        if (!found) return;
        if (!laidOut.background) {
            add(window.line, "background", where + "the background " + backgrounds.front() + " cannot be read as a bitmap");
        } else if (laidOut.background->width() != laidOut.width || laidOut.background->height() != laidOut.height) {
            add(window.line, "background",
                where + "the background is " + std::to_string(laidOut.background->width()) + "x" +
                    std::to_string(laidOut.background->height()) + " but the window " + std::to_string(laidOut.width) + "x" +
                    std::to_string(laidOut.height) + ": the simulator stretches it, and the gauges drawn over it miss their places");
        }
    }

    void placeGauge(PanelHost& host, const PanelWindow& window, const GaugePlacement& placement, const PlacedGauge& laidOut) {
        const std::string where = placement.key + "=" + placement.module + "!" + placement.gauge + ": ";
        Placed placed{.window = &window, .placement = &placement, .name = laidOut.name,
                      .box = {laidOut.x, laidOut.y, laidOut.width, laidOut.height}, .areas = {}, .moduleFile = {}, .gaugeName = {}};
        if (laidOut.gauge == nullptr) {
            if (isKnownModule(placement.module)) return;
            const auto file = findModuleFile(allFolders_, placement.module);
            if (!file) {
                add(placement.line, "unknown-module",
                    where + "no module " + placement.module + " among the modules" + didYouMean(placement.module, modulesIn(allFolders_)));
                return;
            }
            try {
                gaugeNamed(host.loadModule(std::filesystem::absolute(*file).string()), placement.gauge);
            } catch (const HostError& error) {
                add(placement.line, "unknown-gauge", where + error.what());
            }
            return;
        }
        const GaugeInstance& gauge = *laidOut.gauge;
        const Module& module = gauge.module();
        const std::string gaugeName = gauge.header().gaugeName;
        if (module.name() != placement.module) {
            add(placement.line, "name-case",
                where + "the module is " + module.name() + ": the name matches only in another case");
        }
        if (gaugeName != placement.gauge) {
            add(placement.line, "name-case", where + "the gauge is " + module.name() + "!" + gaugeName +
                                                 ": the name matches only in another case");
        }
        const double scaleX = static_cast<double>(laidOut.width) / gauge.width();
        const double scaleY = static_cast<double>(laidOut.height) / gauge.height();
        for (const ResolvedArea& area : gauge.mouseMap().areas()) {
            if (area.kind != gauge::kChild) continue;
            const ResolvedBox& box = area.box;
            const Box own = box.wholeGauge ? Box{0, 0, gauge.width(), gauge.height()} : Box{box.x, box.y, box.width, box.height};
            const int left = laidOut.x + static_cast<int>(std::lround(own.x * scaleX));
            const int top = laidOut.y + static_cast<int>(std::lround(own.y * scaleY));
            placed.areas.push_back({left, top, laidOut.x + static_cast<int>(std::lround(own.right() * scaleX)) - left,
                                    laidOut.y + static_cast<int>(std::lround(own.bottom() * scaleY)) - top});
        }
        placed.moduleFile = std::filesystem::absolute(module.file());
        placed.gaugeName = gaugeName;
        placed_.push_back(std::move(placed));
    }

    void checkWindows() {
        for (const PanelWindow& window : config_.windows) {
            const auto size = sizes_.find(&window);
            if (size == sizes_.end()) continue;
            const Box bounds = size->second;
            std::vector<const Placed*> inWindow;
            for (const Placed& placed : placed_) {
                if (placed.window == &window) inWindow.push_back(&placed);
            }
            for (const Placed* placed : inWindow) {
                const Box& box = placed->box;
                std::vector<std::string> past;
                if (box.x < 0) past.push_back("left edge by " + std::to_string(-box.x));
                if (box.y < 0) past.push_back("top edge by " + std::to_string(-box.y));
                if (box.right() > bounds.width) past.push_back("right edge (" + std::to_string(bounds.width) + ") by " + std::to_string(box.right() - bounds.width));
                if (box.bottom() > bounds.height) past.push_back("bottom edge (" + std::to_string(bounds.height) + ") by " + std::to_string(box.bottom() - bounds.height));
                if (past.empty()) continue;
                std::string edges;
                for (std::size_t i = 0; i < past.size(); ++i) edges += (i == 0 ? "" : i + 1 == past.size() ? " and " : ", ") + past[i];
                add(placed->placement->line, "outside-window",
                    placed->placement->key + "=" + placed->name + " at " + boxText(box) + " reaches past [" + window.section +
                        "]'s " + edges + ": the simulator cuts it off there");
            }
            // The gauge drawn later lies on top and takes the clicks where their areas meet.
            for (std::size_t lower = 0; lower < inWindow.size(); ++lower) {
                for (std::size_t upper = lower + 1; upper < inWindow.size(); ++upper) {
                    Box overlap;
                    for (const Box& a : inWindow[lower]->areas) {
                        for (const Box& b : inWindow[upper]->areas) {
                            if (const Box both = intersection(a, b); !both.empty()) overlap = boundingBox(overlap, both);
                        }
                    }
                    if (overlap.empty()) continue;
                    const Placed& top = *inWindow[upper];
                    const Placed& under = *inWindow[lower];
                    add(top.placement->line, "overlapping-areas",
                        top.placement->key + "=" + top.name + ": its mouse areas lie over those of " + under.placement->key + "=" +
                            under.name + " (line " + std::to_string(under.placement->line) + ") at " + boxText(overlap) +
                            ": a click there reaches " + top.placement->key + ", drawn later, never " + under.placement->key);
                }
            }
        }
    }

    void checkWindowRequests() {
        std::map<std::uint32_t, const PanelWindow*> declared;
        for (const PanelWindow& window : config_.windows) {
            if (!isPanelWindow(window)) continue;
            if (const auto id = windowNumber(window.ident)) declared.emplace(*id, &window);
        }
        // Each gauge once, however many lines place it.
        std::map<std::pair<std::filesystem::path, std::string>, std::vector<WindowRequest>> requests;
        std::map<std::uint32_t, std::string> opened;  // each window a gauge shows, with the first that does
        for (const Placed& placed : placed_) {
            const auto key = std::pair{placed.moduleFile, placed.gaugeName};
            auto known = requests.find(key);
            if (known == requests.end()) {
                std::vector<WindowRequest> found;
                try {
                    found = windowRequestsOf(folders_, placed.moduleFile, placed.gaugeName);
                } catch (const HostError& error) {
                    add(placed.placement->line, "layout", placed.placement->key + "=" + placed.name + ": " + error.what());
                }
                known = requests.emplace(key, std::move(found)).first;
            }
            // One finding a window: its first call, and how many more the gauge makes to it.
            std::map<std::uint32_t, std::pair<const WindowRequest*, int>> undeclared;
            std::vector<std::uint32_t> order;
            for (const WindowRequest& request : known->second) {
                if (request.call != WindowCall::Close) {
                    opened.emplace(request.window, placed.placement->key + "=" + placed.name + " (line " +
                                                       std::to_string(placed.placement->line) + ") " + verbOf(request.call) +
                                                       " it " + request.when);
                }
                if (declared.contains(request.window)) continue;
                auto [entry, first] = undeclared.try_emplace(request.window, &request, 0);
                if (first) order.push_back(request.window);
                else ++entry->second.second;
            }
            for (std::uint32_t window : order) {
                const auto& [request, more] = undeclared.at(window);
                add(placed.placement->line, "undeclared-window",
                    placed.placement->key + "=" + placed.name + " " + verbOf(request->call) + " window " + std::to_string(window) +
                        " " + request->when +
                        (more > 0 ? " (and calls it " + std::to_string(more) + (more == 1 ? " more time" : " more times") + ")" : "") +
                        ", but no [WindowNN] has ident=" + std::to_string(window) + ": in the simulator that does nothing");
            }
        }
        for (const PanelWindow& window : config_.windows) {
            if (!isPanelWindow(window)) continue;
            const auto id = windowNumber(window.ident);
            const bool reachable = visibleAtStart(window) || (id && opened.contains(*id));
            if (window.gauges.empty() && window.backgrounds().empty()) {
                const auto opener = id ? opened.find(*id) : opened.end();
                add(window.line, "empty-window",
                    "[" + window.section + "] holds neither a gauge nor a background: " +
                        (opener != opened.end() ? opener->second + ", and shows nothing" : std::string("shown, it shows nothing")));
            }
            if (!window.title.empty()) continue;
            if (reachable) {
                add(window.line, "no-title",
                    "[" + window.section + "] has no title in [Window Titles]: the simulator's menu of panel windows does not list it");
            } else {
                add(window.line, "unreachable-window",
                    "[" + window.section + "] (ident=" + window.ident + ") is hidden at start, no gauge of the configuration opens or "
                    "toggles it, and it has no title in [Window Titles] to list it in the simulator's menu: nothing can ever show it");
            }
        }
    }

    const PanelConfig& config_;
    const ModuleFolders& folders_;
    ModuleFolders allFolders_;
    const std::vector<std::string>& knownModules_;
    std::vector<PanelFinding> findings_;
    std::vector<Placed> placed_;
    std::map<const PanelWindow*, Box> sizes_;
};

}  // namespace

std::vector<PanelFinding> checkPanelConfig(const PanelConfig& config, const ModuleFolders& moduleFolders,
                                           const std::vector<std::string>& knownModules) {
    return Checker(config, moduleFolders, knownModules).run();
}

}  // namespace gaugehost::panel
