// The engine strips of VeskarZ3V2 through the bench host: every pointer's reading held to its
// scale, and the pointers turning at most 6 degrees an update until they stand on their table point.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "runtime/needle_geometry.h"
#include "support/bench.h"
#include "variables.h"

namespace {

using benchtest::BenchTest;

// The fixture adds nothing of its own: both tests use the inherited host, create and element, and
// each test gets its own gauges.
class EngineCabinStrips : public BenchTest {};
namespace var = gauge::var;

// Both tests create their gauges from this one module.
constexpr const char* kModule = "VeskarZ3V2";

// One row of the first test: which gauge and element, the variable token to write, the raw value
// written, and what the element's callback must then return.
struct ReadingCase {
    const char* gauge;
    int element;
    std::uint32_t token;
    // Temperatures are written 459.67 above the degrees the gauge shows, so 759.67 is shown as 300
    // and 959.67 as 500; values past a scale's end are held to it, so 400 shows 100 and 1000 shows
    // 500.
    double reading;
    // Oil pressure is read at 144 to one shown unit and held to 0..100, so 7200 shows 50 and 14401
    // shows 100; fuel is held to 0..46 and the ammeter to -0.5..0.5.
    double shown;
};

// EngineL: 1 oil temperature, 2 cylinder head temperature, 3 oil pressure.
// EngineR: 1 left fuel, 2 ammeter, 3 right fuel.
const ReadingCase kReadings[] = {
    {"EngineL", 2, var::CYLINDER_HEAD_TEMPERATURE, 400, 100},
    {"EngineL", 2, var::CYLINDER_HEAD_TEMPERATURE, 1000, 500},
    {"EngineL", 2, var::CYLINDER_HEAD_TEMPERATURE, 759.67, 300},
    {"EngineL", 2, var::CYLINDER_HEAD_TEMPERATURE, 959.67, 500},
    {"EngineL", 1, var::OIL_TEMPERATURE, 559.67, 100},
    {"EngineL", 1, var::OIL_TEMPERATURE, 0, 100},
    {"EngineL", 1, var::OIL_TEMPERATURE, 659.67, 200},
    {"EngineL", 1, var::OIL_TEMPERATURE, 1e300, 245},
    {"EngineL", 3, var::OIL_PRESSURE, 0, 0},
    {"EngineL", 3, var::OIL_PRESSURE, 14400, 100},
    {"EngineL", 3, var::OIL_PRESSURE, 14401, 100},
    {"EngineL", 3, var::OIL_PRESSURE, 7200, 50},
    {"EngineL", 3, var::OIL_PRESSURE, -1, 0},
    {"EngineR", 1, var::LEFT_TANK_FUEL_QUANTITY, 50, 46},
    {"EngineR", 1, var::LEFT_TANK_FUEL_QUANTITY, -0.5, 0},
    {"EngineR", 1, var::LEFT_TANK_FUEL_QUANTITY, 23, 23},
    {"EngineR", 3, var::RIGHT_TANK_FUEL_QUANTITY, 46.01, 46},
    {"EngineR", 3, var::RIGHT_TANK_FUEL_QUANTITY, -20, 0},
    {"EngineR", 3, var::RIGHT_TANK_FUEL_QUANTITY, 12.5, 12.5},
    {"EngineR", 2, var::AMMETER_CURRENT, 32767, 32767 / 65535.0},
    {"EngineR", 2, var::AMMETER_CURRENT, 32768, 0.5},
    {"EngineR", 2, var::AMMETER_CURRENT, -32768, -0.5},
    {"EngineR", 2, var::AMMETER_CURRENT, -32767, -32767 / 65535.0},
    {"EngineR", 2, var::AMMETER_CURRENT, 0, 0},
    {"EngineR", 2, var::AMMETER_CURRENT, -1e9, -0.5},
};

TEST_F(EngineCabinStrips, EnginePointersShowTheirReadingsHeldToTheirScales) {
    auto& left = create(kModule, "EngineL");
    auto& right = create(kModule, "EngineR");
    // The rows run in order on the same two gauges, and each row writes the variable its element
    // reads, so a row does not depend on values left by the row before.
    for (const ReadingCase& reading : kReadings) {
        SCOPED_TRACE(testing::Message() << reading.gauge << " element " << reading.element << " at " << reading.reading);
        host.variables().set(reading.token, reading.reading);
        // One cycle lets the callback read the new value before its result is checked.
        host.runCycles(1);
        // Any name other than "EngineL" picks the right-hand gauge.
        const auto& gauge = std::string(reading.gauge) == "EngineL" ? left : right;
        // returned is an optional, and value() throws if the callback was not called, which fails
        // the row.
        EXPECT_DOUBLE_EQ(element(gauge, reading.element).returned.value(), reading.shown);
    }
}

// Precondition: the element must be a needle, since its pointer is reinterpreted as a
// NeedleElement to read the needle's own value-to-angle table.
double tableAngle(const gaugehost::ElementState& state, double value) {
    const auto& pointer = *reinterpret_cast<const gauge::NeedleElement*>(state.element);
    return gaugehost::angleForValue(std::span(pointer.table, pointer.tableLength), value);
}

// std::remainder wraps the difference into -180..180, so this is the shorter turn: 350 and 10 give
// remainder(340, 360) = -20, so 20.
double angleDifference(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

// From a cold engine to the top of the scale and back: no update turns a pointer more than 6
// degrees, and each pointer comes to rest exactly on its table's angle for the value.
TEST_F(EngineCabinStrips, EnginePointersTurnAtMostSixDegreesAnUpdateToTheirTablePoint) {
    auto& left = create(kModule, "EngineL");
    host.variables().set(var::CYLINDER_HEAD_TEMPERATURE, 400);
    // Sixty cycles at 400, which is held to 100, let the needle settle before the sweep starts.
    host.runCycles(60);
    const double cold = tableAngle(element(left, 2), 100);
    ASSERT_NEAR(element(left, 2).as<gaugehost::NeedleState>().angle, cold, 1e-9);
    // First up to the top of the scale, then back down to 100, each leg starting where the last
    // one ended.
    for (double fahrenheit : {500.0, 100.0}) {
        host.variables().set(var::CYLINDER_HEAD_TEMPERATURE, fahrenheit + 459.67);
        const double target = tableAngle(element(left, 2), fahrenheit);
        double shown = element(left, 2).as<gaugehost::NeedleState>().angle;
        int updates = 0;
        // The cap of 60 updates ends a needle that never arrives with a failure instead of a hang.
        while (angleDifference(shown, target) > 1e-9 && updates < 60) {
            host.runCycles(1);
            ++updates;
            const double next = element(left, 2).as<gaugehost::NeedleState>().angle;
            EXPECT_LE(angleDifference(next, shown), 6 + 1e-9) << "update " << updates;
            // Each update must come strictly closer, so a needle that overshoots or stalls fails
            // at that update.
            EXPECT_LT(angleDifference(next, target), angleDifference(shown, target)) << "update " << updates;
            shown = next;
        }
        // A single update would mean the needle jumped, so this catches the limit not being
        // applied.
        EXPECT_GT(updates, 1) << "the sweep takes more than one update";
        // The loop also stops at the cap, so this check is needed to tell arrival from running out
        // of updates.
        EXPECT_NEAR(angleDifference(shown, target), 0, 1e-9);
    }
}

}  // namespace
