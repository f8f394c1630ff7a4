// The green digital readouts of the VFR panel's instruments: their one style, the switch that a
// click on the dial flips, and the readout texts. A switched-off readout formats the blank text.
#pragma once

#include "module.h"
#include "rows.h"

namespace vfr_instruments {

inline constexpr char kBlankText[] = "";

// A readout of the VFR panel: the set's readout in green on grey, driven by one host value.
constexpr gauge::StringElement readout(gauge::Box box, gauge::GaugeHeader* owner, gauge::HostVariableToken source,
                                       gauge::SINT32 maxCharacters,
                                       gauge::UpdateCallback<gauge::StringElement> callback) {
    gauge::StringElement element = gauge::readout(box, owner, {source}, maxCharacters, callback);
    element.textColour = 0x00FF00;
    element.backgroundColour = 0x646464;
    element.highlightColour = 0x5C5C5C;
    return element;
}

// The click on a dial that shows or hides its readout.
template <gauge::SINT8& readoutOn>
gauge::BOOL GAUGE_CALL ToggleReadout(gauge::Point*, gauge::UINT32) {
    readoutOn = static_cast<gauge::SINT8>(1 - readoutOn);
    return gauge::kFalse;
}

// A whole-number readout ("%3d" of the value truncated toward zero); the value goes back unchanged.
template <const gauge::SINT8& readoutOn>
gauge::FLOAT64 GAUGE_CALL WholeNumberReadout(gauge::StringElement* text) {
    const gauge::FLOAT64 value = gauge::realValue(text->sources[0]);
    if (readoutOn == 1) {
        gauge::writeText(text, "%3d", gauge::truncateToInt32(value));
    } else {
        gauge::writeText(text, "%s", kBlankText);
    }
    return value;
}

}  // namespace vfr_instruments
