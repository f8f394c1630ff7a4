// Every panel window the gauges open, close or toggle, named after the title the aircraft's panel
// configuration (modules/panel.cfg) gives the window whose ident it is. The ids are the host's;
// each is written here once. MAIN_PANEL and VFR_PANEL are the two alternatives; the rest are
// pop-ups over them.
#pragma once

#include <string_view>

#include "name_table.h"

// X(name, id): one row per window, ordered by id.
#define GAUGE_PANEL_WINDOWS(X)           \
    X(MAIN_PANEL, 0)                     \
    X(THROTTLE_QUADRANT, 10)             \
    X(FLAPS_AND_COWL_FLAPS, 20)          \
    X(VFR_PANEL, 25)                     \
    X(AUTOPILOT, 30)                     \
    X(FUEL_SELECTOR, 40)                 \
    X(COM_RADIOS, 45)                    \
    X(RADIO_STACK, 50)                   \
    X(NAV_RADIOS, 55)                    \
    X(ELECTRICAL_PANEL, 65)              \
    X(EGT_AND_SUCTION, 75)               \
    X(ENGINE_START, 85)                  \
    X(ENGINE, 200)                       \
    X(GPS_CONTROLS, 225)                 \
    X(AIRSPEED, 1001)                    \
    X(ALTIMETER, 1002)                   \
    X(TURN_COORDINATOR, 1003)            \
    X(HEADING_INDICATOR, 1004)           \
    X(VERTICAL_SPEED, 1005)              \
    X(EGT, 1006)                         \
    X(SUCTION, 1007)                     \
    X(COM1_NAV1, 1008)                   \
    X(TRANSPONDER, 1009)                 \
    X(ADF, 1010)                         \
    X(LANDING_GEAR, 1011)                \
    X(GPS, 1012)                         \
    X(FUEL_COMPUTER, 1040)               \
    X(ELEVATOR_TRIM, 1100)               \
    X(RUDDER_TRIM, 1110)

namespace gauge::window {
GAUGE_PANEL_WINDOWS(GAUGE_NAMED_CONSTANT)
inline constexpr NamedNumber kNames[] = {GAUGE_PANEL_WINDOWS(GAUGE_NAMED_NUMBER)};

// The name an id is known by, or an empty text for a window no gauge addresses.
constexpr std::string_view nameOf(PanelWindowId id) { return nameIn(kNames, id); }

}  // namespace gauge::window
