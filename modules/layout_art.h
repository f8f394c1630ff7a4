// A unit's layout header in the art's drawing coordinates. The gauges and their pictures are both
// placed by the layout header's plain types (layout.h), which the art library knows nothing of;
// the picture files turn them into its boxes and points here.
#pragma once

#include "art/drawing_kit.h"
#include "art/picture.h"
#include "layout.h"

#include <cstdint>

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

// A picture exactly the size of the box, so that it covers what the element shows there pixel for
// pixel; 8-bit unless another depth is named.
constexpr art::Picture picture(const gauge::layout::PictureBox& box, std::uint32_t id, art::Draw draw,
                               int bitsPerPixel = 8) {
    return {.id = id, .width = box.width, .height = box.height, .bitsPerPixel = bitsPerPixel, .draw = draw};
}

}  // namespace layout_art
