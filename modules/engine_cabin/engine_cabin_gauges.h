// The gauges of VeskarZ3V2 that its Linkage lists. The single-window toggles, the icon strips and
// the sequence buttons are each made from a row of their unit's table, so they are arrays
// addressed by the rows' names.
#pragma once

#include <array>
#include <cstddef>

#include "module.h"

namespace engine_cabin {

extern gauge::GaugeHeader engineL;
extern gauge::GaugeHeader engineR;
extern gauge::GaugeHeader carbheat;
extern gauge::GaugeHeader fuelFlow;
extern gauge::GaugeHeader start;
extern gauge::GaugeHeader cowlFlap;
extern gauge::GaugeHeader openPanel;
extern gauge::GaugeHeader swBeaconReco;

// The gauges that toggle one window each, in the order of their rows, named after the window
// they toggle; the radio stack's has two, the invisible spot and the close cross.
enum WindowToggleRow : std::size_t {
    kThrottleQuadrantToggle, kFlapsAndCowlFlapsToggle, kVfrPanelToggle, kAutopilotToggle, kFuelSelectorToggle,
    kComRadiosToggle, kRadioStackToggle, kNavRadiosToggle, kElectricalPanelToggle, kEgtAndSuctionToggle,
    kEngineToggle, kTransponderToggle, kFuelComputerToggle, kElevatorTrimToggle, kRudderTrimToggle,
    kRadioStackCloseCross, kWindowToggleCount
};
extern std::array<gauge::GaugeHeader, kWindowToggleCount> windowToggles;

// The two strips of three window buttons.
enum IconStripRow : std::size_t { kToggleIcon, kToggleIconVFR, kIconStripCount };
extern std::array<gauge::GaugeHeader, kIconStripCount> iconStrips;

// The buttons that close and open a fixed series of windows; ToggleOpen1012 ends by opening the GPS.
enum SequenceButtonRow : std::size_t { kToggleOpenGps, kToggleOpen, kToggleClose, kSequenceButtonCount };
extern std::array<gauge::GaugeHeader, kSequenceButtonCount> sequenceButtons;

}  // namespace engine_cabin
