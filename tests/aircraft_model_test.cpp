// The aircraft model: what each key event does to the host variables, at once and over cycles,
// the radios' bands and wrap-around, a user's value left alone, and every event that the built
// modules send answered or knowingly ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aircraft/aircraft_model.h"
#include "key_events.h"
#include "runtime/host_variables.h"
#include "support/bench.h"
#include "variables.h"

namespace {

using gaugehost::AircraftModel;
using gaugehost::KeyEvent;
using Token = gauge::HostVariableToken;
namespace key = gauge::key;
namespace var = gauge::var;

// Drives AircraftModel by hand instead of through the host's event path. send hands the model one
// KeyEvent with parameter 0 through react, and value reads back through the model. set writes the
// host's variables directly, with no event, as a user or another module would. cycles calls
// advance once per cycle, so a count of zero or less advances nothing. Tests that need the host's
// own cycles and clicks use host instead and switch the model on with setRunning.
class AircraftModelTest : public benchtest::BenchTest {
protected:
    void send(gauge::KeyEventId event) { model.react(KeyEvent{.id = event, .parameter = 0}); }
    double value(Token variable) const { return model.value(variable); }
    void set(Token variable, double value) { host.variables().set(variable, value); }
    void cycles(int count) {
        for (int cycle = 0; cycle < count; ++cycle) model.advance();
    }

    // Built on the fixture's host. The tests rely on set() and value() meeting in the same store,
    // so a value written with set is what the next react or advance finds.
    AircraftModel model{host};
};

// A std::string copy of the event's name, so that SCOPED_TRACE messages can be built with
// operator+.
std::string eventName(gauge::KeyEventId event) { return std::string(key::nameOf(event)); }

// One event's effect on one variable, from a value before to the value right after.
struct RowCase {
    // The key event, sent once with parameter 0.
    gauge::KeyEventId event;
    // The one variable the row checks; anything else the event changes is not looked at here.
    Token variable;
    // The value written before the event, and the value expected straight after react, before any
    // advance.
    double before, after;
};

// Short names for the model's own steps and limits, so the rows below follow any change to those
// constants instead of fixing numbers.
constexpr double kLever = AircraftModel::kLeverStep;
constexpr double kFull = AircraftModel::kFullTravel;
constexpr double kHandleFull = AircraftModel::kFlapHandleFull;
constexpr double kTrim = AircraftModel::kTrimStep;
constexpr double kAltimeter = AircraftModel::kAltimeterStep;

// Rows run in order on one model, and each sets its variable first, so no row's starting value
// comes from an earlier row. Paired rows show a step and its stop: THROTTLE_INCREASE from kFull -
// 1 ends at kFull and not beyond, and MIXTURE_DECREASE from 0 stays 0. Frequencies are digit
// patterns, so 0x2190 reads as 121.90, and COM1_WHOLE_MHZ_DOWN gives 0x2090, 120.90. Headings
// wrap: a bug at 359.5 stepped up gives 0.5, keeping its fraction.
const RowCase kRowCases[] = {
    {key::STROBE_LIGHTS_TOGGLE, var::STROBE_LIGHT_SWITCH, 0, 1},
    {key::CARB_HEAT_TOGGLE, var::CARBURETTOR_HEAT, 1, 0},
    {key::AUTOPILOT_MASTER_TOGGLE, var::AUTOPILOT_MASTER_ENGAGED, 0, 1},
    {key::FLAPS_UP, var::FLAP_HANDLE_POSITION, kHandleFull, 0},
    {key::FLAPS_DETENT_2, var::FLAP_HANDLE_POSITION, 0, kHandleFull / 3},
    {key::FLAPS_DETENT_3, var::FLAP_HANDLE_POSITION, 0, kHandleFull * 2 / 3},
    {key::FLAPS_FULL, var::FLAP_HANDLE_POSITION, 0, kHandleFull},
    {key::THROTTLE_INCREASE, var::THROTTLE_LEVER_POSITION, 0, kLever},
    {key::THROTTLE_INCREASE, var::THROTTLE_LEVER_POSITION, kFull - 1, kFull},
    {key::THROTTLE_DECREASE, var::THROTTLE_LEVER_POSITION, kFull, kFull - kLever},
    {key::THROTTLE_DECREASE, var::THROTTLE_LEVER_POSITION, 1, 0},
    {key::PROPELLER_INCREASE, var::PROPELLER_LEVER_POSITION, kFull, kFull},
    {key::PROPELLER_DECREASE, var::PROPELLER_LEVER_POSITION, kFull, kFull - kLever},
    {key::MIXTURE_INCREASE, var::MIXTURE_LEVER_POSITION, 0, kLever},
    {key::MIXTURE_DECREASE, var::MIXTURE_LEVER_POSITION, 0, 0},
    {key::ELEVATOR_TRIM_WHEEL_UPPER_HALF, var::ELEVATOR_TRIM_POSITION, 0, kTrim},
    {key::ELEVATOR_TRIM_WHEEL_UPPER_HALF, var::ELEVATOR_TRIM_POSITION, AircraftModel::kElevatorTrimLimit,
     AircraftModel::kElevatorTrimLimit},
    {key::ELEVATOR_TRIM_WHEEL_LOWER_HALF, var::ELEVATOR_TRIM_POSITION, 0, -kTrim},
    {key::RUDDER_TRIM_WHEEL_LEFT_HALF, var::RUDDER_TRIM_POSITION, 0, -kTrim},
    {key::RUDDER_TRIM_WHEEL_LEFT_HALF, var::RUDDER_TRIM_POSITION, -AircraftModel::kRudderTrimLimit,
     -AircraftModel::kRudderTrimLimit},
    {key::RUDDER_TRIM_WHEEL_RIGHT_HALF, var::RUDDER_TRIM_POSITION, 0, kTrim},
    {key::IGNITION_KEY_LEFT, var::IGNITION_KEY_POSITION, 3, 2},
    {key::IGNITION_KEY_LEFT, var::IGNITION_KEY_POSITION, 0, 0},
    {key::IGNITION_KEY_RIGHT, var::IGNITION_KEY_POSITION, 2, 3},
    {key::IGNITION_KEY_RIGHT, var::IGNITION_KEY_POSITION, 3, 4},
    {key::COM1_WHOLE_MHZ_DOWN, var::COM1_STANDBY_FREQUENCY, 0x2190, 0x2090},
    {key::COM1_WHOLE_MHZ_UP, var::COM1_STANDBY_FREQUENCY, 0x2190, 0x2290},
    {key::COM1_FRACTION_DOWN, var::COM1_STANDBY_FREQUENCY, 0x2190, 0x2185},
    {key::COM1_FRACTION_UP, var::COM1_STANDBY_FREQUENCY, 0x2190, 0x2195},
    {key::NAV1_WHOLE_MHZ_DOWN, var::NAV1_STANDBY_FREQUENCY, 0x1130, 0x1030},
    {key::NAV1_WHOLE_MHZ_UP, var::NAV1_STANDBY_FREQUENCY, 0x1130, 0x1230},
    {key::NAV1_FRACTION_DOWN, var::NAV1_STANDBY_FREQUENCY, 0x1130, 0x1125},
    {key::NAV1_FRACTION_UP, var::NAV1_STANDBY_FREQUENCY, 0x1130, 0x1135},
    {key::NAV2_WHOLE_MHZ_DOWN, var::NAV2_ACTIVE_FREQUENCY, 0x1150, 0x1050},
    {key::NAV2_WHOLE_MHZ_UP, var::NAV2_ACTIVE_FREQUENCY, 0x1150, 0x1250},
    {key::NAV2_FRACTION_DOWN, var::NAV2_ACTIVE_FREQUENCY, 0x1150, 0x1145},
    {key::NAV2_FRACTION_UP, var::NAV2_ACTIVE_FREQUENCY, 0x1150, 0x1155},
    {key::COM2_WHOLE_MHZ_DOWN, var::COM2_ACTIVE_FREQUENCY, 0x2300, 0x2200},
    {key::COM2_WHOLE_MHZ_UP, var::COM2_ACTIVE_FREQUENCY, 0x2300, 0x2400},
    {key::COM2_FRACTION_DOWN, var::COM2_ACTIVE_FREQUENCY, 0x2300, 0x2395},
    {key::COM2_FRACTION_UP, var::COM2_ACTIVE_FREQUENCY, 0x2300, 0x2305},
    {key::ADF_HUNDREDS_UP, var::ADF_FREQUENCY, 0x0350, 0x0450},
    {key::ADF_HUNDREDS_DOWN, var::ADF_FREQUENCY, 0x0350, 0x0250},
    {key::ADF_TENS_UP, var::ADF_FREQUENCY, 0x0350, 0x0360},
    {key::ADF_TENS_DOWN, var::ADF_FREQUENCY, 0x0350, 0x0340},
    {key::ADF_UNITS_UP, var::ADF_FREQUENCY, 0x0350, 0x0351},
    {key::ADF_UNITS_DOWN, var::ADF_FREQUENCY, 0x0351, 0x0350},
    {key::ADF_TENTHS_UP, var::ADF_FREQUENCY_EXTENSION, 0x0100, 0x0101},
    {key::ADF_TENTHS_DOWN, var::ADF_FREQUENCY_EXTENSION, 0x0105, 0x0104},
    {key::TRANSPONDER_THOUSANDS_UP, var::TRANSPONDER_CODE, 0x1200, 0x2200},
    {key::TRANSPONDER_HUNDREDS_UP, var::TRANSPONDER_CODE, 0x1200, 0x1300},
    {key::TRANSPONDER_TENS_UP, var::TRANSPONDER_CODE, 0x1200, 0x1210},
    {key::TRANSPONDER_UNITS_UP, var::TRANSPONDER_CODE, 0x1200, 0x1201},
    {key::VOR1_COURSE_DOWN, var::NAV1_SELECTED_COURSE, 0, 359},
    {key::VOR1_COURSE_UP, var::NAV1_SELECTED_COURSE, 359, 0},
    {key::HEADING_INDICATOR_LEFT_KNOB_UP, var::HEADING_INDICATOR_HEADING, 90, 91},
    {key::HEADING_INDICATOR_LEFT_KNOB_DOWN, var::HEADING_INDICATOR_HEADING, 0, 359},
    {key::HEADING_INDICATOR_RIGHT_KNOB_UP, var::HEADING_BUG_SETTING, 359.5, 0.5},
    {key::HEADING_INDICATOR_RIGHT_KNOB_DOWN, var::HEADING_BUG_SETTING, 10, 9},
    {key::ALTIMETER_SETTING_UP, var::ALTIMETER_SETTING, 29.92, 29.92 + kAltimeter},
    {key::ALTIMETER_SETTING_UP, var::ALTIMETER_SETTING, AircraftModel::kAltimeterHighest, AircraftModel::kAltimeterHighest},
    {key::ALTIMETER_SETTING_DOWN, var::ALTIMETER_SETTING, 29.92, 29.92 - kAltimeter},
    {key::ALTIMETER_SETTING_DOWN, var::ALTIMETER_SETTING, AircraftModel::kAltimeterLowest, AircraftModel::kAltimeterLowest},
    {key::AUTOPILOT_NAV_INT, var::AUTOPILOT_NAV_INTERCEPT_ENGAGED, 0, 1},
    {key::AUTOPILOT_BACK_CRS, var::AUTOPILOT_BACK_COURSE_ENGAGED, 0, 1},
    {key::AUTOPILOT_NAV_TRK, var::AUTOPILOT_NAV_MODE_ENGAGED, 1, 0},
    {key::AUTOPILOT_HDG_SEL, var::AUTOPILOT_HEADING_SELECT_ENGAGED, 0, 1},
    {key::AUTOPILOT_HI_SENS, var::AUTOPILOT_HIGH_SENSITIVITY_OFF, 1, 0},
    {key::PANEL_LIGHTS_TOGGLE, var::PANEL_LIGHT_SWITCH, 0, 1},
    {key::LANDING_LIGHT_TOGGLE, var::LANDING_LIGHT_SWITCH, 0, 1},
    {key::NAV1_IDENT_TOGGLE, var::NAV1_AUDIO_ON, 0, 1},
    {key::NAV2_IDENT_TOGGLE, var::NAV2_AUDIO_ON, 1, 0},
    {key::DME1_IDENT_TOGGLE, var::DME_AUDIO_ON, 0, 1},
    {key::ADF_IDENT_TOGGLE, var::ADF_AUDIO_ON, 0, 1},
    {key::MARKER_SOUND_TOGGLE, var::MARKER_AUDIO_ON, 0, 1},
    {key::COM_RECEIVE_ALL_TOGGLE, var::COM_RECEIVE_ALL, 0, 1},
    {key::PITOT_HEAT_TOGGLE, var::PITOT_HEAT_SWITCH, 0, 1},
    {key::FUEL_SELECTOR_DOWN, var::FUEL_TANK_SELECTOR_POSITION, 1, AircraftModel::kFuelSelectorDown},
    {key::FUEL_SELECTOR_LEFT, var::FUEL_TANK_SELECTOR_POSITION, 3, AircraftModel::kFuelSelectorLeft},
    {key::FUEL_SELECTOR_RIGHT, var::FUEL_TANK_SELECTOR_POSITION, 1, AircraftModel::kFuelSelectorRight},
    {key::GEAR_UP, var::GEAR_HANDLE_POSITION, kFull, 0},
    {key::GEAR_DOWN, var::GEAR_HANDLE_POSITION, 0, kFull},
    {key::GEAR_COMPANION_TOGGLE, var::GEAR_LEVER_COMPANION, 0, 1},
    {key::FUEL_PUMP_TOGGLE, var::FUEL_PUMP_SWITCH, 0, 1},
    {key::PRIMER, var::PRIMER_STATE, 0, 1},
    {key::BEACON_TOGGLE, var::BEACON_LIGHT_SWITCH, 0, 1},
    {key::TAXI_LIGHT_TOGGLE, var::TAXI_LIGHT_SWITCH, 0, 1},
    {key::MASTER_SWITCH_RIGHT_HALF_TOGGLE, var::MASTER_SWITCH_RIGHT_HALF, 0, 1},
    {key::MASTER_SWITCH_LEFT_HALF_TOGGLE, var::MASTER_SWITCH_LEFT_HALF, 1, 0},
    {key::COWL_FLAP_KNOB_UP, var::COWL_FLAP_POSITION, 0, AircraftModel::kCowlFlapStep},
    {key::COWL_FLAP_KNOB_UP, var::COWL_FLAP_POSITION, 1, 1},
    {key::COWL_FLAP_KNOB_DOWN, var::COWL_FLAP_POSITION, 1, 1 - AircraftModel::kCowlFlapStep},
    {key::AVIONICS_MASTER_TOGGLE, var::AVIONICS_MASTER_SWITCH, 0, 1},
    {key::GPS_DRIVES_NAV_TOGGLE, var::GPS_DRIVES_NAV_INDICATOR, 0, 1},
    {key::NAV_LIGHTS_TOGGLE, var::NAVIGATION_LIGHTS_SWITCH, 0, 1},
};

TEST_F(AircraftModelTest, EachRowChangesItsVariableAtOnce) {
    for (const RowCase& row : kRowCases) {
        // The starting value is part of the trace because one event appears in several rows from
        // different starting values.
        SCOPED_TRACE(eventName(row.event) + " from " + std::to_string(row.before));
        set(row.variable, row.before);
        // Some rows are not a step from their before value. The fuel selector events set their
        // constant position whatever the selector held, and the flap detent rows set the handle to
        // thirds of kHandleFull.
        send(row.event);
        // EXPECT_DOUBLE_EQ allows a few units in the last place. The altimeter rows add kAltimeter
        // to 29.92 in double, both here and in the model, and the two results need not agree to
        // the last bit.
        EXPECT_DOUBLE_EQ(value(row.variable), row.after);
    }
    // Every event in the table must be one the model recognises. unheardEvents collects the ids
    // react could not place, and it has to stay empty after all the rows.
    EXPECT_TRUE(model.unheardEvents().empty());
}

// Each swap event is sent twice: the first exchanges the two slots, the second puts the active
// value back. COM2 and NAV2 keep their standby in tokens the model defines itself rather than in
// var. No slot is set first, so the values compared are the ones the model starts with.
TEST_F(AircraftModelTest, SwapsExchangeActiveAndStandbyAndBackAgain) {
    const std::pair<Token, Token> swaps[] = {
        {var::COM1_ACTIVE_FREQUENCY, var::COM1_STANDBY_FREQUENCY},
        {var::NAV1_ACTIVE_FREQUENCY, var::NAV1_STANDBY_FREQUENCY},
        {var::COM2_ACTIVE_FREQUENCY, AircraftModel::kCom2StandbyFrequency},
        {var::NAV2_ACTIVE_FREQUENCY, AircraftModel::kNav2StandbyFrequency},
    };
    const gauge::KeyEventId events[] = {key::COM1_SWAP, key::NAV1_SWAP, key::COM2_SWAP, key::NAV2_SWAP};
    for (std::size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(eventName(events[i]));
        const auto [active, standby] = swaps[i];
        const double wasActive = value(active), wasStandby = value(standby);
        // If a pair started equal, a swap that did nothing would still pass, so the test stops
        // here instead.
        ASSERT_NE(wasActive, wasStandby);
        send(events[i]);
        EXPECT_EQ(value(active), wasStandby);
        EXPECT_EQ(value(standby), wasActive);
        send(events[i]);
        // Only the active slot is checked after the second swap; the first swap already showed the
        // standby taking the active value.
        EXPECT_EQ(value(active), wasActive);
    }
}

// The COM2/NAV2 radio tunes its drums, then swaps the tuned frequency away into its memory.
TEST_F(AircraftModelTest, DrumRadioKeepsATunedFrequencyInItsMemory) {
    // COM2's drum events change its active frequency directly (see the COM2 rows above). The tuned
    // value is therefore read from the active slot before it is swapped into the model's standby
    // token.
    send(key::COM2_WHOLE_MHZ_UP);
    const double tuned = value(var::COM2_ACTIVE_FREQUENCY);
    send(key::COM2_SWAP);
    EXPECT_EQ(value(AircraftModel::kCom2StandbyFrequency), tuned);
    send(key::COM2_SWAP);
    EXPECT_EQ(value(var::COM2_ACTIVE_FREQUENCY), tuned);
}

// Like RowCase, but the values are raw digit patterns held as unsigned integers, so hex literals
// and the comparison after the cast stay exact.
struct TuneCase {
    gauge::KeyEventId event;
    Token variable;
    std::uint32_t before, after;
};

// Band edges wrap within the band and never carry into the next digit group; values off the grid
// or outside the band (set by the user) come back onto it.
const TuneCase kTuneCases[] = {
    {key::COM1_WHOLE_MHZ_UP, var::COM1_STANDBY_FREQUENCY, 0x3650, 0x1850},     // 136.50 -> 118.50
    {key::COM1_WHOLE_MHZ_DOWN, var::COM1_STANDBY_FREQUENCY, 0x1850, 0x3650},   // 118.50 -> 136.50
    {key::COM1_FRACTION_UP, var::COM1_STANDBY_FREQUENCY, 0x2295, 0x2200},      // .95 -> .00, MHz kept
    {key::COM1_FRACTION_DOWN, var::COM1_STANDBY_FREQUENCY, 0x2200, 0x2295},    // .00 -> .95, MHz kept
    {key::COM1_FRACTION_UP, var::COM1_STANDBY_FREQUENCY, 0x2222, 0x2225},      // off the grid: to the next step
    {key::COM1_FRACTION_DOWN, var::COM1_STANDBY_FREQUENCY, 0x2222, 0x2220},
    {key::COM1_FRACTION_UP, var::COM1_STANDBY_FREQUENCY, 0x3697, 0x3600},      // above the last step
    {key::COM1_FRACTION_DOWN, var::COM1_STANDBY_FREQUENCY, 0x3697, 0x3695},
    {key::COM1_WHOLE_MHZ_UP, var::COM1_STANDBY_FREQUENCY, 0x0000, 0x1800},     // below the band
    {key::COM1_WHOLE_MHZ_DOWN, var::COM1_STANDBY_FREQUENCY, 0x0000, 0x3600},
    {key::COM1_WHOLE_MHZ_UP, var::COM1_STANDBY_FREQUENCY, 0x2F50, 0x3650},     // a nibble past 9 reads as 15
    {key::COM2_WHOLE_MHZ_UP, var::COM2_ACTIVE_FREQUENCY, 0x3600, 0x1800},
    {key::COM2_FRACTION_UP, var::COM2_ACTIVE_FREQUENCY, 0x3695, 0x3600},
    {key::NAV1_WHOLE_MHZ_UP, var::NAV1_STANDBY_FREQUENCY, 0x1795, 0x0895},     // 117.95 -> 108.95
    {key::NAV1_WHOLE_MHZ_DOWN, var::NAV1_STANDBY_FREQUENCY, 0x0800, 0x1700},   // 108.00 -> 117.00
    {key::NAV1_FRACTION_UP, var::NAV1_STANDBY_FREQUENCY, 0x1795, 0x1700},
    {key::NAV2_WHOLE_MHZ_UP, var::NAV2_ACTIVE_FREQUENCY, 0x1750, 0x0850},
    {key::NAV2_FRACTION_DOWN, var::NAV2_ACTIVE_FREQUENCY, 0x0800, 0x0895},
    {key::ADF_HUNDREDS_UP, var::ADF_FREQUENCY, 0x0950, 0x0050},                // each digit wraps alone
    {key::ADF_HUNDREDS_DOWN, var::ADF_FREQUENCY, 0x0050, 0x0950},
    {key::ADF_TENS_UP, var::ADF_FREQUENCY, 0x0390, 0x0300},
    {key::ADF_UNITS_DOWN, var::ADF_FREQUENCY, 0x0350, 0x0359},
    {key::ADF_TENTHS_UP, var::ADF_FREQUENCY_EXTENSION, 0x0109, 0x0100},        // the thousands digit kept
    {key::ADF_TENTHS_DOWN, var::ADF_FREQUENCY_EXTENSION, 0x0100, 0x0109},
    {key::TRANSPONDER_THOUSANDS_UP, var::TRANSPONDER_CODE, 0x7777, 0x0777},    // octal digits
    {key::TRANSPONDER_HUNDREDS_UP, var::TRANSPONDER_CODE, 0x7777, 0x7077},
    {key::TRANSPONDER_TENS_UP, var::TRANSPONDER_CODE, 0x7777, 0x7707},
    {key::TRANSPONDER_UNITS_UP, var::TRANSPONDER_CODE, 0x7777, 0x7770},
    {key::TRANSPONDER_UNITS_UP, var::TRANSPONDER_CODE, 0x1208, 0x1200},        // 8 is no squawk digit
};

// Each case writes a raw pattern with setInteger, sends one event, and reads the result back
// through value as a double cast to unsigned. The patterns are small enough for a double to hold
// them exactly.
TEST_F(AircraftModelTest, TuningWrapsWithinTheBand) {
    for (const TuneCase& tune : kTuneCases) {
        std::ostringstream trace;
        // Hex printing shows the pattern digit for digit, so a trace reads 3650 for 136.50 rather
        // than its decimal value.
        trace << eventName(tune.event) << " from 0x" << std::hex << tune.before;
        SCOPED_TRACE(trace.str());
        // setInteger stores the pattern as an int32. Every case lies below 0x8000, the largest
        // being 0x7777, so the cast changes no value.
        host.variables().setInteger(tune.variable, static_cast<std::int32_t>(tune.before));
        send(tune.event);
        EXPECT_EQ(static_cast<std::uint32_t>(value(tune.variable)), tune.after);
    }
}

// Every setting of a group comes once in a full turn of its knob, and the turn ends where it began.
struct KnobTurn {
    gauge::KeyEventId event;
    Token variable;
    // The number of distinct values one full turn passes through. That is 19 whole MHz from 118 to
    // 136, 20 fraction steps, 10 for a decimal digit and 8 for an octal transponder digit.
    int settings;
};

// No starting value is set, so each turn begins at the value the model holds for that variable
// from the start.
const KnobTurn kKnobTurns[] = {
    {key::COM1_WHOLE_MHZ_UP, var::COM1_STANDBY_FREQUENCY, 19},  // 118 to 136
    {key::COM1_FRACTION_UP, var::COM1_STANDBY_FREQUENCY, 20},   // .00 to .95
    {key::NAV1_WHOLE_MHZ_DOWN, var::NAV1_STANDBY_FREQUENCY, 10},  // 108 to 117
    {key::ADF_TENS_UP, var::ADF_FREQUENCY, 10},
    {key::TRANSPONDER_TENS_UP, var::TRANSPONDER_CODE, 8},
};

TEST_F(AircraftModelTest, AFullTurnOfATuningKnobComesBackToItsStart) {
    for (const KnobTurn& turn : kKnobTurns) {
        SCOPED_TRACE(eventName(turn.event));
        const double start = value(turn.variable);
        std::vector<double> seen;
        for (int step = 0; step < turn.settings; ++step) {
            send(turn.event);
            seen.push_back(value(turn.variable));
        }
        // After exactly settings presses the value is back where it began. Together with the
        // no-repeat check below, the turn visited settings distinct values, the last of them being
        // the start.
        EXPECT_EQ(seen.back(), start);
        std::sort(seen.begin(), seen.end());
        // Sorting puts equal values side by side, so adjacent_find finds a repeat anywhere in the
        // turn; seen.end() means every value came once.
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a setting came twice within one turn";
    }
}

struct TravelCase {
    gauge::KeyEventId event;
    Token variable;
    // Where the travelling variable starts, where it must end, and how far it moves per advance.
    double from, to, perCycle;
};

// The flap rows follow the handle detents of the row table but move FLAP_POSITION on kFull's
// scale. The gear rows move GEAR_EXTENSION, while the handle itself jumps at once.
const TravelCase kTravelCases[] = {
    {key::FLAPS_DETENT_2, var::FLAP_POSITION, 0, kFull / 3, AircraftModel::kFlapTravelPerCycle},
    {key::FLAPS_DETENT_3, var::FLAP_POSITION, 0, kFull * 2 / 3, AircraftModel::kFlapTravelPerCycle},
    {key::FLAPS_FULL, var::FLAP_POSITION, 0, kFull, AircraftModel::kFlapTravelPerCycle},
    {key::FLAPS_UP, var::FLAP_POSITION, kFull, 0, AircraftModel::kFlapTravelPerCycle},
    {key::GEAR_UP, var::GEAR_EXTENSION, kFull, 0, AircraftModel::kGearTravelPerCycle},
    {key::GEAR_DOWN, var::GEAR_EXTENSION, 0, kFull, AircraftModel::kGearTravelPerCycle},
};

TEST_F(AircraftModelTest, FlapsAndGearTravelOverCycles) {
    for (const TravelCase& travel : kTravelCases) {
        SCOPED_TRACE(eventName(travel.event));
        set(travel.variable, travel.from);
        send(travel.event);
        EXPECT_EQ(value(travel.variable), travel.from) << "nothing moves before the next cycle";
        // Cycles needed to arrive, with a last partial step rounded up. A travel of 100 at 30 per
        // cycle gives ceil(3.33) = 4: after one cycle the value is from + 30, after two more it is
        // still short at from + 90, and the fourth lands on the target.
        const int cycles = static_cast<int>(std::ceil(std::abs(travel.to - travel.from) / travel.perCycle));
        // At least three cycles are needed so that a first step, a stretch in between and a last
        // step can each be checked.
        ASSERT_GT(cycles, 2);
        this->cycles(1);
        // copysign gives the step the direction of travel, so this one line checks flaps or gear
        // moving either way. The 1e-9 allows for rounding when a fractional step is added.
        EXPECT_NEAR(value(travel.variable), travel.from + std::copysign(travel.perCycle, travel.to - travel.from), 1e-9);
        this->cycles(cycles - 2);
        // One cycle before the computed count the target must not be reached yet. This rules out
        // arriving early through a step larger than perCycle.
        EXPECT_NE(value(travel.variable), travel.to);
        this->cycles(1);
        // The last step lands exactly on the target, so the travel stops there instead of
        // overshooting it.
        EXPECT_EQ(value(travel.variable), travel.to);
        this->cycles(3);
        // Three more cycles leave the value where it is, which shows that arrival ends the travel.
        EXPECT_EQ(value(travel.variable), travel.to);
    }
}

// A gear selected up while it runs out goes back from where it stands.
TEST_F(AircraftModelTest, GearReversesFromWhereItStands) {
    set(var::GEAR_EXTENSION, 0);
    send(key::GEAR_DOWN);
    // After ten cycles the gear stands ten steps out, and the NEAR check shows nothing but the
    // travel moved it.
    cycles(10);
    const double halfway = value(var::GEAR_EXTENSION);
    EXPECT_NEAR(halfway, 10 * AircraftModel::kGearTravelPerCycle, 1e-9);
    // GEAR_UP moves the handle at once, but the extension keeps its value until the next advance.
    // That advance takes one step back from where the gear stood, not from kFull.
    send(key::GEAR_UP);
    EXPECT_EQ(value(var::GEAR_HANDLE_POSITION), 0);
    cycles(1);
    EXPECT_NEAR(value(var::GEAR_EXTENSION), halfway - AircraftModel::kGearTravelPerCycle, 1e-9);
}

// While each travel or spring is under way, the test writes its own value: gear 5000, flaps 100,
// and ignition 2 after the key reached START. After 1000 cycles each must still hold that value,
// so the model may not drive a variable once something else has written it. The first
// IGNITION_KEY_RIGHT only moves the key off OFF. The second, from the set 3, reaches START, whose
// spring back would otherwise overwrite the 2.
TEST_F(AircraftModelTest, NeverFightsAValueTheUserSets) {
    set(var::GEAR_EXTENSION, 0);
    send(key::GEAR_DOWN);
    cycles(5);
    set(var::GEAR_EXTENSION, 5000);
    set(var::FLAP_POSITION, 0);
    send(key::FLAPS_FULL);
    cycles(3);
    set(var::FLAP_POSITION, 100);
    send(key::IGNITION_KEY_RIGHT);  // from the parked OFF: no spring
    set(var::IGNITION_KEY_POSITION, 3);
    send(key::IGNITION_KEY_RIGHT);  // to START
    set(var::IGNITION_KEY_POSITION, 2);
    cycles(1000);
    EXPECT_EQ(value(var::GEAR_EXTENSION), 5000);
    EXPECT_EQ(value(var::FLAP_POSITION), 100);
    EXPECT_EQ(value(var::IGNITION_KEY_POSITION), 2);
}

// Continuous values the pilot does not set keep what they hold through events and cycles.
TEST_F(AircraftModelTest, LeavesWhatThePilotDoesNotSetAlone) {
    // Each of these readings is set to 12.5. Throttle, master, autopilot and flap events and 200
    // cycles then run, including AUTOPILOT_ROLL_COMMAND, which the model knows but gives no
    // effect, and every reading must still hold 12.5 exactly.
    const Token continuous[] = {var::OIL_TEMPERATURE, var::FUEL_FLOW, var::ELECTRICAL_BUS_VOLTAGE, var::SUCTION_PRESSURE,
                                var::INDICATED_AIRSPEED, var::INDICATED_ALTITUDE, var::BANK_ANGLE};
    for (Token variable : continuous) set(variable, 12.5);
    for (gauge::KeyEventId event : {key::THROTTLE_INCREASE, key::MASTER_SWITCH_LEFT_HALF_TOGGLE, key::AUTOPILOT_MASTER_TOGGLE,
                                    key::AUTOPILOT_ROLL_COMMAND, key::AUTOPILOT_TURN_KNOB_TURNED, key::FLAPS_FULL}) {
        send(event);
    }
    cycles(200);
    // The variable's name goes into the message because one line checks all seven variables.
    for (Token variable : continuous) EXPECT_EQ(value(variable), 12.5) << var::nameOf(variable);
}

// The key is turned to START, and the turn is repeated each cycle for 20 cycles as a held button
// would; after every repeat it must still read START. Once the repeats stop, the key stays at
// START for kIgnitionSpringCycles cycles counted from the last repeat, and is back at BOTH on the
// cycle after.
TEST_F(AircraftModelTest, IgnitionKeySpringsBackFromStartOnceLetGo) {
    set(var::IGNITION_KEY_POSITION, AircraftModel::kIgnitionBoth);
    send(key::IGNITION_KEY_RIGHT);
    for (int held = 0; held < 20; ++held) {  // the held button repeats the turn every cycle
        cycles(1);
        EXPECT_EQ(value(var::IGNITION_KEY_POSITION), AircraftModel::kIgnitionStart);
        send(key::IGNITION_KEY_RIGHT);
    }
    cycles(AircraftModel::kIgnitionSpringCycles);
    EXPECT_EQ(value(var::IGNITION_KEY_POSITION), AircraftModel::kIgnitionStart);
    cycles(1);
    EXPECT_EQ(value(var::IGNITION_KEY_POSITION), AircraftModel::kIgnitionBoth);
}

TEST_F(AircraftModelTest, PrimerPlungerSpringsBack) {
    // The primer reads 1 for kPrimerStrokeCycles cycles after the one event and 0 on the next,
    // with no second event needed.
    send(key::PRIMER);
    cycles(AircraftModel::kPrimerStrokeCycles);
    EXPECT_EQ(value(var::PRIMER_STATE), 1);
    cycles(1);
    EXPECT_EQ(value(var::PRIMER_STATE), 0);
}

// Heading select, nav track and nav intercept exclude one another: engaging one releases the one
// engaged before. Back course is outside that group and stays engaged. Sending the engaged mode's
// event again releases it and leaves no lateral mode at all.
TEST_F(AircraftModelTest, LateralAutopilotModesEngageOneAtATime) {
    send(key::AUTOPILOT_HDG_SEL);
    send(key::AUTOPILOT_BACK_CRS);
    send(key::AUTOPILOT_NAV_TRK);
    EXPECT_EQ(value(var::AUTOPILOT_NAV_MODE_ENGAGED), 1);
    EXPECT_EQ(value(var::AUTOPILOT_HEADING_SELECT_ENGAGED), 0);
    EXPECT_EQ(value(var::AUTOPILOT_BACK_COURSE_ENGAGED), 1) << "back course goes with the nav modes";
    send(key::AUTOPILOT_NAV_INT);
    EXPECT_EQ(value(var::AUTOPILOT_NAV_INTERCEPT_ENGAGED), 1);
    EXPECT_EQ(value(var::AUTOPILOT_NAV_MODE_ENGAGED), 0);
    send(key::AUTOPILOT_NAV_INT);
    EXPECT_EQ(value(var::AUTOPILOT_NAV_INTERCEPT_ENGAGED), 0);
    EXPECT_EQ(value(var::AUTOPILOT_HEADING_SELECT_ENGAGED), 0) << "releasing a mode engages no other";
}

// Selecting one COM for receive clears the other, in both directions.
TEST_F(AircraftModelTest, AudioPanelSelectsOneCom) {
    send(key::COM2_SELECT);
    EXPECT_EQ(value(var::COM2_RECEIVE_SELECTED), 1);
    EXPECT_EQ(value(var::COM1_RECEIVE_SELECTED), 0);
    send(key::COM1_SELECT);
    EXPECT_EQ(value(var::COM1_RECEIVE_SELECTED), 1);
    EXPECT_EQ(value(var::COM2_RECEIVE_SELECTED), 0);
}

// The sync event copies the switch into the reference, so the reference must equal the switch
// however many syncs arrive; a toggle would leave 0 after two.
TEST_F(AircraftModelTest, BeaconReferenceTakesTheSwitchValue) {
    set(var::BEACON_LIGHT_SWITCH, 1);
    send(key::BEACON_COMPANION_SYNC);
    send(key::BEACON_COMPANION_SYNC);  // sent again until the update sees them agree: no flip back
    EXPECT_EQ(value(var::BEACON_LIGHT_REFERENCE), 1);
}

// Snapshots every host variable, then sends an id the model does not know and one it knows but
// gives no effect. Only the unknown id goes into unheardEvents. knows and withoutEffect are called
// on the class, not on this model. withoutEffect gives a non-empty result for an event knowingly
// ignored and an empty one for an event that acts. Every variable must end as it began.
TEST_F(AircraftModelTest, UnknownEventsAreHeardAsUnknownAndChangeNothing) {
    std::vector<double> before;
    for (const auto& variable : gaugehost::hostVariables()) before.push_back(value(variable.token));
    send(0x10001);
    send(key::AUTOPILOT_ROLL_COMMAND);
    EXPECT_EQ(model.unheardEvents(), std::set<gauge::KeyEventId>{0x10001});
    EXPECT_FALSE(AircraftModel::knows(0x10001));
    EXPECT_FALSE(AircraftModel::withoutEffect(key::AUTOPILOT_ROLL_COMMAND).empty());
    EXPECT_TRUE(AircraftModel::withoutEffect(key::GEAR_UP).empty());
    std::size_t i = 0;
    // Both loops walk hostVariables in the same order, so before[i] pairs each variable with its
    // own earlier value.
    for (const auto& variable : gaugehost::hostVariables()) EXPECT_EQ(value(variable.token), before[i++]) << variable.name();
}

// A clicked COM transfer button swaps the frequencies the radio shows, only while the model runs.
TEST_F(AircraftModelTest, RunsInTheHostOnlyWhileRunning) {
    // The point on the radio gauge that the test clicks as the COM transfer button, in the gauge's
    // own coordinates.
    constexpr int kComTransferX = 100, kComTransferY = 85;
    auto& radio = create("VeskarZ3VRadios", "RadioCom1Nav1Z3V");
    // One host cycle lets the gauge update its elements, so elements 2 and 3 hold the active and
    // standby texts before anything is clicked.
    host.runCycles(1);
    const std::string active = element(radio, 2).as<gaugehost::StringState>().text, standby = element(radio, 3).as<gaugehost::StringState>().text;
    ASSERT_NE(active, standby);

    host.press(radio, kComTransferX, kComTransferY);
    host.release();
    host.runCycles(1);
    EXPECT_EQ(element(radio, 2).as<gaugehost::StringState>().text, active) << "the model is off by default";

    model.setRunning(true);
    host.press(radio, kComTransferX, kComTransferY);
    host.release();
    host.runCycles(1);
    EXPECT_EQ(element(radio, 2).as<gaugehost::StringState>().text, standby);
    EXPECT_EQ(element(radio, 3).as<gaugehost::StringState>().text, active);

    set(var::GEAR_EXTENSION, 0);
    send(key::GEAR_DOWN);
    // Two host cycles move the gear two steps: while the model runs, each host cycle advances it
    // once, as cycles() does by hand.
    host.runCycles(2);
    EXPECT_NEAR(value(var::GEAR_EXTENSION), 2 * AircraftModel::kGearTravelPerCycle, 1e-9) << "the host's cycles advance it";

    // After setRunning(false), neither the click nor three host cycles change anything. The texts
    // stay swapped and the gear stays two steps out.
    model.setRunning(false);
    host.press(radio, kComTransferX, kComTransferY);
    host.release();
    host.runCycles(3);
    EXPECT_EQ(element(radio, 2).as<gaugehost::StringState>().text, standby);
    EXPECT_NEAR(value(var::GEAR_EXTENSION), 2 * AircraftModel::kGearTravelPerCycle, 1e-9);
}

// The gear lever's click runs the lamps from LAND through PUMP ON to WATER, one state after another.
TEST_F(AircraftModelTest, GearLeverRunsTheLampsThroughPumpOn) {
    // The lever's up position on the GearPos gauge, in the gauge's coordinates.
    constexpr int kLeverUpX = 367, kLeverUpY = 100;
    // Element indexes within GearPos: the lever's icon and the three lamps.
    enum { kLever = 1, kLand = 2, kWater = 3, kPump = 4 };
    auto& gear = create("VeskarZ3V5", "GearPos");
    model.setRunning(true);
    host.press(gear, kLeverUpX, kLeverUpY);
    host.release();
    std::vector<std::string> states;
    // 400 cycles give the lamps time to pass through every state. Only changes are recorded, so
    // the test checks the order of the states, not how long each lasts.
    for (int cycle = 0; cycle < 400; ++cycle) {
        host.runCycles(1);
        std::string lit;
        if (element(gear, kLand).as<gaugehost::IconState>().picture) lit += "LAND ";
        if (element(gear, kPump).as<gaugehost::IconState>().picture) lit += "PUMP ";
        if (element(gear, kWater).as<gaugehost::IconState>().picture) lit += "WATER ";
        // A set of lit lamps is kept only when it differs from the last one kept. The string
        // always lists lamps in the same order, so the same set always reads the same.
        if (states.empty() || states.back() != lit) states.push_back(lit);
    }
    EXPECT_EQ(element(gear, kLever).as<gaugehost::IconState>().picture, 0) << "lever up";
    // Exactly these five states, in this order and with nothing between them. LAND is already lit
    // on the first cycle recorded.
    EXPECT_EQ(states, (std::vector<std::string>{"LAND ", "LAND PUMP ", "PUMP ", "PUMP WATER ", "WATER "}));
    EXPECT_EQ(value(var::GEAR_LEVER_COMPANION), 1) << "the lever keeps its companion at 1 while selected up";
}

struct SwitchClick {
    const char* module;
    const char* gauge;
    // Index of the icon element whose picture is read.
    int element;
    // Click point in the gauge's own coordinates.
    int x, y;
    int pictureAfter;  // -1: none
};

// In order, on one copy of each gauge: a switch's picture, or the fuel handle's, changes with its click.
const SwitchClick kSwitchClicks[] = {
    {"VeskarZ3V3", "Avionics", 1, 10, 10, 1},
    {"VeskarZ3V3", "Avionics", 1, 10, 10, 0},
    {"VeskarZ3V3", "PanelFuel", 1, 350, 65, 2},   // right tank
    {"VeskarZ3V3", "PanelFuel", 1, 220, 145, 0},  // down
    {"VeskarZ3V3", "PanelFuel", 1, 100, 65, 1},   // left tank
    {"VeskarZ3VRadios", "RadioAudioZ3V", 4, 330, 25, 0},  // the NAV1 button lights its bar
    {"VeskarZ3VRadios", "RadioCom1Nav1Z3V", 8, 257, 99, 0},  // the PULL IDENT knob, the same audio
};

// Clicks run in table order, each with one host cycle before and after. The picture read before
// the click must differ from pictureAfter, so each row proves its click changed something.
TEST_F(AircraftModelTest, SwitchPicturesFollowTheirClicks) {
    model.setRunning(true);
    std::map<std::string, gaugehost::GaugeInstance*> gauges;
    for (const SwitchClick& click : kSwitchClicks) {
        SCOPED_TRACE(std::string(click.gauge) + " at " + std::to_string(click.x) + "," + std::to_string(click.y));
        // The map is keyed by gauge name only, so both Avionics rows click the same copy and the
        // second click turns the switch back to picture 0. A reference into the map lets the first
        // use store the instance it creates.
        gaugehost::GaugeInstance*& created = gauges[click.gauge];
        if (created == nullptr) created = &create(click.module, click.gauge);
        auto& gauge = *created;
        host.runCycles(1);
        // value_or(-1) turns an icon showing no picture into -1, the value pictureAfter uses for
        // none.
        const int before = element(gauge, click.element).as<gaugehost::IconState>().picture.value_or(-1);
        host.press(gauge, click.x, click.y);
        host.release();
        host.runCycles(1);
        EXPECT_NE(before, click.pictureAfter);
        EXPECT_EQ(element(gauge, click.element).as<gaugehost::IconState>().picture.value_or(-1), click.pictureAfter);
    }
}

// Splits GAUGE_MODULES at commas, skipping empty entries such as a doubled or trailing comma
// leaves.
std::vector<std::string> builtModules() {
    std::vector<std::string> modules;
    std::istringstream list(benchtest::requiredEnvironment("GAUGE_MODULES"));
    for (std::string module; std::getline(list, module, ',');) {
        if (!module.empty()) modules.push_back(module);
    }
    return modules;
}

// A point of the background where the area itself takes the click, if any.
std::optional<std::pair<int, int>> pointOf(const gaugehost::GaugeInstance& gauge, const gaugehost::ResolvedArea& area) {
    // Scans the area's box row by row and returns the first point where the mouse map resolves to
    // this very area, not to another area lying over it. If every point of the box resolves
    // elsewhere, the area cannot be clicked and nullopt comes back.
    for (int y = area.box.y; y < area.box.y + area.box.height; ++y) {
        for (int x = area.box.x; x < area.box.x + area.box.width; ++x) {
            if (gauge.mouseMap().childAt(x, y) == &area) return std::pair{x, y};
        }
    }
    return std::nullopt;
}

// Every module built: every key-bound area and every function area of every gauge clicked (and
// dragged up and down where it drags), with the gauges' own updates running between; every event
// they send must be one the model answers or knowingly ignores.
TEST_F(AircraftModelTest, AnswersEveryEventTheBuiltGaugesSend) {
    // The model runs, so every event a click sends is passed to react, and any unknown one is
    // collected in unheardEvents.
    model.setRunning(true);
    for (const std::string& module : builtModules()) {
        host.loadModule(module);
        // Every gauge each built module declares is created once, so the loop below reaches every
        // area of every gauge.
        for (const auto* header : host.findModule(module)->gauges()) host.createGauge(module, header->gaugeName);
    }
    ASSERT_FALSE(host.instances().empty());
    int keyAreas = 0;
    for (const auto& gauge : host.instances()) {
        for (const auto& area : gauge->mouseMap().areas()) {
            // Only child areas that send a key event or call a function are clicked; all other
            // areas are skipped.
            if (area.kind != gauge::kChild || (area.area->keyEvent == 0 && area.area->function.callback == nullptr)) continue;
            const auto point = pointOf(*gauge, area);
            // An area wholly covered by others cannot be reached by a click and is skipped.
            if (!point) continue;
            SCOPED_TRACE(gauge->alias() + " area " + std::to_string(area.listIndex));
            // The count of events sent so far, so that since() yields only what this press sent.
            const std::uint64_t sent = host.keyEvents().sent();
            host.press(*gauge, point->first, point->second);
            // For a key-bound area, the first run of the press's events must be that area's own
            // key event. keyAreas counts these, so the test fails if no module had any.
            if (area.area->keyEvent != 0) {
                const auto fresh = host.keyEvents().since(sent);
                ASSERT_FALSE(fresh.runs.empty());
                EXPECT_EQ(fresh.runs[0].event.id, area.area->keyEvent);
                ++keyAreas;
            }
            // A dragging area is moved 5 up and 5 down from the press point, so both directions of
            // its drag send their events too.
            if (area.area->mouseFlags & gauge::mouse_flag::kDrag) {
                host.moveTo(point->first, point->second - 5);
                host.moveTo(point->first, point->second + 5);
            }
            // Two cycles with the button held let repeats and gauge updates run. Two more after
            // the release let them settle before the next area is pressed.
            host.runCycles(2);
            host.release();
            host.runCycles(2);
        }
    }
    EXPECT_GT(keyAreas, 0);
    // No event may be lost between the gauges and the model, or the check below would miss it.
    EXPECT_EQ(host.keyEvents().dropped(), 0u);
    // Every event recorded over the whole run must be one the model knows. That includes events
    // sent from function areas' callbacks, which were not checked against an area above. The
    // message gives the id in hex and its name.
    for (const auto& [event, count] : host.keyEvents().runs()) {
        EXPECT_TRUE(AircraftModel::knows(event.id)) << std::hex << "0x" << event.id << " " << key::nameOf(event.id);
    }
    EXPECT_TRUE(model.unheardEvents().empty());
}

}  // namespace
