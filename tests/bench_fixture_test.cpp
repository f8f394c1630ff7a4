// The bench host's own semantics, on a module made for it: how needles, drums, sprites, sliders,
// texts and icons are evaluated, and how mouse presses, repetition, drags and nesting are delivered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fixtures/bench_fixture.h"
#include "support/bench.h"

namespace {

using benchtest::BenchTest;
using benchtest::requiredEnvironment;
using gaugehost::KeyEvent;

using namespace bench_fixture;
using namespace bench_fixture::element_index;

// Each test gets a fresh BenchFixture gauge created as "Instruments" from the folder named by
// GAUGE_FIXTURE_PATH.
class Fixture : public BenchTest {
protected:
    Fixture() {
        host.addModuleFolder(requiredEnvironment("GAUGE_FIXTURE_PATH"));
        gauge_ = &create("BenchFixture", "Instruments");
    }

    // Sets the variable token, runs one update cycle so the gauge evaluates it, and returns that
    // element's state.
    const gaugehost::ElementState& show(int index, std::uint32_t token, double value) {
        host.variables().set(token, value);
        host.runCycles(1);
        return element(*gauge_, index);
    }

    // A pointer rather than a reference because create may only run in the constructor body, after
    // addModuleFolder has added the folder; members are initialised before the body runs.
    gaugehost::GaugeInstance* gauge_;
};

TEST_F(Fixture, NeedleValueAtATableEntryPointsAtItsPoint) {
    // The table maps 0, 10 and 20 to -90, 0 and 90 degrees. Midpoints interpolate, e.g. 5 gives
    // -90 + (0 + 90) / 2 = -45. Values past either end take that end's angle.
    const std::pair<double, double> cases[] = {{0, -90}, {10, 0}, {20, 90}, {5, -45}, {15, 45},
                                               // beyond the ends: the nearer end
                                               {25, 90}, {-5, -90}};
    for (auto [value, angle] : cases) EXPECT_NEAR(show(kTableNeedle, kNeedleValue, value).as<gaugehost::NeedleState>().angle, angle, 1e-9) << value;
}

TEST_F(Fixture, TwoEntryTableSpansAlmostAWholeTurnClockwise) {
    // The angle of the step (1, -30) in degrees, about -88.09.
    const double first = std::atan2(-30.0, 1.0) * 180 / M_PI;  // towards (31, 0) from (30, 30)
    EXPECT_NEAR(show(kWholeTurnNeedle, kNeedleValue, 0).as<gaugehost::NeedleState>().angle, first, 1e-9);
    EXPECT_NEAR(show(kWholeTurnNeedle, kNeedleValue, 999).as<gaugehost::NeedleState>().angle, 270.0, 1e-9);
    // 499.5 lies halfway between the two entries, so the angle is the mean of the two end angles.
    // Interpolation goes the long way clockwise rather than the short way round.
    EXPECT_NEAR(show(kWholeTurnNeedle, kNeedleValue, 499.5).as<gaugehost::NeedleState>().angle, (first + 270.0) / 2, 1e-9);
}

TEST_F(Fixture, TableValuesMayFallAlongTheList) {
    // The table's values decrease along the list, and lookups still find the angle between the
    // entries that bracket each value.
    EXPECT_NEAR(show(kFallingNeedle, kNeedleValue, 1.0).as<gaugehost::NeedleState>().angle, -90, 1e-9);
    EXPECT_NEAR(show(kFallingNeedle, kNeedleValue, -0.5).as<gaugehost::NeedleState>().angle, 45, 1e-9);
}

TEST_F(Fixture, RotationRateLimitsEachUpdate) {
    // The limit allows 6 degrees per cycle. The first cycle moves -90 to -84, 28 more cycles give
    // -84 + 168 = 84, and of the next five only the first moves, reaching 90 and stopping there.
    EXPECT_NEAR(show(kRateLimitedNeedle, kNeedleValue, 0).as<gaugehost::NeedleState>().angle, -90, 1e-9);
    EXPECT_NEAR(show(kRateLimitedNeedle, kNeedleValue, 20).as<gaugehost::NeedleState>().angle, -84, 1e-9);
    host.runCycles(28);
    EXPECT_NEAR(element(*gauge_, kRateLimitedNeedle).as<gaugehost::NeedleState>().angle, 84, 1e-9);
    host.runCycles(5);
    EXPECT_NEAR(element(*gauge_, kRateLimitedNeedle).as<gaugehost::NeedleState>().angle, 90, 1e-9);
    EXPECT_NEAR(element(*gauge_, kTableNeedle).as<gaugehost::NeedleState>().angle, 90, 1e-9) << "an unlimited needle jumps";
}

TEST_F(Fixture, NeedleWithoutTableTurnsByItsValue) {
    // With no table, the value is the angle. The bare needle reports no returned value, while the
    // table needle returns the variable's 33.
    EXPECT_DOUBLE_EQ(show(kBareNeedle, kNeedleValue, 33).as<gaugehost::NeedleState>().angle, 33);
    EXPECT_FALSE(element(*gauge_, kBareNeedle).returned.has_value());
    EXPECT_DOUBLE_EQ(element(*gauge_, kTableNeedle).returned.value(), 33);
}

TEST_F(Fixture, DrumShiftsItsStripAndHidesItself) {
    // 9 moves the strip to its last position, strip height less window height. 4.5 gives 108 and 3
    // gives 72, 24 per unit. A negative value hides the drum, and the next value shows it again.
    EXPECT_DOUBLE_EQ(show(kDrum, kDrumValue, 9).as<gaugehost::MovingImageState>().y, kDrumStrip.height - kDrumWindow.height);
    EXPECT_DOUBLE_EQ(show(kDrum, kDrumValue, 0).as<gaugehost::MovingImageState>().y, 0);
    EXPECT_DOUBLE_EQ(show(kDrum, kDrumValue, 4.5).as<gaugehost::MovingImageState>().y, 108);
    EXPECT_FALSE(element(*gauge_, kDrum).hidden);
    EXPECT_TRUE(show(kDrum, kDrumValue, -1).hidden);
    const auto& shown = show(kDrum, kDrumValue, 3);
    EXPECT_FALSE(shown.hidden);
    EXPECT_DOUBLE_EQ(shown.as<gaugehost::MovingImageState>().y, 72);
}

TEST_F(Fixture, SpriteAndSliderAxes) {
    EXPECT_DOUBLE_EQ(show(kCard, kRotation, 90).as<gaugehost::SpriteState>().rotation, 90);
    // Both slider axes follow the one value: 5 puts the slider at x 10, y -15.
    const auto& slider = show(kSlider, kSliderValue, 5);
    EXPECT_DOUBLE_EQ(slider.as<gaugehost::SliderState>().x, 10);
    EXPECT_DOUBLE_EQ(slider.as<gaugehost::SliderState>().y, -15);
}

TEST_F(Fixture, TextIsKeptToItsBuffer) {
    // Numbers that fit the readout's buffer print whole, while 123456 and -1e12 do not fit and
    // show dashes. In every case returned keeps the full value.
    const std::pair<double, const char*> cases[] = {{42, "42"}, {-7, "-7"}, {999, "999"}, {123456, "---"},
                                                    {-1e12, "---"}};
    for (auto [value, text] : cases) {
        const auto& readout = show(kReadout, kTextValue, value);
        EXPECT_EQ(readout.as<gaugehost::StringState>().text, text) << value;
        EXPECT_DOUBLE_EQ(readout.returned.value(), value);
    }
}

TEST_F(Fixture, IconIndexOutsideItsPicturesShowsNothing) {
    // The lamp has pictures 0 and 1. 1.9 selects 1, while 2 and -1 fall outside and show no
    // picture, without stopping the other elements' updates.
    const std::pair<double, std::optional<int>> cases[] = {{0, 0}, {1, 1}, {1.9, 1}, {2, std::nullopt}, {-1, std::nullopt}};
    for (auto [value, picture] : cases) EXPECT_EQ(show(kLamp, kIconValue, value).as<gaugehost::IconState>().picture, picture) << value;
    EXPECT_EQ(element(*gauge_, kTableNeedle).kind(), gauge::kNeedle) << "the other elements still update";
}

TEST_F(Fixture, HeldButtonRepeatsOncePerCycleUntilReleased) {
    // The press sends one event at once, each of the next 3 cycles sends another while the button
    // is held, and after release nothing more comes.
    host.press(*gauge_, 5, 5);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{kRepeatKey, 0}}));
    host.runCycles(3);
    EXPECT_EQ(takeKeyEvents().size(), 3u);
    host.release();
    host.runCycles(3);
    EXPECT_TRUE(takeKeyEvents().empty());
}

TEST_F(Fixture, PlainChildReactsOncePerPressWithThePressFlags) {
    // One press gives two events, the press flags and then the press's y (7). The two cycles after
    // it add none, and the mouse result is kTrue.
    host.press(*gauge_, 25, 7);
    host.runCycles(2);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{kReportClick, gauge::mouse_flag::kLeftDown}, {kReportClick, 7}}));
    EXPECT_EQ(host.lastMouseResult(), gauge::kTrue);
}

TEST_F(Fixture, DragDeliversThePressThenEveryMoveWithoutTheDownFlag) {
    // A drag reports the press flags and y, then each move as the drag flag and the new y (8, then
    // 3). After release, moves report nothing.
    host.press(*gauge_, 15, 5);
    host.moveTo(15, 8);
    host.moveTo(16, 3);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{kReportDrag, gauge::mouse_flag::kLeftDown}, {kReportDrag, 5},
                                                      {kReportDrag, gauge::mouse_flag::kDrag}, {kReportDrag, 8},
                                                      {kReportDrag, gauge::mouse_flag::kDrag}, {kReportDrag, 3}}));
    host.release();
    host.moveTo(15, 9);
    EXPECT_TRUE(takeKeyEvents().empty());
}

TEST_F(Fixture, InnermostAreaWinsAndBoxesAreRelativeToTheirParent) {
    // Points are in gauge coordinates. The innermost area holding a point wins over the one around
    // it, and a child is hit even where it reaches outside its parent's box.
    const std::tuple<int, int, std::uint32_t> cases[] = {
        {2, 22, kInnerKey},   // inner child at the inner parent's corner, over the outer child
        {9, 29, kInnerKey},   // its last pixel
        {10, 30, kOuterKey},  // just beyond it: the outer child
        {45, 32, kBeyondKey},  // a child reaching beyond its parent's box
        {50, 50, kOuterKey},
    };
    for (auto [x, y, event] : cases) {
        host.press(*gauge_, x, y);
        EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{event, 0}})) << x << "," << y;
    }
    // A press in no child neither holds a button nor sends an event.
    host.press(*gauge_, 35, 12);  // in no child
    EXPECT_FALSE(host.buttonHeld());
    EXPECT_TRUE(takeKeyEvents().empty());
}

TEST_F(Fixture, TooltipsAndCursors) {
    // The outer area gives a text tooltip, the inner one a tooltip by number with no text. The
    // child beyond its parent (45, 32) takes the inner tooltip and its own cursor.
    const auto& map = gauge_->mouseMap();
    EXPECT_EQ(map.tooltipAt(2, 2), (gaugehost::Tooltip{0, kOuterTooltipText}));
    EXPECT_EQ(map.tooltipAt(2, 22), (gaugehost::Tooltip{kInnerTooltip, {}}));
    EXPECT_EQ(map.tooltipAt(45, 32), (gaugehost::Tooltip{kInnerTooltip, {}}));
    EXPECT_EQ(map.tooltipAt(50, 50), (gaugehost::Tooltip{0, kOuterTooltipText}));
    EXPECT_EQ(map.cursorAt(5, 5), gauge::cursor::kUpArrow);
    EXPECT_EQ(map.cursorAt(15, 5), gauge::cursor::kGrab);
    EXPECT_EQ(map.cursorAt(45, 32), gauge::cursor::kRightArrow);
    EXPECT_EQ(map.cursorAt(35, 12), gauge::cursor::kNone);
}

}  // namespace

namespace {

class Services : public Fixture {
protected:
    // The base constructor runs first, so the fixture folder is added and the Instruments gauge
    // exists before the Services gauge is created.
    Services() : gauge(create("BenchFixture", "Services")) {}
    gaugehost::GaugeInstance& gauge;
};

TEST_F(Services, GpsRecordBindsAtTheFirstPreDrawThatSucceeds) {
    // Discards the events left from creation so the check below sees only those of the two cycles.
    takeKeyEvents();
    host.runCycles(2);
    EXPECT_TRUE(takeKeyEvents().empty()) << "no record is provided yet";
    // A 16-byte record: a uint32 at offset 0 and a double at offset 8. The module reports them as
    // 1234 and 56, the double cut to its integer part.
    host.provideGpsRecord(16);
    const std::uint32_t first = 1234;
    const double second = 56.9;
    std::memcpy(host.gpsRecord(), &first, sizeof first);
    std::memcpy(host.gpsRecord() + 8, &second, sizeof second);
    host.runCycles(1);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{kReportGpsFields, 1234}, {kReportGpsFields, 56}}));
    // Withholding the record later leaves the module's binding as it was made.
    host.withholdGpsRecord();
    host.runCycles(1);
    // Still two events per cycle: the module goes on reading through the pointer it bound.
    EXPECT_EQ(takeKeyEvents().size(), 2u);
}

// A module keeps the pointer it bound: a new size and a withheld record leave that address
// valid and the module reading what the bench writes there.
TEST_F(Services, GpsRecordKeepsItsAddressWhenResizedOrWithheld) {
    host.provideGpsRecord(16);
    std::uint8_t* const bound = host.gpsRecord();
    host.runCycles(1);
    takeKeyEvents();
    // Growing the record to 176 bytes keeps the same address and zeroes it. Only the first field
    // is written again, so the double reads 0.
    host.provideGpsRecord(176);
    ASSERT_EQ(host.gpsRecord(), bound);
    const std::uint32_t first = 77;
    std::memcpy(host.gpsRecord(), &first, sizeof first);
    host.runCycles(1);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{0xE007, 77}, {0xE007, 0}})) << "a new size starts zeroed";
    host.withholdGpsRecord();
    host.runCycles(1);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{0xE007, 77}, {0xE007, 0}}));
    // Sizes beyond kGpsRecordCapacity are refused with HostError.
    EXPECT_THROW(host.provideGpsRecord(gaugehost::PanelHost::kGpsRecordCapacity + 1), gaugehost::HostError);
}

TEST_F(Services, NamedVariablesAreRegisteredCheckedReadAndWritten) {
    // The count is published at creation and stays 0 while the input variable does not exist. Once
    // the input is set to 2.7, three cycles raise the count to 3 and the module reports the input
    // as 2. The count's id is 0, and an unknown name gives -1.
    EXPECT_EQ(host.namedVariable("BenchFixtureCount"), 0.0) << "registered and published at creation";
    host.runCycles(2);
    EXPECT_EQ(host.namedVariable("BenchFixtureCount"), 0.0) << "no input exists yet";
    EXPECT_FALSE(host.namedVariable("BenchFixtureInput").has_value());
    host.setNamedVariable("BenchFixtureInput", 2.7);
    host.runCycles(3);
    EXPECT_EQ(host.namedVariable("BenchFixtureCount"), 3.0);
    const auto events = takeKeyEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (KeyEvent{kReportNamedInput, 2}));
    EXPECT_EQ(host.namedVariableId("BenchFixtureCount"), 0);
    EXPECT_EQ(host.namedVariableId("Nothing"), -1);
}

}  // namespace

// A cycle given one gauge updates that gauge alone; the next full cycle updates every gauge.
TEST_F(Fixture, ACycleOfOneGaugeUpdatesItAlone) {
    // A second gauge named "other". runCycles(1, gauge_) updates only the first gauge, so other's
    // needle lags until a full cycle runs.
    gaugehost::GaugeInstance& other = create("BenchFixture", "Instruments", "other");
    host.variables().set(kNeedleValue, 20);
    host.runCycles(1, gauge_);
    EXPECT_NEAR(element(*gauge_, kTableNeedle).as<gaugehost::NeedleState>().angle, 90, 1e-9);
    EXPECT_NE(element(other, kTableNeedle).as<gaugehost::NeedleState>().angle, 90);
    host.runCycles(1);
    EXPECT_NEAR(element(other, kTableNeedle).as<gaugehost::NeedleState>().angle, 90, 1e-9);
}
