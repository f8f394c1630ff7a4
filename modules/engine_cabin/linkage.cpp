// VeskarZ3V2: the engine strips, the fuel-flow computer, the engine controls and the window
// buttons. Its gauge list; EngineL comes first, so the forwarding routines of every gauge act on
// the left engine strip's element list.
#include "engine_cabin_gauges.h"

using namespace engine_cabin;

gauge::ModuleLinkage Linkage = {
    GAUGE_LINKAGE_FIELDS,
    .gauges = {&engineL, &engineR, &carbheat, &fuelFlow,
               &windowToggles[kThrottleQuadrantToggle], &windowToggles[kFlapsAndCowlFlapsToggle],
               &windowToggles[kVfrPanelToggle], &windowToggles[kAutopilotToggle], &windowToggles[kFuelSelectorToggle],
               &windowToggles[kComRadiosToggle], &windowToggles[kRadioStackToggle], &windowToggles[kNavRadiosToggle],
               &windowToggles[kElectricalPanelToggle], &windowToggles[kEgtAndSuctionToggle],
               &windowToggles[kEngineToggle], &windowToggles[kTransponderToggle], &windowToggles[kFuelComputerToggle],
               &windowToggles[kElevatorTrimToggle], &windowToggles[kRudderTrimToggle],
               &sequenceButtons[kToggleOpenGps], &iconStrips[kToggleIcon], &windowToggles[kRadioStackCloseCross],
               &sequenceButtons[kToggleOpen], &sequenceButtons[kToggleClose], &start, &cowlFlap, &openPanel,
               &iconStrips[kToggleIconVFR], &swBeaconReco, nullptr},
};
