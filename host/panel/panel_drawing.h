// panel/: a panel configuration read (panel_config), its windows laid out on one host and drawn
// (here). Uses base/, loader/, runtime/ and render/; in both builds.
//
// The windows of a panel configuration laid out on one host, and drawn with their gauges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "loader/module_files.h"
#include "panel/panel_config.h"
#include "render/canvas.h"
#include "render/gauge_renderer.h"
#include "render/image.h"
#include "render/scenario_recorder.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline panel {

struct PlacedGauge {
    const GaugeInstance* gauge = nullptr;  // nullptr: a gauge the bench does not have, drawn as a labelled outline
    std::string name;                      // Module!Gauge
    int x = 0, y = 0, width = 0, height = 0;  // on the window, in its pixels
};

struct WindowLayout {
    const PanelWindow* window = nullptr;
    int width = 0, height = 0;
    std::optional<Image> background;  // the window's background bitmap, pure black transparent
    std::vector<PlacedGauge> gauges;
};

// A file the configuration names as Windows names it (backslashes between folders, its last name
// in any case) in that folder; nullopt when there is no such regular file.
std::optional<std::filesystem::path> fileInAnyCase(const std::filesystem::path& folder, std::string name);

// Lays out the windows of one configuration on one host: finds the modules (in the module
// folders, then beside the configuration) and the background bitmaps, creates the gauges and
// sizes everything. What it passes over becomes a warning.
class PanelLayout {
public:
    // `providedModules` are the simulator's own: the bench lacks them by design, and their gauges are
    // outlined without a warning.
    PanelLayout(PanelHost& host, ModuleFolders moduleFolders, const PanelConfig& config,
                std::vector<std::string> providedModules = {});

    // Creates the window's gauges, each instance called "<section>.<key>" (e.g. "Window00.gauge03").
    // The window's size is its size_mm; with the width alone the height follows the background's
    // aspect; without size_mm it is the background's size, and without either as far as its
    // gauges reach. A gauge without a width takes its header's default width in the window's
    // units, its height in proportion to its background. Throws HostError naming the line of a
    // window or gauge larger than the bench draws, or of a module that cannot be loaded.
    WindowLayout layOut(const PanelWindow& window);

    // The configuration's warnings, then the layout's, each module the bench lacks listed once. As
    // errors they say what is wrong without how it would have been drawn.
    enum class Reading { kWarnings, kErrors };
    std::vector<std::string> warnings(Reading reading = Reading::kWarnings) const;

private:
    std::optional<Image> background(const PanelWindow& window);
    PlacedGauge place(const PanelWindow& window, const GaugePlacement& placement);

    struct MissingModule {
        std::string name;  // as the configuration first gives it
        int firstLine = 0;
        std::vector<int> lines;
    };

    PanelHost& host_;
    ModuleFolders moduleFolders_;
    const PanelConfig& config_;
    struct LayoutWarning {
        std::string what;
        std::string drawnAs;  // how the bench draws it all the same; empty when nothing changes
    };
    std::vector<std::string> providedModules_;
    std::vector<LayoutWarning> warnings_;
    std::map<std::string, MissingModule> missingModules_;  // by the lower-case name: one however it is written
};

// The gauges the bench has, at their places on the window.
std::vector<GaugePlace> gaugePlaces(const WindowLayout& layout);

// The window drawn on a canvas: its background colour (black when it names none) under its
// background bitmap resized to the window, and the labelled outlines of gauges the bench lacks, as
// the base composed once; its gauges over them in file order, each resized to its place.
Canvas windowCanvas(const WindowLayout& layout, GaugeRenderer& renderer, PictureStore& pictures);

// The window as a recording shows it at `scale`: what lies under its gauges (as `windowCanvas`
// draws it, without the outlines of gauges the bench lacks) and the places of the gauges it has.
// Throws HostError for a size larger than the bench draws.
RecordedWindow recordedWindow(const WindowLayout& layout, double scale);

// The window drawn once. The overlay adds each gauge's box with its Module!Gauge name, its mouse
// areas with their tooltips and cursors, and the window's own box with its ident; a label that
// would cover another is left out and listed in a band under the window.
Image drawWindow(const WindowLayout& layout, GaugeRenderer& renderer, PictureStore& pictures,
                 std::optional<std::uint32_t> activeSelection, bool overlay = false);

}  // namespace gaugehost::panel
