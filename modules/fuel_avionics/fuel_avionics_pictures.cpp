// The art of PanelFuel and Avionics: their all-black backgrounds, the selector handle pointing down,
// left and right, and the avionics switch thrown down and up in its red-rimmed bezel.
#include "art/drawing_kit.h"
#include "modules/fuel_avionics/fuel_avionics_layout.h"
#include "modules/fuel_avionics/pictures.h"
#include "modules/layout_art.h"

namespace {

using art::Picture;
namespace kit = art::kit;
namespace layout = fuel_avionics::layout;
using layout_art::picture;

constexpr kit::Point kHandlePivot{layout::kHandlePivot.x, layout::kHandlePivot.y};
constexpr double kHandleWidth = 34;

constexpr kit::Point kSwitchPivot{layout::kSwitchPivot.x, layout::kSwitchPivot.y};
constexpr double kBezelRadius = 10;
constexpr double kBezelRim = 2;
constexpr double kLeverThrow = 13;
constexpr double kLeverWidth = 4;

template <kit::Direction pointing>
void drawSelectorHandle(cairo_t* cr, const Picture&) {
    kit::fill(cr, kit::kTransparent);
    kit::selectorHandle(cr, kHandlePivot, pointing, layout::kHandleReach, kHandleWidth);
}

template <kit::Direction thrown>
void drawAvionicsSwitch(cairo_t* cr, const Picture&) {
    static_assert(thrown == kit::Direction::Up || thrown == kit::Direction::Down);
    kit::fill(cr, kit::kTransparent);
    kit::bezel(cr, kSwitchPivot, kBezelRadius, kBezelRim, kit::kSwitchRed, kit::kPanelBlack);
    const double throwY = thrown == kit::Direction::Up ? -kLeverThrow : kLeverThrow;
    kit::toggleLever(cr, kSwitchPivot, {kSwitchPivot.x, kSwitchPivot.y + throwY}, kLeverWidth);
}

// Every picture is exactly its box; both backgrounds show nothing, the panel picture showing around
// the moving parts.
constexpr Picture kPictures[] = {
    picture(layout::kFuelBackground, layout::kFuelBackground.id, kit::drawNothing),
    picture(layout::kFuelHandle, layout::kFuelHandle.id, drawSelectorHandle<kit::Direction::Down>),
    picture(layout::kFuelHandle, layout::kFuelHandle.id + 1, drawSelectorHandle<kit::Direction::Left>),
    picture(layout::kFuelHandle, layout::kFuelHandle.id + 2, drawSelectorHandle<kit::Direction::Right>),
    picture(layout::kSwitchBackground, layout::kSwitchBackground.id, kit::drawNothing),
    picture(layout::kSwitch, layout::kSwitch.id, drawAvionicsSwitch<kit::Direction::Down>),
    picture(layout::kSwitch, layout::kSwitch.id + 1, drawAvionicsSwitch<kit::Direction::Up>),
};

}  // namespace

constinit const art::PictureUnit selectorAndSwitchPictures{kPictures};
