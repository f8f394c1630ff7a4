// The art of Succion, Garmin and GarminVFR: the suction dial with its marks where the needle's table
// points and a green arc round 5, the light pointer, the GPS control unit's face with its annunciator
// windows and push buttons, and the amber and green lamps lit in those windows.
#include "art/drawing_kit.h"
#include "modules/layout_art.h"
#include "modules/switch_panel/pictures.h"
#include "modules/switch_panel/suction_gps_layout.h"

#include <numbers>
#include <string>

namespace {

using art::Picture;
namespace kit = art::kit;
namespace layout = switch_panel::layout;
using kit::Point;
using kit::Rgb;

// ---------------------------------------------------------------------------------------------
// Succion

constexpr Point kPivot{layout::kSuctionNeedle.x, layout::kSuctionNeedle.y};
constexpr kit::Rgb kArcGreen{40, 190, 70};

// The angle the needle takes for a value, between the table's points as the host interpolates.
double angleFor(double value) {
    // Walks the table's segments in order and stops at the first whose upper value reaches the
    // asked value, then interpolates linearly between the angles towards its two marks. Example:
    // marks for 4 and 5 at angles a and b give 4.5 the angle a + (b − a) × 0.5. A value below the
    // first mark falls into the first segment and extrapolates past it. The marks must rise in
    // value.
    for (int mark = 1; mark < layout::kSuctionMarkCount; ++mark) {
        const layout::CalibrationPoint& low = layout::kSuctionMarks[mark - 1];
        const layout::CalibrationPoint& high = layout::kSuctionMarks[mark];
        if (value <= high.value) {
            const double lowAngle = kit::angleTowards(kPivot, {double(low.x), double(low.y)});
            const double highAngle = kit::angleTowards(kPivot, {double(high.x), double(high.y)});
            return lowAngle + (highAngle - lowAngle) * (value - low.value) / (high.value - low.value);
        }
    }
    // Reached only for a value above the last mark's, which gets 0 rather than the top stop's
    // angle.
    return 0;
}

// Drawn in layers, each over the last: bezel and face, then the green arc, then ticks and
// numerals, then the captions.
void drawSuctionDial(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    const Point centre{picture.width / 2.0, picture.height / 2.0};
    kit::bezel(cr, centre, picture.width / 2.0 - 1, 9, kit::kPanelGrey, kit::kPanelBlack);
    kit::dialFace(cr, centre, picture.width / 2.0 - 10, kit::kPanelBlack);

    // The green arc round 5, between 4.5 and 5.5.
    cairo_save(cr);
    kit::setColour(cr, kArcGreen);
    cairo_set_line_width(cr, 8);
    // The interpolated angles are turned into radians for cairo_arc, so kit::angleTowards is taken
    // here to give degrees.
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    // The arc is centred on the needle's pivot, not on the picture's centre, so it follows the
    // path of the needle's tip.
    cairo_arc(cr, kPivot.x, kPivot.y, 88, angleFor(4.5) * kRadiansPerDegree, angleFor(5.5) * kRadiansPerDegree);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Filled with one entry per table mark plus a minor tick half a unit above each mark but the
    // last.
    kit::ScaleMark marks[layout::kSuctionMarkCount + 4];
    // The numeral strings live here for the whole function, until dialScale has drawn them.
    std::string numerals[layout::kSuctionMarkCount];
    int count = 0;
    for (int mark = 0; mark < layout::kSuctionMarkCount; ++mark) {
        const layout::CalibrationPoint& point = layout::kSuctionMarks[mark];
        // Only marks strictly between 3 and 7 get a major tick and a numeral; the end stops get
        // minor ticks and an empty label. The numeral is the value cut to an integer, so 4.5 would
        // read "4".
        const bool labelled = point.value > 3 && point.value < 7;
        numerals[mark] = labelled ? std::to_string(static_cast<int>(point.value)) : std::string{};
        marks[count++] = {kit::angleTowards(kPivot, {double(point.x), double(point.y)}),
                          labelled ? kit::Tick::Major : kit::Tick::Minor, numerals[mark]};
        // The half-way tick is placed by interpolation, not by a point of the table.
        if (mark + 1 < layout::kSuctionMarkCount) marks[count++] = {angleFor(point.value + 0.5), kit::Tick::Minor};
    }
    const kit::ScaleStyle style{.outerRadius = 84, .majorLength = 18, .majorWidth = 4, .minorLength = 10,
                                .minorWidth = 2, .numeralRadius = 108, .numeralSize = 26, .ink = kit::kLabelWhite};
    // count, not the array's size, sets the span, so only filled entries are drawn.
    kit::dialScale(cr, kPivot, style, {marks, static_cast<std::size_t>(count)});
    kit::label(cr, "SUCTION", {centre.x, 232}, 20, kit::kLabelWhite);
    kit::label(cr, "IN HG", {centre.x, 256}, 15, kit::kLabelWhite);
}

// The needle is drawn pointing at angle 0 about its pivot; the tip stops 2 px short of the
// picture's right edge and the tail 6 px short of its left edge.
void drawSuctionNeedle(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    const Point pivot{layout::kSuctionNeedlePivotX, layout::kSuctionNeedlePivotY};
    kit::needle(cr, pivot, 0,
                {.length = picture.width - pivot.x - 2.0, .tail = pivot.x - 6.0, .width = 7,
                 .colour = kit::kLabelWhite, .tailColour = kit::kMetalGrey, .hubRadius = 9,
                 .hubColour = kit::kMetalGrey});
}

// ---------------------------------------------------------------------------------------------
// Garmin and GarminVFR

constexpr Rgb kUnitGrey{58, 60, 64};
constexpr Rgb kVfrUnitGrey{38, 39, 42};
constexpr Rgb kButtonCap{72, 72, 76};
// drawLitWindow uses only the lit colour.
constexpr kit::LampColour kGreenLamp{{70, 235, 95}, {18, 62, 26}};
// Two more windows beside the lit ones, dark on this aircraft.
constexpr layout::PictureBox kSpareWindows[] = {{0, 245, 35, 60, 46}, {0, 319, 35, 60, 46}};

// The sunk frame is 3 px larger than the lamp box on every side, so the lamp picture drawn at that
// box lies inside it.
void window(cairo_t* cr, const layout::PictureBox& box) {
    kit::recess(cr, {box.x - 3.0, box.y - 3.0, box.width + 6.0, box.height + 6.0}, 3, 3, kit::kNearBlack);
}

// The cap is inset 6 px from the sides and 8 px from the top and bottom of its area, and is always
// drawn up.
void button(cairo_t* cr, const layout::Area& box, const char* caption) {
    kit::pushButton(cr, {box.x + 6.0, box.y + 8.0, box.width - 12.0, box.height - 16.0}, kit::ButtonState::Up,
                    kButtonCap, caption, 9, kit::kLabelWhite);
}

// The main and the VFR units share one face and differ only in its grey.
template <const Rgb& paint>
void drawUnitFace(cairo_t* cr, const Picture& picture) {
    kit::fill(cr, kit::kTransparent);
    kit::panelPlate(cr, {0, 0, double(picture.width), double(picture.height)}, 10, paint);
    window(cr, layout::kNavGpsLamp);
    window(cr, layout::kApproachLamp);
    // Only the spare windows' positions are used; their id of 0 names no picture.
    for (const layout::PictureBox& spare : kSpareWindows) window(cr, spare);
    kit::label(cr, "NAV/GPS", {layout::kNavGpsLamp.x + layout::kNavGpsLamp.width / 2.0, 20}, 9, kit::kLabelWhite);
    kit::label(cr, "APPR", {layout::kApproachLamp.x + layout::kApproachLamp.width / 2.0, 20}, 9, kit::kLabelWhite);
    // Centred on the spare windows: 245 + 60 / 2 = 275 and 319 + 60 / 2 = 349.
    kit::label(cr, "WPT", {275, 20}, 9, kit::kLabelWhite);
    kit::label(cr, "MSG", {349, 20}, 9, kit::kLabelWhite);
    button(cr, layout::kNavGpsButton, "NAV GPS");
    button(cr, layout::kApproachButton, "GPS APR");
    button(cr, layout::kSequenceButton, "GPS SEQ");
    button(cr, layout::kLampTestButton, "LAMP TST");
    kit::label(cr, "GARMIN", {404, 90}, 20, kit::kLabelWhite);
    // One screw 14 px in from each corner.
    for (Point screw : {Point{14, 14}, {picture.width - 14.0, 14}, {14, picture.height - 14.0},
                        {picture.width - 14.0, picture.height - 14.0}}) {
        kit::screw(cr, screw, 6, 30);
    }
}

// A lit window: the lens in its colour, the word dark on it.
template <const kit::LampColour& colour, const char* word>
void drawLitWindow(cairo_t* cr, const Picture& picture) {
    // The whole picture is the lens, filled with its lit colour, the word centred on it.
    kit::fill(cr, colour.lit);
    kit::label(cr, word, {picture.width / 2.0, picture.height / 2.0}, 13, kit::kPanelBlack);
}
// String literals cannot be template arguments, so each word is a named array.
constexpr char kNav[] = "NAV";
constexpr char kGps[] = "GPS";
constexpr char kArm[] = "ARM";
constexpr char kActive[] = "ACTV";

using layout_art::picture;

// Each lamp box has two pictures: its id in amber (NAV, ARM) and id + 1 in green (GPS, ACTV).
constexpr Picture kPictures[] = {
    picture(layout::kSuctionDial, layout::kSuctionDial.id, drawSuctionDial),
    picture(layout::kSuctionNeedle, layout::kSuctionNeedle.id, drawSuctionNeedle),
    picture(layout::kGarminFace, layout::kGarminFace.id, drawUnitFace<kUnitGrey>),
    picture(layout::kNavGpsLamp, layout::kNavGpsLamp.id, drawLitWindow<kit::kAmberLamp, kNav>),
    picture(layout::kNavGpsLamp, layout::kNavGpsLamp.id + 1, drawLitWindow<kGreenLamp, kGps>),
    picture(layout::kApproachLamp, layout::kApproachLamp.id, drawLitWindow<kit::kAmberLamp, kArm>),
    picture(layout::kApproachLamp, layout::kApproachLamp.id + 1, drawLitWindow<kGreenLamp, kActive>),
    picture(layout::kGarminVfrFace, layout::kGarminVfrFace.id, drawUnitFace<kVfrUnitGrey>),
};

}  // namespace

constinit const art::PictureUnit gpsPictures{kPictures};
