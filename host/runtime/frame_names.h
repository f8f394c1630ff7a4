// Names for the frame's numbers as people read them: cursors, element kinds and mouse flags, which
// have no name table of their own, and key events, tooltips and panel windows by their tables.
#pragma once

#include <cstdint>
#include <string>

#include "gauge.h"

namespace gaugehost::inline runtime {

// "up-arrow", "hand", …; "none" for −1, "cursor N" for a number the frame does not name.
std::string cursorName(gauge::SINT32 cursor);
// "static image", "needle", "string", …; "unknown" for a kind the frame does not have.
const char* elementKindName(std::uint32_t kind);
// "click", "click-repeat", "click-drag"; other sets of bits as their names joined by '|'.
std::string mouseFlagsName(gauge::UINT32 flags);
// GEAR_UP, …; in hexadecimal for an event no gauge names.
std::string keyEventName(gauge::KeyEventId event);
// AIRSPEED_INDICATOR, …; in hexadecimal for an id no gauge carries.
std::string tooltipName(gauge::TooltipId id);
// MAIN_PANEL, FUEL_COMPUTER, …; in decimal, as the panel configuration writes idents, for a window
// no gauge addresses.
std::string windowName(gauge::PanelWindowId window);

}  // namespace gaugehost::runtime
