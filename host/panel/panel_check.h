// A panel configuration held against what its gauges really do: the mistakes no panel editor can
// see because none runs the gauges. Every gauge the configuration names is started and clicked on
// each of its mouse areas in a bench host of its own, and what it asks of the panel windows is
// held against the windows the configuration declares; the layout is checked for gauges outside
// their window, mouse areas that lie over one another, backgrounds and titles.
#pragma once

#include <string>
#include <vector>

#include "loader/module_files.h"
#include "panel/panel_config.h"

namespace gaugehost::inline panel {

struct PanelFinding {
    int line = 0;          // of the configuration the finding stands at
    std::string kind;      // "undeclared-window", "unreachable-window", "outside-window", … (see panel_check.cpp)
    std::string message;   // what is wrong, without the file and line
    // A line the simulator reads all the same, passed over or corrected, as `panel` warns of it:
    // a finding only under --strict.
    bool warning = false;
};

// The findings in line order. `knownModules` are the simulator's own, which the bench lacks by
// design: their gauges are neither looked for nor checked. Throws HostError only when the bench
// host cannot run at all.
std::vector<PanelFinding> checkPanelConfig(const PanelConfig& config, const ModuleFolders& moduleFolders,
                                           const std::vector<std::string>& knownModules);

}  // namespace gaugehost::panel
