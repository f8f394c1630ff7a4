// panel_backgrounds <panel.cfg> <dir>: draws the background bitmaps of the aircraft's panel windows
// into <dir>, beside the configuration, where the simulator and the bench look for them. The
// gauges' places are read from the configuration itself, so a gauge moved there moves its cut-out
// with the next build: the main and VFR panels' face with a round cut-out under every dial, the
// radio rack, and the quadrant's slots; the quadrant's window; the fuel selector's markings.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "art/bitmap_writer.h"
#include "art/drawing_kit.h"
#include "modules/fuel_avionics/fuel_avionics_layout.h"
#include "modules/switch_panel/power_levers_layout.h"

namespace {

namespace kit = art::kit;
using kit::Point;
using kit::Rgb;

// ---------------------------------------------------------------------------------------------
// The configuration: each window's size and the gauges it places.

struct Placement {
    std::string gauge;  // the name after the '!'
    std::string module;
    double x = 0, y = 0, width = 0;
};

struct Window {
    int width = 0, height = 0;
    std::vector<Placement> gauges;
};

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::vector<std::string> fields(const std::string& value) {
    std::vector<std::string> parts;
    std::stringstream in(value);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(trimmed(part));
    return parts;
}

// The windows by ident. Only what the backgrounds need is read: a line it cannot use is an error
// naming it, since a background drawn from a misread place would silently miss its gauge.
std::map<std::string, Window> readWindows(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::map<std::string, Window> windows;
    Window current;
    std::string ident;
    bool inWindow = false;
    const auto close = [&] {
        if (inWindow && !ident.empty()) windows[ident] = current;
        current = {};
        ident.clear();
    };
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
        line = trimmed(line.substr(0, line.find("//")));
        if (line.empty()) continue;
        if (line.front() == '[') {
            close();
            inWindow = line.rfind("[Window", 0) == 0 && line != "[Window Titles]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inWindow || equals == std::string::npos) continue;
        const std::string key = trimmed(std::string_view(line).substr(0, equals));
        const std::string value = trimmed(std::string_view(line).substr(equals + 1));
        try {
            if (key == "ident") {
                ident = value;
            } else if (key == "size_mm") {
                const auto parts = fields(value);
                current.width = std::stoi(parts.at(0));
                current.height = std::stoi(parts.at(1));
            } else if (key.rfind("gauge", 0) == 0) {
                const auto parts = fields(value);
                const auto bang = parts.at(0).find('!');
                current.gauges.push_back({.gauge = parts[0].substr(bang + 1), .module = parts[0].substr(0, bang),
                                          .x = std::stod(parts.at(1)), .y = std::stod(parts.at(2)),
                                          .width = parts.size() > 3 ? std::stod(parts[3]) : 0});
            }
        } catch (const std::exception&) {
            throw std::runtime_error(where + "cannot read \"" + line + "\"");
        }
    }
    close();
    return windows;
}

// ---------------------------------------------------------------------------------------------
// Drawing

constexpr Rgb kMainPlate{62, 66, 74};
constexpr Rgb kVfrPlate{72, 67, 58};
constexpr Rgb kGlareshield{24, 25, 28};
constexpr Rgb kHole{10, 10, 11};
// The rack's floor, where a slot holds no radio: dark paint, not a hole.
constexpr Rgb kRack{40, 42, 46};
constexpr Rgb kConsole{34, 35, 38};
constexpr Rgb kInk = kit::kLabelWhite;
constexpr Rgb kWhite{255, 255, 255};
constexpr double kGlareshieldHeight = 52;

// The instruments that sit in a round hole of the face; the attitude indicator between the airspeed
// indicator and the altimeter is the simulator's own and gets its hole too (see drawFace).
const std::set<std::string, std::less<>> kRoundDials{"Asi", "Altimetro", "Turn", "Gyro", "Vsi", "Succion", "Vor1"};

// A round cut-out in the face: a dark hole a little larger than the dial, its edge shaded as a cut
// in a plate, and four mounting screws at the corners.
void dialHole(cairo_t* cr, const Placement& dial) {
    const double radius = dial.width / 2;
    const Point centre{dial.x + radius, dial.y + radius};
    kit::bezel(cr, centre, radius + 5, 3, kit::mix(kHole, kWhite, 0.1), kHole);
    for (int corner = 0; corner < 4; ++corner) {
        kit::screw(cr, kit::polar(centre, radius * 1.28 + 2, 45 + 90.0 * corner), 4, 30 + 50.0 * corner);
    }
}

void text(cairo_t* cr, std::string_view words, Point centre, double size, Rgb colour = kInk) {
    kit::label(cr, words, centre, size, colour);
}

// The quadrant as PanelC draws over it, at its place and scale: a console, and for each knob a
// slot along the way it travels from pulled out to pushed in, with its name above the slot's end;
// in the quadrant's own window, large enough to read it, a placard over the levers too.
void quadrant(cairo_t* cr, const Placement& panelC, bool placard) {
    namespace layout = switch_panel::layout;
    const double scale = panelC.width / layout::kQuadrantPlate.width;
    cairo_save(cr);
    cairo_translate(cr, panelC.x, panelC.y);
    cairo_scale(cr, scale, scale);
    kit::recess(cr, {4, 4, layout::kQuadrantPlate.width - 8.0, layout::kQuadrantPlate.height - 8.0}, 10, 4, kConsole);
    struct Lever {
        const layout::PictureBox& knob;
        const layout::Travel& travel;
        std::string_view name;
        Rgb colour;
    };
    const Lever levers[] = {{layout::kThrottleKnob, layout::kThrottleTravel, "THROTTLE", kInk},
                            {layout::kPropellerKnob, layout::kPropellerTravel, "PROP", {120, 160, 255}},
                            {layout::kMixtureKnob, layout::kMixtureTravel, "MIXTURE", {255, 110, 100}}};
    for (const Lever& lever : levers) {
        const Point out{lever.knob.x + lever.knob.width * 0.55, lever.knob.y + lever.knob.height * 0.5};
        const double length = std::hypot(lever.travel.x, lever.travel.y);
        // The slot runs a knob's half beyond the pushed-in end, so the shaft always stands in it.
        const double reach = (length + 22) / length;
        const Point end{out.x + lever.travel.x * reach, out.y + lever.travel.y * reach};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (const auto& [width, colour] : {std::pair{16.0, kit::mix(kConsole, kWhite, 0.15)}, {12.0, kHole}}) {
            cairo_move_to(cr, out.x, out.y);
            cairo_line_to(cr, end.x, end.y);
            cairo_set_line_width(cr, width);
            kit::setColour(cr, colour);
            cairo_stroke(cr);
        }
        const Point away{end.x + lever.travel.x / length * 12, end.y + lever.travel.y / length * 12 - 12};
        text(cr, lever.name, away, 15, lever.colour);
    }
    if (!placard) {
        cairo_restore(cr);
        return;
    }
    // The placard over the levers: what pushing each one in does.
    const double middle = layout::kQuadrantPlate.width / 2.0;
    text(cr, "ENGINE CONTROLS", {middle, 40}, 20);
    const Rgb dim = kit::mix(kInk, kConsole, 0.25);
    text(cr, "PUSH IN TO INCREASE, PULL OUT TO DECREASE", {middle, 70}, 11, dim);
    const std::pair<std::string_view, std::string_view> pushed[] = {
        {"THROTTLE", "FULL POWER / IDLE"}, {"PROP", "HIGH RPM / LOW RPM"}, {"MIXTURE", "FULL RICH / IDLE CUT-OFF"}};
    for (std::size_t row = 0; row < std::size(pushed); ++row) {
        const double y = 104 + 24.0 * row;
        kit::label(cr, pushed[row].first, {middle - 90, y}, 12, levers[row].colour, kit::Typeface::SansBold);
        kit::label(cr, pushed[row].second, {middle + 60, y}, 12, dim, kit::Typeface::Sans);
    }
    cairo_restore(cr);
}

const Placement* find(const Window& window, std::string_view gauge) {
    for (const Placement& placed : window.gauges) {
        if (placed.gauge == gauge) return &placed;
    }
    return nullptr;
}

// The glareshield's window buttons: the click spots lie over these plates, each named for what it
// opens (one or two short lines).
struct WindowButton {
    std::string_view gauge, first, second;
};
constexpr WindowButton kWindowButtons[] = {
    {"Toggle10", "QUAD", ""},       {"Toggle20", "FLAPS", ""},     {"Toggle30", "AUTO", "PILOT"},
    {"Toggle40", "FUEL", "SEL"},    {"Toggle45", "COM", ""},       {"Toggle50", "RADIO", "STACK"},
    {"Toggle55", "NAV", ""},        {"Toggle65", "ELEC", ""},      {"Toggle75", "EGT", "SUCT"},
    {"Toggle200", "ENG", ""},       {"Toggle1009", "XPDR", ""},    {"Toggle1040", "FUEL", "CMPTR"},
    {"Toggle1100", "ELEV", "TRIM"}, {"Toggle1110", "RUDR", "TRIM"}, {"Toggle25", "VFR", ""},
    {"ToggleOpen", "VFR", "ONLY"},  {"ToggleOpen1012", "GPS", "VIEW"}, {"ToggleClose", "MAIN", "PANEL"},
};

void windowButtons(cairo_t* cr, const Window& window) {
    for (const Placement& placed : window.gauges) {
        for (const WindowButton& button : kWindowButtons) {
            if (placed.gauge != button.gauge) continue;
            const double side = placed.width;
            kit::pushButton(cr, {placed.x, placed.y, side, side}, kit::ButtonState::Up, {54, 56, 62}, "", 1, kInk);
            const Point middle{placed.x + side / 2, placed.y + side / 2};
            if (button.second.empty()) {
                text(cr, button.first, middle, 7.5);
            } else {
                text(cr, button.first, {middle.x, middle.y - 4.5}, 7);
                text(cr, button.second, {middle.x, middle.y + 4.5}, 7);
            }
        }
    }
}

// The names of the controls a pilot touches, printed on the face above each one (or, for the trims,
// beside their indicators).
struct ControlLabel {
    std::string_view gauge, text;
};
constexpr ControlLabel kSwitchLabels[] = {
    {"SWmaster", "MASTER"}, {"SWfuelp", "PUMP"},    {"SWfuelph", "HI"},       {"SWbeacon", "BEACON"},
    {"SWland", "LAND"},     {"SWtaxi", "TAXI"},     {"SWnav", "NAV"},           {"SWstrobe", "STROBE"},
    {"SWpitotheat", "PITOT"}, {"SWavionics", "AVIONICS"}, {"SWpanellight", "PANEL LT"}, {"SWpanel0", "PANEL LT"},
    {"SWpanel1", "RADIO LT"}, {"Primer", "PRIMER"},
};

void controlLabels(cairo_t* cr, const Window& window) {
    for (const Placement& placed : window.gauges) {
        for (const ControlLabel& control : kSwitchLabels) {
            if (placed.gauge == control.gauge) text(cr, control.text, {placed.x + placed.width / 2, placed.y - 6}, 7.5);
        }
    }
    // The elevator trim: nose down at the top of its indicator's travel, nose up at the foot.
    if (const Placement* elevator = find(window, "ElevadorTrim")) {
        const double x = elevator->x + elevator->width + 24;
        text(cr, "NOSE", {x, elevator->y + 4}, 7.5);
        text(cr, "DN", {x, elevator->y + 13}, 7.5);
        text(cr, "ELEV", {x, elevator->y + 30}, 7, kit::mix(kInk, kHole, 0.3));
        text(cr, "TRIM", {x, elevator->y + 39}, 7, kit::mix(kInk, kHole, 0.3));
        text(cr, "NOSE", {x, elevator->y + 56}, 7.5);
        text(cr, "UP", {x, elevator->y + 65}, 7.5);
    }
    // The rudder trim: left and right at its indicator's ends, and a scale of five marks under it.
    if (const Placement* rudder = find(window, "RudderTrim")) {
        const double y = rudder->y + 5;
        text(cr, "L", {rudder->x - 10, y}, 10);
        text(cr, "R", {rudder->x + rudder->width + 10, y}, 10);
        for (int mark = 0; mark <= 4; ++mark) {
            const double x = rudder->x + rudder->width * mark / 4.0;
            cairo_rectangle(cr, x - 0.75, rudder->y + 13, 1.5, mark == 2 ? 8 : 5);
            kit::setColour(cr, kInk);
            cairo_fill(cr);
        }
        text(cr, "RUDDER TRIM", {rudder->x + rudder->width / 2, rudder->y + 30}, 8);
    }
}

// The attitude indicator's place, which the simulator fills with its own instrument: its bezel,
// and a small legend saying so where the panel is seen without the simulator.
void simulatorsOwnDial(cairo_t* cr, const Placement& place) {
    dialHole(cr, place);
    const double radius = place.width / 2;
    const Point centre{place.x + radius, place.y + radius};
    kit::bezel(cr, centre, radius, 8, {92, 92, 96}, {20, 20, 22});
    const Rgb dim = kit::mix(kInk, kHole, 0.35);
    text(cr, "ATTITUDE", {centre.x, centre.y - 8}, 12, dim);
    kit::label(cr, "the simulator's own", {centre.x, centre.y + 9}, 10, dim, kit::Typeface::Sans);
}

// The face of the main or VFR panel: the plate, the glareshield, a hole under every dial, the rack
// behind the radios and the quadrant's console.
void drawFace(cairo_t* cr, const Window& window, Rgb plate) {
    kit::panelPlate(cr, {0, 0, static_cast<double>(window.width), static_cast<double>(window.height)}, 0, plate);
    cairo_rectangle(cr, 0, 0, window.width, kGlareshieldHeight);
    kit::setColour(cr, kGlareshield);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kGlareshieldHeight, window.width, 3);
    kit::setColour(cr, kit::mix(kGlareshield, kWhite, 0.2));
    cairo_fill(cr);

    double rackTop = window.height, rackLeft = window.width, rackRight = 0;
    for (const Placement& placed : window.gauges) {
        if (kRoundDials.contains(placed.gauge)) dialHole(cr, placed);
        if (placed.module == "VeskarZ3VRadios" || placed.gauge == "GarminVFR") {
            rackTop = std::min(rackTop, placed.y);
            rackLeft = std::min(rackLeft, placed.x);
            rackRight = std::max(rackRight, placed.x + placed.width);
        }
    }
    if (rackRight > rackLeft) {
        kit::recess(cr, {rackLeft - 8, rackTop - 6, rackRight - rackLeft + 16, window.height - rackTop - 4}, 4, 4, kRack);
    }
    // The attitude indicator's hole between the airspeed indicator and the altimeter, where the
    // main panel leaves its place free.
    const Placement* asi = find(window, "Asi");
    const Placement* altimeter = find(window, "Altimetro");
    if (asi && altimeter && !find(window, "Vor1")) {
        simulatorsOwnDial(cr, {.gauge = "", .module = "", .x = (asi->x + altimeter->x) / 2, .y = asi->y, .width = asi->width});
    }
    windowButtons(cr, window);
    controlLabels(cr, window);
    // The engine strips, where the panel shows them small: a click opens the engine window.
    if (const Placement* strip = find(window, "EngineL"); strip && strip->width < 400) {
        text(cr, "ENGINE GAUGES  \u2013  CLICK A STRIP FOR THE LARGE ONES", {strip->x + strip->width + 5, strip->y - 8}, 8,
             kit::mix(kInk, plate, 0.25));
    }
    if (const Placement* panelC = find(window, "PanelC")) quadrant(cr, *panelC, false);
}

// The fuel selector's plate with the tank markings where the handle points: BOTH and LEFT at its
// left position (the handle points left for both), RIGHT at its right, OFF below in red; and the
// spot that closes the window.
void drawFuelSelector(cairo_t* cr, const Window& window) {
    namespace layout = fuel_avionics::layout;
    kit::panelPlate(cr, {0, 0, static_cast<double>(window.width), static_cast<double>(window.height)}, 6, kMainPlate);
    const Placement* selector = find(window, "PanelFuel");
    if (selector == nullptr) throw std::runtime_error("the fuel selector window places no PanelFuel");
    const double scale = selector->width / layout::kFuelBackground.width;
    cairo_save(cr);
    cairo_translate(cr, selector->x, selector->y);
    cairo_scale(cr, scale, scale);
    const Point pivot{layout::kFuelHandle.x + layout::kHandlePivot.x + 0.5, layout::kFuelHandle.y + layout::kHandlePivot.y + 0.5};
    // The handle's dial: a rounded plate under its three positions, whole inside the window (the
    // pivot lies nearer the window's top than the handle reaches).
    const double reach = layout::kHandleReach + 14;
    const double bottom = pivot.y + reach;
    kit::roundedRectangle(cr, pivot.x - reach - 4, 4, 2 * reach + 8, bottom, 36, kit::mix(kMainPlate, kHole, 0.5));
    kit::roundedRectangle(cr, pivot.x - reach, 8, 2 * reach, bottom - 8, 32, kConsole);
    // A wedge at each position the handle points to, then its marking beyond.
    for (const auto& [angle, colour] : {std::pair{180.0, kInk}, {0.0, kInk}, {90.0, Rgb{235, 60, 50}}}) {
        const Point tip = kit::polar(pivot, layout::kHandleReach + 12, angle);
        cairo_move_to(cr, tip.x, tip.y);
        const Point back = kit::polar(pivot, layout::kHandleReach - 4, angle);
        const Point side = kit::polar({0, 0}, 9, angle + 90);
        cairo_line_to(cr, back.x + side.x, back.y + side.y);
        cairo_line_to(cr, back.x - side.x, back.y - side.y);
        cairo_close_path(cr);
        kit::setColour(cr, colour);
        cairo_fill(cr);
    }
    const double beyond = layout::kHandleReach + 52;
    const Point left = kit::polar(pivot, beyond, 180);
    text(cr, "BOTH", {left.x, left.y - 12}, 17);
    text(cr, "LEFT", {left.x, left.y + 12}, 17);
    text(cr, "RIGHT", kit::polar(pivot, beyond, 0), 17);
    text(cr, "OFF", kit::polar(pivot, layout::kHandleReach + 30, 90), 17, {235, 60, 50});
    text(cr, "FUEL SELECTOR", {72, layout::kFuelBackground.height - 24.0}, 12, kit::mix(kInk, kMainPlate, 0.3));
    const layout::Area closing = layout::kFuelWindowArea;
    kit::pushButton(cr, {closing.x + 6.0, closing.y + 6.0, closing.width - 12.0, closing.height - 12.0},
                    kit::ButtonState::Up, {80, 84, 92}, "X", 16, kInk);
    cairo_restore(cr);
}

// The quadrant's own window: the plate with the quadrant's console and slots.
void drawQuadrantWindow(cairo_t* cr, const Window& window) {
    kit::panelPlate(cr, {0, 0, static_cast<double>(window.width), static_cast<double>(window.height)}, 6, kMainPlate);
    const Placement* panelC = find(window, "PanelC");
    if (panelC == nullptr) throw std::runtime_error("the quadrant window places no PanelC");
    quadrant(cr, *panelC, true);
}

struct Background {
    std::string_view ident;
    std::string_view file;
    void (*draw)(cairo_t*, const Window&);
};

const Background kBackgrounds[] = {
    {"0", "panel_main.bmp", [](cairo_t* cr, const Window& window) { drawFace(cr, window, kMainPlate); }},
    {"25", "panel_vfr.bmp", [](cairo_t* cr, const Window& window) { drawFace(cr, window, kVfrPlate); }},
    {"40", "panel_fuel.bmp", drawFuelSelector},
    {"10", "panel_quadrant.bmp", drawQuadrantWindow},
};

// The window being drawn: a picture's drawing takes the canvas and the picture only.
const Window* drawnWindow = nullptr;
void (*drawnBy)(cairo_t*, const Window&) = nullptr;

void drawBackground(cairo_t* cr, const art::Picture&) {
    kit::fill(cr, kit::kTransparent);
    drawnBy(cr, *drawnWindow);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: panel_backgrounds <panel.cfg> <dir>\n";
        return 2;
    }
    try {
        const auto windows = readWindows(argv[1]);
        for (const Background& background : kBackgrounds) {
            const auto found = windows.find(std::string(background.ident));
            if (found == windows.end()) throw std::runtime_error("no window with ident " + std::string(background.ident));
            const Window& window = found->second;
            if (window.width < 1 || window.height < 1) {
                throw std::runtime_error("window " + std::string(background.ident) + " gives no size_mm width,height");
            }
            drawnWindow = &window;
            drawnBy = background.draw;
            const art::Picture picture{.id = 0, .width = window.width, .height = window.height, .bitsPerPixel = 24,
                                       .draw = drawBackground};
            const std::vector<std::uint8_t> bytes = art::encodeBmp(art::renderPicture(picture), 24);
            const std::filesystem::path file = std::filesystem::path(argv[2]) / background.file;
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error(file.string() + ": cannot be written");
        }
    } catch (const std::exception& fault) {
        std::cerr << "panel_backgrounds: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
