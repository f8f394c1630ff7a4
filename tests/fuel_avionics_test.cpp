// The fuel selector and avionics module through the bench host.
#include <gtest/gtest.h>

#include "key_events.h"
#include "support/bench.h"
#include "variables.h"

namespace {

using benchtest::BenchTest;
using gaugehost::KeyEvent;

// The fixture adds nothing; tests use the inherited host, create, element and takeKeyEvents.
class FuelAvionics : public BenchTest {};

namespace key = gauge::key;
namespace var = gauge::var;

TEST_F(FuelAvionics, FuelSelectorPictureForEachPosition) {
    auto& gauge = create("VeskarZ3V3", "PanelFuel");
    // 0 down, 1 and 2 left, 3 right; any other value shows the handle left.
    const std::pair<std::int32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {-1, 1}, {1000, 1}};
    for (auto [position, picture] : cases) {
        // The selector is written as a whole number, and one cycle later the icon shows the
        // picture for it.
        host.variables().setInteger(var::FUEL_TANK_SELECTOR_POSITION, position);
        host.runCycles(1);
        EXPECT_EQ(element(gauge, 1).as<gaugehost::IconState>().picture, picture) << "selector " << position;
    }
}

TEST_F(FuelAvionics, FuelSelectorAreasSendTheirTankEvents) {
    auto& gauge = create("VeskarZ3V3", "PanelFuel");
    takeKeyEvents();  // the start-up selection
    // Each point lies inside one tank's area, and each press sends its event with parameter 0.
    const std::pair<gaugehost::KeyEvent, std::pair<int, int>> cases[] = {
        {{key::FUEL_SELECTOR_LEFT, 0}, {50, 30}},
        {{key::FUEL_SELECTOR_DOWN, 0}, {269, 179}},
        {{key::FUEL_SELECTOR_RIGHT, 0}, {399, 99}},
    };
    for (const auto& [event, point] : cases) {
        host.press(gauge, point.first, point.second);
        // Releasing between presses lets each case start a fresh press.
        host.release();
        EXPECT_EQ(takeKeyEvents(), std::vector<KeyEvent>{event}) << point.first << "," << point.second;
    }
    host.press(gauge, 160, 50);  // between the areas
    EXPECT_TRUE(takeKeyEvents().empty());
}

TEST_F(FuelAvionics, FuelWindowAreaTogglesWindow40AndReturnsTheToggleResult) {
    auto& gauge = create("VeskarZ3V3", "PanelFuel");
    // The first press opens window 40 and the second, in the same area, closes it again: two
    // toggles.
    host.press(gauge, 425, 250);
    EXPECT_EQ(host.openWindows(), std::set<std::uint32_t>{40});
    EXPECT_EQ(host.lastMouseResult(), gauge::kTrue);
    host.press(gauge, 449, 269);
    EXPECT_TRUE(host.openWindows().empty());
    ASSERT_EQ(host.windowCalls().size(), 2u);
    // The second call is recorded as a toggle of window 40 whose result was true.
    EXPECT_EQ(host.windowCalls()[1], (gaugehost::WindowCallRecord{gaugehost::WindowCall::Toggle, 40, true}));
}

TEST_F(FuelAvionics, StartUpSelectionIsSentOncePerLoad) {
    create("VeskarZ3V3", "PanelFuel", "first");
    // Creating the first instance sends the start-up selection: the left tank, with parameter 1.
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{key::FUEL_SELECTOR_LEFT, 1}}));
    auto& second = create("VeskarZ3V3", "PanelFuel", "second");
    // A second instance, its pre-initialize service code and three more cycles send nothing more,
    // so the selection is sent once per load.
    host.sendServiceCode(second, gauge::service_code::kPreInitialize);
    host.runCycles(3);
    EXPECT_TRUE(takeKeyEvents().empty());

    // A new load starts from the module's stored data again.
    host.unloadModule("VeskarZ3V3");
    create("VeskarZ3V3", "PanelFuel");
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{key::FUEL_SELECTOR_LEFT, 1}}));
}

TEST_F(FuelAvionics, AvionicsSwitchShowsTheMasterAndTogglesIt) {
    auto& gauge = create("VeskarZ3V3", "Avionics");
    for (auto [master, picture] : {std::pair{0, 0}, std::pair{1, 1}}) {
        host.variables().setInteger(var::AVIONICS_MASTER_SWITCH, master);
        host.runCycles(1);
        EXPECT_EQ(element(gauge, 1).as<gaugehost::IconState>().picture, picture);
        // The switch's picture follows the master with no callback involved, so nothing is
        // returned.
        EXPECT_FALSE(element(gauge, 1).returned.has_value()) << "the switch has no callback";
    }
    // (10, 27) is the last row that answers; the press sends the toggle with parameter 0.
    host.press(gauge, 10, 27);
    EXPECT_EQ(takeKeyEvents(), (std::vector<KeyEvent>{{key::AVIONICS_MASTER_TOGGLE, 0}}));
    // The lower ten rows and the last column answer nothing.
    for (auto [x, y] : {std::pair{10, 28}, std::pair{10, 37}, std::pair{21, 5}}) {
        host.press(gauge, x, y);
        EXPECT_TRUE(takeKeyEvents().empty()) << x << "," << y;
    }
    // The lower rows, which answer no press, still carry a tooltip.
    EXPECT_EQ(gauge.mouseMap().tooltipAt(10, 30), (gaugehost::Tooltip{0xAB0F, {}}));
}

}  // namespace
