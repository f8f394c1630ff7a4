// The contact sheet: every gauge the modules carry in rows, each labelled with its name and size.
#pragma once

#include <vector>

#include "render/gauge_renderer.h"
#include "render/image.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline render {

// Every gauge in rows, shrunk where it is large, each labelled with its Module!Gauge name and size.
Image drawContactSheet(const std::vector<const GaugeInstance*>& gauges, GaugeRenderer& renderer);

}  // namespace gaugehost::render
