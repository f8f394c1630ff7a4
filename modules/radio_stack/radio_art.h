// What the radio units' pictures have in common: the faces' greys, knobs, buttons, display
// windows, drum strips and their masks, and the ways a layout's boxes become pictures.
#pragma once

#include "art/drawing_kit.h"
#include "modules/layout_art.h"
#include "radio_layout.h"

#include <string_view>

namespace radio_stack::radio_art {

using art::Picture;
namespace kit = art::kit;
using kit::Box;
using kit::Point;
using kit::Rgb;

using art::Draw;

// Angles as the kit counts them: degrees clockwise from three o'clock.
inline constexpr double kUp = -90;
inline constexpr double kLeft = 180;

// The radio faces are dark grey plates; the VFR panel's copies are darker still.
inline constexpr Rgb kFaceGrey{54, 56, 60};
inline constexpr Rgb kVfrFaceGrey{36, 37, 40};
// Display glass under the readouts and drums; the readouts paint their own black box over it.
inline constexpr Rgb kWindowGlass = kit::kPanelBlack;
inline constexpr Rgb kKnobBody{40, 40, 43};
inline constexpr Rgb kButtonCap{70, 70, 74};
inline constexpr kit::LampColour kGreenLamp{{70, 235, 95}, {18, 62, 26}};

inline void text(cairo_t* cr, std::string_view words, Point centre, double size) {
    kit::label(cr, words, centre, size, kit::kLabelWhite);
}

// A unit's face filling its picture; only the rounded corners outside it are transparent.
template <const Rgb& paint>
void faceplate(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    kit::panelPlate(cr, {0, 0, static_cast<double>(picture.width), static_cast<double>(picture.height)}, 8, paint);
}

inline void displayWindow(cairo_t* cr, Box glass) {
    kit::recess(cr, {glass.x - 3, glass.y - 3, glass.width + 6, glass.height + 6}, 3, 3, kWindowGlass);
}

// The display window the face prints around a readout's box.
inline void displayWindow(cairo_t* cr, const layout::Area& readout) {
    displayWindow(cr, layout_art::boxOf(readout));
}

inline void button(cairo_t* cr, Box box, std::string_view caption, double size) {
    kit::pushButton(cr, box, kit::ButtonState::Up, kButtonCap, caption, size, kit::kLabelWhite);
}

// A knob picture: the knob in the middle of the picture on transparency, its pointer at the angle.
template <double radius, double pointerAngle>
void drawKnob(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    kit::knob(cr, {picture.width / 2.0, picture.height / 2.0}, radius, pointerAngle, kKnobBody);
}

// The window of a digit drum: where the strip shows.
inline void drawMask(cairo_t* cr, const Picture&) { kit::fill(cr, kit::kNearBlack); }

inline constexpr Rgb kDrumFace{28, 28, 28};
inline constexpr Rgb kDrumDigit{240, 240, 240};

// Ten cells of the strip's height / 10, the digits 0 at the top to 9 at the bottom, each after
// `leading`.

template <const char* leading, double digitSize>
void drawDigitStrip(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kDrumFace);
    const double cell = picture.height / 10.0;
    kit::digitStrip(cr, {.firstCell = {0, 0, static_cast<double>(picture.width), cell},
                         .leading = leading, .digitSize = digitSize, .ink = kDrumDigit, .face = kDrumFace});
}
inline constexpr char kNoLeading[] = "";

// The leading pair's strip (10 to 19): its units digit at the strip's right, where a single drum of
// the same pitch would show it, and the 1 one pitch further left, so that the pair and the single
// drums after it read as one number instead of a pair centred in its wider window. The drum's
// shading runs across the whole strip first, cell by cell, as on a single drum.
template <double digitSize, double digitPitch>
void drawLeadingPairStrip(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kDrumFace);
    const double cell = picture.height / 10.0;
    const double unitsX = picture.width - digitPitch;
    for (int digit = 0; digit <= 9; ++digit) {
        cairo_pattern_t* shading = cairo_pattern_create_linear(0, cell * digit, 0, cell * (digit + 1));
        constexpr Rgb kEdge = kit::mix(kDrumFace, Rgb{0, 0, 0}, 0.5);
        constexpr struct {
            double offset;
            Rgb colour;
        } kStops[] = {{0, kEdge}, {0.25, kDrumFace}, {0.75, kDrumFace}, {1, kEdge}};
        for (const auto& [offset, colour] : kStops) {
            cairo_pattern_add_color_stop_rgb(shading, offset, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        }
        cairo_rectangle(cr, 0, cell * digit, unitsX, cell);
        cairo_set_source(cr, shading);
        cairo_fill(cr);
        cairo_pattern_destroy(shading);
        kit::label(cr, "1", {unitsX - digitPitch / 2, cell * (digit + 0.5)}, digitSize, kDrumDigit);
    }
    kit::digitStrip(cr, {.firstCell = {unitsX, 0, digitPitch, cell}, .leading = kNoLeading, .digitSize = digitSize,
                         .ink = kDrumDigit, .face = kDrumFace});
}

// Picture `index` of an icon whose pictures are all the size of its box.
constexpr Picture picture(const layout::PictureBox& box, int index, Draw draw) {
    return {.id = box.id + static_cast<std::uint32_t>(index), .width = box.width, .height = box.height,
            .bitsPerPixel = 8, .draw = draw};
}

// A drum strip (24-bit where its digits are large) and its window.
constexpr Picture strip(const layout::DrumStrip& drum, int bitsPerPixel, Draw draw) {
    return {.id = drum.strip.id, .width = drum.strip.width, .height = drum.strip.height, .bitsPerPixel = bitsPerPixel,
            .draw = draw};
}
constexpr Picture window(const layout::DrumStrip& drum) {
    return {.id = drum.strip.id + 1, .width = drum.windowWidth, .height = drum.windowHeight, .bitsPerPixel = 8,
            .draw = drawMask};
}

constexpr Picture face(std::uint32_t id, int width, int height, Draw draw) {
    return {.id = id, .width = width, .height = height, .bitsPerPixel = 8, .draw = draw};
}

}  // namespace radio_stack::radio_art
