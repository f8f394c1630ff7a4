// Every tooltip the gauges' mouse areas carry, named by what its help text is about. The ids are
// the host's help-text ids; each is written here once. A parent without a tooltip carries 0, which
// is no id of this table.
#pragma once

#include <string_view>

#include "name_table.h"

// X(name, id): one row per tooltip, ordered by id.
#define GAUGE_TOOLTIPS(X)                            \
    X(AUDIO_COM1_BUTTON, 0x324E)                     \
    X(AUDIO_COM2_BUTTON, 0x324F)                     \
    X(CARBURETTOR_HEAT, 0xA00F)                      \
    X(PRIMER, 0xA03D)                                \
    X(COM1_TUNING, 0xA701)                           \
    X(DME, 0xA704)                                   \
    X(DME_SOURCE_SWITCH, 0xA708)                     \
    X(ADF_TUNING, 0xA709)                            \
    X(TRANSPONDER, 0xA70A)                           \
    X(COM2_TUNING, 0xA712)                           \
    X(NAV1_TUNING, 0xA714)                           \
    X(NAV2_TUNING, 0xA716)                           \
    X(AIRSPEED_INDICATOR, 0xAB02)                    \
    X(MASTER_SWITCH_LEFT_HALF, 0xAB04)               \
    X(ALTIMETER, 0xAB07)                             \
    X(ALTIMETER_SETTING_KNOB, 0xAB08)                \
    X(AUTOPILOT_MASTER_SWITCH, 0xAB0E)               \
    X(AVIONICS_MASTER_SWITCH, 0xAB0F)                \
    X(MASTER_SWITCH_RIGHT_HALF, 0xAB13)              \
    X(COWL_FLAP_CONTROL, 0xAB19)                     \
    X(EXHAUST_GAS_TEMPERATURE, 0xAB1D)               \
    X(POWER_LEVERS, 0xAB20)                          \
    X(FUEL_SELECTOR, 0xAB2D)                         \
    X(LANDING_GEAR, 0xAB30)                          \
    X(HEADING_INDICATOR_RIGHT_KNOB, 0xAB33)          \
    X(HEADING_INDICATOR, 0xAB34)                     \
    X(HEADING_INDICATOR_LEFT_KNOB, 0xAB35)           \
    X(BEACON_LIGHT_SWITCH, 0xAB3D)                   \
    X(LANDING_LIGHT_SWITCH, 0xAB3E)                  \
    X(NAVIGATION_LIGHTS_SWITCH, 0xAB3F)              \
    X(PANEL_LIGHT_SWITCH, 0xAB40)                    \
    X(STROBE_LIGHT_SWITCH, 0xAB42)                   \
    X(TAXI_LIGHT_SWITCH, 0xAB43)                     \
    X(IGNITION_KEY, 0xAB45)                          \
    X(OUTER_MARKER_LAMP, 0xAB47)                     \
    X(MIDDLE_MARKER_LAMP, 0xAB48)                    \
    X(INNER_MARKER_LAMP, 0xAB49)                     \
    X(NAV_GPS_SWITCH, 0xAB4D)                        \
    X(ELEVATOR_TRIM, 0xAB53)                         \
    X(PITOT_HEAT_SWITCH, 0xAB57)                     \
    X(SUCTION_GAUGE, 0xAB66)                         \
    X(FUEL_PUMP_SWITCH, 0xAB67)                      \
    X(TURN_COORDINATOR, 0xAB71)                      \
    X(VOR_INDICATOR, 0xAB72)                         \
    X(VOR_COURSE_KNOB, 0xAB73)                       \
    X(VERTICAL_SPEED_INDICATOR, 0xAB76)              \
    X(RUDDER_TRIM, 0xAB78)                           \
    X(FLAP_HANDLE, 0xAB7D)                           \
    X(AUTOPILOT_BACK_COURSE_BUTTON, 0xAD82)          \
    X(AUTOPILOT_NAV_INTERCEPT_BUTTON, 0xAD83)        \
    X(AUTOPILOT_NAV_TRACK_BUTTON, 0xAD85)            \
    X(AUTOPILOT_HEADING_SELECT_BUTTON, 0xAD87)

namespace gauge::tooltip {
GAUGE_TOOLTIPS(GAUGE_NAMED_CONSTANT)
inline constexpr NamedNumber kNames[] = {GAUGE_TOOLTIPS(GAUGE_NAMED_NUMBER)};

// The name an id is known by, or an empty text for an id no gauge carries.
constexpr std::string_view nameOf(TooltipId id) { return nameIn(kNames, id); }

}  // namespace gauge::tooltip
