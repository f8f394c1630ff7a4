// Every failure key the gauges' elements list, named after the system whose instruments carry it,
// and the actions an element takes while one of its keys is failed. The keys are the host's
// failure numbers; each is written here once, with a line on what fails.
#pragma once

#include <string_view>

#include "name_table.h"

// X(name, key, description): one row per failure key, ordered by key.
#define GAUGE_FAILURE_KEYS(X)                                                                                         \
    X(ENGINE, 2,                                                                                                      \
      "the engine: the engine gauges, EGT, suction and carburettor heat drop to rest; "                               \
      "the heading gyro freezes")                                                                                     \
    X(PITOT_STATIC, 3,                                                                                                \
      "the pitot-static system: the airspeed needle and the altimeter hands freeze "                                  \
      "(the vertical speed dial lists it too)")                                                                       \
    X(VACUUM, 4, "the vacuum system that spins the heading gyro: its card and bug freeze")                            \
    X(ADF, 5, "the ADF receiver: listed on its display, with no visible effect")                                      \
    X(AIRSPEED_INDICATOR, 6, "the airspeed indicator: its needle freezes")                                            \
    X(ALTIMETER, 7, "the altimeter: its hands freeze")                                                                \
    X(COM_RADIOS, 9, "the communication radios: listed on the COM displays, with no visible effect")                  \
    X(FUEL_QUANTITY, 10, "the fuel quantity gauges: both tank dials drop to rest")                                    \
    X(HEADING_INDICATOR, 11, "the heading indicator: its card and bug freeze")                                        \
    X(DME_GPS, 13,                                                                                                    \
      "distance and GPS navigation: listed on the DME display and the GPS annunciators, "                             \
      "with no visible effect")                                                                                       \
    X(NAV1_RADIO, 14, "the NAV1 receiver: the VOR indicator's flags and bars drop to rest")                           \
    X(NAV2_RADIO, 15, "the NAV2 receiver: listed on its display, with no visible effect")                             \
    X(TRANSPONDER, 17, "the transponder: listed on its display, with no visible effect")                              \
    X(TURN_COORDINATOR, 18, "the turn coordinator: its aircraft symbol freezes")                                      \
    X(VERTICAL_SPEED_INDICATOR, 19, "the vertical speed indicator: listed on its dial, which has no value to freeze") \
    X(ELECTRICAL, 20,                                                                                                 \
      "the electrical system: radio displays, lamps and annunciators go blank, the electric "                         \
      "gauges drop to rest, the transponder freezes")                                                                 \
    X(AVIONICS, 21,                                                                                                   \
      "the avionics bus: radio displays and annunciators go blank, the audio panel's lamps and "                      \
      "the VOR indicator drop to rest, the transponder freezes")

namespace gauge::failure {
#define GAUGE_FAILURE_CONSTANT(name, key, description) GAUGE_NAMED_CONSTANT(name, key)
#define GAUGE_FAILURE_NUMBER(name, key, description) GAUGE_NAMED_NUMBER(name, key)
#define GAUGE_FAILURE_DESCRIPTION(name, key, description) description,
GAUGE_FAILURE_KEYS(GAUGE_FAILURE_CONSTANT)
inline constexpr NamedNumber kNames[] = {GAUGE_FAILURE_KEYS(GAUGE_FAILURE_NUMBER)};
inline constexpr std::string_view kDescriptions[] = {GAUGE_FAILURE_KEYS(GAUGE_FAILURE_DESCRIPTION)};

// The name a key is known by, or an empty text for a key no gauge lists.
constexpr std::string_view nameOf(UINT32 key) { return nameIn(kNames, key); }

// What fails under the key, or an empty text for a key no gauge lists.
constexpr std::string_view descriptionOf(UINT32 key) {
    for (std::size_t row = 0; row < std::size(kNames); ++row) {
        if (kNames[row].number == key) return kDescriptions[row];
    }
    return {};
}

}  // namespace gauge::failure

// What an element does while a key it lists is failed; of two failed keys on one element the
// stronger action holds (kBlank over kAtRest over kFrozen).
namespace gauge::failure_action {
// Drawn and updated as if nothing had failed.
inline constexpr UINT32 kNoEffect = 0;
// Neither its variables refreshed nor its callback called: it shows what it showed when the failure began.
inline constexpr UINT32 kFrozen = 1;
// Drawn as if its value were 0 (needles and sliders through their tables, sprites unturned), icons
// show nothing, texts are empty; its callback is not called.
inline constexpr UINT32 kAtRest = 2;
// Not drawn at all.
inline constexpr UINT32 kBlank = 3;
}  // namespace gauge::failure_action
