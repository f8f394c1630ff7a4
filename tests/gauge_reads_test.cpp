// What the host notes a gauge's code reads while it runs: its elements' sources, the host variables
// its callbacks look up, the named variables it touches and the GPS data record it binds, each
// noted for the gauge whose code ran, and shared by the copies of a gauge.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/bench.h"
#include "variables.h"

namespace {

using benchtest::BenchTest;
using gaugehost::GaugeReads;
namespace var = gauge::var;

struct ReadsCase {
    const char* module;
    const char* gauge;
    std::set<std::uint32_t> variables;
    std::set<std::string> named;
    bool gpsRecord;
};

// One cycle of each gauge alone, parked and unpowered, with every other gauge of the table beside it.
const ReadsCase kCases[] = {
    {"VeskarZ3VM", "Asi", {var::INDICATED_AIRSPEED}, {}, false},
    {"VeskarZ3VRadios", "RadioCom1Nav1Z3V",
     {var::COM1_ACTIVE_FREQUENCY, var::NAV1_ACTIVE_FREQUENCY, var::COM1_STANDBY_FREQUENCY, var::NAV1_STANDBY_FREQUENCY,
      var::NAV1_AUDIO_ON, var::HOST_TICK_COUNT},
     {}, false},
    {"VeskarZ3V4", "SWfuelph", {}, {"SWFuelPumpHigh", "VC_Click"}, false},
    {"VeskarZ3V2", "FuelFlow",
     {var::FUEL_FLOW, var::TOTAL_FUEL_QUANTITY, var::FUEL_COMPUTER_SPARE_SOURCE, var::AIRCRAFT_SPEED}, {}, true},
    // The main panel's unit looks up the navigation mode at every update.
    {"VeskarZ3V4", "Garmin",
     {var::GPS_APPROACH_LAMP_SOURCE, var::GPS_DRIVES_NAV_INDICATOR, var::AUTOPILOT_MASTER_ENGAGED, var::AUTOPILOT_NAV_MODE_ENGAGED},
     {}, true},
};

class GaugeReadsTest : public BenchTest {
protected:
    GaugeReadsTest() { host.provideGpsRecord(512); }
};

TEST_F(GaugeReadsTest, EachGaugeReadsWhatItsCodeLooksUpAndNothingOfTheOthers) {
    std::vector<gaugehost::GaugeInstance*> gauges;
    for (const ReadsCase& each : kCases) gauges.push_back(&create(each.module, each.gauge));
    host.runCycles(1);
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].gauge);
        const GaugeReads reads = host.readsOf(*gauges[i]);
        EXPECT_EQ(reads.variables, kCases[i].variables);
        EXPECT_EQ(reads.named, kCases[i].named);
        EXPECT_EQ(reads.gpsRecord, kCases[i].gpsRecord);
    }
}

// Copies share their module's data: the GPS record that the first copy bound serves the second,
// which never binds it, and both are said to read it; another gauge of the module is not.
TEST_F(GaugeReadsTest, CopiesOfAGaugeShareWhatOneOfThemBound) {
    auto& first = create("VeskarZ3V2", "FuelFlow", "first");
    auto& second = create("VeskarZ3V2", "FuelFlow", "second");
    auto& other = create("VeskarZ3V2", "EngineL");
    host.runCycles(3);
    EXPECT_TRUE(first.reads().gpsRecord);
    EXPECT_FALSE(second.reads().gpsRecord);
    EXPECT_TRUE(host.readsOf(second).gpsRecord);
    EXPECT_FALSE(host.readsOf(other).gpsRecord);
}

// What a mouse function looks up is the clicked gauge's: the gear lever's companion value, which
// no update of the gauge reads, is noted once the lever is clicked.
TEST_F(GaugeReadsTest, AClickNotesWhatTheMouseFunctionLooksUp) {
    auto& gear = create("VeskarZ3V5", "GearPos");
    auto& asi = create("VeskarZ3VM", "Asi");
    host.runCycles(1);
    EXPECT_FALSE(host.readsOf(gear).variables.contains(var::GEAR_LEVER_COMPANION));
    host.press(gear, 360, 80);
    host.release();
    EXPECT_TRUE(host.readsOf(gear).variables.contains(var::GEAR_LEVER_COMPANION));
    EXPECT_FALSE(host.readsOf(asi).variables.contains(var::GEAR_LEVER_COMPANION));
}

}  // namespace
