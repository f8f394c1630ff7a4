// The buttons that move the pilot between panel windows: invisible spots that toggle one window
// each, the two strips of three window buttons, the radio window's close cross, the three buttons
// that close and open a fixed series of windows, and OpenPanel, which arranges the windows once
// when the panel first starts. Every toggle, strip and sequence button is made from its row.
//
// Reads:    nothing
// Sends:    nothing
// Windows:  toggles each window of a toggle row, and ENGINE, COM_RADIOS and ELECTRICAL_PANEL from
//           the strips; closes and opens the windows of the sequences below
// Module data: OpenPanelPending
#include <span>
#include <utility>

#include "engine_cabin_gauges.h"
#include "navigation_layout.h"
#include "panel_windows.h"
#include "rows.h"

using namespace gauge;

namespace engine_cabin {

namespace {

namespace layout = navigation_layout;

// 1 until the first PreInitialize of any OpenPanel after the module is loaded has arranged the windows.
constinit SINT32 OpenPanelPending = 1;

// One gauge drawn by a single picture with no other element.
template <auto& headers, std::size_t row, UINT32 picture>
constinit StaticImageElement soleBackground = background(picture, &headers[row], nullptr);
template <auto& headers, std::size_t row, UINT32 picture>
constinit Element* const soleElements[] = {&soleBackground<headers, row, picture>.common, nullptr};

// ---------------------------------------------------------------------------------------------
// Single-window toggles: one spot toggling one window.

struct WindowToggle {
    const char* name;
    PanelWindowId window;
    UINT32 picture;
    UINT32 defaultWidthMm;
};

// The invisible spots are named after the window they toggle; each row sits at its place in the
// gauge row enum.
constexpr WindowToggle spot(const char* name, PanelWindowId window) {
    return {name, window, layout::kInvisibleSpot, 30};
}

constexpr WindowToggle kWindowToggles[] = {
    spot("Toggle10", window::THROTTLE_QUADRANT), spot("Toggle20", window::FLAPS_AND_COWL_FLAPS),
    spot("Toggle25", window::VFR_PANEL),         spot("Toggle30", window::AUTOPILOT),
    spot("Toggle40", window::FUEL_SELECTOR),     spot("Toggle45", window::COM_RADIOS),
    spot("Toggle50", window::RADIO_STACK),       spot("Toggle55", window::NAV_RADIOS),
    spot("Toggle65", window::ELECTRICAL_PANEL),  spot("Toggle75", window::EGT_AND_SUCTION),
    spot("Toggle200", window::ENGINE),           spot("Toggle1009", window::TRANSPONDER),
    spot("Toggle1040", window::FUEL_COMPUTER),   spot("Toggle1100", window::ELEVATOR_TRIM),
    spot("Toggle1110", window::RUDDER_TRIM),     {"ToggleRadio", window::RADIO_STACK, layout::kCloseCross, 18},
};
static_assert(std::size(kWindowToggles) == kWindowToggleCount);

template <std::size_t row>
constinit const MouseArea toggleMouseAreas[] = {
    parentArea(kWholeGauge),
    functionArea(box(layout::kSpotClickBox), cursor::kHand, mouse_flag::kClick,
                 ToggleWindowClick<kWindowToggles[row].window, WindowClickAnswer::kHostAnswer>),
    endOfParent(),
    endOfList(),
};

template <std::size_t... rows>
constexpr std::array<GaugeHeader, sizeof...(rows)> windowToggleGauges(std::index_sequence<rows...>) {
    return {gaugeHeader(kWindowToggles[rows].name, soleElements<windowToggles, rows, kWindowToggles[rows].picture>,
                        kWindowToggles[rows].defaultWidthMm, toggleMouseAreas<rows>)...};
}

// ---------------------------------------------------------------------------------------------
// Icon strips: E toggles the engine window, C the COM radios, the power button the electrical
// panel. Both strips answer alike.

struct IconStrip {
    const char* name;
    UINT32 picture;
};

constexpr IconStrip kIconStrips[] = {{"ToggleIcon", layout::kIconStrip}, {"ToggleIconVFR", layout::kIconStripDark}};
static_assert(std::size(kIconStrips) == kIconStripCount);

constinit const MouseArea iconStripMouseAreas[] = {
    parentArea(kWholeGauge),
    functionArea(box(layout::kStripButtons[0]), cursor::kHand, mouse_flag::kClick,
                 ToggleWindowClick<window::ENGINE, WindowClickAnswer::kHostAnswer>),
    functionArea(box(layout::kStripButtons[1]), cursor::kHand, mouse_flag::kClick,
                 ToggleWindowClick<window::COM_RADIOS, WindowClickAnswer::kHostAnswer>),
    functionArea(box(layout::kStripButtons[2]), cursor::kHand, mouse_flag::kClick,
                 ToggleWindowClick<window::ELECTRICAL_PANEL, WindowClickAnswer::kHostAnswer>),
    endOfParent(),
    endOfList(),
};

template <std::size_t... rows>
constexpr std::array<GaugeHeader, sizeof...(rows)> iconStripGauges(std::index_sequence<rows...>) {
    return {gaugeHeader(kIconStrips[rows].name, soleElements<iconStrips, rows, kIconStrips[rows].picture>, 18,
                        iconStripMouseAreas)...};
}

// ---------------------------------------------------------------------------------------------
// Sequences of window calls, walked in order without asking whether a window is open.

enum class WindowAction { Close, Open };

struct WindowStep {
    WindowAction action;
    PanelWindowId window;
};

constexpr WindowStep shut(PanelWindowId window) { return {WindowAction::Close, window}; }
constexpr WindowStep show(PanelWindowId window) { return {WindowAction::Open, window}; }

// What the last opening answered.
BOOL runSequence(std::span<const WindowStep> steps) {
    BOOL lastOpened = kFalse;
    for (const WindowStep& step : steps) {
        if (step.action == WindowAction::Open) {
            lastOpened = host().panel_window_open_ident(step.window);
        } else {
            host().panel_window_close_ident(step.window);
        }
    }
    return lastOpened;
}

using namespace gauge::window;

// The main panel and the VFR panel are alternatives: each sequence closes the one before it opens
// the other.
constexpr WindowStep kToggleOpenGpsSteps[] = {shut(VFR_PANEL), shut(FLAPS_AND_COWL_FLAPS), shut(MAIN_PANEL), show(GPS)};
constexpr WindowStep kToggleOpenSteps[] = {
    shut(MAIN_PANEL),        shut(FLAPS_AND_COWL_FLAPS), shut(GPS_CONTROLS),   shut(ELEVATOR_TRIM),
    shut(RUDDER_TRIM),       shut(AIRSPEED),             shut(ENGINE_START),   shut(TURN_COORDINATOR),
    shut(HEADING_INDICATOR), shut(ALTIMETER),            shut(VERTICAL_SPEED), shut(EGT),
    shut(SUCTION),           shut(COM1_NAV1),            shut(ADF),            shut(GPS),
    shut(FUEL_COMPUTER),     shut(LANDING_GEAR),         shut(AUTOPILOT),      shut(ENGINE),
    show(VFR_PANEL),
};
constexpr WindowStep kToggleCloseSteps[] = {shut(FLAPS_AND_COWL_FLAPS), shut(VFR_PANEL), show(ELECTRICAL_PANEL),
                                            show(MAIN_PANEL)};
// Each window that must have been shown once is opened and closed again at once; the flaps window
// stays open under them until they are done, so only the main panel and the electrical panel are
// left open.
constexpr WindowStep kOpenPanelSteps[] = {
    show(FLAPS_AND_COWL_FLAPS),
    show(VFR_PANEL),     shut(VFR_PANEL),
    show(ELEVATOR_TRIM), shut(ELEVATOR_TRIM),
    show(RUDDER_TRIM),   shut(RUDDER_TRIM),
    show(RADIO_STACK),   shut(RADIO_STACK),
    show(ENGINE),        shut(ENGINE),
    shut(FLAPS_AND_COWL_FLAPS),
    show(MAIN_PANEL),    show(ELECTRICAL_PANEL),
};

struct SequenceButton {
    const char* name;
    std::span<const WindowStep> steps;
};

constexpr SequenceButton kSequenceButtons[] = {
    {"ToggleOpen1012", kToggleOpenGpsSteps},
    {"ToggleOpen", kToggleOpenSteps},
    {"ToggleClose", kToggleCloseSteps},
};
static_assert(std::size(kSequenceButtons) == kSequenceButtonCount);

template <std::size_t row>
BOOL GAUGE_CALL SequenceClick(Point*, UINT32) {
    return runSequence(kSequenceButtons[row].steps);
}

template <std::size_t row>
constinit const MouseArea sequenceMouseAreas[] = {
    parentArea(kWholeGauge),
    functionArea(box(layout::kSpotClickBox), cursor::kHand, mouse_flag::kClick, SequenceClick<row>),
    endOfParent(),
    endOfList(),
};

template <std::size_t... rows>
constexpr std::array<GaugeHeader, sizeof...(rows)> sequenceButtonGauges(std::index_sequence<rows...>) {
    return {gaugeHeader(kSequenceButtons[rows].name, soleElements<sequenceButtons, rows, layout::kInvisibleSpot>,
                        30, sequenceMouseAreas<rows>)...};
}

// ---------------------------------------------------------------------------------------------
// OpenPanel: no mouse areas; its first PreInitialize arranges the windows.

void GAUGE_CALL OpenPanelCallback(GaugeHeader*, ServiceCode code, UINT32) {
    if (code != service_code::kPreInitialize || OpenPanelPending != 1) return;
    runSequence(kOpenPanelSteps);
    OpenPanelPending = 0;
}

constinit StaticImageElement openPanelBackground = background(layout::kInvisibleSpot, &openPanel, nullptr);
constinit Element* const openPanelElements[] = {&openPanelBackground.common, nullptr};

}  // namespace

constinit std::array<GaugeHeader, kWindowToggleCount> windowToggles =
    windowToggleGauges(std::make_index_sequence<kWindowToggleCount>{});
constinit std::array<GaugeHeader, kIconStripCount> iconStrips =
    iconStripGauges(std::make_index_sequence<kIconStripCount>{});
constinit std::array<GaugeHeader, kSequenceButtonCount> sequenceButtons =
    sequenceButtonGauges(std::make_index_sequence<kSequenceButtonCount>{});

GaugeHeader openPanel = gaugeHeader("OpenPanel", openPanelElements, 30, nullptr, OpenPanelCallback);

}  // namespace engine_cabin
