// What the picture files of VeskarZ3V4's units share: the rocker every switch of the row is drawn as.
#pragma once

#include "art/drawing_kit.h"
#include "art/picture.h"

namespace switch_panel::panel_art {

namespace kit = art::kit;

// A rocker filling its picture, rocked in at the lower end (off) or the upper end (on). The narrow
// rockers fill their picture; the wide ones sit in the middle with room round them.
template <kit::Direction pressedEnd, const kit::Rgb& cap>
void drawRocker(cairo_t* cr, const art::Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    const double width = picture.width;
    const double height = picture.height;
    const double margin = width > 20 ? width * 0.14 : 0.5;
    kit::rockerSwitch(cr, {margin, margin, width - 2 * margin, height - 2 * margin}, pressedEnd, cap);
}

}  // namespace switch_panel::panel_art
