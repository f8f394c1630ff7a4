/*
 * Holds one row per host variable a gauge reads, sorted by token, with its form, unit, default,
 * role and allowed range or names. Compile-time checks keep that table ordered, matching the
 * framework's names, and consistent between forms, defaults, names and ranges. Lookups rely on
 * these checks: by token through a binary search, by name through a linear scan. valueOutside uses
 * the same rows to say why a value given for a variable does not fit it.
 */
#include "runtime/host_variables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace gaugehost::inline runtime {
namespace {

using F = VariableForm;
namespace var = gauge::var;

// The values the gauges tell apart, as their pictures show them.
constexpr NamedValue kToFromStates[] = {{0, "no signal (NAV flag)"}, {1, "TO"}, {2, "FROM"}};
// The positions are named 0 to 4, and the default 0 ("OFF") is among them, as the names-and-ranges
// check requires of every enumeration.
constexpr NamedValue kIgnitionKeyPositions[] = {{0, "OFF"}, {1, "R"}, {2, "L"}, {3, "BOTH"}, {4, "START"}};
// Values 1 and 2 both show the handle to the left, so they share a name. The default 1 is one of
// the named values.
constexpr NamedValue kFuelSelectorPositions[] = {{0, "handle down"}, {1, "handle left"}, {2, "handle left"}, {3, "handle right"}};
// Each value lights a different lamp, and 0 lights none.
constexpr NamedValue kMarkerBeacons[] = {{0, "none"}, {1, "outer"}, {2, "middle"}, {3, "inner"}};

// One row per HostVariableToken that a gauge of the set reads, sorted by
// token. Forms are what the gauges' callbacks read; units are
// those in which the host delivers the value. Defaults describe the aircraft
// parked at sea level on a standard day, engine off, battery and avionics off.
constexpr HostVariableInfo kHostVariables[] = {
    {.token = var::HOST_TICK_COUNT, .form = F::Real, .unit = "ticks", .defaultValue = 0.0,
     .role = "tick counter read by the radio press timers, transponder reply lamp and TEST spring", .range = ValueRange{0, 4294967295.0}},
    {.token = var::PANEL_LIGHT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "panel light push button picture of SWpanellight"},
    {.token = var::STROBE_LIGHT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "strobe light rocker picture of SWstrobe"},
    {.token = var::PITOT_HEAT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "pitot heat rocker picture of SWpitotheat"},
    {.token = var::LANDING_LIGHT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "landing light rocker picture of SWland"},
    {.token = var::ADF_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x0350,
     .role = "ADF hundreds, tens and units of kHz (bits 8-11, 4-7, 0-3) for the USE window"},
    {.token = var::ADF_WINDOW_SPARE_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "third source of the ADF USE window, carried but never read"},
    {.token = var::ADF_FREQUENCY_EXTENSION, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x0000,
     .role = "ADF thousands (bits 8-11) and tenths (bits 0-3) of kHz for the USE window"},
    {.token = var::COM1_ACTIVE_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x2250,
     .role = "COM1 active frequency text, leading 1 omitted"},
    {.token = var::NAV1_ACTIVE_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x1080,
     .role = "NAV1 active frequency text, leading 1 omitted"},
    {.token = var::NAV2_ACTIVE_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x1150,
     .role = "NAV2 frequency on the COM2/NAV2 drum digits"},
    {.token = var::DME_NAV1_DISTANCE, .form = F::Real, .unit = "nautical miles", .defaultValue = -1.0,
     .role = "DME distance via NAV1; exactly -1.0 means no reception", .range = ValueRange{-1.0, 300.0}},
    {.token = var::DME_NAV1_GROUND_SPEED, .form = F::Real, .unit = "knots", .defaultValue = 0.0,
     .role = "DME ground speed via NAV1", .range = ValueRange{0.0, 999.0}},
    {.token = var::DME_NAV2_DISTANCE, .form = F::Real, .unit = "nautical miles", .defaultValue = -1.0,
     .role = "DME distance via NAV2; exactly -1.0 means no reception", .range = ValueRange{-1.0, 300.0}},
    {.token = var::DME_NAV2_GROUND_SPEED, .form = F::Real, .unit = "knots", .defaultValue = 0.0,
     .role = "DME ground speed via NAV2", .range = ValueRange{0.0, 999.0}},
    {.token = var::TRANSPONDER_CODE, .form = F::Bcd, .unit = "BCD code", .defaultValue = 0x1200,
     .role = "transponder code on the four digit drums"},
    {.token = var::NAV1_TO_FROM_STATE, .form = F::Enumeration, .unit = "enum", .defaultValue = 0,
     .role = "VOR TO/FROM indicator: 1 TO, 2 FROM, other no signal (NAV flag)", .names = kToFromStates},
    {.token = var::NAV1_GLIDESLOPE_RECEIVED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "VOR GS flag hidden while non-zero", .range = ValueRange{0.0, 1.0}},
    {.token = var::INDICATED_AIRSPEED, .form = F::Real, .unit = "knots", .defaultValue = 0.0,
     .role = "airspeed needle and readout", .range = ValueRange{0.0, 250.0}},
    {.token = var::VERTICAL_SPEED, .form = F::Real, .unit = "1/256 metres per second", .defaultValue = 0.0,
     .role = "vertical speed needle, x 0.769 gives feet per minute", .range = ValueRange{-2600.0, 2600.0}},
    {.token = var::TURN_BALL_DEFLECTION, .form = F::Real, .unit = "host units", .defaultValue = 0.0,
     .role = "turn coordinator inclinometer ball, positive to the right", .range = ValueRange{-128.0, 127.0}},
    {.token = var::TURN_RATE, .form = F::Real, .unit = "1/65536 turn per second", .defaultValue = 0.0,
     .role = "turn coordinator aircraft symbol, 546 is standard rate", .range = ValueRange{-1092.0, 1092.0}},
    {.token = var::INDICATED_ALTITUDE, .form = F::Real, .unit = "feet", .defaultValue = 0.0,
     .role = "altimeter pointers", .range = ValueRange{-1000.0, 20000.0}},
    {.token = var::ALTIMETER_SETTING, .form = F::Real, .unit = "inches of mercury", .defaultValue = 29.92,
     .role = "altimeter setting card and readout", .range = kAltimeterSettingRange},
    {.token = var::BANK_ANGLE, .form = F::Real, .unit = "degrees", .defaultValue = 0.0,
     .role = "bank angle for the autopilot turn knob logic, positive toward L", .range = ValueRange{-180.0, 180.0}},
    {.token = var::HEADING_INDICATOR_HEADING, .form = F::Real, .unit = "degrees", .defaultValue = 0.0,
     .role = "heading gyro compass card rotation and heading bug offset", .range = ValueRange{0.0, 360.0}},
    {.token = var::AUTOPILOT_MASTER_ENGAGED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "autopilot engaged while exactly 1.0: A/P rocker, turn logic, GPS approach logic", .range = ValueRange{0.0, 1.0}},
    {.token = var::AUTOPILOT_NAV_MODE_ENGAGED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "autopilot navigation (NAV TRK) mode: button lamp and GPS approach logic", .range = ValueRange{0.0, 1.0}},
    {.token = var::AUTOPILOT_HEADING_SELECT_ENGAGED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "HDG SEL button lamp of the autopilot", .range = ValueRange{0.0, 1.0}},
    {.token = var::HEADING_BUG_SETTING, .form = F::Real, .unit = "degrees", .defaultValue = 0.0,
     .role = "heading gyro heading bug", .range = ValueRange{0.0, 360.0}},
    {.token = var::AUTOPILOT_NAV_INTERCEPT_ENGAGED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "NAV INT button lamp of the autopilot", .range = ValueRange{0.0, 1.0}},
    {.token = var::AUTOPILOT_BACK_COURSE_ENGAGED, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "BACK CRS button lamp of the autopilot", .range = ValueRange{0.0, 1.0}},
    {.token = var::AUTOPILOT_HIGH_SENSITIVITY_OFF, .form = F::Real, .unit = "bool", .defaultValue = 1.0,
     .role = "HI SENS button lamp, drawn engaged while the value is not exactly 1.0", .range = ValueRange{0.0, 1.0}},
    {.token = var::THROTTLE_LEVER_POSITION, .form = F::Real, .unit = "0..16383 of full travel", .defaultValue = 0.0,
     .role = "throttle knob slider of PanelC", .range = kLeverRange},
    {.token = var::PROPELLER_LEVER_POSITION, .form = F::Real, .unit = "0..16383 of full travel", .defaultValue = 16383.0,
     .role = "propeller knob slider of PanelC", .range = kLeverRange},
    {.token = var::MIXTURE_LEVER_POSITION, .form = F::Real, .unit = "0..16383 of full travel", .defaultValue = 0.0,
     .role = "mixture knob slider of PanelC", .range = kLeverRange},
    {.token = var::IGNITION_KEY_POSITION, .form = F::Enumeration, .unit = "enum", .defaultValue = 0,
     .role = "ignition key picture of start, positions 0 to 4", .names = kIgnitionKeyPositions},
    {.token = var::FUEL_FLOW, .form = F::Real, .unit = "gallons per hour", .defaultValue = 0.0,
     .role = "fuel flow readout and fuel computer pages of FuelFlow", .range = ValueRange{0.0, 30.0}},
    {.token = var::TURN_COORDINATOR_OFF_FLAG, .form = F::Flag, .unit = "bool", .defaultValue = 1,
     .role = "turn coordinator OFF flag: 0 normal, 1 off"},
    {.token = var::RIGHT_TANK_FUEL_QUANTITY, .form = F::Real, .unit = "gallons (dial: E 0, F 46)", .defaultValue = 30.0,
     .role = "right fuel dial of EngineR", .range = ValueRange{0.0, 46.0}},
    {.token = var::LEFT_TANK_FUEL_QUANTITY, .form = F::Real, .unit = "gallons (dial: E 0, F 46)", .defaultValue = 30.0,
     .role = "left fuel dial of EngineR", .range = ValueRange{0.0, 46.0}},
    {.token = var::FUEL_TANK_SELECTOR_POSITION, .form = F::Enumeration, .unit = "enum", .defaultValue = 1,
     .role = "fuel selector handle of PanelFuel: 0 down, 1 and 2 left, 3 right", .names = kFuelSelectorPositions},
    {.token = var::FLAP_HANDLE_POSITION, .form = F::Real, .unit = "part 0..16384 (detents 0, 5461, 10922, 16384)", .defaultValue = 0.0,
     .role = "flap handle detent picture of PanelC and Flap", .range = ValueRange{0.0, 16384.0}},
    {.token = var::FLAP_POSITION, .form = F::Real, .unit = "0..16383 of full travel", .defaultValue = 0.0,
     .role = "flap position indicator dot of PanelC and Flap", .range = kLeverRange},
    {.token = var::GEAR_HANDLE_POSITION, .form = F::Real, .unit = "0..16383 of full travel (0 up, above 0 down)", .defaultValue = 16383.0,
     .role = "gear lever picture of GearPos", .range = kLeverRange},
    {.token = var::GEAR_EXTENSION, .form = F::Real, .unit = "0..16383 of full travel", .defaultValue = 16383.0,
     .role = "WATER, PUMP ON and LAND gear lamps of GearPos and GearPosVC", .range = kLeverRange},
    {.token = var::AMMETER_CURRENT, .form = F::Real, .unit = "signed host units (/65535 spans -0.5..0.5)", .defaultValue = 0.0,
     .role = "ammeter needle of EngineR", .range = ValueRange{-32767.5, 32767.5}},
    {.token = var::SUCTION_PRESSURE, .form = F::Real, .unit = "inches of mercury", .defaultValue = 0.0,
     .role = "suction gauge needle of Succion", .range = ValueRange{0.0, 10.0}},
    {.token = var::MARKER_BEACON_RECEIVED, .form = F::Enumeration, .unit = "enum", .defaultValue = 0,
     .role = "marker lamps of the audio panel: 0 none, 1 outer, 2 middle, 3 inner", .names = kMarkerBeacons},
    {.token = var::DME_WINDOW_SPARE_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "third source of both DME texts, carried but never read"},
    {.token = var::AUTO_CLOSE_WATCHED_STATE, .form = F::Real, .unit = "host state code", .defaultValue = 0.0,
     .role = "AutoClose closes window 25 while exactly 345218.0 or 345474.0"},
    {.token = var::PRIMER_STATE, .form = F::Real, .unit = "host units (above 0 displaced)", .defaultValue = 0.0,
     .role = "primer knob picture of Primer", .range = ValueRange{0.0, 1.0}},
    {.token = var::MASTER_SWITCH_LEFT_HALF, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "left half of the split master rocker SWmaster"},
    {.token = var::MASTER_SWITCH_RIGHT_HALF, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "right half of the split master rocker SWmaster"},
    {.token = var::CARBURETTOR_HEAT, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "carburettor heat knob of Carbheat: 0 pushed in, 1 pulled out"},
    {.token = var::FUEL_PUMP_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "fuel pump rocker picture of SWfuelp"},
    {.token = var::BEACON_LIGHT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "beacon rocker of SWbeacon and SWbeaconReco, compared with 0x26E"},
    {.token = var::TAXI_LIGHT_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "taxi light rocker picture of SWtaxi"},
    {.token = var::TOTAL_FUEL_QUANTITY, .form = F::Real, .unit = "gallons", .defaultValue = 60.0,
     .role = "fuel quantity for the FuelFlow totaliser, reserve and endurance pages", .range = ValueRange{0.0, 92.0}},
    {.token = var::COWL_FLAP_POSITION, .form = F::Real, .unit = "fraction 0..1", .defaultValue = 1.0,
     .role = "cowl flap knob picture of CowlFlap: exactly 1 top, 0 bottom", .range = ValueRange{0.0, 1.0}},
    {.token = var::EXHAUST_GAS_TEMPERATURE, .form = F::Real, .unit = "degrees Rankine", .defaultValue = 518.67,
     .role = "EGT needle of Egt", .range = ValueRange{419.67, 2159.67}},
    {.token = var::CYLINDER_HEAD_TEMPERATURE, .form = F::Real, .unit = "degrees Rankine", .defaultValue = 518.67,
     .role = "cylinder head temperature needle of EngineL", .range = ValueRange{419.67, 1059.67}},
    {.token = var::OIL_TEMPERATURE, .form = F::Real, .unit = "degrees Rankine", .defaultValue = 518.67,
     .role = "oil temperature needle of EngineL", .range = ValueRange{419.67, 759.67}},
    {.token = var::OIL_PRESSURE, .form = F::Real, .unit = "pounds per square foot", .defaultValue = 0.0,
     .role = "oil pressure needle of EngineL, shown in psi", .range = ValueRange{0.0, 16560.0}},
    {.token = var::FUEL_COMPUTER_SPARE_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "second source of the FuelFlow upper readout, carried but never read"},
    {.token = var::COM1_STANDBY_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x2190,
     .role = "COM1 standby frequency text, leading 1 omitted"},
    {.token = var::NAVIGATION_LIGHTS_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "navigation lights rocker picture of SWnav"},
    {.token = var::BEACON_LIGHT_REFERENCE, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "second beacon value that SWbeaconReco keeps in step with 0x170"},
    {.token = var::AVIONICS_MASTER_SWITCH, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "avionics master pictures of SWavionics and Avionics"},
    {.token = var::ELECTRICAL_BUS_VOLTAGE, .form = F::Real, .unit = "volts", .defaultValue = 0.0,
     .role = "low-voltage lamps LowVolt and LowVoltVFR, lit at 23.0 or less", .range = ValueRange{0.0, 32.0}},
    {.token = var::ELEVATOR_TRIM_POSITION, .form = F::Real, .unit = "host trim units (tab 100 px per unit)", .defaultValue = 0.0,
     .role = "elevator trim wheel animation and ElevadorTrim tab", .range = kElevatorTrimRange},
    {.token = var::RUDDER_TRIM_POSITION, .form = F::Real, .unit = "host trim units (tab 80 px per unit)", .defaultValue = 0.0,
     .role = "rudder trim wheel animation and RudderTrim tab", .range = kRudderTrimRange},
    {.token = var::GPS_APPROACH_LAMP_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "source of the Garmin approach annunciator, refreshed but never read"},
    {.token = var::AIRCRAFT_SPEED, .form = F::Real, .unit = "metres per second", .defaultValue = 0.0,
     .role = "speed for the FuelFlow NM/GAL, destination and reserve pages", .range = ValueRange{0.0, 130.0}},
    {.token = var::GPS_DRIVES_NAV_INDICATOR, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "GPS drives the nav indicator: NAV 1/2 rocker, Garmin NAV/GPS lamp and approach logic, VOR flags", .range = ValueRange{0.0, 1.0}},
    {.token = var::NAV1_COURSE_DEVIATION, .form = F::Real, .unit = "full scale at +/-1", .defaultValue = 0.0,
     .role = "VOR course deviation bar", .range = ValueRange{-1.0, 1.0}},
    {.token = var::NAV1_GLIDESLOPE_DEVIATION, .form = F::Real, .unit = "full scale at +/-1", .defaultValue = 0.0,
     .role = "VOR glideslope bar, negative swings it up", .range = ValueRange{-1.0, 1.0}},
    {.token = var::NAV1_GLIDESLOPE_FLAG_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "source of the VOR GS flag icon, refreshed but never read"},
    {.token = var::NAV1_TO_FROM_FLAG_SOURCE, .form = F::Real, .unit = "unknown", .defaultValue = 0.0,
     .role = "source of the VOR TO/FROM/NAV icon, refreshed but never read"},
    {.token = var::NAV1_SELECTED_COURSE, .form = F::Real, .unit = "degrees", .defaultValue = 0.0,
     .role = "VOR course card rotation and course readout", .range = ValueRange{0.0, 360.0}},
    {.token = var::COM2_ACTIVE_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x2300,
     .role = "COM2 frequency on the COM2/NAV2 drum digits"},
    {.token = var::NAV1_STANDBY_FREQUENCY, .form = F::Bcd, .unit = "BCD frequency", .defaultValue = 0x1130,
     .role = "NAV1 standby frequency text, leading 1 omitted"},
    {.token = var::COM1_RECEIVE_SELECTED, .form = F::Flag, .unit = "bool", .defaultValue = 1,
     .role = "COM1 indicator bar of the audio panel"},
    {.token = var::COM2_RECEIVE_SELECTED, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "COM2 indicator bar of the audio panel"},
    {.token = var::COM_RECEIVE_ALL, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "COM 1/2 (receive all) indicator bar of the audio panel"},
    {.token = var::NAV1_AUDIO_ON, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "NAV1 identifier audio: PULL IDENT knob and audio panel bar"},
    {.token = var::NAV2_AUDIO_ON, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "NAV2 identifier audio: NAV VOL knob and audio panel bar"},
    {.token = var::DME_AUDIO_ON, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "DME indicator bar of the audio panel"},
    {.token = var::ADF_AUDIO_ON, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "ADF indicator bar of the audio panel"},
    {.token = var::MARKER_AUDIO_ON, .form = F::Flag, .unit = "bool", .defaultValue = 0,
     .role = "MKR MUTE indicator bar of the audio panel"},
    {.token = var::GEAR_LEVER_COMPANION, .form = F::Real, .unit = "bool", .defaultValue = 0.0,
     .role = "two-state value GearPos keeps at 1 while gear selected up, 0 while down", .range = ValueRange{0.0, 1.0}},
};

// findHostVariable's lower_bound needs the tokens sorted. Requiring strictly rising tokens also
// rules out two rows for one token, so a row inserted out of place fails the build.
constexpr bool tokensStrictlyAscending() {
    for (std::size_t i = 1; i < std::size(kHostVariables); ++i) {
        if (kHostVariables[i - 1].token >= kHostVariables[i].token) return false;
    }
    return true;
}
static_assert(tokensStrictlyAscending(), "host variable tokens must be strictly ascending (no duplicates)");

// Every token the framework names has its row here, and no row lacks a name.
constexpr bool rowsMatchTheFrameworkNames() {
    // The framework's name list is expanded with a macro that adds one per entry, giving the
    // number of tokens it names.
    std::size_t named = 0;
#define GAUGE_COUNT_HOST_VARIABLE(name, token) ++named;
    GAUGE_HOST_VARIABLES(GAUGE_COUNT_HOST_VARIABLE)
#undef GAUGE_COUNT_HOST_VARIABLE
    for (const auto& v : kHostVariables) {
        // An empty name marks a row whose token the framework does not name.
        if (v.name().empty()) return false;
    }
    // With every row named and tokens unique, equal counts leave no framework name without a row.
    return named == std::size(kHostVariables);
}
static_assert(rowsMatchTheFrameworkNames(), "every host variable named in the framework needs exactly one row");

// Flags, enumerations, integers and BCD values are delivered as whole numbers, so their defaults
// must be whole and 32-bit. Real rows such as the altimeter setting's 29.92 are skipped.
constexpr bool integerDefaultsExact() {
    for (const auto& v : kHostVariables) {
        if (v.form == VariableForm::Real) continue;
        const double d = v.defaultValue;
        // Casting to a 64-bit integer and back changes any value with a fraction: 0.5 becomes 0
        // and fails, while 0x1200 (4608) survives unchanged.
        if (d != static_cast<double>(static_cast<std::int64_t>(d))) return false;
        // The span covers both signed and unsigned 32-bit integers, from -2147483648 to
        // 4294967295.
        if (d < -2147483648.0 || d > 4294967295.0) return false;
    }
    return true;
}
static_assert(integerDefaultsExact(), "integer-form defaults must be exact 32-bit integers");

// A range's end as people read it: 16383, 28.1, -0.44.
std::string rangeEnd(double value) {
    // 32 bytes holds a sign, ten digits, a point and an exponent.
    char text[32];
    // Ten significant digits print every range end in the table without an exponent. 4294967295
    // has ten digits and prints whole, 16383.0 prints as "16383", and 28.1 as "28.1".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The comparison is exact, so a value near a name but not equal to it, or NaN, is not named.
constexpr bool isNamed(const HostVariableInfo& v, double value) {
    return std::ranges::any_of(v.names, [&](const NamedValue& named) { return named.value == value; });
}

// Enumerations name their values, the default among them; ranges are of real and integer values,
// and hold the default.
constexpr bool namesAndRangesFitTheForms() {
    for (const auto& v : kHostVariables) {
        // A row has names exactly when its form is Enumeration, so an enumeration without names,
        // or names on a flag, fails the build.
        if ((v.form == VariableForm::Enumeration) != !v.names.empty()) return false;
        // The default must be one of the names, so a fresh variable never starts outside its own
        // enumeration.
        if (!v.names.empty() && !isNamed(v, v.defaultValue)) return false;
        // A range only makes sense for real and integer values; flags are 0 or 1 and BCD values
        // are digit patterns.
        if (v.range && v.form != VariableForm::Real && v.form != VariableForm::Integer) return false;
        // The range must not be empty, and the default may sit on an end. DME distance defaults to
        // -1.0, the lowest end, and cowl flap position to 1.0, the highest.
        if (v.range && !(v.range->lowest < v.range->highest && v.range->lowest <= v.defaultValue && v.defaultValue <= v.range->highest)) {
            return false;
        }
    }
    return true;
}
static_assert(namesAndRangesFitTheForms(), "enumerations name their values, and ranges hold their defaults");

}  // namespace

// Returns an empty string when the value fits, otherwise why it does not. A flag takes only 0 or
// 1, and an enumeration only its named values. A range holds both ends, and a row with neither
// names nor range takes anything.
std::string valueOutside(const HostVariableInfo& info, double value) {
    if (info.form == VariableForm::Flag) return value == 0 || value == 1 ? "" : "not 0 or 1";
    if (!info.names.empty()) return isNamed(info, value) ? "" : "not one of the named values";
    if (!info.range || (value >= info.range->lowest && value <= info.range->highest)) return "";
    // For example, 25000 for the indicated altitude gives "above the range -1000 to 20000".
    const std::string span = "the range " + rangeEnd(info.range->lowest) + " to " + rangeEnd(info.range->highest);
    if (value < info.range->lowest) return "below " + span;
    if (value > info.range->highest) return "above " + span;
    // NaN fails both comparisons above, so it gets neither "below" nor "above".
    return "outside " + span;  // NaN
}

// Gives the form's name for listings and messages.
const char* formName(VariableForm form) {
    switch (form) {
        case VariableForm::Real: return "real";
        case VariableForm::Integer: return "integer";
        case VariableForm::Enumeration: return "enumeration";
        case VariableForm::Flag: return "flag";
        case VariableForm::Bcd: return "BCD";
    }
    // Reached only for a number outside the enumeration's members, which gets an empty name.
    return "";
}

// The span views the constant table, so it stays valid for the whole run.
std::span<const HostVariableInfo> hostVariables() { return kHostVariables; }

// Finds a row by token through a binary search over the sorted table.
const HostVariableInfo* findHostVariable(std::uint32_t token) {
    const auto* first = std::begin(kHostVariables);
    const auto* last = std::end(kHostVariables);
    // lower_bound stops at the first row whose token is not below the one sought. It is a match
    // only if that row's token is equal, and an unknown token gives nullptr.
    const auto* it = std::lower_bound(first, last, token,
                                      [](const HostVariableInfo& v, std::uint32_t t) { return v.token < t; });
    return (it != last && it->token == token) ? it : nullptr;
}

// Finds a row by the framework's name for its token.
const HostVariableInfo* findHostVariable(std::string_view name) {
    for (const auto& v : kHostVariables) {
        // The comparison is exact and case-sensitive, and a name no row carries gives nullptr.
        if (v.name() == name) return &v;
    }
    return nullptr;
}

}  // namespace gaugehost::runtime
