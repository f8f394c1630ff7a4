// A unit's layout header in the art's drawing coordinates. The gauges and their pictures are both
// placed by the layout header's plain types (layout.h), which the art library knows nothing of;
// the picture files turn them into its boxes and points here.
#pragma once

#include "art/drawing_kit.h"
#include "layout.h"

namespace layout_art {

constexpr art::kit::Box boxOf(const gauge::layout::Area& area) {
    return {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
            static_cast<double>(area.height)};
}

// A needle table's point: the dial point the needle points at for its value.
constexpr art::kit::Point pointOf(const gauge::layout::CalibrationPoint& point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

// The centre of the texel at the spot, about which the host turns a picture.
constexpr art::kit::Point texelCentre(gauge::layout::Spot spot) { return art::kit::texelCentre(spot.x, spot.y); }

}  // namespace layout_art
